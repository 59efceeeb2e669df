/*
 * Checks AES-CBC, MD5 and Base64 against published vectors, then chains the three as an encrypted
 * resource uses them. Functions that can refuse their input return a result that may be empty, so
 * the tests check that it is filled before using it, and expect it empty for wrong sizes, damaged
 * padding or malformed text. Apart from the resource test, the AES tests share one key and IV.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/Crypto.h"

using host::AsBytes;
using host::Bytes;
using host::Crypto;

namespace {

// Reads two digits a byte; an odd last digit would be dropped.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const Bytes NIST_KEY = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes NIST_IV = Hex("000102030405060708090a0b0c0d0e0f");
const Bytes NIST_PLAIN =
    Hex("6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
const Bytes NIST_CIPHER =
    Hex("7649abac8119b246cee98e9b12e9197d"
        "5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e22229516"
        "3ff1caa1681fac09120eca307586e1a7");

}  // namespace

TEST(Crypto, AesCbcMatchesTheNistVectors) {
    // The plain text is exactly four blocks of 16 bytes, so it can go without padding.
    EXPECT_EQ(Crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN, Crypto::Padding::None), NIST_CIPHER);
    EXPECT_EQ(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, NIST_CIPHER, Crypto::Padding::None), NIST_PLAIN);

    // With PKCS#7 the same blocks come first, then one whole block of padding.
    const auto padded = Crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, NIST_PLAIN);
    ASSERT_TRUE(padded);
    ASSERT_EQ(padded->size(), 80u);
    EXPECT_TRUE(std::equal(NIST_CIPHER.begin(), NIST_CIPHER.end(), padded->begin()));
    EXPECT_EQ(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, *padded), NIST_PLAIN);
}

TEST(Crypto, Pkcs7PaddingSizesAndDamage) {
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const Bytes plain(n, uint8_t(n));
        const auto cipher = Crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, plain);
        ASSERT_TRUE(cipher);
        // There is always at least one byte of padding: 15 bytes become 16, but 16 become 32, and
        // 100 become 112.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, *cipher), plain) << n;
    }
    auto cipher = *Crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, AsBytes("sixteen bytes!!!"));
    // Flipping a bit of the next-to-last block flips the same bit of the padding byte: 0x10 -> 0x11.
    Bytes badPad = cipher;
    // The cipher text is 32 bytes, so this is index 15, the last byte of the first block. CBC XORs
    // that block into the second one after decryption, so the flip lands on the last padding byte,
    // and 0x11 is more than a block can hold.
    badPad[badPad.size() - 17] ^= 0x01;
    EXPECT_FALSE(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, badPad));
    // From here on each call breaks one size rule: 31 bytes of cipher text, none at all, a 15-byte
    // key, a 17-byte IV, and 5 bytes without padding.
    EXPECT_FALSE(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, Bytes(cipher.begin(), cipher.end() - 1)));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(NIST_KEY, NIST_IV, Bytes()));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(Bytes(15, 0), NIST_IV, cipher));
    EXPECT_FALSE(Crypto::AesCbcEncrypt(NIST_KEY, Bytes(17, 0), cipher));
    EXPECT_FALSE(Crypto::AesCbcEncrypt(NIST_KEY, NIST_IV, Bytes(5, 0), Crypto::Padding::None));
}

TEST(Crypto, Md5MatchesTheRfc1321Suite) {
    const std::vector<std::pair<std::string, std::string>> suite = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The last two texts, 62 and 80 bytes, do not fit into one 64-byte block with MD5's padding,
    // so they also test carrying state from block to block.
    for (const auto& [text, digest] : suite) EXPECT_EQ(Crypto::Md5Hex(AsBytes(text)), digest) << text;
    EXPECT_EQ(Crypto::Md5(AsBytes("abc"))[0], 0x90);
}

TEST(Crypto, Base64MatchesRfc4648) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(AsBytes(plain)), encoded);
        const auto decoded = Crypto::Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Covers all byte values, and as 256 is 85 * 3 + 1, the encoded text ends in padding as well.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(all)), all);
}

TEST(Crypto, Base64RejectsAnythingButCanonicalText) {
    // "Zh==" and "Zm9=" have a valid shape but leave bits set that belong to no byte; accepting
    // them would give one value several spellings. '-' and '_' belong to the URL variant of the
    // alphabet.
    for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zh==", "Zm9=", "Zm=v", "=Zm9",
                            "Zm9v====", "Zm9v\n", " Zm9v", "Zm9v Zg==", "Zm9-", "Zm9_", "Zm9\xc3\xa9"}) {
        EXPECT_FALSE(Crypto::Base64Decode(bad)) << bad;
    }
    // The explicit length keeps the zero byte in the text; as a plain C string it would end after
    // "Zm" and be refused for its length instead.
    EXPECT_FALSE(Crypto::Base64Decode(std::string_view("Zm\0v", 4)));
}

TEST(Crypto, EncryptedResourceRoundTrip) {
    // A resource is Base64 of AES-128-CBC under the MD5 of the key text, with a 16-character IV.
    const auto key = Crypto::Md5(AsBytes("fourteen chars"));
    const std::string iv = "sixteen char iv!";
    const std::string json = R"({"id": 1, "name": "关卡"})";
    const auto cipher = Crypto::AesCbcEncrypt(key, AsBytes(iv), AsBytes(json));
    ASSERT_TRUE(cipher);
    const std::string resource = Crypto::Base64Encode(*cipher);
    const auto decoded = Crypto::Base64Decode(resource);
    ASSERT_TRUE(decoded);
    const auto plain = Crypto::AesCbcDecrypt(key, AsBytes(iv), *decoded);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), json);
    const auto wrongKey = Crypto::Md5(AsBytes("another secret"));
    const auto garbled = Crypto::AesCbcDecrypt(wrongKey, AsBytes(iv), *decoded);
    // The wrong key mostly ruins the padding, but by chance the last byte can look valid, so a
    // result is accepted as long as it is not the original text.
    EXPECT_TRUE(!garbled || std::string(garbled->begin(), garbled->end()) != json);
}
