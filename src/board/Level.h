#pragma once
// A level file and the shared rules file, as records. Plain data: nothing here changes in play.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Json.h"

namespace Tessel {

struct GameState;

struct LevelTile {
    BlockerType blockerType = BlockerType::None;
    int life = 1;
    virtual ~LevelTile() = default;
    virtual void Fields(host::json::Mapper& m) { m("blockerType", blockerType)("life", life); }
};

struct BlockTile : LevelTile {
    BlockType type = BlockType::Block1;
    void Fields(host::json::Mapper& m) override {
        LevelTile::Fields(m);
        m("type", type);
    }
};

struct BoosterTile : LevelTile {
    BoosterType type = BoosterType::HorizontalBomb;
    void Fields(host::json::Mapper& m) override {
        LevelTile::Fields(m);
        m("type", type);
    }
    // Only these four may start on the board; any other leaves the cell empty.
    bool IsPlaceable() const;
    // A colour bomb's cell life names its colour: life 1 is Block1.
    BlockType ColorBombTarget() const { return BlockType(life - 1); }
};

struct Goal {
    virtual ~Goal() = default;
    virtual bool IsComplete(const GameState& state) const = 0;
    virtual void Fields(host::json::Mapper& m) = 0;
};

struct CollectBlockGoal : Goal {
    BlockType blockType = BlockType::Block1;
    int amount = 0;
    bool IsComplete(const GameState& state) const override;
    void Fields(host::json::Mapper& m) override { m("blockType", blockType)("amount", amount); }
};

struct CollectBlockerGoal : Goal {
    BlockerType blockerType = BlockerType::None;
    int amount = 0;
    bool IsComplete(const GameState& state) const override;
    void Fields(host::json::Mapper& m) override { m("blockerType", blockerType)("amount", amount); }
};

struct ReachScoreGoal : Goal {
    int score = 0;
    bool IsComplete(const GameState& state) const override;
    void Fields(host::json::Mapper& m) override { m("score", score); }
};

struct LevelGuide {
    int setupId = 0;
    GuideAction action = GuideAction::Tip;
    std::vector<int> showBlocks;
    std::string tipContext;
    int hand = -1;  // negative hides the pointing hand
    int tipY = 435;
    void Fields(host::json::Mapper& m) {
        m("setupId", setupId)("action", action)("showBlocks", showBlocks)("tipContext", tipContext)(
            "hand", hand)("tipY", tipY);
    }
};

struct Level {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::unique_ptr<LevelTile>> tiles;  // row-major, row 0 at the top
    LimitType limitType = LimitType::Moves;
    int limit = 0;
    int penalty = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<ColorBlockType> availableColors;
    int score1 = 0, score2 = 0, score3 = 0;
    bool no3star = false;
    bool awardBoostersWithRemainingMoves = false;
    BoosterType awardedBoosterType = BoosterType::HorizontalBomb;
    int collectableChance = 0;
    std::map<BoosterType, bool> availableBoosters;
    bool isGuide = false;
    std::vector<LevelGuide> guideSetups;

