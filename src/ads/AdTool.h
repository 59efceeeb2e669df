#pragma once
// The one door to advertising. This product runs it in no-ad mode: nothing is requested from a
// network or shown; requests are logged, an interstitial request runs the caller's continuation
// at once (the flow goes on as if the ad had been dismissed) and a rewarded video is refused and
// grants nothing. The pacing and unlock rules are still evaluated and logged, so turning ads on
// later changes one property, not the callers.
#include <functional>
#include <string_view>

#include "config/AdConfig.h"

namespace brixel {

struct AdSlot;

class AdTool {
  public:
    using IntType = AdConfig::IntType;
    // Seconds since start-up of the last interstitial close; this start value lets the first
    // interstitial pass the interval test.
    static constexpr float NEVER_SHOWN = -2147483648.0f;

    static AdTool& Instance();

    bool isAdUnlock = false;  // "app_is_ad_unlock" of the save file, read once the store is open
    float lastShowIntTime = NEVER_SHOWN;
    bool _isShowing = false;

    bool IsNoAd() const { return true; }
    bool IsShowing() const { return _isShowing; }
    float intLimitTime() const;  // the number configuration's intAdTimeDt

    void Init();
    // Once the save file store is open (start-up, after PrefsManager::Initialize): reads the
    // stored unlock flag and has the end of the tutorial unlock ads. Start-up makes the facade
    // before the store, so reading the flag when first used would always find it missing.
    void ConnectPlayerData();
    void RequestDefault(std::string_view source);
    void RequestIntDefault(std::string_view source);
    void RequestBannerDefault(std::string_view source);
    void RequestNative(std::string_view source);
    // The tutorial is over. In no-ad mode only logged: nothing changes what is shown.
    void UnlockAd();
    bool IsRewardAvaiable(bool isTip) const;

    bool IsIntUnlock(IntType type) const;
    bool IsTimeLimit(IntType type) const;
    // `onClose` runs before this returns; `onShow` never runs in no-ad mode.
    void ShowIntAd(IntType intType, std::string_view source, std::function<void()> onClose = {},
                   std::function<void()> onShow = {});
    // Refused in no-ad mode: returns false and runs none of the callbacks.
    bool ShowVideo(std::string_view source, std::function<void()> onReward = {},
                   std::function<void()> onClosedOrFail = {}, std::function<void()> onShow = {},
                   std::function<void()> onFailed = {}, bool isResume = true);

    // Banner and native card slots: both count as available, neither shows anything.
    bool IsBannerAvaiable() const;
    bool IsNativeAvaiable() const;
    bool ShowBannerDefault(const AdSlot& slot, std::string_view source);
    bool ShowNativeDefault(const AdSlot& slot, std::string_view source, std::function<void()> onClose = {});
    // Passed through to the ad unit managers; a failure there is logged and kept from the caller,
    // and the slot is asked for again 0.1 s later on the main thread.
    void HideBannerDefault(std::string_view source);
    void HideNativeDefault(std::string_view source);

  private:
    static void LogTag(std::string_view tag, std::string_view source);
};

}  // namespace brixel
