/*
 * Turns text into Base64 AES-CBC cipher text and back. The AesUtil calls hash the key text with
 * KeyOf and pass the work to AESEncryption, which reports failures as DecryptError; PlainJsonText
 * decrypts only what is not already JSON.
 */
#include "services/AesUtil.h"

#include "host/Crypto.h"
#include "host/Json.h"
#include "services/AppSettings.h"

namespace brixel {
namespace {

// An MD5 digest is 16 bytes whatever the text's length, which is exactly the size of Key.
AESEncryption::Key KeyOf(std::string_view keyText) {
    return host::Crypto::Md5(host::AsBytes(keyText));
}

}  // namespace

std::string AESEncryption::AESEncrypt(std::string_view text, const Key& password, std::string_view iv) {
    // Padding always adds 1 to 16 bytes: a 16-byte text becomes 32 bytes of cipher, or 44 Base64
    // characters.
    auto cipher = host::Crypto::AesCbcEncrypt(password, host::AsBytes(iv), host::AsBytes(text));
    if (!cipher) throw DecryptError("AESEncrypt: the IV text must be 16 bytes");
    return host::Crypto::Base64Encode(*cipher);
}

std::string AESEncryption::AESDecrypt(std::string_view text, const Key& password, std::string_view iv) {
    if (iv.size() != 16) throw DecryptError("AESDecrypt: the IV text must be 16 bytes");
    auto cipher = host::Crypto::Base64Decode(text);
    if (!cipher) throw DecryptError("AESDecrypt: the text is not Base64");
    // Even an empty text encrypts to one full padded block, so zero bytes cannot be valid output.
    if (cipher->empty() || cipher->size() % 16 != 0)
        throw DecryptError("AESDecrypt: the cipher text is not a whole number of blocks");
    auto plain = host::Crypto::AesCbcDecrypt(password, host::AsBytes(iv), *cipher);
    if (!plain) throw DecryptError("AESDecrypt: bad padding (wrong key or damaged text)");
    return std::string(plain->begin(), plain->end());
}

std::string AesUtil::DecryptWith(std::string_view key, std::string_view iv, std::string_view message) {
    return AESEncryption::AESDecrypt(message, KeyOf(key), iv);
}

std::string AesUtil::EncryptWith(std::string_view key, std::string_view iv, std::string_view message) {
    return AESEncryption::AESEncrypt(message, KeyOf(key), iv);
}

std::string AesUtil::decryptWithAES(std::string_view key, std::string_view message) {
    return DecryptWith(key, ServiceDefine::IV(), message);
}

std::string AesUtil::encryptWithAES(std::string_view key, std::string_view message) {
    return EncryptWith(key, ServiceDefine::IV(), message);
}

std::string AesUtil::PlainJsonText(std::string_view resourceText) {
    // Text that passes this test never reaches the cipher, so plain resources load without a key.
    if (host::json::IsObjectOrArrayText(resourceText)) return std::string(resourceText);
    return decryptWithAES(ServiceDefine::KEY(), resourceText);
}

}  // namespace brixel
