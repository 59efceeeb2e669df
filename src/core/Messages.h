#pragma once
// The typed messages of the bus (sent with MsgBase<T>::Send under the key named with each).
#include <cstdint>
#include <vector>

#include "core/MsgBase.h"
#include "host/Math.h"

namespace brixel {

// The item kinds are defined with the player's stock; the messages only carry them.
enum class ItemType : std::int32_t;

// One entry of a change of several items at once.
struct ItemChange {
    ItemType itemType{};
    float addValue = 0;  // negative for removal
    float oldValue = 0;  // stock before the change
};

// Sent under MsgType::ITEM_CHANGE on every change of the player's stock.
struct MsgItemUpdate : MsgBase<MsgItemUpdate> {
    int oldValue = 0;
    int addValue = 0;
    ItemType itemType{};
    bool isPopup = true;            // show the gain in a reward view
    std::vector<ItemChange> items;  // only for changes of several items, else empty
};

// Sent under MsgType::ShowScoreEffect.
struct MsgScoreUpdate : MsgBase<MsgScoreUpdate> {
    int addScore = 0;
    host::Color color;
    host::Vec2 fromPos;
};

// Sent under MsgType::MAP_LOCATE.
struct MsgMapLocal : MsgBase<MsgMapLocal> {
    int levelId = 0;
    bool autoStart = false;
};

}  // namespace brixel