    void Fields(host::json::Mapper& m) {
        m("id", id)("width", width)("height", height)("tiles", tiles)("limitType", limitType)("limit", limit)(
            "penalty", penalty)("goals", goals)("availableColors", availableColors)("score1", score1)(
            "score2", score2)("score3", score3)("no3star", no3star)("awardBoostersWithRemainingMoves",
                                                                    awardBoostersWithRemainingMoves)(
            "awardedBoosterType", awardedBoosterType)("collectableChance", collectableChance)(
            "availableBoosters", availableBoosters)("isGuide", isGuide)("guideSetups", guideSetups);
    }
};

struct TileScoreOverride {
    int score = 0;
    virtual ~TileScoreOverride() = default;
    virtual void Fields(host::json::Mapper& m) { m("score", score); }
};

struct BlockScore : TileScoreOverride {
    BlockType type = BlockType::Block1;
    void Fields(host::json::Mapper& m) override {
        TileScoreOverride::Fields(m);
        m("type", type);
    }
};

struct BlockerScore : TileScoreOverride {
    BlockerType type = BlockerType::None;
    void Fields(host::json::Mapper& m) override {
        TileScoreOverride::Fields(m);
        m("type", type);
    }
};

struct BoosterScore : TileScoreOverride {
    BoosterType type = BoosterType::HorizontalBomb;
    void Fields(host::json::Mapper& m) override {
        TileScoreOverride::Fields(m);
        m("type", type);
    }
};

struct ResolutionOverride {
    std::string name;
    float width = 0, height = 0;
    float zoomLevel = 0;
    float canvasScalingMatch = 0;
    void Fields(host::json::Mapper& m) {
        m("name", name)("width", width)("height", height)("zoomLevel", zoomLevel)("canvasScalingMatch",
                                                                                  canvasScalingMatch);
    }
};

struct IapItem {
    std::string storeId;
    int numCoins = 0;
    int discount = 0;
    bool mostPopular = false;
    bool bestValue = false;
    CoinIcon coinIcon = CoinIcon::VerySmall;
    void Fields(host::json::Mapper& m) {
        m("storeId", storeId)("numCoins", numCoins)("discount", discount)("mostPopular", mostPopular)(
            "bestValue", bestValue)("coinIcon", coinIcon);
    }
};

// The rules all levels share. `itemSprites` is not mapped: the icons come from the assets.
struct GameConfiguration {
    int maxLives = 0;
    int timeToNextLife = 0;
    int livesRefillCost = 0;
    int coinLivesRefillCost = 0;
    int initialCoins = 0;
    int adGetCoin = 0;
    int maxLuckyCount = 0;
    int numExtraMoves = 0;
    int firstExtraMovesCost = 0;
    int extraMovesCost = 0;
    int numExtraTime = 0;
    int firstExtraTimeCost = 0;
    int extraTimeCost = 0;
    int defaultTileScore = 0;
    std::vector<std::unique_ptr<TileScoreOverride>> tileScoreOverrides;
    std::map<BoosterType, int> boosterNeededMatches;
    std::map<BoosterType, int> ingameBoosterAmount;
    std::map<BoosterType, int> ingameBoosterCost;
    float defaultZoomLevel = 0;
    float defaultCanvasScalingMatch = 0;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::string adsGameIdIos, adsGameIdAndroid;
    bool adsTestMode = false;
    int rewardedAdCoins = 0;
    std::vector<IapItem> iapItems;

    void Fields(host::json::Mapper& m) {
        m("maxLives", maxLives)("timeToNextLife", timeToNextLife)("livesRefillCost", livesRefillCost)(
            "coinLivesRefillCost", coinLivesRefillCost)("initialCoins", initialCoins)("adGetCoin", adGetCoin)(
            "maxLuckyCount", maxLuckyCount)("numExtraMoves", numExtraMoves)(
            "firstExtraMovesCost", firstExtraMovesCost)("extraMovesCost", extraMovesCost)(
            "numExtraTime", numExtraTime)("firstExtraTimeCost", firstExtraTimeCost)(
            "extraTimeCost", extraTimeCost)("defaultTileScore", defaultTileScore)(
            "tileScoreOverrides", tileScoreOverrides)("boosterNeededMatches", boosterNeededMatches)(
            "ingameBoosterAmount", ingameBoosterAmount)("ingameBoosterCost", ingameBoosterCost)(
            "defaultZoomLevel", defaultZoomLevel)("defaultCanvasScalingMatch", defaultCanvasScalingMatch)(
            "resolutionOverrides", resolutionOverrides)("adsGameIdIos", adsGameIdIos)(
            "adsGameIdAndroid", adsGameIdAndroid)("adsTestMode", adsTestMode)(
            "rewardedAdCoins", rewardedAdCoins)("iapItems", iapItems);
    }

    // Scores of destroyed tiles: the first matching override, else the default.
    int GetBlockScore(BlockType type) const;
    int GetBoosterScore(BoosterType type) const;
    int GetBlockerScore(BlockerType type) const;
    // Board zoom for a screen: the first override with exactly the screen's aspect.
    float GetZoomLevel(float screenWidth, float screenHeight) const;
    float GetCanvasScalingMatch(float screenWidth, float screenHeight) const;
};

// Registers the "$type" names of the level records (idempotent).
void RegisterLevelTypes();

}  // namespace Tessel
