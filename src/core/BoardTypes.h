#pragma once
// The enumerations every board file and system shares. Values are 32-bit integers; the names are
// the JSON forms, so they are spelled exactly as the level files spell them.
#include <cstdint>

#include "host/EnumTable.h"

namespace Tessel {

enum class BlockType : int32_t {
    Block1 = 0,
    Block2,
    Block3,
    Block4,
    Block5,
    Block6,
    RandomBlock = 6,
    Empty = 7,
    Ball = 8,
    Stone = 9,
    Collectable = 10,
    BigCollectable = 11,
    BigSpot = 12,
    None = 13,
    Box1 = 14,
    Box2,
    Box3,
    Box4,
    Box5,
    Box6,
    LifeBox = 20,
    Lamp = 21,
    Egg = 22,
    Shell = 23,
    GemBox = 24,
    SmallHorse = 25,
    MetalBox = 26,
    Jelly = 27,
    CarrotPot = 28,
    Carrot = 29,
    Fish = 30,
    BigBear = 31,
    BigBearPool = 32,
    Can = 33,
    CanPool = 34,
    Honey = 35,
    Watermelon = 36,
};

// Numeric order decides which booster wins a combo.
enum class BoosterType : int32_t {
    HorizontalBomb = 0,
    VerticalBomb = 1,
    Dynamite = 2,
    ColorBomb = 3,
    CrossBomb = 4,
    BigCrossDynamite = 5,
    BigDynamite = 6,
    ColorGenBomb = 7,
    BigColorBomb = 8,
    None = 9,
};

enum class BlockerType : int32_t { None = 0, Ice = 1, Bubble = 2 };

// Value k stands for BlockType k.
enum class ColorBlockType : int32_t {
    ColorBlock1 = 0,
    ColorBlock2,
    ColorBlock3,
    ColorBlock4,
    ColorBlock5,
    ColorBlock6,
};

enum class LimitType : int32_t { Moves = 0, Time = 1 };

enum class TileSoundType : int32_t {
    Spwan = 0,
    Explode = 1,
    Fall = 2,
    Attack = 3,
    Shoot = 4,
    Hurt = 5,
    Open = 6,
    Close = 7,
    PreUse = 8,
};

enum class GuideAction : int32_t { Tip = 0, ContinueTip = 1 };

enum class CoinIcon : int32_t {
    VerySmall = 0,
    Small = 1,
    MediumSmall = 2,
    MediumLarge = 3,
    Large = 4,
    VeryLarge = 5
};

const host::EnumTable<BlockType>& EnumTableOf(BlockType);
const host::EnumTable<BoosterType>& EnumTableOf(BoosterType);
const host::EnumTable<BlockerType>& EnumTableOf(BlockerType);
const host::EnumTable<ColorBlockType>& EnumTableOf(ColorBlockType);
const host::EnumTable<LimitType>& EnumTableOf(LimitType);
const host::EnumTable<TileSoundType>& EnumTableOf(TileSoundType);
const host::EnumTable<GuideAction>& EnumTableOf(GuideAction);
const host::EnumTable<CoinIcon>& EnumTableOf(CoinIcon);

// Block1 … Block6: the only types that match by colour.
constexpr bool IsColorBlock(BlockType t) {
    return int32_t(t) >= 0 && int32_t(t) <= 5;
}
constexpr BlockType ToBlockType(ColorBlockType c) {
    return BlockType(int32_t(c));
}

}  // namespace Tessel
