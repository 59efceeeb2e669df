// Merge blocks, resets and switches, colour taking, big blocks and containers, collectables at
// the bottom, shooters and spreaders, on small boards driven through taps and the engine clock.
#include "BoosterTestSupport.h"

namespace Tessel::testing {
namespace {

class SpecialBlocksTest : public BoosterTest {
  protected:
    void TapAndSettle(int col, int row) {
        session->Tap(col, row);
        Settle();
    }
};

TEST_F(SpecialBlocksTest, AMergeBlockLosesOneLifePerMoveHoweverManyNeighboursGo) {
    StartRich(Pic("2 1 3 4 / 1 LifeBox:3 1 4 / 1 1 1 2 / 3 4 3 2"));
    Play();
    auto* box = As<Block>(1, 1);
    ASSERT_EQ(box->Life, 3);
    TapAndSettle(0, 2);  // five 1s, three of them next to the box
    EXPECT_EQ(box->Life, 2);
    EXPECT_EQ(At(1, 1), box);
}

TEST_F(SpecialBlocksTest, ACrateIgnoresOtherColoursAndBreaksForItsOwn) {
    StartRich(Pic("3 3 4 / Box2 2 2 / 4 1 4"));
    Play();
    TapAndSettle(0, 0);
    EXPECT_EQ(Name(0, 1), "Box2");
    TapAndSettle(1, 1);
    EXPECT_NE(Name(0, 1), "Box2");
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::Box2], 1);
}

TEST_F(SpecialBlocksTest, BreakingAStonePlaysItsOwnClip) {
    StartRich(Pic("1 1 Stone / 2 3 4"));
    Play();
    TapAndSettle(0, 0);
    EXPECT_NE(Name(2, 0), "Stone");
    EXPECT_EQ(Sounds("Stone"), 1);
    EXPECT_EQ(Sounds("CubePress"), 2);
}

TEST_F(SpecialBlocksTest, ALockedMergeBlockOnlyLosesItsBlocker) {
    StartRich(Pic("1 1 Stone* / 2 3 4"));
    Play();
    auto* stone = At(2, 0);
    TapAndSettle(0, 0);
    EXPECT_EQ(At(2, 0), stone);
    EXPECT_EQ(scene().blockers[2], nullptr);
    EXPECT_EQ(scene().gameState.collectedBlockers[BlockerType::Ice], 1);
}

TEST_F(SpecialBlocksTest, AnAutoSwitchBlockTogglesEveryMoveAndCanOnlyBeHitOpen) {
    // Shell:2 starts closed (full life); 1s beside it, 3s and 4s elsewhere to spend moves on.
    StartRich(Pic("Shell:2 1 3 3 / 2 1 4 4 / 2 3 2 3 / 4 2 4 2"), MakeConfig());
    Play();
    auto* shell = As<BlockAutoSwitchMerge>(0, 0);
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->isOpen);
    TapAndSettle(1, 0);  // hits it closed: nothing, and it opens at the end of the move
    EXPECT_EQ(At(0, 0), shell);
    EXPECT_TRUE(shell->isOpen);
    TapAndSettle(2, 0);  // a move elsewhere: it closes again
    EXPECT_FALSE(shell->isOpen);
    TapAndSettle(2, 1);
    EXPECT_TRUE(shell->isOpen);
    // Open, any neighbouring colour group breaks it.
    std::vector<TileEntity*> g;
    Inside(scene()).GetMatches(At(0, 1), g);
    if (g.empty()) GTEST_SKIP() << "refill left no group beside the shell";
    TapAndSettle(0, 1);
    EXPECT_NE(At(0, 0), shell);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::Shell], 1);
}

TEST_F(SpecialBlocksTest, AnAutoResetBlockOpensOnAHitAndClosesAfterAQuietMove) {
    StartRich(Pic("GemBox:2 1 3 3 / 2 1 4 4 / 4 3 2 3"));
    Play();
    auto* gem = As<BlockAutoResetMerge>(0, 0);
    ASSERT_NE(gem, nullptr);
    TapAndSettle(1, 0);
    EXPECT_EQ(gem->Life, 1);  // open, and it stays open through the move that hit it
    TapAndSettle(2, 0);
    EXPECT_EQ(gem->Life, 2);  // a move without a hit closes it
    EXPECT_EQ(At(0, 0), gem);
}

