#pragma once
// The UI event manager keyed by enUIEventID. Carries the safe-area refresh and the board-scene-loaded
// notice.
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
struct stUIEventParams {
    bool isGameScene = false;
    int int_param1 = 0;
    int int_param2 = 0;
    std::int64_t long_param1 = 0;
    std::int64_t long_param2 = 0;
    std::chrono::system_clock::time_point dateTime_param1{};
    std::chrono::system_clock::time_point dateTime_param2{};
    std::string str_param1;
    std::string str_gameType;
    bool bool_param1 = false;
    bool bool_param2 = false;
    float float_param1 = 0;
    host::Color color_param1 = host::Color::Clear();
    std::optional<CutoutConfig> cutoutConfig_param1;
    std::string source;
};

class HUIEventManager
    : public UIEventManager<enUIEventID, stUIEventParams, static_cast<std::size_t>(enUIEventID::MAX_Tag)> {
  public:
    static HUIEventManager& Instance();
    static void Create();
    static void Reset();
};

}  // namespace brixel
