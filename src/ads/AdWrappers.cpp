/*
 * Carries ad commands to an installable platform module, or answers them locally when the default
 * wrapper is used. AndroidWrapper turns each command into a class name, a method name and text
 * arguments; loads, shows and hides are queued for the main thread, while readiness questions are
 * asked directly because they need an answer. AdPlatform passes these to the module, or logs and
 * returns false if there is none. DefaultWrapper instead sends made-up success events to
 * MopubWrapper::Receive, the way a module reports back.
 */
#include "ads/AdWrappers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

#include "ads/MainThread.h"
#include "host/Log.h"
#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

// Never defined: it serves only as a template argument that gives the module a slot of its own,
// apart from any other value of the same type.
struct ModuleTag;
AdPlatform::Module& InstalledModule() {
    return ServiceValue<AdPlatform::Module, ModuleTag>();
}

// These names travel to the module as plain text, so a change here must be matched by the module.
constexpr const char* AD_MANAGER = "AdManager";
constexpr const char* INTERSTITIAL = "InterstitialAD";
constexpr const char* REWARD_VIDEO = "RewardVideoAD";
constexpr const char* BANNER = "BannerAD";
constexpr const char* NATIVE_BANNER = "NativeBannerAd";
constexpr const char* NATIVE_CARD = "NativeCardAd";
constexpr const char* NATIVE_VIDEO = "NativeVideoAd";

// What the module would call back, sent through the bridge as the module sends it.
void Report(std::string_view method, const std::string& key, std::string_view isRewarded = {}) {
    // The reward flag travels as text and stays empty for events that have no reward to report.
    MopubWrapper::Instance().Receive(method, MopubWrapper::CallbackJson(key, {}, isRewarded));
}

}  // namespace

// Replaces the previous module. Passing an empty one uninstalls it, after which HasModule is
// false.
void AdPlatform::SetModule(Module module) {
    InstalledModule() = std::move(module);
}
bool AdPlatform::HasModule() {
    return static_cast<bool>(InstalledModule());
}

bool AdPlatform::CallStatic(std::string_view cls, std::string_view method,
                            const std::vector<std::string>& args) {
    const Module& module = InstalledModule();
    // Calling an empty function object would throw. Returning false makes an IsLoaded question
    // read as "not loaded", and other commands simply have no effect.
    if (!module) {
        host::Log::Info("AdPlatform {0}.{1}: no ad module in this build", cls, method);
        return false;
    }
    return module(cls, method, args);
}

// The numbers are written as JSON strings, not as JSON numbers, so the reader has to parse them:
// {"posX":"...","posY":"...","sizeX":"...","sizeY":"..."}.
std::string AndroidWrapper::RectJson(const AdRect& rect) {
    nlohmann::ordered_json tree;
    tree["posX"] = std::to_string(rect.posX);
    tree["posY"] = std::to_string(rect.posY);
    tree["sizeX"] = std::to_string(rect.sizeX);
    tree["sizeY"] = std::to_string(rect.sizeY);
    return tree.dump();
}

// Takes its arguments by value and moves them into the action, which may run after the caller's
// strings are gone. The module's return value is dropped, so a command that needs an answer must
// use CallStatic directly.
void AndroidWrapper::Queue(std::string cls, std::string method, std::vector<std::string> args) {
    ads::OnMainThread([cls = std::move(cls), method = std::move(method), args = std::move(args)] {
        AdPlatform::CallStatic(cls, method, args);
    });
}

void AndroidWrapper::Init(const std::string& key) {
    Queue(AD_MANAGER, "Init", {key});
}

void AndroidWrapper::LoadInterstitial(const std::string& key) {
    Queue(INTERSTITIAL, "Load", {key});
}
void AndroidWrapper::ShowInterstitial(const std::string& key) {
    Queue(INTERSTITIAL, "Show", {key});
}
bool AndroidWrapper::IsInterstitialLoaded(const std::string& key) {
    // Runs at once on the calling thread, so a Load queued just before may not have reached the
    // module yet.
    return AdPlatform::CallStatic(INTERSTITIAL, "IsLoaded", {key});
}