TEST_F(SpecialBlocksTest, AnEggHitByABoosterTakesARandomLevelColour) {
    LevelSketch sketch = Pic("D Egg 3 / 4 3 4 / 3 4 3");
    sketch.colors = {ColorBlockType::ColorBlock3, ColorBlockType::ColorBlock5};
    StartRich(std::move(sketch));
    Play();
    auto* egg = As<BlockColorMerge>(1, 0);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->mergeType, BlockType::None);
    TapAndSettle(0, 0);
    ASSERT_EQ(egg->Life, 1);
    EXPECT_TRUE(egg->mergeType == BlockType::Block3 || egg->mergeType == BlockType::Block5);
    Block other(egg->mergeType == BlockType::Block3 ? BlockType::Block5 : BlockType::Block3);
    Block same(egg->mergeType);
    EXPECT_FALSE(egg->IsCanMerge(&other));
    EXPECT_TRUE(egg->IsCanMerge(&same));
}

TEST_F(SpecialBlocksTest, AnEggTakesTheColourOfTheFirstNeighbourThatHitsIt) {
    StartRich(Pic("2 2 Egg / 3 4 3"));
    Play();
    auto* egg = As<BlockColorMerge>(2, 0);
    TapAndSettle(0, 0);
    EXPECT_EQ(egg->mergeType, BlockType::Block2);
}

TEST_F(SpecialBlocksTest, ABigContainerHitAlongTwoCellsLosesOneLifeAndReleasesItemTwo) {
    StartRich(Pic("BigSpot BigSpot 3 / BigBearPool BigSpot 3 / 1 1 4"));
    Play();
    auto* pool = As<BlockBigMerge>(0, 1);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->_spotBlocks.size(), 3u);
    ASSERT_EQ(pool->ContainList.size(), 3u);
    ASSERT_EQ(pool->Life, 3);
    TapAndSettle(0, 2);
    EXPECT_EQ(pool->Life, 2);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::BigBear], 1);
    EXPECT_FALSE(pool->ContainList[2]->object().activeSelf());
    EXPECT_TRUE(pool->ContainList[1]->object().activeSelf());
    for (BigSpotBlock* s : pool->_spotBlocks) EXPECT_EQ(s->Life, 2);
    // Statics through its spots: nothing falls through the container's cells.
    EXPECT_EQ(Name(1, 0), "BigSpot");
}

TEST_F(SpecialBlocksTest, ADeadBigBlockClearsItsSpots) {
    StartRich(Pic("BigSpot BigSpot 3 / BigBearPool:1 BigSpot 3 / H 1 4"));
    Play();
    auto* pool = As<BlockBigMerge>(0, 1);
    pool->Life = 1;
    pool->SyncSlotLife();
    Put(0, 2, BoosterType::Dynamite);
    TapAndSettle(0, 2);
    EXPECT_EQ(Count("BigBearPool"), 0);
    EXPECT_EQ(Count("BigSpot"), 0);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::BigBearPool], 1);
}

TEST_F(SpecialBlocksTest, TwoCollectablesReachingTheBottomLeaveTogether) {
    StartRich(Pic("3 4 3 / C C 4 / 1 1 3"));
    Play();
    session->Tap(0, 2);
    int seenOne = 0;
    for (int f = 0; f < 600 && scene().gameState.collectedBlocks[BlockType::Collectable] < 2; ++f) {
        session->Frame();
        if (scene().gameState.collectedBlocks[BlockType::Collectable] == 1) ++seenOne;
    }
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::Collectable], 2);
    EXPECT_EQ(seenOne, 0);
    Settle();
    EXPECT_EQ(Count("Collectable"), 0);
}

