/*
 * Numbers the places from 0 to 18 and pairs each number with a text. The enum carries the value
 * through the code, while EnumTableOf hands out one shared table that ties every enumerator to its
 * spelling. The two lists are kept in step by hand, so a new place needs both an enumerator and a
 * row.
 */
#pragma once
// Places that ask for ads; their names are the source texts of the ad log lines.
#include <cstdint>

#include "host/EnumTable.h"

namespace brixel {

// The values are written out rather than counted by the compiler, so moving or inserting a line
// leaves the other numbers as they are. The underlying type is fixed at 32 bits.
enum class AnalyticsPlace : int32_t {
    Init = 0,
    LevelComplete = 1,
    LevelStart = 2,
    LevelReStart = 3,
    LevelItemAutoUse = 4,
    LevelItemManulUse = 5,
    Revive = 6,
    ReviveBox = 7,
    ReviveGameStart = 8,
    RewardLogin = 9,
    CollectInGame = 10,
    AutoRecovery = 11,
    Shop = 12,
    CoinExchange = 13,
    FirstReward = 14,
    AppResume = 15,
    LevelBox = 16,
    RewardBox = 17,
    CheckUpdate = 18,
};

// The parameter is unnamed because only its type matters: it selects this overload, and
// argument-dependent lookup finds the function from other namespaces too.
inline const host::EnumTable<AnalyticsPlace>& EnumTableOf(AnalyticsPlace) {
    using P = AnalyticsPlace;
    // Built on the first call and shared by all later ones, so the returned reference stays good
    // after the call. Each text repeats its enumerator letter for letter.
    static const host::EnumTable<AnalyticsPlace> table("AnalyticsPlace",
                                                       {{P::Init, "Init"},
                                                        {P::LevelComplete, "LevelComplete"},
                                                        {P::LevelStart, "LevelStart"},
                                                        {P::LevelReStart, "LevelReStart"},
                                                        {P::LevelItemAutoUse, "LevelItemAutoUse"},
                                                        {P::LevelItemManulUse, "LevelItemManulUse"},
                                                        {P::Revive, "Revive"},
                                                        {P::ReviveBox, "ReviveBox"},
                                                        {P::ReviveGameStart, "ReviveGameStart"},
                                                        {P::RewardLogin, "RewardLogin"},
                                                        {P::CollectInGame, "CollectInGame"},
                                                        {P::AutoRecovery, "AutoRecovery"},
                                                        {P::Shop, "Shop"},
                                                        {P::CoinExchange, "CoinExchange"},
                                                        {P::FirstReward, "FirstReward"},
                                                        {P::AppResume, "AppResume"},
                                                        {P::LevelBox, "LevelBox"},
                                                        {P::RewardBox, "RewardBox"},
                                                        {P::CheckUpdate, "CheckUpdate"}});
    return table;
}

}  // namespace brixel
