/*
 * Checks the text cipher that protects JSON resources, from a known result of an outside tool up
 * to the real configuration file. Lower tests call the cipher with fixed or configured keys. Later
 * ones go through PlainJsonText, which passes objects and arrays through and decrypts the rest,
 * and through the JSON loader given a decrypting function.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ServicesFixture.h"
#include "board/JsonFileLoader.h"
#include "board/Level.h"
#include "config/BrixelManager.h"
#include "host/Engine.h"
#include "host/Json.h"
#include "host/Resources.h"
#include "player/LivesSystem.h"
#include "services/AesUtil.h"
#include "services/AppSettings.h"

namespace brixel {
namespace {

using AesUtilTest = testing::ServicesFixture;

// The two Chinese characters make this 24 bytes in UTF-8. Padding brings it to 32, which gives 44
// Base64 characters.
constexpr const char* JSON = R"({"level":12,"名":"块"})";

TEST_F(AesUtilTest, MatchesTheReferenceCipher) {
    // openssl enc -aes-128-cbc -K md5("0123456789abcd") -iv "fedcba9876543210" -base64
    EXPECT_EQ(AesUtil::EncryptWith("0123456789abcd", "fedcba9876543210", JSON),
              "dHEFdjkxn0GDeQpWOvNaibq5iqzcDNvl67fhIdbYgVU=");
    EXPECT_EQ(AesUtil::DecryptWith("0123456789abcd", "fedcba9876543210",
                                   "dHEFdjkxn0GDeQpWOvNaibq5iqzcDNvl67fhIdbYgVU="),
              JSON);
}

TEST_F(AesUtilTest, TheConfiguredKeyAndIvComeFromTheSettingsResource) {
    const AppSettings& s = AppSettings::Instance();
    // The key text is hashed to 16 bytes, so it may have another length. The IV is used as it is
    // and must fill one 16-byte block.
    EXPECT_EQ(s.aesKey.size(), 14u);
    EXPECT_EQ(s.aesIv.size(), 16u);
    EXPECT_EQ(ServiceDefine::KEY(), s.aesKey);
    EXPECT_EQ(ServiceDefine::IV(), s.aesIv);
}

TEST_F(AesUtilTest, AJsonResourceRoundTripsUnderTheConfiguredKey) {
    const std::string cipher = AesUtil::encryptWithAES(ServiceDefine::KEY(), JSON);
    EXPECT_FALSE(host::json::IsObjectOrArrayText(cipher));
    EXPECT_EQ(AesUtil::decryptWithAES(ServiceDefine::KEY(), cipher), JSON);
    EXPECT_EQ(AesUtil::PlainJsonText(cipher), JSON);
    // This key is also 14 characters long, so the failure comes from its content and not from its
    // length.
    EXPECT_THROW(AesUtil::decryptWithAES("another key...", cipher), DecryptError);
}

TEST_F(AesUtilTest, TheLoaderUsesPlainJsonAsItIsAndDecryptsEverythingElse) {
    EXPECT_EQ(AesUtil::PlainJsonText(JSON), JSON);
    EXPECT_EQ(AesUtil::PlainJsonText(" [1, 2]\n"), " [1, 2]\n");
    // The number and the quoted string are valid JSON, but neither is an object or array, so they
    // count as cipher text and fail. AAAA decodes to three bytes, less than one block.
    for (const char* text : {"x{\"level\":12}", "{\"level\":12} trailing", "{\"level\":", "", "12",
                             "\"text\"", "not base64 at all", "AAAA", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        EXPECT_THROW(AesUtil::PlainJsonText(text), DecryptError) << text;
    }
}

TEST_F(AesUtilTest, TheShippedEncryptedResourceOpensToItsSourceText) {
    // The build encrypts game_configuration.json into the build's asset folder, which shadows it.
    const auto shipped = host::Resources::LoadText("game_configuration");
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(host::json::IsObjectOrArrayText(*shipped));
    // Opened by path, because a lookup through Resources would find the encrypted copy.
    std::ifstream in(std::string(BRIXEL_ASSET_DIR) + "/game_configuration.json");
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(AesUtil::PlainJsonText(*shipped), source);
}

TEST_F(AesUtilTest, TheShippedGameConfigurationIsEncryptedAndLoadsThroughTheDecryptingLoader) {
    host::Engine engine;
    Tessel::RegisterLevelTypes();
    const auto shipped = host::Resources::LoadText("game_configuration");
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(host::json::IsObjectOrArrayText(*shipped));

    const Tessel::JsonFileLoader loader(
        [](std::string_view text) { return AesUtil::decryptWithAES(ServiceDefine::KEY(), text); });
    const auto config = loader.LoadJsonFile<Tessel::GameConfiguration>("game_configuration");
    // The same loader now reads plain text, so it must not call the decrypting function on it.
    host::Assets::SetRoots({BRIXEL_ASSET_DIR});  // the plain source only
    const auto plain = loader.LoadJsonFile<Tessel::GameConfiguration>("game_configuration");
    EXPECT_EQ(host::json::ToText(config), host::json::ToText(plain));

    const LivesSettings lives = Tessel::LivesSettingsOf(config);
    EXPECT_GT(lives.maxLives, 0);
    EXPECT_EQ(lives.timeToNextLife, plain.timeToNextLife);
    EXPECT_EQ(lives.livesRefillCost, plain.livesRefillCost);
}

}  // namespace
}  // namespace brixel
