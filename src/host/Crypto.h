#pragma once
// The ciphers and digests behind the encrypted resources: AES-128-CBC, MD5 and Base64, over
// OpenSSL. Failures (wrong key size, bad padding, bad Base64) give an absent result.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

using Bytes = std::vector<uint8_t>;

// A text's bytes as a span, for the functions below.
inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class Crypto {
  public:
    enum class Padding { Pkcs7, None };

    // Key and IV must be 16 bytes each. With `Padding::None` the input must be whole blocks.
    static std::optional<Bytes> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                              std::span<const uint8_t> plain,
                                              Padding padding = Padding::Pkcs7);
    // Absent for a wrong key or IV size, input that is not whole blocks, or bad padding.
    static std::optional<Bytes> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                              std::span<const uint8_t> cipher,
                                              Padding padding = Padding::Pkcs7);

    static std::array<uint8_t, 16> Md5(std::span<const uint8_t> data);
    // Lower-case hexadecimal digest, 32 characters.
    static std::string Md5Hex(std::span<const uint8_t> data);

    // Standard alphabet with "=" padding.
    static std::string Base64Encode(std::span<const uint8_t> data);
    // Strict: the standard alphabet only, padded to a multiple of 4, no white space, and unused
    // bits of the last character zero. Anything else is absent.
    static std::optional<Bytes> Base64Decode(std::string_view text);
};

}  // namespace host
