#pragma once
// The bridge between the ad unit managers and the platform-side ad module. Calls go down through
// an `IMopubWrapper`; the module answers by method name with a JSON text ("unitId", "errorMsg",
// "isRewarded"), and each answer reaches the listener of its kind of unit.
//
// This product never calls Init: without a wrapper every call does nothing, every query answers
// "not loaded", and each is logged, so the managers above run unchanged either way.
#include <memory>
#include <string>
#include <string_view>

namespace brixel {

// The named native units; each is routed to its own family of module calls.
inline constexpr std::string_view AD_UNIT_NATIVE_CARD = "AD_UNIT_NATIVE_CARD";
inline constexpr std::string_view AD_UNIT_NATIVE_FULL = "AD_UNIT_NATIVE_FULL";
inline constexpr std::string_view AD_UNIT_NATIVE_BANNER = "AD_UNIT_NATIVE_BANNER";

// Where an ad is drawn: whole screen pixels, origin at the top left.
struct AdRect {
    int posX = 0;
    int posY = 0;
    int sizeX = 0;
    int sizeY = 0;
    bool operator==(const AdRect&) const = default;
};

// The module, as the game calls it; every call takes the unit key.
class IMopubWrapper {
  public:
    virtual ~IMopubWrapper() = default;
    virtual void Init(const std::string& key) = 0;
    virtual void LoadInterstitial(const std::string& key) = 0;
    virtual void ShowInterstitial(const std::string& key) = 0;
    virtual bool IsInterstitialLoaded(const std::string& key) = 0;
    virtual void LoadRewardVideo(const std::string& key) = 0;
    virtual void ShowRewardVideo(const std::string& key) = 0;
    virtual bool IsRewardVideoLoaded(const std::string& key) = 0;
    virtual void LoadNativeBanner(const std::string& key) = 0;
    virtual void ShowNativeBanner(const std::string& key, const AdRect& rect) = 0;
    virtual bool IsNativeBannerLoaded(const std::string& key) = 0;
    virtual void HideNativeBanner(const std::string& key) = 0;
    virtual void LoadBanner(const std::string& key) = 0;
    virtual void ShowBanner(const std::string& key, const AdRect& rect) = 0;
    virtual bool IsBannerLoaded(const std::string& key) = 0;
    virtual void HideBanner(const std::string& key) = 0;
    virtual void LoadNativeFull(const std::string& key) = 0;
    virtual void ShowNativeFull(const std::string& key) = 0;
    virtual bool IsNativeFullLoaded(const std::string& key) = 0;
    virtual void HideNativeFull(const std::string& key) = 0;
    virtual void SetMaxNativeFullClick(int value) = 0;
    virtual void LoadNativeCard(const std::string& key) = 0;
    virtual void ShowNativeCard(const std::string& key, const AdRect& rect) = 0;
    virtual bool IsNativeCardLoaded(const std::string& key) = 0;
    virtual void HideNativeCard(const std::string& key) = 0;
};

// What the module reports, one listener per kind of unit; callbacks may come from any thread.
class IInterstitialListener {
  public:
    virtual ~IInterstitialListener() = default;
    virtual void OnInterstitialLoad(const std::string& unit) = 0;
    virtual void OnInterstitialFail(const std::string& unit, const std::string& error) = 0;
    virtual void OnInterstitialImpression(const std::string& unit) = 0;
    virtual void OnInterstitialClick(const std::string& unit) = 0;
    virtual void OnInterstitialClose(const std::string& unit) = 0;
};

class IRewardListener {
  public:
    virtual ~IRewardListener() = default;
    virtual void OnRewardAdLoad(const std::string& unit) = 0;
    virtual void OnRewardAdFail(const std::string& unit, const std::string& error) = 0;
    virtual void OnRewardAdImpression(const std::string& unit) = 0;
    virtual void OnRewardAdClick(const std::string& unit) = 0;
    virtual void OnRewardAdClose(const std::string& unit, bool isRewarded) = 0;
};

class IBannerListener {
  public:
    virtual ~IBannerListener() = default;
    virtual void OnBannerLoad(const std::string& unit) = 0;
    virtual void OnBannerFail(const std::string& unit, const std::string& error) = 0;
    virtual void OnBannerImpression(const std::string& unit) = 0;
    virtual void OnBannerClick(const std::string& unit) = 0;
    virtual void OnBannerClose(const std::string& unit) = 0;
};

class INativeListener {
  public:
    virtual ~INativeListener() = default;
    virtual void OnNativeLoad(const std::string& unit) = 0;
    virtual void OnNativeFail(const std::string& unit, const std::string& error) = 0;
    virtual void OnNativeImpression(const std::string& unit) = 0;
    virtual void OnNativeClick(const std::string& unit) = 0;
    virtual void OnNativeClose(const std::string& unit) = 0;
};

class MopubWrapper {
  public:
    static MopubWrapper& Instance();
    static bool Exists();

