/*
 * Supplies the text names of the board enumerations, one table for each enum type. The EnumTableOf
 * overloads take an unnamed enum argument that serves only to select the overload: its value is
 * never read, so any value of the type gives the same table. Each function builds a static local
 * table from the enum's own name and its value and name pairs, then returns a reference to it. The
 * overloads share no state and may be called in any order. An enumerator added to the header needs
 * its pair here as well, since nothing in the language links the two lists.
 */
#include "core/BoardTypes.h"

namespace Tessel {

// The tables are built on first use and live for the run; they hold no game state.
const host::EnumTable<BlockType>& EnumTableOf(BlockType) {
    // C++ runs the initialiser of a static local once, even when several threads make the first
    // call together, and later calls return the same object. The pairs cover values 0 to 36
    // without a gap. Empty (7) and None (13) are separate entries with separate names, so one
    // cannot stand in for the other in data.
    static const host::EnumTable<BlockType> table("BlockType", {{BlockType::Block1, "Block1"},
                                                                {BlockType::Block2, "Block2"},
                                                                {BlockType::Block3, "Block3"},
                                                                {BlockType::Block4, "Block4"},
                                                                {BlockType::Block5, "Block5"},
                                                                {BlockType::Block6, "Block6"},
                                                                {BlockType::RandomBlock, "RandomBlock"},
                                                                {BlockType::Empty, "Empty"},
                                                                {BlockType::Ball, "Ball"},
                                                                {BlockType::Stone, "Stone"},
                                                                {BlockType::Collectable, "Collectable"},
                                                                {BlockType::BigCollectable, "BigCollectable"},
                                                                {BlockType::BigSpot, "BigSpot"},
                                                                {BlockType::None, "None"},
                                                                {BlockType::Box1, "Box1"},
                                                                {BlockType::Box2, "Box2"},
                                                                {BlockType::Box3, "Box3"},
                                                                {BlockType::Box4, "Box4"},
                                                                {BlockType::Box5, "Box5"},
                                                                {BlockType::Box6, "Box6"},
                                                                {BlockType::LifeBox, "LifeBox"},
                                                                {BlockType::Lamp, "Lamp"},
                                                                {BlockType::Egg, "Egg"},
                                                                {BlockType::Shell, "Shell"},
                                                                {BlockType::GemBox, "GemBox"},
                                                                {BlockType::SmallHorse, "SmallHorse"},
                                                                {BlockType::MetalBox, "MetalBox"},
                                                                {BlockType::Jelly, "Jelly"},
                                                                {BlockType::CarrotPot, "CarrotPot"},
                                                                {BlockType::Carrot, "Carrot"},
                                                                {BlockType::Fish, "Fish"},
                                                                {BlockType::BigBear, "BigBear"},
                                                                {BlockType::BigBearPool, "BigBearPool"},
                                                                {BlockType::Can, "Can"},
                                                                {BlockType::CanPool, "CanPool"},
                                                                {BlockType::Honey, "Honey"},
                                                                {BlockType::Watermelon, "Watermelon"}});
    return table;
}

// The alias brixel::BoosterType names this same enum, so code in that namespace gets this table
// too. Argument-dependent lookup finds the function in Tessel through the argument's type, without
// a using declaration.
const host::EnumTable<BoosterType>& EnumTableOf(BoosterType) {
    // None is 9, the last value, and 0 is HorizontalBomb. A zero-initialised BoosterType is
    // therefore a real booster, and "no booster" has to be set explicitly. Only the first four
    // kinds have an ItemType counterpart: ColorBomb, 3 here, is item 7 there.
    static const host::EnumTable<BoosterType> table("BoosterType",
                                                    {{BoosterType::HorizontalBomb, "HorizontalBomb"},
                                                     {BoosterType::VerticalBomb, "VerticalBomb"},
                                                     {BoosterType::Dynamite, "Dynamite"},
                                                     {BoosterType::ColorBomb, "ColorBomb"},
                                                     {BoosterType::CrossBomb, "CrossBomb"},
                                                     {BoosterType::BigCrossDynamite, "BigCrossDynamite"},
                                                     {BoosterType::BigDynamite, "BigDynamite"},
                                                     {BoosterType::ColorGenBomb, "ColorGenBomb"},
                                                     {BoosterType::BigColorBomb, "BigColorBomb"},
                                                     {BoosterType::None, "None"}});
    return table;
}

const host::EnumTable<BlockerType>& EnumTableOf(BlockerType) {
    // Here None is 0, unlike in BlockType and BoosterType, so a zero-initialised BlockerType means
    // no blocker. The text "None" occurs in all three tables with the values 0, 13 and 9, which is
    // why a name has to be looked up in the table of its own enum.
    static const host::EnumTable<BlockerType> table(
        "BlockerType",
        {{BlockerType::None, "None"}, {BlockerType::Ice, "Ice"}, {BlockerType::Bubble, "Bubble"}});
    return table;
}

const host::EnumTable<ColorBlockType>& EnumTableOf(ColorBlockType) {
    // The numbers match those of BlockType but the names do not: ColorBlock3 is 2 and ToBlockType
    // turns it into Block3, whose text is "Block3". Convert the value first when the other
    // spelling is wanted. The order must follow Block1 to Block6, because that conversion is a
    // plain cast.
    static const host::EnumTable<ColorBlockType> table("ColorBlockType",
                                                       {{ColorBlockType::ColorBlock1, "ColorBlock1"},
                                                        {ColorBlockType::ColorBlock2, "ColorBlock2"},
                                                        {ColorBlockType::ColorBlock3, "ColorBlock3"},
                                                        {ColorBlockType::ColorBlock4, "ColorBlock4"},
                                                        {ColorBlockType::ColorBlock5, "ColorBlock5"},
                                                        {ColorBlockType::ColorBlock6, "ColorBlock6"}});
    return table;
}

const host::EnumTable<LimitType>& EnumTableOf(LimitType) {
    // Moves is 0, so a zero-initialised LimitType is a limit by moves.
    static const host::EnumTable<LimitType> table("LimitType",
                                                  {{LimitType::Moves, "Moves"}, {LimitType::Time, "Time"}});
    return table;
}

const host::EnumTable<TileSoundType>& EnumTableOf(TileSoundType) {
    // The strings are the JSON forms, so "Spwan" has to stay spelled this way as long as data uses
    // it. Renaming the enumerator alone would leave the data readable; changing the string would
    // not.
    static const host::EnumTable<TileSoundType> table("TileSoundType", {{TileSoundType::Spwan, "Spwan"},
                                                                        {TileSoundType::Explode, "Explode"},
                                                                        {TileSoundType::Fall, "Fall"},
                                                                        {TileSoundType::Attack, "Attack"},
                                                                        {TileSoundType::Shoot, "Shoot"},
                                                                        {TileSoundType::Hurt, "Hurt"},
                                                                        {TileSoundType::Open, "Open"},
                                                                        {TileSoundType::Close, "Close"},
                                                                        {TileSoundType::PreUse, "PreUse"}});
    return table;
}

const host::EnumTable<GuideAction>& EnumTableOf(GuideAction) {
    // The two names are distinct entries although "ContinueTip" ends in "Tip"; each stands for its
    // whole text.
    static const host::EnumTable<GuideAction> table(
        "GuideAction", {{GuideAction::Tip, "Tip"}, {GuideAction::ContinueTip, "ContinueTip"}});
    return table;
}

const host::EnumTable<CoinIcon>& EnumTableOf(CoinIcon) {
    // Values rise with size from 0 to 5. The middle is split into MediumSmall (2) and MediumLarge
    // (3), and there is no plain "Medium" entry.
    static const host::EnumTable<CoinIcon> table("CoinIcon", {{CoinIcon::VerySmall, "VerySmall"},
                                                              {CoinIcon::Small, "Small"},
                                                              {CoinIcon::MediumSmall, "MediumSmall"},
                                                              {CoinIcon::MediumLarge, "MediumLarge"},
                                                              {CoinIcon::Large, "Large"},
                                                              {CoinIcon::VeryLarge, "VeryLarge"}});
    return table;
}

}  // namespace Tessel
