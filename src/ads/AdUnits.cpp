// The four kinds of ad unit: banner, interstitial, rewarded video, native.
#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "ads/AdManager.h"
#include "ads/MainThread.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "services/AppSettings.h"
#include "services/GameUtil.h"
#include "services/Singleton.h"

namespace brixel {
namespace {

// C++ exceptions carry no stack trace; their type is the best pointer there is.
std::string TypeName(const std::exception& e) {
    // The demangler returns a buffer from malloc, hence std::free as the deleter. A non-zero
    // status means it could not read the name, and the raw type name is used instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

// A query that must not disturb the game: false after a failure, which is logged.
template <class F>
bool GuardedQuery(F&& query) {
    // The second handler catches thrown values that do not derive from std::exception, so neither
    // kind reaches the caller. The final return is reached only after one of the handlers has
    // logged.
    try {
        return query();
    } catch (const std::exception& e) {
        host::Log::Error("TryCatchAction Exception <T: '{0}' >(callback)  , error : {1} , stackTrace: {2} .",
                         "bool", e.what(), TypeName(e));
    } catch (...) {
        host::Log::Error("TryCatchAction Exception <T: '{0}' >(callback)  , error : {1} , stackTrace: {2} .",
                         "bool", "unknown exception", "");
    }
    return false;
}

// Position only; SizeText gives the other half. A position of 10 and 20 reads "(10, 20)".
std::string RectText(const AdRect& r) {
    return fmt::format("({0}, {1})", r.posX, r.posY);
}
std::string SizeText(const AdRect& r) {
    return fmt::format("({0}, {1})", r.sizeX, r.sizeY);
}

// The units hand their raw `this` to the wrapper as listener, so each destructor must withdraw it
// before the object is gone. The Exists test means that nothing is asked of a wrapper that is not
// there during shutdown.
void Forget(const void* listener) {
    if (MopubWrapper::Exists()) MopubWrapper::Instance().ForgetListener(listener);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Banner

AdManager::Banner& AdManager::Banner::Instance() {
    return Singleton<Banner>::Instance();
}
// The unit id is taken from the settings when the object is made, so the settings must be filled
// in before the first Instance call.
AdManager::Banner::Banner() : key(AppSettings::Instance().adBannerUnit) {}
AdManager::Banner::~Banner() {
    Forget(this);
}

void AdManager::Banner::Load(const std::string& source) {
    AdManager::Log(TAG(), "Load " + source);
    Common::Instance().Load(key, source);
    // The listener is set before the load starts, so that the answer has somewhere to go. Common
    // has already been told of the load, even if this step fails.
    GameUtil::TryCatchAction([this] {
        MopubWrapper::Instance().SetBannerListener(this);
        MopubWrapper::Instance().LoadBanner(key);
    });
}

// Not wrapped in GuardedQuery as the other kinds are: an exception from the wrapper reaches the
// caller.
bool AdManager::Banner::IsAvaiable() {
    const bool answer = MopubWrapper::Instance().IsBannerLoaded(key);
    AdManager::Log(TAG(), fmt::format("IsAvaiable {}", answer));
    return answer;
}

void AdManager::Banner::Show(const AdSlot& slot, const std::string& source, Action onShow, Action onClose) {
    AdManager::Log(TAG(), "Show " + source);
    // The callbacks and isClosed are set before the wrapper is called. An impression that came
    // while isClosed was still true from an earlier hide would be taken for a late one and closed
    // at once.
    _onShow = std::move(onShow);
    _onClose = std::move(onClose);
    isClosed = false;
    const AdRect rect = AdManager::Instance().SlotRect(slot);
    host::Log::Info("Zorvo UpAdbanner Show {0} success", key);
    MopubWrapper::Instance().ShowBanner(key, rect);
    Common::Instance().Show(key, source);
}

void AdManager::Banner::HideBanner(const std::string& source) {
    AdManager::Log(TAG(), "Hide " + source);
    // Set first, so that an impression still on its way is recognised as late by
    // OnBannerImpression.
    isClosed = true;
    CloseBanner();
}

// Shared by HideBanner and by a late impression. Common receives the close together with the
// caller's onClose, and then the wrapper takes the banner down. It leaves isClosed alone, so the
// callers decide that state.
void AdManager::Banner::CloseBanner() {
    AdManager::Log(TAG(), "CloseBanner ");
    Common::Instance().OnClose(key, false, nullptr, _onClose);
    MopubWrapper::Instance().HideBanner(key);
}

void AdManager::Banner::OnBannerLoad(const std::string& unit) {
    AdManager::Log(TAG(), "OnBannerLoad " + unit);
    Common::Instance().OnLoaded(unit);
}

void AdManager::Banner::OnBannerFail(const std::string& unit, const std::string& error) {
    AdManager::Log(TAG(), "OnBannerFail " + unit + " error:" + error);
    Common::Instance().OnLoadError(unit, error, nullptr);
}

void AdManager::Banner::OnBannerImpression(const std::string& unit) {
    AdManager::Log(TAG(), "OnBannerImpression " + unit);
    // Example: Show clears isClosed, HideBanner sets it before the ad has appeared, then the
    // impression arrives. It is closed here and the early return keeps it from being reported as
    // shown or running _onShow.
    if (isClosed) {
        // The banner arrived after it was hidden: take it down again at once.
        host::Log::Info("Mopub HandleAdBanner auto close on impress !");
        CloseBanner();
        return;
    }
    // Common gets no callback here because _onShow is run directly on the next line; passing it as
    // well could run it twice.
    Common::Instance().OnShow(unit, nullptr);
    if (_onShow) _onShow();
    host::Log::Info("Mopub HandleAdBanner on impress !");
}

void AdManager::Banner::OnBannerClick(const std::string& unit) {
    AdManager::Log(TAG(), "OnBannerClick " + unit);
    Common::Instance().OnClick(unit);
}

// The close came from the ad side, so the wrapper is not asked to hide anything and isClosed keeps
// its value.
void AdManager::Banner::OnBannerClose(const std::string& unit) {
    AdManager::Log(TAG(), "OnBannerClose " + unit);
    Common::Instance().OnClose(unit, false, nullptr, _onClose);
}

// ---------------------------------------------------------------------------------------------
// Interstitial

AdManager::Interstitial& AdManager::Interstitial::Instance() {
    return Singleton<Interstitial>::Instance();
}
AdManager::Interstitial::~Interstitial() {
    Forget(this);
}

void AdManager::Interstitial::Init() {
    MopubWrapper::Instance().SetInterstitialListener(this);
    // Set only after the listener is registered: if that throws, the flag stays false and the next
    // Load tries again.
    isInited = true;
}

void AdManager::Interstitial::Load(const std::string& key, const std::string& source) {
    host::Log::Info("Mopub inter load");
    // The listener must be in place before the load, and Init is needed only once. Common is told
    // of the load afterwards, whether or not this step failed.
    GameUtil::TryCatchAction([&] {
        if (!isInited) Init();
        MopubWrapper::Instance().LoadInterstitial(key);
    });
    Common::Instance().Load(key, source);
}

// A failure in the wrapper counts as no ad being ready.
bool AdManager::Interstitial::isAvaiable(const std::string& key) {
    return GuardedQuery([&] { return MopubWrapper::Instance().IsInterstitialLoaded(key); });
}

void AdManager::Interstitial::Show(const std::string& key, const std::string& source, Action onClose,
                                   Action onShow) {
    // Stored before the wrapper is called, so that events from this show find the new callbacks
    // and not those of the previous one.
    _onClose = std::move(onClose);
    _onShow = std::move(onShow);
    host::Log::Info("Zorvo UpAdBoker Show {0} success", key);
    MopubWrapper::Instance().ShowInterstitial(key);
    Common::Instance().Show(key, source);
}

void AdManager::Interstitial::OnInterstitialLoad(const std::string& unit) {
    host::Log::Info("Mopub Ad Interstitial load , unitId:{0}.", unit);
    Common::Instance().OnLoaded(unit);
}

void AdManager::Interstitial::OnInterstitialFail(const std::string& unit, const std::string& error) {
    host::Log::Info("Mopub Ad Interstitial load fail , with message: {0} , unitId:{1}", error, unit);
    Common::Instance().OnLoadError(unit, error, nullptr);
}

void AdManager::Interstitial::OnInterstitialImpression(const std::string& unit) {
    host::Log::Info("Mopub Ad Interstitial showed !");
    // Unlike the banner, the callback is handed to Common and not run here. OnVideoWatch(true) is
    // paired with the OnVideoWatch(false) in OnInterstitialClose; keep the two together.
    Common::Instance().OnShow(unit, _onShow);
    Common::Instance().OnVideoWatch(true);
}

void AdManager::Interstitial::OnInterstitialClick(const std::string& unit) {
    host::Log::Info("Mopub Ad Interstitial Click !");
    Common::Instance().OnClick(unit);
}

void AdManager::Interstitial::OnInterstitialClose(const std::string& unit) {
    host::Log::Info("Mopub Ad Interstitial Close !");
    // The close is reported, with the caller's continuation, before the watch state is ended.
    Common::Instance().OnClose(unit, false, nullptr, _onClose);
    Common::Instance().OnVideoWatch(false);
}

// ---------------------------------------------------------------------------------------------
// Reward

AdManager::Reward& AdManager::Reward::Instance() {
    return Singleton<Reward>::Instance();
}
AdManager::Reward::Reward() : key(AppSettings::Instance().adRewardUnit) {}
AdManager::Reward::~Reward() {
    Forget(this);
}

void AdManager::Reward::BindStateChange() {
    // Fills the handler only while it is empty, so one that was set earlier is kept. Init and Load
    // both call this, so either may come first and repeating it does no harm.
    if (!calleeVideoStateChange)
        calleeVideoStateChange = [](bool avaiable) { Common::Instance().OnVideoStateChange(avaiable); };
}

void AdManager::Reward::Init() {
    BindStateChange();
    MopubWrapper::Instance().SetRewardListener(this);
}

void AdManager::Reward::Load(const std::string& source) {
    isInited = true;
    BindStateChange();
    GameUtil::TryCatchAction([this] {
        MopubWrapper::Instance().SetRewardListener(this);
        MopubWrapper::Instance().LoadRewardVideo(key);
    });
    // Announces the state as it is now: a video that is already loaded is reported without waiting
    // for OnRewardAdLoad. If nothing is ready, false goes out and the load event later sends true.
    CallVideoStateChange(isAvaiable());
    Common::Instance().Load(key, source);
}

bool AdManager::Reward::isAvaiable() {
    return GuardedQuery([this] { return MopubWrapper::Instance().IsRewardVideoLoaded(key); });
}

void AdManager::Reward::Show(const std::string& source, std::function<void(bool)> onReward, Action onClose,
                             Action onShowAction, Action onFailedAction) {
    // All four callbacks are replaced before the wrapper is called, since the events of this show
    // read them from these members. An argument left empty clears the one from the previous show.
    onRewarded = std::move(onReward);
    onClosed = std::move(onClose);
    onShow = std::move(onShowAction);
    onFailed = std::move(onFailedAction);
    Common::Instance().Show(key, source);
    MopubWrapper::Instance().ShowRewardVideo(key);
    // Asked again after the show request, because showing may have changed what is ready.
    CallVideoStateChange(isAvaiable());
}

// The value is captured when this is called, so the handler hears the state of that moment, not
// the state when the queue gets to it. With no handler set the queued action does nothing.
void AdManager::Reward::CallVideoStateChange(bool isAvaiable) {
    // Looked up when it runs: a queued action must not outlive the manager it was queued by.
    ads::OnMainThread([isAvaiable] {
        if (auto& callee = Instance().calleeVideoStateChange) callee(isAvaiable);
    });
}

void AdManager::Reward::OnRewardAdLoad(const std::string& unit) {
    host::Log::Info("Mopub Ad Video load , unitId:{0}.", unit);
    Common::Instance().OnLoaded(unit);
    CallVideoStateChange(true);
}

void AdManager::Reward::OnRewardAdFail(const std::string& unit, const std::string& error) {
    host::Log::Info("Mopub Ad Video load fail , with message: {0} , unitId:{1}", error, unit);
    // A load failure hands over the onFailed stored by the latest Show; it is empty if there has
    // been none.
    Common::Instance().OnLoadError(unit, error, onFailed);
    CallVideoStateChange(false);
}

void AdManager::Reward::OnRewardAdImpression(const std::string& unit) {
    // Opens the watch state that OnRewardAdClose ends as its last step, so the show and close
    // reports both fall inside it.
    Common::Instance().OnVideoWatch(true);
    Common::Instance().OnShow(unit, onShow);
}

void AdManager::Reward::OnRewardAdClick(const std::string& unit) {
    Common::Instance().OnClick(unit);
}

void AdManager::Reward::OnRewardAdClose(const std::string& unit, bool isRewarded) {
    host::Log::Info("Mopub HandleRewardBasedVideoClosed event received");
    // Common gets the reward result along with both callbacks. The video just closed no longer
    // counts as ready, so false is announced until a later load reports otherwise.
    Common::Instance().OnClose(unit, isRewarded, onRewarded, onClosed);
    CallVideoStateChange(false);
    Common::Instance().OnVideoWatch(false);
}

// ---------------------------------------------------------------------------------------------
// Native

AdManager::Native& AdManager::Native::Instance() {
    return Singleton<Native>::Instance();
}
AdManager::Native::~Native() {
    Forget(this);
}

void AdManager::Native::Load(const std::string& key, const std::string& source, LoadFinish onLoadFinish) {
    host::Log::Info("Mopub native load:{0}", key);
    Common::Instance().Load(key, source);
    // One callback is kept for all keys: a second Load replaces it, even while the first is still
    // waiting. The key is passed to the callback so that it can tell the units apart. It is stored
    // before the load starts so that an early answer finds it.
    _onLoadFinish = std::move(onLoadFinish);
    GameUtil::TryCatchAction([&] {
        MopubWrapper::Instance().SetNativeListener(this);
        MopubWrapper::Instance().LoadNative(key);
    });
}

bool AdManager::Native::IsAvaiable(const std::string& key) {
    return GuardedQuery([&] { return MopubWrapper::Instance().IsNativeLoaded(key); });
}

// False for a key that was never shown or that Dispose has removed. Using find keeps the query
// from adding an entry.
bool AdManager::Native::IsShowing(const std::string& key) const {
    // A slot destroyed with its screen no longer holds the ad.
    const auto it = _nativeAdViews.find(key);
    return it != _nativeAdViews.end() && it->second;
}

void AdManager::Native::Show(const AdSlot& slot, const std::string& key, const std::string& source,
                             Action onClose) {
    _onClose = std::move(onClose);
    const AdRect rect = AdManager::Instance().SlotRect(slot);
    host::Log::Info("Zorvo UpAdbanner Show {0} success", key);
    Common::Instance().Show(key, source);
    // A live owner already stored under this key is kept; only a missing or dead entry takes the
    // new slot's owner.
    if (!IsShowing(key)) _nativeAdViews[key] = slot.owner;
    host::Log::Info("ShowNative:pos:{0}, size:{1}", RectText(rect), SizeText(rect));
    MopubWrapper::Instance().ShowNative(key, rect);
}

// Only asks the wrapper to hide. The view entry and _onClose stay until Dispose, which
// OnNativeClose calls when the close is reported.
void AdManager::Native::HideNative(const std::string& key, const std::string&) {
    host::Log::Info("Mopub ADBase HideNative");
    MopubWrapper::Instance().HideNative(key);
}

void AdManager::Native::Dispose(const std::string& key) {
    GameUtil::TryCatchAction([&] {
        if (auto it = _nativeAdViews.find(key); it != _nativeAdViews.end()) {
            host::Log::Info("Mopub HideNative--->");
            _nativeAdViews.erase(it);
        } else {
            host::Log::Info("Mopub upArpuNativeAdView is null");
        }
        // Reported whether or not an entry was found, so the caller's onClose is handed over even
        // if the view was never recorded.
        Common::Instance().OnClose(key, false, nullptr, _onClose);
    });
}

void AdManager::Native::SetMaxNativeFullClick(int value) {
    MopubWrapper::Instance().SetMaxNativeFullClick(value);
}

void AdManager::Native::CallLoadFinish(const std::string& key, bool isSuccess) {
    // The key is copied into the action because the reference may be gone when it runs. The
    // callback is looked up at that time too, so a Load made in between receives this result.
    ads::OnMainThread([key, isSuccess] {
        if (auto& finish = Instance()._onLoadFinish) finish(key, isSuccess);
    });
}

void AdManager::Native::OnNativeLoad(const std::string& unit) {
    host::Log::Info("Mopub Native onAdLoaded:{0}", unit);
    Common::Instance().OnLoaded(unit);
    CallLoadFinish(unit, true);
}

void AdManager::Native::OnNativeFail(const std::string& unit, const std::string& error) {
    host::Log::Info("Mopub Native onAdLoadFail:{0}, error:{1}", unit, error);
    Common::Instance().OnLoadError(unit, error, nullptr);
    CallLoadFinish(unit, false);
}

void AdManager::Native::OnNativeImpression(const std::string& unit) {
    host::Log::Info("Mopub Native onAdImpressed:{0}", unit);
    Common::Instance().OnShow(unit, nullptr);
    // Only the full unit enters the watch state; OnNativeClose leaves it under the same test, so
    // change both conditions together.
    if (unit == AD_UNIT_NATIVE_FULL) Common::Instance().OnVideoWatch(true);
}

void AdManager::Native::OnNativeClick(const std::string& unit) {
    host::Log::Info("Mopub Native onAdClicked:{0}", unit);
    Common::Instance().OnClick(unit);
    // Sent through the main thread queue, so the message's receivers run there and not on the
    // thread that delivered the click.
    ads::OnMainThread([] { Message::Send(MsgType::AD_CLICK, MsgSubType::AD_Native); });
}

void AdManager::Native::OnNativeClose(const std::string& unit) {
    // Disposing comes first, so the close is reported before the watch state ends.
    Dispose(unit);
    if (unit == AD_UNIT_NATIVE_FULL) Common::Instance().OnVideoWatch(false);
}

}  // namespace brixel
