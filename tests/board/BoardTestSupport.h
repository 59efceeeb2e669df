/*
 * Turns a short text picture into a Level and runs it in a BoardSession, so that a test can state
 * its board in one line. Pic wraps the picture in a LevelSketch with playable defaults, the test
 * changes the fields it cares about, and Start hands the sketch to MakeLevel, which splits it with
 * ParsePicture and makes each tile with Cell. Tiles are stored row by row from the top, and At
 * relies on that order. The fixture owns one session at a time, so references taken from it end
 * with the next Start or with TearDown.
 */
#pragma once
// Small boards for the board tests, drawn as pictures: rows separated by '/', cells by spaces.
//   1..6  colour block        .  random colour      #  Empty (outside the field)
//   _     None (starts empty) S  stone              C  collectable
//   H V D C? boosters: H horizontal bomb, V vertical bomb, D dynamite, K colour bomb (of Block1)
// A trailing '*' lays a locking blocker (ice) over the cell.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "GameSceneAccess.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/TileEntity.h"
#include "host/TempDataDir.h"

namespace Tessel::testing {

inline std::vector<std::vector<std::string>> ParsePicture(std::string_view picture) {
    // Starts with one open row, so a picture without '/' still yields a row.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    auto flush = [&] {
        // Empty cells are skipped, so runs of spaces and the blanks round '/' add nothing: "1 2 /
        // 3" becomes {1, 2} and {3}. A trailing '/' does leave an empty last row, which MakeLevel
        // reports as ragged.
        if (!cell.empty()) rows.back().push_back(cell);
        cell.clear();
    };
    for (char c : picture) {
        if (c == '/') {
            flush();
            rows.emplace_back();
        } else if (c == ' ' || c == '\n') {
            flush();
        } else {
            cell += c;
        }
    }
    flush();
    return rows;
}

// The token must not be empty; ParsePicture stores no empty ones. Only the first character and a
// final '*' count, so "2*" is a Block2 under ice. An unknown character marks the test as failed
// but still returns a tile, and the build goes on.
inline std::unique_ptr<LevelTile> Cell(const std::string& token) {
    // The length check keeps a lone "*" from counting as ice over nothing; it ends up as an
    // unknown cell.
    const bool ice = token.size() > 1 && token.back() == '*';
    const char c = token[0];
    std::unique_ptr<LevelTile> t;
    if (c == 'H' || c == 'V' || c == 'D' || c == 'K') {
        auto b = std::make_unique<BoosterTile>();
        b->type = c == 'H'   ? BoosterType::HorizontalBomb
                  : c == 'V' ? BoosterType::VerticalBomb
                  : c == 'D' ? BoosterType::Dynamite
                             : BoosterType::ColorBomb;
        t = std::move(b);
    } else {
        auto b = std::make_unique<BlockTile>();
        // Relies on the six colours being the first values of BlockType, in order: '3' - '1' = 2
        // must be Block3.
        if (c >= '1' && c <= '6')
            b->type = BlockType(c - '1');
        else if (c == '.')
            b->type = BlockType::RandomBlock;
        else if (c == '#')
            b->type = BlockType::Empty;
        else if (c == '_')
            b->type = BlockType::None;
        else if (c == 'S')
            b->type = BlockType::Stone;
        else if (c == 'C')
            b->type = BlockType::Collectable;
        else
            ADD_FAILURE() << "unknown cell " << token;
        t = std::move(b);
    }
    if (ice) t->blockerType = BlockerType::Ice;
    return t;
}

// The goals are held by unique_ptr, so a sketch can be moved but not copied. That is why tests
// pass a named sketch with std::move.
struct LevelSketch {
    std::string picture;
    int id = 1;
    LimitType limitType = LimitType::Moves;
    int limit = 20;
    int penalty = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<ColorBlockType> colors{ColorBlockType::ColorBlock1, ColorBlockType::ColorBlock2,
                                       ColorBlockType::ColorBlock3, ColorBlockType::ColorBlock4};
    int score1 = 100, score2 = 200, score3 = 300;
    bool no3star = false;
    bool award = false;
    int collectableChance = 0;
    std::map<BoosterType, bool> availableBoosters{{BoosterType::HorizontalBomb, true},
                                                  {BoosterType::VerticalBomb, true},
                                                  {BoosterType::Dynamite, true},
                                                  {BoosterType::ColorBomb, true}};
};