TEST_F(SpecialBlocksTest, ABigCollectableLeavesOnlyWhenNothingIsUnderItsSpot) {
    // Right-hand spot over a hole of Empty blocks: it leaves after the first settle.
    StartRich(Pic("1 2 3 / BigSpot BigSpot 4 / BigCollectable BigSpot 1 / 3 # 2"));
    Play();
    ASSERT_EQ(Count("BigCollectable"), 1);
    Inside(scene()).CheckForCollectables();
    EXPECT_EQ(Count("BigCollectable"), 1);  // a block lies under its own cell
    session.reset();
    StartRich(Pic("1 2 3 / BigSpot BigSpot 4 / BigCollectable BigSpot 1 / # # 2"));
    Play();
    Inside(scene()).CheckForCollectables();
    EXPECT_EQ(Count("BigCollectable"), 0);
    EXPECT_EQ(Count("BigSpot"), 0);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::BigCollectable], 1);
}

// A big block falls as one piece: its own cell and its three spots move together, and only when
// both of its columns are free below it.
TEST_F(SpecialBlocksTest, ABigCollectableFallsWithItsSpotsWhenBothColumnsAreFree) {
    StartRich(Pic("1 2 3 4 / 4 BigSpot BigSpot 1 / 2 BigCollectable BigSpot 3 / 3 _ _ 2 / 4 _ _ 1"));
    auto* duck = As<BlockBigCollection>(1, 2);
    ASSERT_NE(duck, nullptr);
    const std::vector<BigSpotBlock*> spots = duck->_spotBlocks;
    ASSERT_EQ(spots.size(), 3u);
    Inside(scene()).ApplyGravity();
    session->Advance(1);
    EXPECT_EQ(At(1, 4), duck);
    EXPECT_EQ(Name(2, 4), "BigSpot");
    EXPECT_EQ(Name(1, 3), "BigSpot");
    EXPECT_EQ(Name(2, 3), "BigSpot");
    EXPECT_EQ(duck->_spotBlocks, spots);
    for (BigSpotBlock* s : spots) EXPECT_EQ(s->mainBlock, duck);
    for (int c = 1; c <= 2; ++c)
        for (int r = 3; r <= 4; ++r)
            EXPECT_EQ(At(c, r)->transform().position().xy(), scene().tilePositions[Idx(c, r)])
                << c << "," << r;
    // What stood above it follows it down; the columns are refilled from the top.
    EXPECT_EQ(Name(1, 2), "Block2");
    EXPECT_EQ(Name(2, 2), "Block3");
    for (int c = 1; c <= 2; ++c)
        for (int r = 0; r <= 1; ++r) EXPECT_NE(At(c, r), nullptr) << c << "," << r;
}

TEST_F(SpecialBlocksTest, ABigCollectableWithOneColumnBlockedStaysWithItsSpots) {
    StartRich(Pic("1 2 3 4 / 4 BigSpot BigSpot 1 / 2 BigCollectable BigSpot 3 / 3 _ 1 2"));
    auto* duck = As<BlockBigCollection>(1, 2);
    Inside(scene()).ApplyGravity();
    session->Advance(1);
    EXPECT_EQ(At(1, 2), duck);
    EXPECT_EQ(Name(2, 2), "BigSpot");
    EXPECT_EQ(Name(1, 1), "BigSpot");
    EXPECT_EQ(Name(2, 1), "BigSpot");
    EXPECT_EQ(At(1, 3), nullptr);  // nothing passes the duck
    EXPECT_EQ(At(1, 2)->transform().position().xy(), scene().tilePositions[Idx(1, 2)]);
}

// A big duck placed above the bottom row falls as the board clears under it and is collected.
TEST_F(SpecialBlocksTest, ABigCollectableAboveTheBottomFallsAndIsCollected) {
    LevelSketch sketch = Pic("3 BigSpot BigSpot 1 / 3 BigCollectable BigSpot 2 / 4 5 5 6");
    sketch.goals.push_back(Collect(BlockType::BigCollectable, 1));
    sketch.colors = {ColorBlockType::ColorBlock1};  // refills cannot make a second pair of 5s
    StartRich(std::move(sketch));
    Play();
    TapAndSettle(1, 2);  // the pair of 5s under the duck
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::BigCollectable], 1);
    EXPECT_EQ(Count("BigCollectable"), 0);
    EXPECT_EQ(Count("BigSpot"), 0);
    EXPECT_EQ(scene().outcome, LevelOutcome::Won);
}