    // Sets the module up through the platform wrapper with "<app key>|<app id>"; throws
    // std::runtime_error when this build carries no module, leaving the bridge without one.
    void Init(std::string_view appKey, std::string_view appId);
    // The same with a wrapper of one's own (a host without the module, a test).
    void Init(std::unique_ptr<IMopubWrapper> wrapper, std::string_view appKey, std::string_view appId);
    bool IsInited() const { return wrapper_ != nullptr; }

    void LoadInterstitial(const std::string& key);
    void ShowInterstitial(const std::string& key);
    bool IsInterstitialLoaded(const std::string& key);
    void LoadRewardVideo(const std::string& key);
    void ShowRewardVideo(const std::string& key);
    bool IsRewardVideoLoaded(const std::string& key);
    void LoadBanner(const std::string& key);
    void ShowBanner(const std::string& key, const AdRect& rect);
    bool IsBannerLoaded(const std::string& key);
    void HideBanner(const std::string& key);
    // Native units by name (AD_UNIT_NATIVE_*); other names do nothing and are never loaded.
    void LoadNative(const std::string& unit);
    void ShowNative(const std::string& unit, const AdRect& rect);
    bool IsNativeLoaded(const std::string& unit);
    void HideNative(const std::string& unit);
    void SetMaxNativeFullClick(int value);

    void SetInterstitialListener(IInterstitialListener* listener) { interstitial_ = listener; }
    void SetRewardListener(IRewardListener* listener) { reward_ = listener; }
    void SetBannerListener(IBannerListener* listener) { banner_ = listener; }
    // The first native listener stays.
    void SetNativeListener(INativeListener* listener);
    // A listener that goes away is forgotten, whichever kinds it was; `listener` is the whole
    // object (its `this`), not one of its listener bases.
    void ForgetListener(const void* listener);

    // A callback from the module by method name. Unknown names and texts that do not name a unit
    // are logged and dropped; returns whether a callback was recognised and read. The named
    // callbacks below answer the same for their own texts.
    bool Receive(std::string_view method, std::string_view json);

    bool OnInitFinish(std::string_view value);
    bool OnInterstitialLoad(std::string_view json);
    bool OnInterstitialFail(std::string_view json);
    bool OnInterstitialImpression(std::string_view json);
    bool OnInterstitialClick(std::string_view json);
    bool OnInterstitialClose(std::string_view json);
    bool OnRewardAdLoad(std::string_view json);
    bool OnRewardAdFail(std::string_view json);
    bool OnRewardAdImpression(std::string_view json);
    bool OnRewardAdClick(std::string_view json);
    bool OnRewardAdClose(std::string_view json);
    bool OnBannerLoad(std::string_view json);
    bool OnBannerFail(std::string_view json);
    bool OnBannerImpression(std::string_view json);
    bool OnBannerClick(std::string_view json);
    bool OnBannerClose(std::string_view json);
    bool onNativeLoad(std::string_view json);
    bool onNativeFail(std::string_view json);
    bool onNativeImpression(std::string_view json);
    bool onNativeClick(std::string_view json);
    bool onNativeClose(std::string_view json);

    // The text a module callback carries, as the wrappers write it.
    static std::string CallbackJson(std::string_view unitId, std::string_view errorMsg = {},
                                    std::string_view isRewarded = {});

  private:
    // false (with a log line) when there is no module to call.
    bool Ready(std::string_view call, std::string_view key) const;

    std::unique_ptr<IMopubWrapper> wrapper_;
    IInterstitialListener* interstitial_ = nullptr;
    IRewardListener* reward_ = nullptr;
    IBannerListener* banner_ = nullptr;
    INativeListener* native_ = nullptr;
};

}  // namespace brixel
