#pragma once
// Application settings that must not live in the source code: the resource cipher's key and IV
// texts, the analytics application and channel ids, the ad placement ids. They ship as the
// resource "Data/app_settings" and are read once, at first use.
#include <string>

#include "host/Json.h"

namespace brixel {

struct AppSettings {
    std::string aesKey;            // 14 characters
    std::string aesIv;             // 16 characters
    std::string talkingDataAppId;  // 32 upper-case hex digits
    std::string talkingDataChannelId;
    std::string adInterstitialUnit;
    std::string adRewardUnit;
    std::string adBannerUnit;

    void Fields(host::json::Mapper& m) {
        m("aesKey", aesKey)("aesIv", aesIv)("talkingDataAppId", talkingDataAppId)(
            "talkingDataChannelId", talkingDataChannelId)("adInterstitialUnit", adInterstitialUnit)(
            "adRewardUnit", adRewardUnit)("adBannerUnit", adBannerUnit);
    }

    static constexpr const char* RESOURCE = "Data/app_settings";

    // Loaded from the resource on first use; a missing or unreadable resource gives empty
    // settings and an error line (encrypted resources then fail to open, analytics has no ids).
    static const AppSettings& Instance();
    // Parses settings text; throws host::JsonError. Shared with the packaging tool.
    static AppSettings Parse(const std::string& text, const std::string& file);
    // Tests replace the settings for one run.
    static void SetForTests(const AppSettings& settings);
};

// Holds the cipher's texts as the resource loaders read them.
struct ServiceDefine {
    static const std::string& KEY() { return AppSettings::Instance().aesKey; }
    static const std::string& IV() { return AppSettings::Instance().aesIv; }
};

}  // namespace brixel
