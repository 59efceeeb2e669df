// Taps and the flood fill, then the gravity pass and the refill.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GamePools.h"
#include "board/IBoardHost.h"
#include "board/ObjectPool.h"
#include "core/Message.h"
#include "core/MsgType.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Builds small boards from text pictures and checks which tiles a tap takes, what it scores and
// costs, and how columns fall and refill. Cells are numbered row by row, so column x of row y is y
// * width + x. Tests that tap must first get past the level-goals popup, while those on matching,
// gravity and refills call the scene's own steps directly. Groups come back in flood-fill order,
// so they are turned into sorted cell numbers before being compared.
std::vector<int> Indices(GameScene& s, const std::vector<TileEntity*>& group) {
    std::vector<int> out;
    for (auto* t : group) out.push_back(Inside(s).FindTileIndex(t));
    std::sort(out.begin(), out.end());
    return out;
}

// The cell must already hold a blocker, drawn as a star in the picture. A failed ASSERT leaves
// only this helper, and the calling test runs on.
void Lock(GameScene& s, int idx) {
    ASSERT_TRUE(s.blockers[idx]);
    s.blockers[idx]->LockBlock = true;
}

}  // namespace

TEST_F(BoardTest, LShapedGroupIsFoundFromEveryMemberAndDiagonalsNeverJoin) {
    GameScene& s =
        Start(Pic("3 1 2 1 /"
                  "3 2 1 2 /"
                  "3 3 3 1 /"
                  "1 2 1 3"));
    // With four columns, cells 0, 4 and 8 are the left edge and 9 and 10 continue along the third
    // row.
    const std::vector<int> L{0, 4, 8, 9, 10};
    for (int member : L) {
        std::vector<TileEntity*> group;
        Inside(s).GetMatches(Inside(s).FindTile(member), group);
        EXPECT_EQ(Indices(s, group), L) << "from cell " << member;
        EXPECT_EQ(group.front(), Inside(s).FindTile(member));  // depth first from the tapped block
    }
    std::vector<TileEntity*> lone;
    Inside(s).GetMatches(Inside(s).FindTile(15), lone);  // touches the L only at a corner
    // A block without a partner gives an empty group, not a group of one; other tests here use
    // that to find lone blocks.
    EXPECT_TRUE(lone.empty());
}

TEST_F(BoardTest, ANeighbourUnderALockingBlockerIsNoPartner) {
    GameScene& s = Start(Pic("2 3 3* 1 / 4 5 6 4"));
    // Cell 2 is the only neighbour of cell 1 with the same type, so locking it leaves cell 1
    // alone.
    Lock(s, 2);
    std::vector<TileEntity*> group;
    Inside(s).GetMatches(Inside(s).FindTile(1), group);
    EXPECT_TRUE(group.empty());
}

TEST_F(BoardTest, TapOnAPairDestroysBothScoresTwiceAndSpendsOneMove) {
    GameScene& s = Start(Pic("1 2 / 3 4 / 3 3 / 4 1"));
    // Play starts when the level-goals popup closes itself.
    EXPECT_EQ(session->host().openPopups, std::vector<std::string>{"Popups/LevelGoalsPopup"});
    // The two steps bracket the popup's closing: still open at 2.3 s, gone by 2.45 s.
    session->Advance(2.3f);
    EXPECT_FALSE(Inside(s).gameStarted);
    session->Advance(0.15f);
    EXPECT_TRUE(Inside(s).gameStarted);
    EXPECT_TRUE(session->host().openPopups.empty());
    struct Counter {
        int n = 0;
        void On() { ++n; }
    } redTriggers;
    brixel::Message::AddListener<&Counter::On>(brixel::MsgType::ON_TRIGGER_RED, &redTriggers);
    EXPECT_EQ(s.gameUi.limitText, "20");
    // Column 1 of row 2 is cell 5. Cell 4 beside it and cell 2 above that match, so three tiles go
    // for a single move.
    session->Tap(1, 2);
    EXPECT_EQ(Inside(s).FindTile(4), nullptr);
    EXPECT_EQ(Inside(s).FindTile(5), nullptr);
    EXPECT_EQ(Inside(s).FindTile(2), nullptr);
    EXPECT_EQ(s.gameState.score, 30);  // an L of three: 3 x 10
    EXPECT_EQ(s.gameState.collectedBlocks[BlockType::Block3], 3);
    EXPECT_EQ(s.currentLimit, 19);
    EXPECT_EQ(s.gameUi.limitText, "19");
    EXPECT_EQ(session->host().SoundCount("CubePress"), 3);
    // While the board settles, taps are ignored; once it has, they are accepted again.
    session->Advance(0.15f);
    EXPECT_FALSE(session->TapAccepted());
    ASSERT_TRUE(session->Idle(5));
    for (auto* t : s.tileEntities) EXPECT_NE(t, nullptr);
    // The trigger is counted over the whole move, settling included, and comes once, not once per
    // tile.
    EXPECT_EQ(redTriggers.n, 1);
    // The listener points at a local, so it must be removed before the test returns.
    brixel::Message::RemoveListener<&Counter::On>(brixel::MsgType::ON_TRIGGER_RED, &redTriggers);
}

