/*
 * Turns the different ways of naming an event's parameters into one call to ThirdSDK. Key and
 * value lists are first gathered in the scratch map and then take the map overload, which sends a
 * private copy.
 */
#include "services/AnalyticsTool.h"

#include <memory>

#include "host/Services.h"
#include "services/ServiceSlot.h"
#include "services/ThirdSDK.h"

namespace brixel {

AnalyticsTool& AnalyticsTool::Instance() {
    auto* const slot = &ServiceValue<std::unique_ptr<AnalyticsTool>>();
    if (!*slot) *slot = std::make_unique<AnalyticsTool>();
    return **slot;
}

AnalyticsParams& AnalyticsTool::GetTempDic() {
    tempDictionary.clear();
    return tempDictionary;
}

void AnalyticsTool::EventBuild(std::string_view eventType, std::span<const std::string> eventParams) {
    AnalyticsParams& params = GetTempDic();
    // The scratch map has already been emptied here, so even a rejected call discards what it
    // held.
    if (eventParams.size() % 2 != 0) return;
    // The list "level", "3", "result", "win" gives two entries; a repeated key keeps its last
    // value.
    for (size_t i = 0; i < eventParams.size(); i += 2) params[eventParams[i]] = eventParams[i + 1];
    EventBuild(eventType, &params);
}

void AnalyticsTool::EventBuild(std::string_view eventType, const AnalyticsParams* eventParameter) {
    // A copy, so a caller refilling the scratch map later cannot change what was sent.
    const AnalyticsParams params = eventParameter ? *eventParameter : AnalyticsParams{};
    ThirdSdk::ThirdSDK::Instance().SendAnalyticsEvent(eventType, &params);
}

void AnalyticsTool::EventBuild(std::string_view eventType) {
    // Null is not the same as an empty map: the recorded line then has null for its params instead
    // of an empty object.
    ThirdSdk::ThirdSDK::Instance().SendAnalyticsEvent(eventType, nullptr);
}

}  // namespace brixel
