// Arbitrary text through the encrypted-resource path: strict Base64, then AES-128-CBC with
// PKCS#7. Bad input must come back absent; what decodes must encode back to the same text.
#include <cstdlib>
#include <string>

#include "host/Crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using host::Crypto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto key = Crypto::Md5(host::AsBytes("fuzzing key 14"));
    static const std::string iv = "0123456789abcdef";

    const auto cipher = Crypto::Base64Decode(text);
    if (!cipher) return 0;
    if (Crypto::Base64Encode(*cipher) != text) std::abort();  // one canonical text per byte string

    const auto plain = Crypto::AesCbcDecrypt(key, host::AsBytes(iv), *cipher);
    if (!plain) return 0;
    const auto again = Crypto::AesCbcEncrypt(key, host::AsBytes(iv), *plain);
    if (!again || *again != *cipher) std::abort();
    return 0;
}