void AndroidWrapper::LoadRewardVideo(const std::string& key) {
    Queue(REWARD_VIDEO, "Load", {key});
}
void AndroidWrapper::ShowRewardVideo(const std::string& key) {
    Queue(REWARD_VIDEO, "Show", {key});
}
bool AndroidWrapper::IsRewardVideoLoaded(const std::string& key) {
    return AdPlatform::CallStatic(REWARD_VIDEO, "IsLoaded", {key});
}

void AndroidWrapper::LoadNativeBanner(const std::string& key) {
    Queue(NATIVE_BANNER, "Load", {key});
}
void AndroidWrapper::ShowNativeBanner(const std::string& key, const AdRect& rect) {
    Queue(NATIVE_BANNER, "Show", {key, RectJson(rect)});
}
bool AndroidWrapper::IsNativeBannerLoaded(const std::string& key) {
    return AdPlatform::CallStatic(NATIVE_BANNER, "IsLoaded", {key});
}
void AndroidWrapper::HideNativeBanner(const std::string& key) {
    // Hiding goes to the manager class, not to the class that loads and shows. The other native
    // kinds do the same, while a plain banner is hidden by its own class.
    Queue(AD_MANAGER, "HideNativeBanner", {key});
}

void AndroidWrapper::LoadBanner(const std::string& key) {
    Queue(BANNER, "Load", {key});
}
void AndroidWrapper::ShowBanner(const std::string& key, const AdRect& rect) {
    Queue(BANNER, "Show", {key, RectJson(rect)});
}
bool AndroidWrapper::IsBannerLoaded(const std::string& key) {
    return AdPlatform::CallStatic(BANNER, "IsLoaded", {key});
}
void AndroidWrapper::HideBanner(const std::string& key) {
    Queue(BANNER, "Hide", {key});
}

void AndroidWrapper::LoadNativeFull(const std::string& key) {
    Queue(NATIVE_VIDEO, "Load", {key});
}
void AndroidWrapper::ShowNativeFull(const std::string& key) {
    // Only the show adds a suffix: key "k" is sent as "k|type1", while load, query and hide send
    // the plain key.
    Queue(NATIVE_VIDEO, "Show", {key + "|type1"});
}
bool AndroidWrapper::IsNativeFullLoaded(const std::string& key) {
    return AdPlatform::CallStatic(NATIVE_VIDEO, "IsLoaded", {key});
}
void AndroidWrapper::HideNativeFull(const std::string& key) {
    Queue(AD_MANAGER, "HideNativeFull", {key});
}
void AndroidWrapper::SetMaxNativeFullClick(int value) {
    // Arguments are all text, so 3 is sent as "3".
    Queue(NATIVE_VIDEO, "SetMaxClickCnt", {std::to_string(value)});
}

void AndroidWrapper::LoadNativeCard(const std::string& key) {
    Queue(NATIVE_CARD, "Load", {key});
}
void AndroidWrapper::ShowNativeCard(const std::string& key, const AdRect& rect) {
    Queue(NATIVE_CARD, "Show", {key, RectJson(rect)});
}
bool AndroidWrapper::IsNativeCardLoaded(const std::string& key) {
    return AdPlatform::CallStatic(NATIVE_CARD, "IsLoaded", {key});
}
void AndroidWrapper::HideNativeCard(const std::string& key) {
    Queue(AD_MANAGER, "HideNativeCard", {key});
}

void DefaultWrapper::LoadInterstitial(const std::string& key) {
    Report("OnInterstitialLoad", key);
}
void DefaultWrapper::ShowInterstitial(const std::string& key) {
    // The impression goes before the close, so listeners see the same order as with a real ad.
    Report("OnInterstitialImpression", key);
    Report("OnInterstitialClose", key);
}
void DefaultWrapper::LoadRewardVideo(const std::string& key) {
    Report("OnRewardAdLoad", key);
}
void DefaultWrapper::ShowRewardVideo(const std::string& key) {
    // Reports only a rewarded close, with no impression before it.
    Report("OnRewardAdClose", key, "true");
}

}  // namespace brixel
