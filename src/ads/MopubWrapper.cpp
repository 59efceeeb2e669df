/*
 * Carries ad requests down to a module wrapper and brings the module's answers back up to
 * listeners. Downward calls first pass Ready, which stops them while wrapper_ is empty; native
 * ones are then routed by unit name to the card, full or banner family. Upward, Receive finds a
 * handler by name, the handler picks the listener pointer for its kind of unit, and Deliver reads
 * the JSON and makes the call. The listener runs on whichever thread delivered the callback.
 * Listeners are held as plain pointers and not owned, so one must be forgotten before it dies.
 */
#include "ads/MopubWrapper.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "ads/AdWrappers.h"
#include "host/Log.h"
#include "services/Singleton.h"

namespace brixel {
namespace {

// Keeps a log line short whatever the module sent.
std::string_view Clip(std::string_view text) {
    // The result is a view into the caller's text and lives only as long as that text. A 30-byte
    // text comes back whole, one of 5000 bytes is cut to its first 200.
    return text.substr(0, 200);
}

// The defaults stand for fields the module left out: no error text and no reward.
struct CallbackArgs {
    std::string unitId;
    std::string errorMsg;
    bool isRewarded = false;
};

// The module's texts come from outside the game: anything that is not an object naming its unit
// is dropped with a line in the log, never taken apart further.
std::optional<CallbackArgs> ReadArgs(std::string_view method, std::string_view json) {
    // With exceptions switched off, a malformed text yields a discarded value, which the next test
    // catches, instead of throwing into the module's call.
    const auto tree = nlohmann::json::parse(json, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        host::Log::Error("MopubWrapper {0}: not a JSON object: {1}", method, Clip(json));
        return std::nullopt;
    }
    CallbackArgs args;
    const auto unit = tree.find("unitId");
    // The string test must stay ahead of get_ref, which throws on a value of another type. An
    // empty unit name counts as a missing one.
    if (unit == tree.end() || !unit->is_string() || unit->get_ref<const std::string&>().empty()) {
        host::Log::Error("MopubWrapper {0}: no unitId in {1}", method, Clip(json));
        return std::nullopt;
    }
    args.unitId = unit->get<std::string>();
    // An error that is not a string is kept as its JSON text, so a numeric 404 reaches the
    // listener as "404".
    if (const auto error = tree.find("errorMsg"); error != tree.end()) {
        if (error->is_string())
            args.errorMsg = error->get<std::string>();
        else
            args.errorMsg = error->dump();
    }
    if (const auto rewarded = tree.find("isRewarded"); rewarded != tree.end()) {
        // Only a plain yes grants a reward; anything unexpected closes the video without one.
        if (rewarded->is_string()) {
            // The comparison is exact: "true" grants the reward, "false" does not, and "True" or
            // "1" grants nothing and leaves a warning.
            const auto& text = rewarded->get_ref<const std::string&>();
            args.isRewarded = text == "true";
            if (text != "true" && text != "false")
                host::Log::Warn("MopubWrapper {0}: isRewarded is neither true nor false: {1}", method,
                                Clip(text));
        } else {
            // A JSON true grants the reward. A number, null or object gives false without a log
            // line, and the is_boolean test keeps get<bool> from throwing on them.
            args.isRewarded = rewarded->is_boolean() && rewarded->get<bool>();
        }
    }
    return args;
}

// Reads the text, then hands listener and arguments to `call`. The result tells whether the text
// was readable, not whether somebody heard it: without a listener it is still true. The arguments
// live on this stack frame, so a listener that needs the unit name later must copy it.
template <class Listener, class Call>
bool Deliver(std::string_view method, std::string_view json, Listener* listener, Call call) {
    // Parsing comes before the listener test so that a bad text is logged and answered with false
    // even when nobody listens.
    auto args = ReadArgs(method, json);
    if (!args) return false;
    if (listener == nullptr) {
        host::Log::Info("MopubWrapper {0}: no listener, dropped for unit {1}", method, args->unitId);
        return true;
    }
    call(*listener, *args);
    return true;
}

using Handler = bool (MopubWrapper::*)(std::string_view);

// Names are matched exactly, case included, so the native rows keep their small "on". The size
// must equal the number of rows: a larger one would leave rows with an empty name and a null
// handler, and an empty method name would match them.
constexpr std::array<std::pair<std::string_view, Handler>, 21> HANDLERS{{
    {"OnInitFinish", &MopubWrapper::OnInitFinish},
    {"OnInterstitialLoad", &MopubWrapper::OnInterstitialLoad},
    {"OnInterstitialFail", &MopubWrapper::OnInterstitialFail},
    {"OnInterstitialImpression", &MopubWrapper::OnInterstitialImpression},
    {"OnInterstitialClick", &MopubWrapper::OnInterstitialClick},
    {"OnInterstitialClose", &MopubWrapper::OnInterstitialClose},
    {"OnRewardAdLoad", &MopubWrapper::OnRewardAdLoad},
    {"OnRewardAdFail", &MopubWrapper::OnRewardAdFail},
    {"OnRewardAdImpression", &MopubWrapper::OnRewardAdImpression},
    {"OnRewardAdClick", &MopubWrapper::OnRewardAdClick},
    {"OnRewardAdClose", &MopubWrapper::OnRewardAdClose},
    {"OnBannerLoad", &MopubWrapper::OnBannerLoad},
    {"OnBannerFail", &MopubWrapper::OnBannerFail},
    {"OnBannerImpression", &MopubWrapper::OnBannerImpression},
    {"OnBannerClick", &MopubWrapper::OnBannerClick},
    {"OnBannerClose", &MopubWrapper::OnBannerClose},
    {"onNativeLoad", &MopubWrapper::onNativeLoad},
    {"onNativeFail", &MopubWrapper::onNativeFail},
    {"onNativeImpression", &MopubWrapper::onNativeImpression},
    {"onNativeClick", &MopubWrapper::onNativeClick},
    {"onNativeClose", &MopubWrapper::onNativeClose},
}};

}  // namespace

MopubWrapper& MopubWrapper::Instance() {
    return Singleton<MopubWrapper>::Instance();
}
bool MopubWrapper::Exists() {
    return Singleton<MopubWrapper>::Exists();
}

// The throw comes before wrapper_ is touched, so a failed call leaves the bridge as it was.
void MopubWrapper::Init(std::string_view appKey, std::string_view appId) {
    // Saying yes without a module would report every later "not loaded" as the network's answer.
    if (!AdPlatform::HasModule()) throw std::runtime_error("no ad module in this build");
    Init(std::make_unique<AndroidWrapper>(), appKey, appId);
}

// Replaces and destroys any earlier wrapper; listeners stay registered. The wrapper is stored
// before its own Init runs, so the bridge already counts as initialised if that Init calls back
// into it. A null wrapper puts the bridge back to its uninitialised state. App key "k" and app id
// "a" arrive as the single text "k|a".
void MopubWrapper::Init(std::unique_ptr<IMopubWrapper> wrapper, std::string_view appKey,
                        std::string_view appId) {
    wrapper_ = std::move(wrapper);
    if (wrapper_) wrapper_->Init(std::string(appKey) + "|" + std::string(appId));
}

// Each downward call asks here before it touches wrapper_, which would otherwise be dereferenced
// while null. `call` and `key` serve the log line only.
bool MopubWrapper::Ready(std::string_view call, std::string_view key) const {
    if (wrapper_) return true;
    host::Log::Info("MopubWrapper {0} {1}: the ad module is not initialised", call, key);
    return false;
}

void MopubWrapper::LoadInterstitial(const std::string& key) {
    if (Ready("LoadInterstitial", key)) wrapper_->LoadInterstitial(key);
}
void MopubWrapper::ShowInterstitial(const std::string& key) {
    if (Ready("ShowInterstitial", key)) wrapper_->ShowInterstitial(key);
}
// The && stops at a failed Ready, so an uninitialised bridge answers false without reaching the
// wrapper. The other loaded queries of this kind work the same way.
bool MopubWrapper::IsInterstitialLoaded(const std::string& key) {
    return Ready("IsInterstitialLoaded", key) && wrapper_->IsInterstitialLoaded(key);
}
void MopubWrapper::LoadRewardVideo(const std::string& key) {
    if (Ready("LoadRewardVideo", key)) wrapper_->LoadRewardVideo(key);
}
void MopubWrapper::ShowRewardVideo(const std::string& key) {
    if (Ready("ShowRewardVideo", key)) wrapper_->ShowRewardVideo(key);
}
bool MopubWrapper::IsRewardVideoLoaded(const std::string& key) {
    return Ready("IsRewardVideoLoaded", key) && wrapper_->IsRewardVideoLoaded(key);
}
void MopubWrapper::LoadBanner(const std::string& key) {
    if (Ready("LoadBanner", key)) wrapper_->LoadBanner(key);
}
void MopubWrapper::ShowBanner(const std::string& key, const AdRect& rect) {
    if (Ready("ShowBanner", key)) wrapper_->ShowBanner(key, rect);
}
bool MopubWrapper::IsBannerLoaded(const std::string& key) {
    return Ready("IsBannerLoaded", key) && wrapper_->IsBannerLoaded(key);
}
void MopubWrapper::HideBanner(const std::string& key) {
    if (Ready("HideBanner", key)) wrapper_->HideBanner(key);
}

// The unit name is both the selector and the key passed on. A name outside the three constants
// falls through with no call and no log line; a new native unit needs a branch here and in
// ShowNative, IsNativeLoaded and HideNative.
void MopubWrapper::LoadNative(const std::string& unit) {
    if (!Ready("LoadNative", unit)) return;
    if (unit == AD_UNIT_NATIVE_CARD)
        wrapper_->LoadNativeCard(unit);
    else if (unit == AD_UNIT_NATIVE_FULL)
        wrapper_->LoadNativeFull(unit);
    else if (unit == AD_UNIT_NATIVE_BANNER)
        wrapper_->LoadNativeBanner(unit);
}
// The full unit takes no rectangle, so `rect` is ignored for it.
void MopubWrapper::ShowNative(const std::string& unit, const AdRect& rect) {
    if (!Ready("ShowNative", unit)) return;
    if (unit == AD_UNIT_NATIVE_CARD)
        wrapper_->ShowNativeCard(unit, rect);
    else if (unit == AD_UNIT_NATIVE_FULL)
        wrapper_->ShowNativeFull(unit);
    else if (unit == AD_UNIT_NATIVE_BANNER)
        wrapper_->ShowNativeBanner(unit, rect);
}
bool MopubWrapper::IsNativeLoaded(const std::string& unit) {
    if (!Ready("IsNativeLoaded", unit)) return false;
    if (unit == AD_UNIT_NATIVE_CARD) return wrapper_->IsNativeCardLoaded(unit);
    if (unit == AD_UNIT_NATIVE_FULL) return wrapper_->IsNativeFullLoaded(unit);
    if (unit == AD_UNIT_NATIVE_BANNER) return wrapper_->IsNativeBannerLoaded(unit);
    return false;
}
void MopubWrapper::HideNative(const std::string& unit) {
    if (!Ready("HideNative", unit)) return;
    if (unit == AD_UNIT_NATIVE_CARD)
        wrapper_->HideNativeCard(unit);
    else if (unit == AD_UNIT_NATIVE_FULL)
        wrapper_->HideNativeFull(unit);
    else if (unit == AD_UNIT_NATIVE_BANNER)
        wrapper_->HideNativeBanner(unit);
}
// Ready wants a text for its log line, so the number stands in for the unit key.
void MopubWrapper::SetMaxNativeFullClick(int value) {
    if (Ready("SetMaxNativeFullClick", std::to_string(value))) wrapper_->SetMaxNativeFullClick(value);
}

// A second listener is ignored without notice until ForgetListener clears the first. Passing null
// does not clear the slot either, unlike the setters for the other kinds.
void MopubWrapper::SetNativeListener(INativeListener* listener) {
    if (native_ == nullptr) native_ = listener;
}

// Call it while the object is still alive, since the comparison reads the run-time type of each
// held listener. A null `listener` matches nothing.
void MopubWrapper::ForgetListener(const void* listener) {
    // Compared as whole objects: one object may listen for several kinds through several bases.
    auto same = [listener](const auto* held) {
        // dynamic_cast to void yields the start of the most derived object. With several listener
        // bases, the stored base pointers can have different addresses, and a plain comparison
        // with `this` would miss some of them.
        return held != nullptr && dynamic_cast<const void*>(held) == listener;
    };
    // Four separate tests, not an else chain, because one object may fill more than one slot.
    if (same(interstitial_)) interstitial_ = nullptr;
    if (same(reward_)) reward_ = nullptr;
    if (same(banner_)) banner_ = nullptr;
    if (same(native_)) native_ = nullptr;
}

// The handler's own result is passed on, so false means either an unknown name or a text that
// could not be read.
bool MopubWrapper::Receive(std::string_view method, std::string_view json) {
    for (const auto& [name, handler] : HANDLERS) {
        if (name == method) return (this->*handler)(json);
    }
    host::Log::Error("MopubWrapper: unknown callback {0}", Clip(method));
    return false;
}

// The value is logged as plain text, not parsed as JSON, and changes no state: IsInited depends on
// wrapper_ alone.
bool MopubWrapper::OnInitFinish(std::string_view value) {
    host::Log::Info("Mopub Init Result:{0}", Clip(value));
    return true;
}

// This and the handlers below differ only in the listener slot and the method called. The slot is
// read at the moment of the callback, so a listener set after the request was made still gets the
// answer.
bool MopubWrapper::OnInterstitialLoad(std::string_view json) {
    return Deliver("OnInterstitialLoad", json, interstitial_,
                   [](auto& l, const auto& a) { l.OnInterstitialLoad(a.unitId); });
}
bool MopubWrapper::OnInterstitialFail(std::string_view json) {
    return Deliver("OnInterstitialFail", json, interstitial_,
                   [](auto& l, const auto& a) { l.OnInterstitialFail(a.unitId, a.errorMsg); });
}
bool MopubWrapper::OnInterstitialImpression(std::string_view json) {
    return Deliver("OnInterstitialImpression", json, interstitial_,
                   [](auto& l, const auto& a) { l.OnInterstitialImpression(a.unitId); });
}
bool MopubWrapper::OnInterstitialClick(std::string_view json) {
    return Deliver("OnInterstitialClick", json, interstitial_,
                   [](auto& l, const auto& a) { l.OnInterstitialClick(a.unitId); });
}
bool MopubWrapper::OnInterstitialClose(std::string_view json) {
    return Deliver("OnInterstitialClose", json, interstitial_,
                   [](auto& l, const auto& a) { l.OnInterstitialClose(a.unitId); });
}

bool MopubWrapper::OnRewardAdLoad(std::string_view json) {
    return Deliver("OnRewardAdLoad", json, reward_,
                   [](auto& l, const auto& a) { l.OnRewardAdLoad(a.unitId); });
}
bool MopubWrapper::OnRewardAdFail(std::string_view json) {
    return Deliver("OnRewardAdFail", json, reward_,
                   [](auto& l, const auto& a) { l.OnRewardAdFail(a.unitId, a.errorMsg); });
}
bool MopubWrapper::OnRewardAdImpression(std::string_view json) {
    return Deliver("OnRewardAdImpression", json, reward_,
                   [](auto& l, const auto& a) { l.OnRewardAdImpression(a.unitId); });
}
bool MopubWrapper::OnRewardAdClick(std::string_view json) {
    return Deliver("OnRewardAdClick", json, reward_,
                   [](auto& l, const auto& a) { l.OnRewardAdClick(a.unitId); });
}
// The one callback that uses isRewarded; a text without that field closes the video with false.
bool MopubWrapper::OnRewardAdClose(std::string_view json) {
    return Deliver("OnRewardAdClose", json, reward_,
                   [](auto& l, const auto& a) { l.OnRewardAdClose(a.unitId, a.isRewarded); });
}

bool MopubWrapper::OnBannerLoad(std::string_view json) {
    return Deliver("OnBannerLoad", json, banner_, [](auto& l, const auto& a) { l.OnBannerLoad(a.unitId); });
}
bool MopubWrapper::OnBannerFail(std::string_view json) {
    return Deliver("OnBannerFail", json, banner_,
                   [](auto& l, const auto& a) { l.OnBannerFail(a.unitId, a.errorMsg); });
}
bool MopubWrapper::OnBannerImpression(std::string_view json) {
    return Deliver("OnBannerImpression", json, banner_,
                   [](auto& l, const auto& a) { l.OnBannerImpression(a.unitId); });
}
bool MopubWrapper::OnBannerClick(std::string_view json) {
    return Deliver("OnBannerClick", json, banner_, [](auto& l, const auto& a) { l.OnBannerClick(a.unitId); });
}
bool MopubWrapper::OnBannerClose(std::string_view json) {
    return Deliver("OnBannerClose", json, banner_, [](auto& l, const auto& a) { l.OnBannerClose(a.unitId); });
}

// The module's name starts with a small "on" while the listener's method has a capital; only the
// first must match the HANDLERS row.
bool MopubWrapper::onNativeLoad(std::string_view json) {
    return Deliver("onNativeLoad", json, native_, [](auto& l, const auto& a) { l.OnNativeLoad(a.unitId); });
}
bool MopubWrapper::onNativeFail(std::string_view json) {
    return Deliver("onNativeFail", json, native_,
                   [](auto& l, const auto& a) { l.OnNativeFail(a.unitId, a.errorMsg); });
}
bool MopubWrapper::onNativeImpression(std::string_view json) {
    return Deliver("onNativeImpression", json, native_,
                   [](auto& l, const auto& a) { l.OnNativeImpression(a.unitId); });
}
bool MopubWrapper::onNativeClick(std::string_view json) {
    return Deliver("onNativeClick", json, native_, [](auto& l, const auto& a) { l.OnNativeClick(a.unitId); });
}
bool MopubWrapper::onNativeClose(std::string_view json) {
    return Deliver("onNativeClose", json, native_, [](auto& l, const auto& a) { l.OnNativeClose(a.unitId); });
}

// Writes what ReadArgs reads back. Empty optional texts are left out, so the reader falls back to
// its defaults. The reward goes out as a string, not a boolean: unit "u1" with reward "true" gives
// {"unitId":"u1","isRewarded":"true"}.
std::string MopubWrapper::CallbackJson(std::string_view unitId, std::string_view errorMsg,
                                       std::string_view isRewarded) {
    // The ordered variant keeps the fields in the order they are set; the plain json type would
    // sort them by name.
    nlohmann::ordered_json tree;
    tree["unitId"] = unitId;
    if (!errorMsg.empty()) tree["errorMsg"] = errorMsg;
    if (!isRewarded.empty()) tree["isRewarded"] = isRewarded;
    return tree.dump();
}

}  // namespace brixel
