/*
 * Wraps OpenSSL's EVP calls for AES-128-CBC, MD5 and Base64 as stateless functions. Both cipher
 * directions share one helper, which rejects bad sizes before running init, update and final in
 * that order. Base64 goes through OpenSSL's block functions in slices, and decoding first applies
 * its own stricter check to the text.
 */
#include "host/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace host {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<Bytes> AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> in, Crypto::Padding padding) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    if (padding == Crypto::Padding::None && in.size() % 16 != 0) return std::nullopt;
    // Ciphertext is whole blocks in either padding mode, so this also covers Pkcs7.
    if (!encrypt && in.size() % 16 != 0) return std::nullopt;
    // OpenSSL takes int lengths; the margin keeps n + tail within int even with a padding block
    // added.
    if (in.size() > size_t(INT32_MAX) - 32) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Crypto::Padding::Pkcs7 ? 1 : 0);
    // Pkcs7 encryption adds 1 to 16 bytes: 16 bytes in become 32, 5 become 16. The excess is
    // trimmed at the end.
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1) return std::nullopt;
    // Bad Pkcs7 padding is caught here. With None there is no such check, so a wrong key gives
    // wrong bytes, not an absent result.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
    out.resize(size_t(n + tail));
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<Bytes> Crypto::AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> plain, Padding padding) {
    return AesCbc(true, key, iv, plain, padding);
}

std::optional<Bytes> Crypto::AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> cipher, Padding padding) {
    return AesCbc(false, key, iv, cipher, padding);
}

std::array<uint8_t, 16> Crypto::Md5(std::span<const uint8_t> data) {
    std::array<uint8_t, 16> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::string Crypto::Md5Hex(std::span<const uint8_t> data) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Md5(data)) {
        out += HEX[b >> 4];
        out += HEX[b & 15];
    }
    return out;
}

std::string Crypto::Base64Encode(std::span<const uint8_t> data) {
    // Four characters per started group of three: 4 bytes give 4 * (6 / 3) = 8.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; feed it in slices that are whole 3-byte groups.
    constexpr size_t SLICE = 3 * (1 << 20);
    size_t written = 0;
    for (size_t i = 0; i < data.size(); i += SLICE) {
        const size_t n = std::min(SLICE, data.size() - i);
        // EVP_EncodeBlock also writes a NUL after its output: the next slice overwrites it, and
        // the last one lands on the string's own terminator.
        written += size_t(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), data.data() + i, int(n)));
    }
    out.resize(written);
    return out;
}

std::optional<Bytes> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (Base64Value(text[i]) < 0) return std::nullopt;
    if (pad > 0) {
        // The bits of the last data character that fall beyond the data must be zero, so that
        // every byte string has exactly one encoding.
        const int last = Base64Value(text[text.size() - pad - 1]);
        // Two pads leave 4 unused bits, one pad leaves 2. "QQ==" passes, since Q is 16 and 16 & 15
        // is 0; "QR==" fails, since R is 17 and leaves 1.
        if (last < 0 || (pad == 2 ? (last & 0x0F) : (last & 0x03)) != 0) return std::nullopt;
    }
    // Checked above, so the decoder is only asked to convert; it cannot take an empty string.
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    constexpr size_t SLICE = 4 * (1 << 20);
    for (size_t i = 0; i < text.size(); i += SLICE) {
        const size_t n = std::min(SLICE, text.size() - i);
        const size_t at = out.size();
        out.resize(at + n / 4 * 3);
        if (EVP_DecodeBlock(out.data() + at, reinterpret_cast<const unsigned char*>(text.data() + i),
                            int(n)) < 0)
            return std::nullopt;
    }
    // EVP_DecodeBlock turns each '=' into zero bits and still writes three bytes per group, so
    // "QQ==" yields three and two are cut here.
    out.resize(out.size() - pad);
    return out;
}

}  // namespace host