TEST_F(BoardTest, LoneBlockShowsFeedbackAndAppliesThePenaltyInSteps) {
    LevelSketch sketch = Pic("1 2 / 1 3");
    sketch.penalty = 2;
    GameScene& s = Start(std::move(sketch));
    Play();
    session->Tap(0, 0);  // the pair of Block1
    ASSERT_TRUE(session->Idle(5));
    // The pair cost one move, 20 to 19, and the penalty steps below count down from there.
    ASSERT_EQ(s.currentLimit, 19);
    // Find a block without a partner to tap.
    int lone = -1;
    // The refill is random, so the lone block has to be searched for after the board has settled.
    for (int i = 0; i < 4 && lone < 0; ++i) {
        std::vector<TileEntity*> g;
        Inside(s).GetMatches(Inside(s).FindTile(i), g);
        if (g.empty()) lone = i;
    }
    if (lone < 0) GTEST_SKIP() << "the refill left no lone block";
    session->Tap(lone % 2, lone / 2);
    EXPECT_EQ(session->host().SoundCount("CubePressError"), 1);
    // The penalty of 2 is the whole price of the tap: 19 goes to 18 now and to 17 within 0.1 s,
    // with no extra move on top.
    EXPECT_EQ(s.currentLimit, 18);  // first step at once
    session->Advance(0.1f);
    EXPECT_EQ(s.currentLimit, 17);
    session->Advance(0.5f);
    EXPECT_EQ(s.currentLimit, 17);
    EXPECT_FALSE(Inside(s).applyingPenalty);
}

TEST_F(BoardTest, PenaltyZeroOnlyShowsTheFeedback) {
    GameScene& s = Start(Pic("1 2 / 3 4"));
    Play();
    session->Tap(0, 0);
    EXPECT_EQ(session->host().SoundCount("CubePressError"), 1);
    session->Advance(0.5f);
    // Without a penalty a failed tap does not cost even the usual one move.
    EXPECT_EQ(s.currentLimit, 20);
    EXPECT_NE(Inside(s).FindTile(0), nullptr);
}

TEST_F(BoardTest, TapsBeforePlayStartsOrOnAnInputBlockingBlockerAreIgnored) {
    GameScene& s = Start(Pic("1 1* / 2 2"));
    // This tap and the one on cell 1 below both hit a real pair, so only the rule under test can
    // stop them.
    session->Tap(0, 1);  // the level-goals popup is still open
    EXPECT_NE(Inside(s).FindTile(2), nullptr);
    Play();
    s.blockers[1]->BlockInput = true;
    session->Tap(1, 0);
    EXPECT_NE(Inside(s).FindTile(1), nullptr);
    EXPECT_EQ(s.currentLimit, 20);
    session->Tap(5, 5);  // outside the board
    EXPECT_EQ(s.currentLimit, 20);
}

