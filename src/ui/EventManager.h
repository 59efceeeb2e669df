#pragma once
// The older UI event manager keyed by EventID. Carries the safe-area refresh (UI_UPDATE_CUTOUT).
#include <any>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "host/Math.h"
#include "ui/CutoutConfig.h"
#include "ui/UIEventID.h"
#include "ui/UIEventManager.h"

namespace brixel {

// Copied into the pooled event for one dispatch.
struct EventParams {
    bool isGameScene = false;
    int int_param_type = 0;
    int int_param1 = 0;
    int int_param2 = 0;
    std::int64_t long_param1 = 0;
    std::int64_t long_param2 = 0;
    std::chrono::system_clock::time_point dateTime_param1{};
    std::chrono::system_clock::time_point dateTime_param2{};
    std::string str_param1;
    bool bool_param1 = false;
    bool bool_param2 = false;
    float float_param1 = 0;
    host::Color color_param1 = host::Color::Clear();
    std::string source;
    std::optional<CutoutConfig> cutoutConfig_param1;
};

class EventManager : public UIEventManager<EventID, EventParams, static_cast<std::size_t>(EventID::MAX_Tag)> {
  public:
    static EventManager& Instance();
    static void Create();  // start-up makes it explicitly; Instance makes it on first use otherwise
    static void Reset();

    using UIEventManager::AddUIEventListener;
    // Kept from an untyped interface that was never implemented: always throws std::logic_error.
    [[noreturn]] void AddUIEventListener(const std::any& id, const std::any& handler);
};

}  // namespace brixel
