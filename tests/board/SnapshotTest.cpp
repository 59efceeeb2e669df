// The board's state as the simulator prints it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BoardTestSupport.h"

using namespace Tessel;
using namespace Tessel::testing;

// Builds boards from a sketch, from files and from a level number, then reads them back through
// the session's snapshot or the scene. The board's state is compared as JSON, parsed or as plain
// text, so a renamed key or a changed spelling shows up here. The repeated runs need a fresh
// session each, because a session carries its board along with it.
TEST_F(BoardTest, SnapshotListsCellsLivesBlockersAndTheAttempt) {
    GameScene& s = Start(Pic("1 _ / H 2*"));
    Inside(s).UpdateScore(30);
    const auto j = nlohmann::json::parse(session->Snapshot().ToJson());
    EXPECT_EQ(j["width"], 2);
    EXPECT_EQ(j["height"], 2);
    EXPECT_EQ(j["cells"], nlohmann::json::parse(R"(["Block1", null, "HorizontalBomb", "Block2"])"));
    // Lists run row by row from the top left. Index 1 is the hole and index 2 the booster, and
    // both report 0 lives.
    EXPECT_EQ(j["lives"], nlohmann::json::parse("[1, 0, 0, 1]"));
    EXPECT_EQ(j["blockers"], nlohmann::json::parse(R"([null, null, null, "Ice"])"));
    EXPECT_EQ(j["score"], 30);
    EXPECT_EQ(j["limit"], 20);
    EXPECT_EQ(j["limitType"], "Moves");
    EXPECT_EQ(j["collectedBlocks"]["Block1"], 0);
    EXPECT_EQ(j["collectedBlockers"]["Ice"], 0);
    EXPECT_EQ(j["gameStarted"], false);
    EXPECT_EQ(j["gameFinished"], false);
    EXPECT_EQ(j["outcome"], "playing");
    EXPECT_EQ(j["nextLevel"], 1);
    EXPECT_GT(j["time"].get<double>(), 0.0);
    EXPECT_TRUE(session->host().gameContextOpen);
}

TEST_F(BoardTest, LevelAndConfigurationFilesOnDiskBuildLikeResources) {
    const std::string level = (dir_ / "level.json").string();
    const std::string config = (dir_ / "config.json").string();
    std::ofstream(level) << R"({"id": 3, "width": 2, "height": 1, "limit": 5,
        "tiles": [{"$type": "Tessel.Game.Common.BlockTile", "type": "Block2"},
                  {"$type": "Tessel.Game.Common.BlockTile", "type": "Block2"}],
        "goals": [{"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": "Block2", "amount": 2}],
        "availableColors": ["ColorBlock1"]})";
    std::ofstream(config) << R"({"defaultTileScore": 7, "defaultZoomLevel": 1})";
    BoardSession::Options o;
    o.levelFile = level;
    o.configFile = config;
    session = std::make_unique<BoardSession>(o);
    EXPECT_EQ(scene().level.id, 3);
    Play();
    session->Tap(0, 0);
    // Two tiles at the file's 7 points each give 14, and the same two meet the goal of 2, so the
    // level is won once the board settles.
    EXPECT_EQ(scene().gameState.score, 14);
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(scene().outcome, LevelOutcome::Won);
}

TEST_F(BoardTest, TheSameSeedAndScriptGiveTheSameBoard) {
    auto play = [&](uint64_t seed) {
        BoardSession::Options o;
        o.levelNumber = 5;  // no guide, so every tap of the script counts
        o.seed = seed;
        // The old session is destroyed first; the assignment below alone would build the new one
        // while the old still lived.
        session.reset();
        session = std::make_unique<BoardSession>(o);
        session->Idle(5);
        for (int i = 0; i < 6; ++i) {
            session->Tap(i % 7, 6 - i % 3);
            session->Idle(30);
        }
        return session->Snapshot().ToJson();
    };
    const std::string a = play(11), b = play(11), c = play(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
