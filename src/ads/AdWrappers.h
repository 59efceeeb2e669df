#pragma once
// The two ways down to an ad module: `AndroidWrapper` calls the module's classes on the platform,
// `DefaultWrapper` stands in on hosts that have none and answers at once as a willing network
// would.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/MopubWrapper.h"

namespace brixel {

// The platform side: static methods of the module's classes (AdManager, InterstitialAD,
// RewardVideoAD, BannerAD, NativeBannerAd, NativeCardAd, NativeVideoAd), reached by name. This
// build links no such module, so until one is installed every call is logged and answers false.
class AdPlatform {
  public:
    using Module = std::function<bool(std::string_view cls, std::string_view method,
                                      const std::vector<std::string>& args)>;
    static void SetModule(Module module);
    static bool HasModule();
    static bool CallStatic(std::string_view cls, std::string_view method,
                           const std::vector<std::string>& args);
};

class AndroidWrapper : public IMopubWrapper {
  public:
    // The rectangle as the module reads it: {"posX","posY","sizeX","sizeY"}, whole-pixel texts.
    static std::string RectJson(const AdRect& rect);

    void Init(const std::string& key) override;
    void LoadInterstitial(const std::string& key) override;
    void ShowInterstitial(const std::string& key) override;
    bool IsInterstitialLoaded(const std::string& key) override;
    void LoadRewardVideo(const std::string& key) override;
    void ShowRewardVideo(const std::string& key) override;
    bool IsRewardVideoLoaded(const std::string& key) override;
    void LoadNativeBanner(const std::string& key) override;
    void ShowNativeBanner(const std::string& key, const AdRect& rect) override;
    bool IsNativeBannerLoaded(const std::string& key) override;
    void HideNativeBanner(const std::string& key) override;
    void LoadBanner(const std::string& key) override;
    void ShowBanner(const std::string& key, const AdRect& rect) override;
    bool IsBannerLoaded(const std::string& key) override;
    void HideBanner(const std::string& key) override;
    void LoadNativeFull(const std::string& key) override;
    void ShowNativeFull(const std::string& key) override;
    bool IsNativeFullLoaded(const std::string& key) override;
    void HideNativeFull(const std::string& key) override;
    void SetMaxNativeFullClick(int value) override;
    void LoadNativeCard(const std::string& key) override;
    void ShowNativeCard(const std::string& key, const AdRect& rect) override;
    bool IsNativeCardLoaded(const std::string& key) override;
    void HideNativeCard(const std::string& key) override;

  private:
    // Everything but the IsLoaded queries goes to the module from the main thread.
    static void Queue(std::string cls, std::string method, std::vector<std::string> args);
};

// Interstitials and videos load at once; an interstitial shows and closes, a video closes
// rewarded; banner and card are loaded, native banner and full are not; the rest does nothing.
class DefaultWrapper : public IMopubWrapper {
  public:
    void Init(const std::string&) override {}
    void LoadInterstitial(const std::string& key) override;
    void ShowInterstitial(const std::string& key) override;
    bool IsInterstitialLoaded(const std::string&) override { return true; }
    void LoadRewardVideo(const std::string& key) override;
    void ShowRewardVideo(const std::string& key) override;
    bool IsRewardVideoLoaded(const std::string&) override { return true; }
    void LoadNativeBanner(const std::string&) override {}
    void ShowNativeBanner(const std::string&, const AdRect&) override {}
    bool IsNativeBannerLoaded(const std::string&) override { return false; }
    void HideNativeBanner(const std::string&) override {}
    void LoadBanner(const std::string&) override {}
    void ShowBanner(const std::string&, const AdRect&) override {}
    bool IsBannerLoaded(const std::string&) override { return true; }
    void HideBanner(const std::string&) override {}
    void LoadNativeFull(const std::string&) override {}
    void ShowNativeFull(const std::string&) override {}
    bool IsNativeFullLoaded(const std::string&) override { return false; }
    void HideNativeFull(const std::string&) override {}
    void SetMaxNativeFullClick(int) override {}
    void LoadNativeCard(const std::string&) override {}
    void ShowNativeCard(const std::string&, const AdRect&) override {}
    bool IsNativeCardLoaded(const std::string&) override { return true; }
    void HideNativeCard(const std::string&) override {}
};

}  // namespace brixel