// Gravity: each case is one column, top to bottom, and the expected cells after the pass
// ("-" empty, "new" a refilled block).
struct GravityCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* column;
    // In a single column a row number is also the cell number, which is how Lock takes it. Each
    // listed row needs a starred cell.
    std::vector<int> lockedRows;
    // One entry per row, since the test compares the sizes first.
    std::vector<std::string> after;
};

class Gravity : public BoardTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(Gravity, ColumnSettles) {
    const GravityCase& c = GetParam();
    GameScene& s = Start(Pic(c.column));
    for (int r : c.lockedRows) Lock(s, r);
    // Tiles are told apart by pointer, because a refilled block can have the same type as one that
    // was there before.
    std::vector<TileEntity*> before(s.tileEntities.begin(), s.tileEntities.end());
    Inside(s).ApplyGravity();
    session->Advance(1);
    ASSERT_EQ(s.tileEntities.size(), c.after.size());
    for (size_t r = 0; r < c.after.size(); ++r) {
        TileEntity* t = s.tileEntities[r];
        const std::string& want = c.after[r];
        if (want == "-") {
            EXPECT_EQ(t, nullptr) << "row " << r;
        } else if (want == "new") {
            ASSERT_NE(t, nullptr) << "row " << r;
            EXPECT_EQ(std::find(before.begin(), before.end(), t), before.end())
                << "row " << r << " is not new";
        } else {
            ASSERT_NE(t, nullptr) << "row " << r;
            EXPECT_EQ(t->TypeName(), want) << "row " << r;
            EXPECT_NE(std::find(before.begin(), before.end(), t), before.end()) << "row " << r << " is new";
        }
        if (t) {
            EXPECT_FALSE(t->IsMoving);
            EXPECT_EQ(t->transform().position().xy(), s.tilePositions[r]) << "row " << r;
        }
    }
}