inline LevelSketch Pic(std::string picture) {
    LevelSketch s;
    s.picture = std::move(picture);
    return s;
}

inline std::unique_ptr<Goal> Collect(BlockType type, int amount) {
    auto g = std::make_unique<CollectBlockGoal>();
    g->blockType = type;
    g->amount = amount;
    return g;
}

inline Level MakeLevel(LevelSketch sketch) {
    Level level;
    const auto rows = ParsePicture(sketch.picture);
    level.id = sketch.id;
    level.height = int(rows.size());
    // The first row sets the width and the others are checked against it. A mismatch fails the
    // test without stopping it, and cells after a short row then shift to wrong indices.
    level.width = int(rows.front().size());
    for (const auto& r : rows) {
        EXPECT_EQ(int(r.size()), level.width) << "ragged picture";
        for (const auto& token : r) level.tiles.push_back(Cell(token));
    }
    level.limitType = sketch.limitType;
    level.limit = sketch.limit;
    level.penalty = sketch.penalty;
    level.goals = std::move(sketch.goals);
    // Added only when the test gives no goal, so a test's own goal is the first in the list.
    // Block6 is also missing from the default colours, so random refills do not bring any.
    if (level.goals.empty()) level.goals.push_back(Collect(BlockType::Block6, 1000));  // never won
    level.availableColors = sketch.colors;
    level.score1 = sketch.score1, level.score2 = sketch.score2, level.score3 = sketch.score3;
    level.no3star = sketch.no3star;
    level.awardBoostersWithRemainingMoves = sketch.award;
    level.collectableChance = sketch.collectableChance;
    level.availableBoosters = sketch.availableBoosters;
    return level;
}

inline GameConfiguration MakeConfig() {
    GameConfiguration c;
    c.defaultTileScore = 10;
    // The two bombs share threshold 5, which makes a tie. The four continue prices further down
    // all differ, so a test can tell from the price which continue was offered.
    c.boosterNeededMatches = {{BoosterType::HorizontalBomb, 5},
                              {BoosterType::VerticalBomb, 5},
                              {BoosterType::Dynamite, 7},
                              {BoosterType::ColorBomb, 9}};
    c.numExtraMoves = 1;
    c.firstExtraMovesCost = 900;
    c.extraMovesCost = 1900;
    c.numExtraTime = 30;
    c.firstExtraTimeCost = 800;
    c.extraTimeCost = 1800;
    c.defaultZoomLevel = 1;
    return c;
}

// A fresh data folder (so "next_level" starts missing) and a board session on a picture.
class BoardTest : public host::testing::TempDataDir {
  protected:
    std::unique_ptr<BoardSession> session;

    GameScene& Start(LevelSketch sketch, GameConfiguration config = MakeConfig(),
                     BoardSession::Options o = {}) {
        // Unless a test asks for a spacing, tiles touch and the pitch is the bare 0.62.
        if (!o.spacing) o.spacing = 0.0f;
        session.reset();  // one engine at a time
        session = std::make_unique<BoardSession>(MakeLevel(std::move(sketch)), std::move(config), o);
        return session->scene();
    }
    void TearDown() override {
        // The session goes first, so it does not outlive the data folder that the base class looks
        // after.
        session.reset();
        host::testing::TempDataDir::TearDown();
    }
    GameScene& scene() { return session->scene(); }
    // Waits out the level-goals popup so taps are accepted.
    void Play() { ASSERT_TRUE(session->Idle(5)); }
    // The column is not checked against the width: on a board 3 wide, At(3, 0) reads cell 3, the
    // first one of row 1.
    TileEntity* At(int col, int row) { return Inside(scene()).FindTile(row * scene().width() + col); }
    // An empty cell gives "-", so a failed comparison prints something readable instead of using a
    // null pointer.
    std::string Name(int col, int row) {
        TileEntity* t = At(col, row);
        return t ? t->TypeName() : "-";
    }
};

}  // namespace Tessel::testing
