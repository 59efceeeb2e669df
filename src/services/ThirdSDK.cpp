/*
 * Fans each analytics event out to three back ends. AppsFlyerSDK and ReYunSDK only log the event's
 * name, while TKDataSDK passes it to TalkingDataPlugin, which records it. Init starts a recorded
 * session, OnPause stops it and OnResume starts the next one.
 */
#include "services/ThirdSDK.h"

#include <memory>
#include <optional>

#include "host/Log.h"
#include "host/Services.h"
#include "services/AnalyticsDefine.h"
#include "services/AppSettings.h"
#include "services/ServiceSlot.h"

namespace brixel {

namespace ThirdInnerSdk {

void TKDataSDK::Init() {
    host::Log::Info("TKData Inited");
    const AppSettings& settings = AppSettings::Instance();
    TalkingDataPlugin::SessionStarted(settings.talkingDataAppId, settings.talkingDataChannelId);
}

void TKDataSDK::OnPause() {
    TalkingDataPlugin::SessionStopped();
}

std::string TKDataSDK::AdKindOf(std::string_view adUnit) {
    const AppSettings& settings = AppSettings::Instance();
    // The emptiness checks matter when the settings failed to load: the configured units are then
    // empty, and an event with an empty unit would otherwise count as an interstitial.
    if (!adUnit.empty() && adUnit == settings.adInterstitialUnit) return "INT_NORMAL";
    if (!adUnit.empty() && adUnit == settings.adRewardUnit) return "REWARD";
    if (adUnit == "AD_UNIT_NATIVE_BANNER") return "NATIVE_BANNER";
    if (adUnit == "AD_UNIT_NATIVE_CARD") return "NATIVE_BIGCARD";
    return "NONE";
}

void TKDataSDK::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam) {
    host::Log::Info("TKData SendAnalyticsEvent: {}", eventName);
    std::optional<AnalyticsParams> params;
    if (dicParam) params = *dicParam;
    std::string name(eventName);
    // The test matches "AD_" anywhere in the name, not just at the start. An event "AD_SHOW" whose
    // ad unit is the configured reward unit is recorded as "AD_SHOWREWARD"; an unknown unit
    // appends "NONE", and without an ad unit entry the name stays as it is.
    if (params && name.find("AD_") != std::string::npos) {
        if (auto unit = params->find(AnalyticsDefine::adunit); unit != params->end())
            name += AdKindOf(unit->second);
    }
    // The optional keeps a null map distinct from an empty one all the way to the record. The
    // extended name serves as both id and label.
    TalkingDataPlugin::TrackEvent(name, name, params ? &*params : nullptr);
}

void AppsFlyerSDK::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams*) {
    host::Log::Info("AppsflyerSDK SendAnalyticsEvent: {}", eventName);
}

void ReYunSDK::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams*) {
    host::Log::Info("ReYunSDK SendAnalyticsEvent: {}", eventName);
}

}  // namespace ThirdInnerSdk

namespace ThirdSdk {

ThirdSDK& ThirdSDK::Instance() {
    auto* const slot = &ServiceValue<std::unique_ptr<ThirdSDK>>();
    if (!*slot) *slot = std::make_unique<ThirdSDK>();
    return **slot;
}

void ThirdSDK::Init() {
    using namespace ThirdInnerSdk;
    AppsFlyerSDK::Init();
    ReYunSDK::Init();
    FirebaseSDK::Init();
    FacebookSDK::Init();
    BuglySDK::Init();
    TKDataSDK::Init();
}

// The back ends run in this order, each with the original name; the ad kind is added only inside
// TKDataSDK.
void ThirdSDK::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams* dicParam) {
    using namespace ThirdInnerSdk;
    AppsFlyerSDK::SendAnalyticsEvent(eventName, dicParam);
    ReYunSDK::SendAnalyticsEvent(eventName, dicParam);
    TKDataSDK::SendAnalyticsEvent(eventName, dicParam);
}

void ThirdSDK::OnPause() {
    ThirdInnerSdk::TKDataSDK::OnPause();
}

void ThirdSDK::OnResume() {
    // Runs only the TKDataSDK part of Init, so every resume records a new session start with the
    // ids, and the other back ends are not initialised again.
    ThirdInnerSdk::TKDataSDK::Init();
}

}  // namespace ThirdSdk

}  // namespace brixel
