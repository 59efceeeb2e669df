/*
 * Answers the game's advertising calls without putting an ad on screen. Requests only write a log
 * line, an interstitial goes straight to the caller's close callback once its unlock and interval
 * rules are logged, and video, banner and native shows return false. Hiding is the exception: it
 * reaches the banner and native managers and is followed by a delayed new request. One lazily made
 * object holds the unlock flag and the last interstitial time.
 */
#include "ads/AdTool.h"

#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/MainThread.h"
#include "ads/MopubWrapper.h"

#include "config/NumberConfig.h"
#include "host/Log.h"
#include "host/Services.h"
#include "host/Time.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "services/GameUtil.h"
#include "services/ServiceSlot.h"

namespace brixel {

namespace {
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}
}  // namespace

AdTool& AdTool::Instance() {
    auto* const slot = &ServiceValue<std::unique_ptr<AdTool>>();
    if (!*slot) {
        *slot = std::make_unique<AdTool>();
        // Before the store is open the flag stays false; ConnectPlayerData reads it later.
        if (PrefsManager::IsInitialized())
            (*slot)->isAdUnlock = PrefsManager::GetBool("app_is_ad_unlock", false);
    }
    return **slot;
}

void AdTool::LogTag(std::string_view tag, std::string_view source) {
    host::Log::Info("AdTool tag:{0} , source:{1}.", tag, source);
}

float AdTool::intLimitTime() const {
    return float(NumberConfig::Instance().intAdTimeDt);
}

void AdTool::Init() {
    LogTag("Init", "");
    LogTag("Init  IsNoAd", "");
}

void AdTool::ConnectPlayerData() {
    if (PrefsManager::IsInitialized()) isAdUnlock = PrefsManager::GetBool("app_is_ad_unlock", false);
    // The handler captures nothing and looks the instance up when it runs, so it holds no pointer
    // to this object.
    GameData::SetUnlockAdHandler([] { Instance().UnlockAd(); });
}

void AdTool::UnlockAd() {
    LogTag("UnlockAd", "");
}

void AdTool::RequestDefault(std::string_view source) {
    LogTag("RequestDefault ", source);
}
void AdTool::RequestIntDefault(std::string_view source) {
    LogTag("Int Request", source);
}
void AdTool::RequestBannerDefault(std::string_view source) {
    LogTag("Banner Request", source);
}
void AdTool::RequestNative(std::string_view source) {
    LogTag("NativeDefault Request", source);
}
bool AdTool::IsRewardAvaiable(bool) const {
    return false;
}

bool AdTool::IsIntUnlock(IntType type) const {
    // Until the game data exists the player counts as being on level 1. A threshold is inclusive:
    // with cdt45Level at 5, level 4 is locked and level 5 is unlocked.
    const int level = GameData::HasInit() ? GameData::NextLevel() : 1;
    const AdConfig& config = NumberConfig::Instance().GetAdConfig();
    switch (type) {
        case IntType::Type1:
            return level >= config.cdt123Level;
        case IntType::Type2:
            return level >= config.cdt45Level;
        case IntType::Type3:
            return level >= config.cdt6Level;
    }
    // A type without a case above has no level requirement.
    return true;
}

// True means blocked, and a type that is still locked counts as blocked too. The interval is
// inclusive: with a limit of 30 and a last time of 100, second 130 is still blocked (30 >= 30) and
// second 131 is not (30 >= 31 fails).
bool AdTool::IsTimeLimit(IntType type) const {
    if (!IsIntUnlock(type)) return true;
    return intLimitTime() >= float(host::Time::RealtimeSinceStartup()) - lastShowIntTime;
}

void AdTool::ShowIntAd(IntType intType, std::string_view source, std::function<void()> onClose,
                       std::function<void()>) {
    LogTag("Int Show", source);
    // Both results feed only the log. A locked type logs timeLimit as True whatever the clock
    // says, so read intUnlock first.
    const bool timeLimit = IsTimeLimit(intType);
    const bool unlock = IsIntUnlock(intType);
    host::Log::Info("AdTool Int refused , source:{0} , noAdUnlock:{1} , timeLimit:{2} , intUnlock:{3}.",
                    source, TrueFalse(!isAdUnlock), TrueFalse(timeLimit), TrueFalse(unlock));
    if (onClose) onClose();
}

bool AdTool::ShowVideo(std::string_view source, std::function<void()>, std::function<void()>,
                       std::function<void()>, std::function<void()>, bool) {
    LogTag("RewardVideo Show", source);
    return false;
}

bool AdTool::IsBannerAvaiable() const {
    LogTag("Banner IsAvaiable ", "");
    return true;
}

bool AdTool::IsNativeAvaiable() const {
    LogTag("NativeDefault IsAvaiable", "");
    return true;
}

bool AdTool::ShowBannerDefault(const AdSlot&, std::string_view source) {
    LogTag("Banner Show", source);
    return false;
}

bool AdTool::ShowNativeDefault(const AdSlot&, std::string_view source, std::function<void()>) {
    LogTag("NativeDefault Show", source);
    return false;
}

void AdTool::HideBannerDefault(std::string_view source) {
    LogTag("Banner Hide", source);
    // The delayed request runs after this method has returned, when the caller's string_view may
    // no longer be valid, so the lambda carries its own copy.
    std::string src(source);
    GameUtil::TryCatchAction([&] { AdManager::Banner::Instance().HideBanner(src); });
    ads::OnMainThread([src] { Instance().RequestBannerDefault(src); }, 0.1f);
}

void AdTool::HideNativeDefault(std::string_view source) {
    LogTag("NativeDefault Hide", source);
    std::string src(source);
    GameUtil::TryCatchAction(
        [&] { AdManager::Native::Instance().HideNative(std::string(AD_UNIT_NATIVE_CARD), src); });
    ads::OnMainThread([src] { Instance().RequestNative(src); }, 0.1f);
}

}  // namespace brixel