TEST_F(SpecialBlocksTest, AShooterHitByANeighbourAndByABlastInOneMoveThrowsTwoItems) {
    StartRich(Pic("H CarrotPot 2 K1 / 3 1 3 2 / 4 2 4 3"));
    Play();
    TapAndSettle(0, 0);
    session->Advance(1.5f);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::Carrot], 2);
    EXPECT_EQ(Name(1, 0), "CarrotPot");  // it never dies
    EXPECT_EQ(Sounds("item_carrot"), 2);
}

TEST_F(SpecialBlocksTest, AShooterThrowsOnlyIntoTheHalfItFaces) {
    struct Case {
        const char* picture;
        int col, row;
        size_t candidates;
    };
    for (const Case& c :
         {Case{"Fish:0 1 2 / 3 4 1", 0, 0, 0}, Case{"1 2 Fish:3 / 3 4 1", 2, 0, 0},
          Case{"1 2 Fish:2 / 3 4 1", 2, 0, 4}, Case{"1 2* Fish:2 / 3 Stone 1", 2, 0, 2},
          Case{"1 H 3 / 3 Fish:1 1 / 2 Box1 4", 1, 1, 2}, Case{"1 H 3 / 3 Fish:0 1 / 2 Box1 4", 1, 1, 3}}) {
        StartRich(Pic(c.picture));
        auto* fish = As<BlockShoot>(c.col, c.row);
        ASSERT_NE(fish, nullptr) << c.picture;
        EXPECT_EQ(fish->CoverCandidates(&scene()).size(), c.candidates) << c.picture;
        session.reset();
    }
}

TEST_F(SpecialBlocksTest, AFishThrowsIceOntoABlockOfItsHalf) {
    StartRich(Pic("3 3 Fish:2 / 4 1 2 / 2 4 1"));
    Play();
    auto* fish = As<BlockShoot>(2, 0);
    fish->Shoot(&scene());
    int iced = 0;
    for (int i = 0; i < 9; ++i) iced += scene().blockers[i] != nullptr;
    EXPECT_EQ(iced, 1);
    EXPECT_TRUE(scene().blockers[0] || scene().blockers[1] || scene().blockers[3] || scene().blockers[4] ||
                scene().blockers[6] || scene().blockers[7]);
}

TEST_F(SpecialBlocksTest, AttackersSpreadOnlyAfterAMoveInWhichNoneWasHit) {
    StartRich(Pic("3 4 3 4 / 1 Jelly 2 4 / 2 3 2 3 / Jelly 1 4 3"));
    Play();
    const int before = Count("Jelly");
    // A group next to a jelly: it is hit, so no jelly spreads.
    TapAndSettle(2, 2);
    // Every jelly missing was destroyed; none was added.
    EXPECT_EQ(Count("Jelly") + scene().gameState.collectedBlocks[BlockType::Jelly], before);
    EXPECT_GE(scene().gameState.collectedBlocks[BlockType::Jelly], 1);
    // A group far from both jellies: exactly one new jelly.
    std::vector<TileEntity*> g;
    Inside(scene()).GetMatches(At(3, 0), g);
    if (g.empty()) GTEST_SKIP() << "refill left no group away from the jellies";
    const int jellies = Count("Jelly");
    TapAndSettle(3, 0);
    EXPECT_EQ(Count("Jelly"), jellies + 1);
}

TEST_F(SpecialBlocksTest, AnAttackerBoxedInByObstaclesDoesNothing) {
    StartRich(Pic("Stone Stone Stone / Stone Jelly 1* / 2 Stone 3"));
    auto* jelly = As<BlockWithAttack>(1, 1);
    EXPECT_FALSE(jelly->CanAttack(&scene()));
    Inside(scene()).CheckBlockReset({});
    EXPECT_EQ(Count("Jelly"), 1);
}

TEST_F(SpecialBlocksTest, ALockedAttackerIsDrawnButDoesNotSpread) {
    StartRich(Pic("1 2 / Jelly* 3"));
    auto* jelly = As<BlockWithAttack>(0, 1);
    EXPECT_TRUE(jelly->CanAttack(&scene()));
    Inside(scene()).CheckBlockReset({});
    EXPECT_EQ(Count("Jelly"), 1);
}

}  // namespace
}  // namespace Tessel::testing