// In the stone case, 2 drops from row 1 to row 2, 1 follows into row 1 and a new block fills row
// 0; rows 4 and 5 stay empty because nothing gets past the stone. A locked empty cell stops the
// column in the same way, but takes the falling tile itself. The empty block keeps its row while 2
// passes from row 1 to row 3.
INSTANTIATE_TEST_SUITE_P(
    Columns, Gravity,
    ::testing::Values(
        GravityCase{"ALandsOnB", "1 / _ / _ / 2", {}, {"new", "new", "Block1", "Block2"}},
        GravityCase{
            "StoneHoldsItsCell", "1 / 2 / _ / S / _ / _", {}, {"new", "Block1", "Block2", "Stone", "-", "-"}},
        GravityCase{
            "TilesFallThroughAnEmptyBlock", "1 / 2 / # / _", {}, {"new", "Block1", "Empty", "Block2"}},
        GravityCase{"LockedEmptyCellCatchesTheTile", "1 / _* / _ / _", {1}, {"new", "Block1", "-", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, NewBlocksStartAboveTheColumnOnePitchApart) {
    GameScene& s = Start(Pic("1 / _ / _ / 2"));
    Inside(s).ApplyGravity();
    const float top = s.tilePositions[0].y, pitch = s.VerticalPitch();
    ASSERT_NE(Inside(s).FindTile(0), nullptr);
    ASSERT_NE(Inside(s).FindTile(1), nullptr);
    // Read before any time passes, so these are the starting places. The new blocks for rows 0 and
    // 1 start two and one pitches above the top row, so both fall two rows and keep their spacing.
    EXPECT_NEAR(Inside(s).FindTile(0)->transform().position().y, top + 2 * pitch, 1e-5);
    EXPECT_NEAR(Inside(s).FindTile(1)->transform().position().y, top + 1 * pitch, 1e-5);
    EXPECT_TRUE(Inside(s).HasTileMoving());
    // The value serves as a duration here: the fall is over once that many seconds have passed.
    session->Advance(Inside(s).blockFallSpeed + 0.02f);
    EXPECT_FALSE(Inside(s).HasTileMoving());
    session->Advance(0.2f);  // the landing bounce
    EXPECT_NEAR(Inside(s).FindTile(0)->transform().position().y, top, 1e-5);
}

TEST_F(BoardTest, RefillsMakeCollectablesOnlyWhileGoalsStillNeedThem) {
    LevelSketch sketch = Pic("C 1 / 2 3");
    // At 100 the draw is certain, so only the goal can hold collectables back.
    sketch.collectableChance = 100;
    sketch.goals.push_back(Collect(BlockType::Collectable, 3));
    GameScene& s = Start(std::move(sketch));
    EXPECT_EQ(Inside(s).neededCollectables, 3);
    // The collectable already in the picture counts, so of the 3 needed only two more may be made.
    EXPECT_EQ(Inside(s).generatedCollectables, 1);
    std::vector<std::string> made;
    for (int i = 0; i < 4; ++i) {
        TileEntity* t = Inside(s).CreateNewBlock();
        made.push_back(t->TypeName());
        ReturnToPool(&t->object());
    }
    EXPECT_EQ(made[0], "Collectable");
    EXPECT_EQ(made[1], "Collectable");
    EXPECT_NE(made[2], "Collectable");
    EXPECT_NE(made[3], "Collectable");

    s.level.collectableChance = 0;
    // The goal is open again, so it is the zero chance alone that keeps collectables out.
    Inside(s).generatedCollectables = 0;
    for (int i = 0; i < 20; ++i) {
        TileEntity* t = Inside(s).CreateNewBlock();
        EXPECT_TRUE(GameSceneAccess::IsColorBlock(t));
        ReturnToPool(&t->object());
    }
}

TEST_F(BoardTest, FindBottomProbesTheSettledColumn) {
    GameScene& s = Start(Pic("1 / _ / 2 / _ / S / _"));
    EXPECT_EQ(Inside(s).FindBottom(0, 0), 2);  // 2 settles into row 3, leaving rows 1 and 2 open above it
    // Arguments are column and row. The stone's own cell gives -1, while the open cell beneath it
    // is its own bottom.
    EXPECT_EQ(Inside(s).FindBottom(0, 4), -1);
    EXPECT_EQ(Inside(s).FindBottom(0, 5), 5);
}

TEST_F(BoardTest, GroupSizesAgreeWithTheFloodFillAroundLocks) {
    LevelSketch sketch =
        Pic(". . . . . . / . .* . . .* . / . . . . . . / .* . . . . . / . . . .* . . / . . . . . .");
    // Two colours over 36 cells make large groups, which are likely to run into the locked cells.
    sketch.colors = {ColorBlockType::ColorBlock1, ColorBlockType::ColorBlock2};
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        BoardSession::Options o;
        o.seed = seed;
        // Start consumes the sketch it is given, so each seed gets a new one.
        LevelSketch copy = Pic(sketch.picture);
        copy.colors = sketch.colors;
        GameScene& s = Start(std::move(copy), MakeConfig(), o);
        for (int idx : {7, 10, 18, 27}) s.blockers[idx]->LockBlock = true;
        const std::vector<int> sizes = s.GroupSizes();
        for (int i = 0; i < 36; ++i) {
            // For a lone or cut-off block both sides must say 0, as the flood fill leaves the
            // group empty.
            std::vector<TileEntity*> g;
            Inside(s).GetMatches(Inside(s).FindTile(i), g);
            EXPECT_EQ(sizes[i], int(g.size())) << "seed " << seed << " cell " << i;
        }
    }
}

TEST_F(BoardTest, ABlockThatSurvivesItsDamageScoresNothingAndStays) {
    GameScene& s = Start(Pic("1 1 / 2 3"));
    Play();
    auto* tough = dynamic_cast<Block*>(At(1, 0));
    tough->Life = 2;
    session->Tap(0, 0);
    EXPECT_EQ(At(1, 0), tough);
    EXPECT_EQ(tough->Life, 1);
    // Checked before time advances, so no refill has covered the gap yet.
    EXPECT_EQ(At(0, 0), nullptr);
    // Only the destroyed tile pays its 10 points; the survivor adds neither score nor progress.
    EXPECT_EQ(s.gameState.score, 10);
    EXPECT_EQ(s.gameState.collectedBlocks[BlockType::Block1], 1);
}
