/*
 * Holds the fixed per-type data of blocks, boosters and blockers: sounds, tints, life values and
 * membership flags. Each function returns a const reference to its own table, which lives until
 * the program ends, so a caller may keep it. A type without an entry is normal: LookUpSound turns
 * it into an empty string, which the tile code treats as silence, while readers of the other
 * tables must handle the gap themselves.
 */
#include "board/TileDefaults.h"

namespace Tessel {

namespace {
using B = BlockType;
// Takes the bytes from high to low as red, green and blue: 0x34f224 gives 52, 242 and 36. Bits
// above the low 24 are masked away.
host::Color Hex(uint32_t rgb) {
    return host::Color::RGB8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}
}  // namespace

// The tables are constant and built on first use.
const std::set<BlockType>& BlockDefault::CanFlyToGoalFlags() {
    static const std::set<BlockType> t{B::Block1, B::Block2,      B::Block3,         B::Block4, B::Block5,
                                       B::Block6, B::Collectable, B::BigCollectable, B::Carrot};
    return t;
}

// The outer key is the event, the inner key the block: Hurt with Egg gives
// "item_easter_egg_transform". The strings reach GameScene::PlaySound unchanged, so respelling one
// here changes the id asked for. Fall has an empty inner map, so the landing call in
// TileEntity::PlayFallAnim finds nothing and stays silent.
const std::map<TileSoundType, std::map<BlockType, std::string>>& BlockDefault::Sounds() {
    static const std::map<TileSoundType, std::map<BlockType, std::string>> t{
        {TileSoundType::Explode,
         {{B::Block1, "CubePress"},
          {B::Block2, "CubePress"},
          {B::Block3, "CubePress"},
          {B::Block4, "CubePress"},
          {B::Block5, "CubePress"},
          {B::Block6, "CubePress"},
          {B::Ball, "item_balloon"},
          {B::Stone, "Stone"},
          {B::CanPool, "item_cantoss_clear"},
          {B::Box1, "item_crate_explode"},
          {B::Box2, "item_crate_explode"},
          {B::Box3, "item_crate_explode"},
          {B::Box4, "item_crate_explode"},
          {B::Box5, "item_crate_explode"},
          {B::Box6, "item_crate_explode"},
          {B::LifeBox, "item_crate_explode"},
          {B::GemBox, "item_diamond_explode"},
          {B::Collectable, "item_duck_landing"},
          {B::BigCollectable, "item_giant_duck_landing"},
          {B::Egg, "item_easter_egg_explode"},
          {B::Honey, "item_honey_explode"},
          {B::Jelly, "item_jellybreak"},
          {B::Lamp, "item_lightbulb_explode"},
          {B::MetalBox, "item_metal_crate"},
          {B::Watermelon, "item_watermelon_explode"},
          {B::SmallHorse, "item_frame"},
          {B::Shell, "item_oyster_collect"}}},
        {TileSoundType::Fall, {}},
        {TileSoundType::Attack, {{B::Jelly, "item_jelly_spread"}}},
        {TileSoundType::Shoot, {{B::Fish, "item_fish"}, {B::CarrotPot, "item_carrot"}}},
        {TileSoundType::Hurt,
         {{B::CanPool, "item_cantos"},
          {B::LifeBox, "item_crate_transform"},
          {B::Egg, "item_easter_egg_transform"},
          {B::Honey, "item_honey_transform"},
          {B::Lamp, "item_lightbulb_trasform"},
          {B::Watermelon, "item_watermelon_transform"},
          {B::BigBearPool, "item_bear"}}},
        {TileSoundType::Open, {{B::GemBox, "item_diamond_open"}, {B::Shell, "item_oyster_open"}}},
        {TileSoundType::Close, {{B::GemBox, "item_diamond_open"}, {B::Shell, "item_oyster_open"}}},
    };
    return t;
}

// The value is a list because a type can have several tints: Egg has six, its first and last
// equal, and the other types here have one. Block1 to Block6 have no entry, so test for the key
// before taking an element.
const std::map<BlockType, std::vector<host::Color>>& BlockDefault::Colors() {
    static const std::map<BlockType, std::vector<host::Color>> t{
        {B::CarrotPot, {Hex(0x34f224)}},
        {B::SmallHorse, {Hex(0x332fa2)}},
        {B::Honey, {Hex(0xfc7900)}},
        {B::Jelly, {Hex(0xfa2f9e)}},
        {B::Ball, {Hex(0xf96a9c)}},
        {B::LifeBox, {Hex(0xf0a242)}},
        {B::Stone, {Hex(0xf0a242)}},
        {B::Box1, {Hex(0x51bdff)}},
        {B::Box2, {Hex(0x60d524)}},
        {B::Box3, {Hex(0xff9048)}},
        {B::Box4, {Hex(0xdf5dff)}},
        {B::Box5, {Hex(0xff6356)}},
        {B::Box6, {Hex(0xfad900)}},
        {B::Egg, {Hex(0x3097f4), Hex(0x44c119), Hex(0xfb8900), Hex(0xe03ce8), Hex(0xf1423a), Hex(0x3097f4)}},
        {B::Lamp, {Hex(0xffed6b)}},
        {B::Watermelon, {Hex(0xe9342d)}},
        {B::GemBox, {Hex(0x8491a6)}},
        {B::Shell, {Hex(0xefcae4)}},
        {B::MetalBox, {Hex(0x8491a6)}},
    };
    return t;
}

// For a type outside these three, at() would throw; look up with find and supply a default.
const std::map<BlockType, int>& BlockDefault::Life() {
    static const std::map<BlockType, int> t{{B::Lamp, 2}, {B::LifeBox, 3}, {B::GemBox, 2}};
    return t;
}

// Independent of Life(): Fish is here without a life entry, and Lamp has a life entry but is not
// here.
const std::set<BlockType>& BlockDefault::EditLifeFlags() {
    static const std::set<BlockType> t{B::LifeBox, B::GemBox, B::Fish};
    return t;
}

// The first four types share one Spwan sound and the other five another. BigColorBomb has no
// Explode entry, so that lookup gives an empty string; its PreUse sound differs from the spin that
// the other four types listed there share.
const std::map<TileSoundType, std::map<BoosterType, std::string>>& BoosterDefault::Sounds() {
    using T = BoosterType;
    static const std::map<TileSoundType, std::map<BoosterType, std::string>> t{
        {TileSoundType::Spwan,
         {{T::HorizontalBomb, "item_special_create"},
          {T::VerticalBomb, "item_special_create"},
          {T::Dynamite, "item_special_create"},
          {T::ColorBomb, "item_special_create"},
          {T::CrossBomb, "combo_merge"},
          {T::BigCrossDynamite, "combo_merge"},
          {T::BigDynamite, "combo_merge"},
          {T::ColorGenBomb, "combo_merge"},
          {T::BigColorBomb, "combo_merge"}}},
        {TileSoundType::Explode,
         {{T::HorizontalBomb, "item_special_rocket"},
          {T::VerticalBomb, "item_special_rocket"},
          {T::Dynamite, "item_special_bomb"},
          {T::ColorBomb, "item_special_disco_explode"},
          {T::BigDynamite, "combo_bomb_bomb"},
          {T::ColorGenBomb, "combo_disco_disco"},
          {T::CrossBomb, "combo_rocket_rocket"},
          {T::BigCrossDynamite, "combo_rocket_bomb_explode"}}},
        {TileSoundType::PreUse,
         {{T::CrossBomb, "combo_rocket_bomb_spin"},
          {T::BigCrossDynamite, "combo_rocket_bomb_spin"},
          {T::BigDynamite, "combo_rocket_bomb_spin"},
          {T::ColorGenBomb, "combo_rocket_bomb_spin"},
          {T::BigColorBomb, "item_special_disco_ray"}}},
    };
    return t;
}

const std::set<BoosterType>& BoosterDefault::EditLifeFlags() {
    static const std::set<BoosterType> t{BoosterType::ColorBomb};
    return t;
}

// Explode is the only event listed: Open on Ice misses at the outer key, while Explode on a type
// other than Bubble or Ice misses at the inner one.
const std::map<TileSoundType, std::map<BlockerType, std::string>>& BlockerDefault::Sounds() {
    static const std::map<TileSoundType, std::map<BlockerType, std::string>> t{
        {TileSoundType::Explode,
         {{BlockerType::Bubble, "item_bubble"}, {BlockerType::Ice, "item_barrel_transform"}}},
    };
    return t;
}

}  // namespace Tessel
