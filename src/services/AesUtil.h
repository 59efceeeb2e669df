#pragma once
// Encrypted JSON resources: Base64 of AES-128-CBC (PKCS#7) output, the key being the MD5 digest
// of the key text and the IV the bytes of the IV text (both from the application settings).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brixel {

// Thrown for text that is not a valid encryption: bad Base64, wrong length, bad padding, or a
// key or IV of the wrong size.
class DecryptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AESEncryption {
  public:
    using Key = std::array<uint8_t, 16>;
    // Plain text in, Base64 out.
    static std::string AESEncrypt(std::string_view text, const Key& password, std::string_view iv);
    // Base64 in, plain text out; throws DecryptError.
    static std::string AESDecrypt(std::string_view text, const Key& password, std::string_view iv);
};

class AesUtil {
  public:
    // The IV is the configured IV text (ServiceDefine::IV).
    static std::string decryptWithAES(std::string_view key, std::string_view message);
    static std::string encryptWithAES(std::string_view key, std::string_view message);
    // The same with an explicit IV text, for the packaging tool and tests.
    static std::string DecryptWith(std::string_view key, std::string_view iv, std::string_view message);
    static std::string EncryptWith(std::string_view key, std::string_view iv, std::string_view message);

    // The JSON loader's first step: a well-formed JSON object or array is used as it is, any
    // other text is decrypted with the configured key. Throws DecryptError.
    static std::string PlainJsonText(std::string_view resourceText);
};

}  // namespace brixel
