#pragma once
// One manager per kind of ad unit, between the placement policy (AdTool) and the bridge. A
// manager keeps the caller's continuations for the ad in flight, turns the module's callbacks
// into them on the main thread, and reports every request, response, display, click and failure
// as an analytics event through Common.
//
// Nothing calls AdManager::Init in this product, so the bridge stays without a module: loads and
// shows do nothing, queries answer false, and only the analytics and log lines remain.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ads/MopubWrapper.h"
#include "host/Camera.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Ref.h"

namespace host::ui {
class RectTransform;
}

namespace brixel {

// Where a banner or native ad stands, as a screen's slot gives it: the slot's object (the ad goes
// when it does), the area's rectangle and the layout scale applied to it.
struct AdSlot {
    host::Ref<host::Object> owner;
    host::Ref<host::ui::RectTransform> area;
    host::Vec2 scale{1, 1};
};

class AdManager {
  public:
    using Action = std::function<void()>;

    static AdManager& Instance();

    bool isInited = false;
    host::Ref<host::Camera> uiCamera;

    // Sets the bridge up with the module's app key and app id.
    void Init(std::string_view appKey, std::string_view appId);
    void initSuccess();
    void initFail(std::string_view message);

    // The first camera tagged "uiCamera", found on first need.
    host::Camera* UICamera();

    // The top-left corner, in screen pixels from the top of the screen, of `rect` drawn with
    // `scale` on top of its own size, as the module places an ad over it.
    static host::Vec2 GetLeftTopPos(const host::Camera& camera, const host::ui::RectTransform& rect,
                                    host::Vec2 scale);
    host::Vec2 GetLeftTopPos(const host::ui::RectTransform& rect, host::Vec2 scale);
    // The ad rectangle over a slot: that corner and the slot's area scaled.
    AdRect SlotRect(const AdSlot& slot);

    static void Log(std::string_view tag, std::string_view message);

    class Common {
      public:
        static Common& Instance();

        void Load(const std::string& unitId, const std::string& source);
        void Show(const std::string& unitId, const std::string& source);
        void OnLoaded(const std::string& unitId);
        void OnLoadError(const std::string& unitId, const std::string& message, Action onFailed);
        void OnShow(const std::string& unitId, Action onShow);
        void OnShowFailed(const std::string& unitId, const std::string& message, Action onFailed);
        void OnClick(const std::string& unitId);
        // No event; on the main thread runs `onRewarded` (isRewarded), then `onClose`.
        void OnClose(const std::string& unitId, bool isRewarded, std::function<void(bool)> onRewarded,
                     Action onClose);
        // Posts ADS_STATE_CHANGE (without the value) on the main thread.
        void OnVideoStateChange(bool avaiable);
        // Posts ADS_WATCH_CHANGE with the flag on the main thread.
        void OnVideoWatch(bool isPlaying);
        // `loadSec` is in milliseconds; -1 for requests. An empty source is reported as "null".
        void CollectAdData(std::string_view strEvent, const std::string& unit, std::string_view reason,
                           int64_t loadSec, const std::string& source);

        // Milliseconds since the Unix epoch of the unit's last load or show request; 0 for none.
        int64_t GetStartTime(const std::string& unitId) const;
        void SetStartTime(const std::string& unitId, int64_t ms);
        std::string GetLoadSource(const std::string& unitId) const;
        void SetLoadSource(const std::string& unitId, const std::string& source);
        std::string GetShowSource(const std::string& unitId) const;
        void SetShowSource(const std::string& unitId, const std::string& source);

      private:
        // Milliseconds since the unit's start time, or 0 when it has none.
        int64_t SinceStart(const std::string& unitId) const;

        std::map<std::string, int64_t> _loadTimeDic;
        std::map<std::string, std::string> _loadSource;
        std::map<std::string, std::string> _showSource;
    };

    class Banner : public IBannerListener {
      public:
        static Banner& Instance();
        Banner();
        ~Banner() override;

        std::string key;  // the banner placement id of the application settings
        bool isClosed = false;
        Action _onClose;
        Action _onShow;

        std::string TAG() const { return "Banner " + key; }

        void Load(const std::string& source);
        bool IsAvaiable();
        void Show(const AdSlot& slot, const std::string& source, Action onShow, Action onClose);
        void HideBanner(const std::string& source);
        void CloseBanner();

        void OnBannerLoad(const std::string& unit) override;
        void OnBannerFail(const std::string& unit, const std::string& error) override;
        void OnBannerImpression(const std::string& unit) override;
        void OnBannerClick(const std::string& unit) override;
        void OnBannerClose(const std::string& unit) override;
    };

    class Interstitial : public IInterstitialListener {
      public:
        static Interstitial& Instance();
        ~Interstitial() override;

        bool isInited = false;
        Action _onClose;
        Action _onShow;

        void Init();
        void Load(const std::string& key, const std::string& source);
        bool isAvaiable(const std::string& key);
        void Show(const std::string& key, const std::string& source, Action onClose, Action onShow);

        void OnInterstitialLoad(const std::string& unit) override;
        void OnInterstitialFail(const std::string& unit, const std::string& error) override;
        void OnInterstitialImpression(const std::string& unit) override;
        void OnInterstitialClick(const std::string& unit) override;
        void OnInterstitialClose(const std::string& unit) override;
    };

    class Reward : public IRewardListener {
      public:
        static Reward& Instance();
        Reward();
        ~Reward() override;

        std::string key;  // the rewarded-video placement id of the application settings
        std::function<void(bool)> calleeVideoStateChange;
        std::function<void(bool)> onRewarded;
        Action onClosed;
        Action onShow;
        Action onFailed;
        bool isInited = false;

        void Init();
        void Load(const std::string& source);
        bool isAvaiable();
        void Show(const std::string& source, std::function<void(bool)> onReward, Action onClose,
                  Action onShow, Action onFailed);
        void CallVideoStateChange(bool isAvaiable);

        void OnRewardAdLoad(const std::string& unit) override;
        void OnRewardAdFail(const std::string& unit, const std::string& error) override;
        void OnRewardAdImpression(const std::string& unit) override;
        void OnRewardAdClick(const std::string& unit) override;
        void OnRewardAdClose(const std::string& unit, bool isRewarded) override;

      private:
        void BindStateChange();
    };

    class Native : public INativeListener {
      public:
        using LoadFinish = std::function<void(const std::string& unit, bool success)>;

        static Native& Instance();
        ~Native() override;

        std::map<std::string, host::Ref<host::Object>> _nativeAdViews;
        LoadFinish _onLoadFinish;
        Action _onClose;

        void Load(const std::string& key, const std::string& source, LoadFinish onLoadFinish);
        bool IsAvaiable(const std::string& key);
        bool IsShowing(const std::string& key) const;
        void Show(const AdSlot& slot, const std::string& key, const std::string& source, Action onClose);
        void HideNative(const std::string& key, const std::string& source);
        void Dispose(const std::string& key);
        void SetMaxNativeFullClick(int value);
        void CallLoadFinish(const std::string& key, bool isSuccess);

        void OnNativeLoad(const std::string& unit) override;
        void OnNativeFail(const std::string& unit, const std::string& error) override;
        void OnNativeImpression(const std::string& unit) override;
        void OnNativeClick(const std::string& unit) override;
        void OnNativeClose(const std::string& unit) override;
    };
};

}  // namespace brixel
