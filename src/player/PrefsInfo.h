#pragma once
// The player record, stored as one JSON text inside the save file. Members missing from a stored
// record keep these defaults, so an older or partial record still loads.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/Json.h"

namespace brixel {

struct PrefsInfo {
    int version = 0;
    int startAppCnt = 0;        // start-ups, counted by every GameData::Init
    int64_t lastLoginTime = 0;  // Unix seconds (UTC) of the latest start-up
    bool hasFreeRedPack = true;
    bool hasFinishTutorial = false;
    std::map<int, int> itemLists;            // ItemType number -> stock
    std::map<int, bool> hasFinishItemLists;  // ItemType number -> first-use guidance done
    bool hasUseItemHint = true;
    int bestScore = 0;
    std::vector<int> starRewardBoxs;  // stars paid for each claimed box
    std::map<int, int> levelStars;    // level -> 0..3
    std::map<int, bool> levelGuides;  // level -> guide shown to the end
    bool hasFinishFreeReward = true;
    bool hasFinishLucky = true;
    std::optional<std::string> luckyTime;  // local "yyyy-MM-dd" of the last luckyCount reset
    int luckyCount = 0;
    int loginRewardDay = 0;
    // The result of won levels, all in this one record so that a win is one write: the level
    // played next (0 in a record from before it was kept here), each level's best score and the
    // number of wins that opened a new level.
    int nextLevel = 0;
    std::map<int, int> levelScores;
    int winCount = 0;

    void Fields(host::json::Mapper& m) {
        m("version", version)("startAppCnt", startAppCnt)("lastLoginTime", lastLoginTime)(
            "hasFreeRedPack", hasFreeRedPack)("hasFinishTutorial", hasFinishTutorial)("itemLists", itemLists)(
            "hasFinishItemLists", hasFinishItemLists)("hasUseItemHint", hasUseItemHint)(
            "bestScore", bestScore)("starRewardBoxs", starRewardBoxs)("levelStars", levelStars)(
            "levelGuides", levelGuides)("hasFinishFreeReward", hasFinishFreeReward)(
            "hasFinishLucky", hasFinishLucky)("luckyTime", luckyTime)("luckyCount", luckyCount)(
            "loginRewardDay", loginRewardDay)("nextLevel", nextLevel)("levelScores", levelScores)("winCount",
                                                                                                  winCount);
    }
};

}  // namespace brixel
