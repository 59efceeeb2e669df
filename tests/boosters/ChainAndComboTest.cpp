// Setting boosters off: lone taps, combos of touching boosters, chains in their firing order,
// scores, and the blockers a blast meets.
#include "BoosterTestSupport.h"
#include "board/TileDefaults.h"

namespace Tessel::testing {
namespace {

// Drives real taps on small boards in game time, then checks what is left on the board, the sounds
// recorded and the score. Tests call Play() before tapping, step time with RunFor or Advance to
// look inside a running chain, and use Settle to let it end. Settle returns silently at its time
// limit, so the checks after it are what catch a chain that hangs.
class ChainTest : public BoosterTest {
  protected:
    void RunFor(float seconds) { session->Advance(seconds); }
    // Keeps the sounds that start with one of the two prefixes, in the order they were played, so
    // the list doubles as a firing log. It covers the whole session, not just the last tap.
    std::vector<std::string> Explosions() {
        std::vector<std::string> out;
        for (const auto& s : session->host().sounds)
            if (s.rfind("item_special_", 0) == 0 || s.rfind("combo_", 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(ChainTest, ALoneBoosterFiresAtOnceAndTheMoveCountsImmediately) {
    StartRich(Pic("1 2 3 / 2 H 1 / 3 1 2"));
    Play();
    const int before = scene().currentLimit;
    session->Tap(1, 1);
    // Read before any frame runs, so the move must be charged inside the tap itself; the same
    // check after Settle shows that the blast does not charge it again.
    EXPECT_EQ(scene().currentLimit, before - 1);
    EXPECT_FALSE(session->TapAccepted());
    Settle();
    EXPECT_EQ(scene().currentLimit, before - 1);
    EXPECT_TRUE(session->TapAccepted());
}

TEST_F(ChainTest, TwoHorizontalBombsMakeACrossBombWhoseComboScoreCountsForEveryChainBooster) {
    StartRich(Pic("1 2 3 4 / 1 H H 4 / 5 6 3 6 / 2 1 V 5"));
    Play();
    session->Tap(2, 1);
    // The copies fly in for 0.3 s; the cross bomb waits 1 s on the tapped cell.
    RunFor(0.5f);
    ASSERT_NE(As<Booster>(2, 1), nullptr);
    EXPECT_EQ(As<Booster>(2, 1)->type, BoosterType::CrossBomb);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(Sounds("combo_rocket_bomb_spin"), 1);
    // That makes 1.1 s since the tap, still short of the 1.3 s of flight and wait.
    RunFor(0.6f);
    EXPECT_EQ(As<Booster>(2, 1)->type, BoosterType::CrossBomb);  // still waiting
    Settle();
    const GameConfiguration& c = scene().gameConfig;
    // Both merged bombs count towards this bonus, and every booster in the chain adds it again to
    // its own score, so it enters the total twice here.
    const int combo = 2 * c.GetBoosterScore(BoosterType::HorizontalBomb);
    // Cross bomb: four blocks and itself; the vertical bomb it sets off: only itself is left.
    const int cross =
        combo + 4 * c.GetBlockScore(BlockType::Block1) + c.GetBoosterScore(BoosterType::CrossBomb);
    // The cross bomb on (2,1) already claimed the rest of column 2, and a tile scores for the
    // first booster that lists it.
    const int vertical = combo + c.GetBoosterScore(BoosterType::VerticalBomb);
    EXPECT_EQ(scene().gameState.score, cross + vertical);
    EXPECT_EQ(Count("CrossBomb"), 0);
    EXPECT_EQ(Count("VerticalBomb"), 0);
}

TEST_F(ChainTest, ColorBombDynamiteAndHorizontalBombMakeADynamiteGeneratingColorBomb) {
    StartRich(Pic("1 3 1 4 / K3 D H 4 / 1 3 1 4 / 4 1 3 1"));
    Play();
    session->Tap(0, 1);
    RunFor(0.5f);
    auto* gen = As<ColorGenBomb>(0, 1);
    ASSERT_NE(gen, nullptr);
    // The colour comes from K3 and the kind from the dynamite, which outranks the horizontal bomb
    // as the partner.
    EXPECT_EQ(gen->colorType, BlockType::Block3);
    EXPECT_EQ(gen->boosterType, BoosterType::Dynamite);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(At(2, 1), nullptr);
    // After the wait its lasers turn every Block3 into a dynamite before any goes off.
    RunFor(1.0f + 0.1f * 3 + 0.05f);
    EXPECT_EQ(Count("Dynamite"), 3);
    EXPECT_EQ(Count("Block3"), 0);
    Settle(30);
    EXPECT_EQ(Count("Dynamite"), 0);
    EXPECT_EQ(Count("ColorGenBomb"), 0);
}

TEST_F(ChainTest, AColorGenBombOfLineBombsDrawsAVerticalOrHorizontalBombForEveryBlock) {
    StartRich(Pic("1 2 1 2 1 2 / 2 1 2 1 2 1 / 1 2 1 2 1 2 / 2 1 2 1 2 1 / 3 4 3 4 3 4"));
    Play();
    // Placing the bomb by hand and calling DestroyBooster directly skips the tap, the flight and
    // the wait, so the lasers start at once.
    auto* gen = static_cast<ColorGenBomb*>(Put(5, 4, BoosterType::ColorGenBomb));
    gen->colorType = BlockType::Block1;
    gen->boosterType = BoosterType::HorizontalBomb;
    Inside(scene()).DestroyBooster(Idx(5, 4), 0, true, false);
    // Twelve lasers of 0.1 s each; every Block1 is a line bomb before any goes off.
    session->Advance(12 * 0.1f + 0.05f);
    EXPECT_EQ(Count("Block1"), 0);
    // Which line bomb a block becomes is drawn, so the test fixes the sum and asks for at least
    // one of each kind.
    EXPECT_EQ(Count("VerticalBomb") + Count("HorizontalBomb"), 12);
    EXPECT_GT(Count("VerticalBomb"), 0);
    EXPECT_GT(Count("HorizontalBomb"), 0);
    Settle(60);
    EXPECT_EQ(Count("VerticalBomb") + Count("HorizontalBomb") + Count("ColorGenBomb"), 0);
}

TEST_F(ChainTest, TwoColorBombsMakeABigColorBombThatWaitsTwoSeconds) {
    StartRich(Pic("1 2 3 / K1 K2 3 / 2 3 1"));
    Play();
    session->Tap(1, 1);
    RunFor(0.4f);
    auto* big = As<Booster>(1, 1);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->type, BoosterType::BigColorBomb);
    EXPECT_EQ(Sounds("item_special_disco_ray"), 1);
    RunFor(1.75f);  // 0.3 s flight + 2 s wait have not yet passed
    EXPECT_EQ(At(1, 1), big);
    // Now 2.45 s after the tap, past the 2.3 s at which the bomb goes off.
    RunFor(0.3f);
    EXPECT_NE(At(1, 1), big);
    Settle();
}

TEST_F(ChainTest, ARowWithADynamiteAndAVerticalBombFiresInPreOrder) {
    StartRich(Pic("H 1 D 2 3 V / 2 3 V 1 2 3 / 1 2 3 4 1 2"));
    Play();
    GameSceneAccess::UsedBoosterMap map;
    std::vector<TileEntity*> all;
    // Collects the chain without firing it: the board must stay whole, because CellsOf looks the
    // boosters up on it and the tap below sets off the same chain.
    Inside(scene()).DestroyBoosterRecursive(As<Booster>(0, 0), all, map);
    std::vector<std::string> order;
    for (auto& [b, list] : map) order.push_back(CellsOf({b.Get()}).front());
    // The dynamite's square holds the lower vertical bomb, which goes before the row's last one.
    EXPECT_EQ(order, (std::vector<std::string>{"0,0", "2,0", "2,1", "5,0"}));

    session->Tap(0, 0);
    Settle();
    // Both vertical bombs make the same sound, so this list cannot tell them apart; the map check
    // above does that.
    EXPECT_EQ(Explosions(), (std::vector<std::string>{"item_special_rocket", "item_special_bomb",
                                                      "item_special_rocket", "item_special_rocket"}));
}

TEST_F(ChainTest, EachChainBoosterWaitsForThePreviousBlastPlusATenth) {
    StartRich(Pic("H 1 2 V / 2 3 1 2"));
    Play();
    session->Tap(0, 0);
    // Fetched after the tap: the first blast reaches this bomb but leaves it in its cell until its
    // own turn.
    auto* v = As<Booster>(3, 0);
    const double t0 = session->engine().gameTime();
    while (Inside(scene()).FindTile(Idx(3, 0)) == v && session->engine().gameTime() - t0 < 3)
        session->Frame();
    // The tolerance is a little under two frames of 1/60 s, since the loop sees the bomb leave
    // only at a frame's end.
    EXPECT_NEAR(session->engine().gameTime() - t0, 0.1, 0.03);
    Settle();
}

TEST_F(ChainTest, ALockedBoosterIsNeitherFiredNorDestroyedAndKeepsItsIce) {
    StartRich(Pic("H 1 V* 2 / 2 3 1 3"));
    Play();
    auto* v = As<Booster>(2, 0);
    session->Tap(0, 0);
    Settle();
    EXPECT_EQ(At(2, 0), v);
    ASSERT_NE(scene().blockers[Idx(2, 0)], nullptr);
    EXPECT_EQ(scene().blockers[Idx(2, 0)]->type, BlockerType::Ice);
    // One rocket sound, from the tapped bomb, shows that the iced one did not fire.
    EXPECT_EQ(Sounds("item_special_rocket"), 1);
}

TEST_F(ChainTest, ATappedBoosterUnderABubbleGoesOffOnceAndLeaves) {
    StartRich(Pic("V~ 1 2 / 2 3 1"));
    Play();
    session->Tap(0, 0);
    Settle();
    EXPECT_EQ(Count("VerticalBomb"), 0);
    EXPECT_EQ(scene().blockers[0], nullptr);
    // Exactly one sound: the bubble neither swallows the tap nor makes the bomb fire a second
    // time.
    EXPECT_EQ(Sounds("item_special_rocket"), 1);
}

TEST_F(ChainTest, ABlastBurstsBubblesOnColourBlocksOnlyAndLockedTilesSurviveIt) {
    StartRich(Pic("H 1~ Box2~ 3 1* / 2 3 1 2 3"));
    Play();
    // Pointers are kept from before the blast so that the checks prove the same tile survived, not
    // a new one of the same kind.
    auto* colour = At(1, 0);
    auto* box = At(2, 0);
    auto* iced = At(4, 0);
    session->Tap(0, 0);
    Settle();
    // The colour block's bubble burst; the bubble held the block, so it survives this blast.
    EXPECT_EQ(scene().blockers[Idx(1, 0)], nullptr);
    EXPECT_EQ(At(1, 0), colour);
    // A bubble on a box stays, and so does the box.
    ASSERT_NE(scene().blockers[Idx(2, 0)], nullptr);
    EXPECT_EQ(At(2, 0), box);
    // Ice is broken whatever it covers; the block under it survives this blast.
    EXPECT_EQ(scene().blockers[Idx(4, 0)], nullptr);
    EXPECT_EQ(At(4, 0), iced);
    EXPECT_EQ(scene().gameState.collectedBlockers[BlockerType::Bubble], 1);
    EXPECT_EQ(scene().gameState.collectedBlockers[BlockerType::Ice], 1);
    // Two sounds for one collected ice, so the sound count is no measure of blockers broken.
    EXPECT_EQ(Sounds("IceBreak"), 2);
    EXPECT_EQ(Sounds("item_bubble"), 1);
}

TEST_F(ChainTest, AColourBombHitsAMergeBlockOnceHoweverManyOfItsNeighboursGo) {
    StartRich(Pic("2 1 2 / 1 LifeBox:3 1 / K1 1 3"));
    Play();
    auto* box = As<Block>(1, 1);
    ASSERT_EQ(box->Life, 3);
    session->Tap(0, 2);
    Settle();
    EXPECT_EQ(At(1, 1), box);
    // All four neighbours are Block1 and go in the blast; a hit for each would use up the three
    // lives, while a single hit leaves two.
    EXPECT_EQ(box->Life, 2);
}

TEST_F(ChainTest, TouchingBoostersGlowAndALoneOneDoesNot) {
    StartRich(Pic("H V 1 / 2 3 1 / D 3 2"));
    // Checked without Play(), so the glow must already be set when the board is built.
    EXPECT_TRUE(As<Booster>(0, 0)->_bgEffect);
    EXPECT_TRUE(As<Booster>(1, 0)->_bgEffect);
    EXPECT_FALSE(As<Booster>(0, 2)->_bgEffect);
}

// Mixed pairs appear in both orders, as with dynamite and a line bomb, since the result must not
// depend on which comes first. Pairs that include an already combined booster, such as BigDynamite
// with ColorBomb, fall back to CrossBomb.
TEST(ComboTable, KindsFollowTheTwoHighest) {
    using T = BoosterType;
    struct Case {
        T a, b, result;
    };
    for (const Case& c :
         {Case{T::HorizontalBomb, T::HorizontalBomb, T::CrossBomb},
          Case{T::VerticalBomb, T::HorizontalBomb, T::CrossBomb},
          Case{T::Dynamite, T::VerticalBomb, T::BigCrossDynamite},
          Case{T::HorizontalBomb, T::Dynamite, T::BigCrossDynamite},
          Case{T::Dynamite, T::Dynamite, T::BigDynamite}, Case{T::ColorBomb, T::Dynamite, T::ColorGenBomb},
          Case{T::HorizontalBomb, T::ColorBomb, T::ColorGenBomb},
          Case{T::ColorBomb, T::ColorBomb, T::BigColorBomb}, Case{T::BigDynamite, T::ColorBomb, T::CrossBomb},
          Case{T::BigColorBomb, T::BigColorBomb, T::CrossBomb}})
        EXPECT_EQ(GameSceneAccess::GetComboType(c.a, c.b), c.result) << int(c.a) << "+" << int(c.b);
}

}  // namespace
}  // namespace Tessel::testing
