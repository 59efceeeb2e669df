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
    // Largest board side a level may have: the shipped boards are at most 9 wide, and the cost of
    // a board grows with its cells.
    static constexpr int MAX_SIDE = 20;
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
        // Numbers that read well but cannot be played are refused here, naming the field;
        // a member left out keeps its default.
        m.RequireGiven("width", width, 1, MAX_SIDE);
        m.RequireGiven("height", height, 1, MAX_SIDE);
        m.RequireGiven("limit", limit, 1, 100000);
        m.RequireGiven("penalty", penalty, 0, 100000);
        m.RequireGiven("score1", score1, 0, 100000000);
        m.RequireGiven("score2", score2, 0, 100000000);
        m.RequireGiven("score3", score3, 0, 100000000);
        m.RequireGiven("collectableChance", collectableChance, 0, 100);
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
        // A continue must cost something and give something: a negative price would pay the
        // player, a negative count take moves away. Members a file leaves out keep defaults.
        constexpr int MAX_PRICE = 1000000;
        m.RequireGiven("maxLives", maxLives, 1, 100);
        m.RequireGiven("timeToNextLife", timeToNextLife, 1, 7 * 24 * 3600);
        m.RequireGiven("livesRefillCost", livesRefillCost, 0, MAX_PRICE);
        m.RequireGiven("coinLivesRefillCost", coinLivesRefillCost, 0, MAX_PRICE);
        m.RequireGiven("initialCoins", initialCoins, 0, MAX_PRICE);
        m.RequireGiven("adGetCoin", adGetCoin, 0, MAX_PRICE);
        m.RequireGiven("maxLuckyCount", maxLuckyCount, 0, 1000);
        m.RequireGiven("numExtraMoves", numExtraMoves, 1, 1000);
        m.RequireGiven("firstExtraMovesCost", firstExtraMovesCost, 1, MAX_PRICE);
        m.RequireGiven("extraMovesCost", extraMovesCost, 1, MAX_PRICE);
        m.RequireGiven("numExtraTime", numExtraTime, 1, 3600);
        m.RequireGiven("firstExtraTimeCost", firstExtraTimeCost, 1, MAX_PRICE);
        m.RequireGiven("extraTimeCost", extraTimeCost, 1, MAX_PRICE);
        m.RequireGiven("defaultTileScore", defaultTileScore, 0, 1000000);
        m.RequireGiven("rewardedAdCoins", rewardedAdCoins, 0, MAX_PRICE);
        for (const auto& [kind, cost] : ingameBoosterCost)
            m.RequireGiven("ingameBoosterCost", cost, 1, MAX_PRICE);
        for (const auto& [kind, amount] : ingameBoosterAmount)
            m.RequireGiven("ingameBoosterAmount", amount, 1, 1000);
        for (const auto& [kind, need] : boosterNeededMatches)
            m.RequireGiven("boosterNeededMatches", need, 1, 1000);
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
