// The level validator's checks: a sound level passes, and each kind of fault a level file can
// carry is named.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/LevelCheck.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Cells are stored row by row: on a board 4 wide, column 1 of row 3 is 3 * 4 + 1 = 13. The tile
// that stood there is freed. Nothing checks the range, so col and row must lie on the board.
void SetBlock(Level& l, int col, int row, BlockType type) {
    auto b = std::make_unique<BlockTile>();
    b->type = type;
    l.tiles[size_t(row * l.width + col)] = std::move(b);
}

// Ends each problem with a newline, so an empty list gives an empty string and a failed check
// prints one problem to a line.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

}  // namespace

TEST(LevelCheck, ASoundLevelPasses) {
    // A 4 x 4 board, cells 0 to 15. The Block2 goal of 30 is more than the board has cells, so it
    // must pass on the strength of refills, while the goal of 2 stones takes exactly the two
    // drawn.
    LevelSketch sk = Pic(". . . . / . S . S* / . . . . / # . . #");
    sk.goals.push_back(Collect(BlockType::Block2, 30));
    sk.goals.push_back(Collect(BlockType::Stone, 2));
    Level l = MakeLevel(std::move(sk));
    // a bear pool on its lower-left cell with its three spots
    SetBlock(l, 1, 3, BlockType::BigBearPool);
    // With the pool in cell 13, the spots fill cells 9, 10 and 14, which completes a 2 x 2 square.
    SetBlock(l, 1, 2, BlockType::BigSpot);
    SetBlock(l, 2, 2, BlockType::BigSpot);
    SetBlock(l, 2, 3, BlockType::BigSpot);
    l.goals.push_back(Collect(BlockType::BigBear, 3));
    l.guideSetups.push_back(LevelGuide{1, GuideAction::Tip, {0, 1}, "tip", 5, 435});
    l.isGuide = true;
    EXPECT_EQ(Joined(CheckLevel(l)), "");
}

// Looks for the expected words anywhere in the joined report, so a case may raise further problems
// and still pass.
TEST(LevelCheck, EachFaultIsNamed) {
    struct Case {
        const char* name;
        std::function<void(Level&)> spoil;
        const char* expected;
    };
    // Goals are numbered from 1 in the reports. The base level already has its stone goal, so a
    // goal added by a case is goal 2.
    const Case cases[] = {
        {"a colour the level never drops", [](Level& l) { l.goals.push_back(Collect(BlockType::Block6, 5)); },
         "goal 2 asks for 5 Block6"},
        {"more stones than the board holds",
         [](Level& l) { l.goals.push_back(Collect(BlockType::Stone, 3)); }, "goal 2 asks for 3 Stone"},
        {"a crate whose colour never comes",
         [](Level& l) {
             SetBlock(l, 0, 0, BlockType::Box5);
             l.goals.push_back(Collect(BlockType::Box5, 1));
         },
         "goal 2 asks for 1 Box5"},
        {"more ice than laid",
         [](Level& l) {
             // The sketch lays one ice, so asking for 2 is the smallest amount that fails.
             auto g = std::make_unique<CollectBlockerGoal>();
             g->blockerType = BlockerType::Ice;
             g->amount = 2;
             l.goals.push_back(std::move(g));
         },
         "the board has 1"},
        {"a big block without its cells", [](Level& l) { SetBlock(l, 3, 2, BlockType::CanPool); },
         "does not fit"},
        {"a spot no big block covers", [](Level& l) { SetBlock(l, 0, 0, BlockType::BigSpot); },
         "cell 0 (column 0, row 0) is a BigSpot that no big block covers"},
        {"a part that makes no tile", [](Level& l) { SetBlock(l, 2, 0, BlockType::Can); }, "makes no tile"},
        {"a booster that cannot be placed",
         [](Level& l) {
             // SetBlock makes only block tiles, so the booster goes in by index: cell 1 is column
             // 1 of row 0.
             auto b = std::make_unique<BoosterTile>();
             b->type = BoosterType::BigDynamite;
             l.tiles[1] = std::move(b);
         },
         "cannot be placed"},
        {"a guide pointing outside the field",
         [](Level& l) {
             // Cell 12 is column 0 of row 3, drawn as # in the sketch: its number is below 16, yet
             // it must be reported.
             l.guideSetups.push_back(LevelGuide{1, GuideAction::Tip, {}, "tip", 12, 435});
         },
         "guide step 1 points at cell 12"},
        {"a guide showing a cell past the board",
         [](Level& l) {
             // The last cell is 15, so 16 is the first number past the board.
             l.guideSetups.push_back(LevelGuide{1, GuideAction::Tip, {16}, "tip", -1, 435});
         },
         "shows cell 16"},
        {"stars that do not rise", [](Level& l) { l.score2 = l.score1; }, "do not rise"},
        {"a missing tile list entry", [](Level& l) { l.tiles.pop_back(); }, "not width x height"},
        {"no colours for refills", [](Level& l) { l.availableColors.clear(); }, "no available colours"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because spoil changes the level in place and one fault would
        // otherwise leak into the next case.
        LevelSketch sk = Pic(". . . . / . S . S* / . . . . / # . . #");
        sk.goals.push_back(Collect(BlockType::Stone, 2));
        Level l = MakeLevel(std::move(sk));
        c.spoil(l);
        const std::string problems = Joined(CheckLevel(l));
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << ":\n" << problems;
    }
}
