#pragma once
// Kinds of things the player owns. The numbers key the stock table of the save file; the four
// stockpiled boosters are their booster kind + 4.
#include <cstdint>

#include "core/BoardTypes.h"
#include "host/EnumTable.h"

namespace brixel {

enum class ItemType : std::int32_t {
    UnkonwRedPack = -2,
    RedPack = -1,
    NONE = 0,
    Coin = 1,
    Live = 2,
    Star = 3,
    HorizontalBomb = 4,
    VerticalBomb = 5,
    Dynamite = 6,
    ColorBomb = 7,
};

inline const host::EnumTable<ItemType>& EnumTableOf(ItemType) {
    static const host::EnumTable<ItemType> table("ItemType", {{ItemType::UnkonwRedPack, "UnkonwRedPack"},
                                                              {ItemType::RedPack, "RedPack"},
                                                              {ItemType::NONE, "NONE"},
                                                              {ItemType::Coin, "Coin"},
                                                              {ItemType::Live, "Live"},
                                                              {ItemType::Star, "Star"},
                                                              {ItemType::HorizontalBomb, "HorizontalBomb"},
                                                              {ItemType::VerticalBomb, "VerticalBomb"},
                                                              {ItemType::Dynamite, "Dynamite"},
                                                              {ItemType::ColorBomb, "ColorBomb"}});
    return table;
}

// The board's booster kinds; HorizontalBomb 0 ... ColorBomb 3 are stockpiled as items 4 ... 7.
using BoosterType = Tessel::BoosterType;

}  // namespace brixel
