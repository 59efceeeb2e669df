#pragma once
// The one way game code records a usage event: a name and a flat map of texts.
#include <fmt/format.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "services/TalkingDataPlugin.h"

namespace brixel {

class AnalyticsTool {
  public:
    static AnalyticsTool& Instance();

    // The shared scratch map, cleared. Fill it and send at once: the next GetTempDic empties it.
    AnalyticsParams& GetTempDic();

    // Alternating keys and values; an odd count sends nothing.
    void EventBuild(std::string_view eventType, std::span<const std::string> eventParams);
    // Values of any kind, sent as their text forms. A null map sends an empty one.
    void EventBuild(std::string_view eventType, const AnalyticsParams* eventParameter);
    template <class V>
    void EventBuild(std::string_view eventType, const std::map<std::string, V>& eventParameter) {
        AnalyticsParams texts;
        for (const auto& [key, value] : eventParameter) texts[key] = ToText(value);
        EventBuild(eventType, &texts);
    }
    // No parameter map at all.
    void EventBuild(std::string_view eventType);

  private:
    template <class V>
    static std::string ToText(const V& value) {
        if constexpr (std::is_convertible_v<const V&, std::string_view>)
            return std::string(std::string_view(value));
        else
            return fmt::format("{}", value);
    }

    AnalyticsParams tempDictionary;
};

}  // namespace brixel
