// The in-game booster buttons: which show, their badges, booster mode with its overlay and lifted
// board, the free first use and the stock, and the purchase popup once both are spent.
#include <algorithm>

#include "board/BgTile.h"
#include "board/BoardTestSupport.h"
#include "board/IBoardHost.h"
#include "host/SpriteRenderer.h"

namespace Tessel::testing {
namespace {

// Both helpers go through the session, so they can be called only while one exists.
class InGameBoostersTest : public BoardTest {
  protected:
    RecordingBoardHost& host() { return session->host(); }
    // Half a second: the fades are over.
    void Settle() { session->Advance(0.5f); }
};

// Dynamite is the only kind switched off in the sketch; the other buttons stay visible with the
// flags Pic leaves them.
TEST_F(InGameBoostersTest, OnlyTheKindsTheLevelOffersShowTheirButtons) {
    LevelSketch sketch = Pic("1 2 / 3 4");
    sketch.availableBoosters[BoosterType::Dynamite] = false;
    GameScene& s = Start(std::move(sketch));
    EXPECT_TRUE(s.BoosterButton(BoosterType::HorizontalBomb)->visible);
    EXPECT_TRUE(s.BoosterButton(BoosterType::VerticalBomb)->visible);
    EXPECT_FALSE(s.BoosterButton(BoosterType::Dynamite)->visible);
    EXPECT_TRUE(s.BoosterButton(BoosterType::ColorBomb)->visible);
    EXPECT_EQ(s.BoosterButton(BoosterType::ColorBomb)->boosterType, BoosterType::ColorBomb);
    Play();
    // Calls the handler directly, past the session helper, so the refusal has to come from the
    // game code itself.
    Inside(s).OnBoosterButtonPressed(
        *s.BoosterButton(BoosterType::Dynamite));  // a hidden button cannot be pressed
    EXPECT_FALSE(s.boosterMode);
    // A false result means the press never reached a button. A press that is delivered but ignored
    // still returns true, as in the tests with a moving board or a running award, so those also
    // check boosterMode.
    EXPECT_FALSE(session->PressBooster(BoosterType::Dynamite));
    EXPECT_FALSE(session->PressBooster(BoosterType::CrossBomb));
}

TEST_F(InGameBoostersTest, BadgeShowsFreeThenTheStockThenOffersMore) {
    GameScene& s = Start(Pic("1 2 / 3 4"));
    BuyBoosterButton& b = *s.BoosterButton(BoosterType::VerticalBomb);
    EXPECT_TRUE(b.amountGroup);
    EXPECT_FALSE(b.moreGroup);
    EXPECT_EQ(b.amountText, Inside(s).Text("LB_FREE"));
    // Marks the free use as spent; from here the badge shows the number handed to UpdateAmount
    // instead of the free label.
    host().SetFinishUseItem(BoosterType::VerticalBomb, true);
    b.UpdateAmount(3);
    EXPECT_TRUE(b.amountGroup);
    EXPECT_FALSE(b.moreGroup);
    EXPECT_EQ(b.amountText, "3");
    // Zero swaps the two groups: the amount is hidden and the offer to get more takes its place.
    b.UpdateAmount(0);
    EXPECT_FALSE(b.amountGroup);
    EXPECT_TRUE(b.moreGroup);
    EXPECT_EQ(b.moreText, "0");
}

// The stages build on each other: the first use spends the free one, which is what lets the second
// draw on the stock and the third find nothing left.
TEST_F(InGameBoostersTest, TheFreeUseThenTheStockThenThePurchasePopup) {
    // No two equal colours touch on this board, so a tap has no group to clear and a changed cell
    // comes from the booster alone.
    GameScene& s = Start(Pic("1 2 3 / 2 3 1 / 3 1 2"));
    Play();
    // First use: free, the stock is untouched and the badge now shows the (empty) stock.
    ASSERT_TRUE(session->PressBooster(BoosterType::HorizontalBomb));
    EXPECT_TRUE(s.boosterMode);
    session->Tap(1, 1);
    EXPECT_FALSE(s.boosterMode);
    EXPECT_EQ(Name(1, 1), "HorizontalBomb");
    EXPECT_TRUE(host().HasFinishUseItem(BoosterType::HorizontalBomb));
    EXPECT_EQ(host().GetItemCnt(BoosterType::HorizontalBomb), 0);
    EXPECT_TRUE(s.BoosterButton(BoosterType::HorizontalBomb)->moreGroup);
    EXPECT_EQ(s.currentLimit, 20);  // no move spent
    // A press while the board moves is ignored, so each stage waits for it to settle before
    // pressing again.
    ASSERT_TRUE(session->Idle(5));

    // With two in stock a use takes one.
    host().stock[BoosterType::HorizontalBomb] = 2;
    ASSERT_TRUE(session->PressBooster(BoosterType::HorizontalBomb));
    session->Tap(0, 0);
    EXPECT_EQ(Name(0, 0), "HorizontalBomb");
    EXPECT_EQ(host().GetItemCnt(BoosterType::HorizontalBomb), 1);
    EXPECT_EQ(s.BoosterButton(BoosterType::HorizontalBomb)->amountText, "1");
    ASSERT_TRUE(session->Idle(5));

    // Free use spent and nothing left: the press opens the purchase popup for that button.
    host().stock[BoosterType::HorizontalBomb] = 0;
    ASSERT_TRUE(session->PressBooster(BoosterType::HorizontalBomb));
    EXPECT_FALSE(s.boosterMode);
    // Comparing the whole list also proves that the two earlier uses opened no popup.
    EXPECT_EQ(host().openPopups, std::vector<std::string>{"Popups/BuyBoostersPopup"});
    EXPECT_EQ(host().buyPopupButton, s.BoosterButton(BoosterType::HorizontalBomb));
}

TEST_F(InGameBoostersTest, IceAndBoostersKeepBoosterModeAndAMissLeavesItUnused) {
    GameScene& s = Start(Pic("1 D / 2* 3"));
    Play();
    // Both refused taps and the miss share this one press, so the mode has to survive the first
    // two and end only on the third.
    ASSERT_TRUE(session->PressBooster(BoosterType::VerticalBomb));
    session->Tap(1, 0);  // a booster
    session->Tap(0, 1);  // under ice
    EXPECT_TRUE(s.boosterMode);
    EXPECT_EQ(Name(1, 0), "Dynamite");
    EXPECT_EQ(Name(0, 1), "Block2");
    session->Tap(7, 7);  // off the board
    EXPECT_FALSE(s.boosterMode);
    EXPECT_FALSE(host().HasFinishUseItem(BoosterType::VerticalBomb));
    EXPECT_EQ(host().SoundCount("ui_booster_collect_appear"), 0);
    EXPECT_EQ(Name(1, 1), "Block3");
}

TEST_F(InGameBoostersTest, AColourBombPutOnABlockTakesItsColourAndTheBlockCountsForItsGoal) {
    LevelSketch sketch = Pic("1 2 / 4 3");
    // The board holds a single Block4, so replacing it brings the goal to 1 of 3 and the level
    // stays unfinished.
    sketch.goals.push_back(Collect(BlockType::Block4, 3));
    GameScene& s = Start(std::move(sketch));
    Play();
    ASSERT_TRUE(session->PressBooster(BoosterType::ColorBomb));
    session->Tap(0, 1);
    auto* bomb = dynamic_cast<ColorBombBooster*>(At(0, 1));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->colorType, BlockType::Block4);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_EQ(s.gameState.collectedBlocks[BlockType::Block4], 1);
}

TEST_F(InGameBoostersTest, TheOverlayFadesInBeforeCatchingPressesAndTheBoardIsLiftedAboveIt) {
    GameScene& s = Start(Pic("1 2* / 3 4"));
    Play();
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    // A reference, so the checks after each wait read the panel's current state and not a copy
    // from the moment of the press.
    const InGameBoosterPanel& panel = s.ingameBoosterPanel;
    EXPECT_TRUE(panel.active);
    EXPECT_EQ(panel.boosterType, BoosterType::Dynamite);
    EXPECT_LT(panel.alpha, 0.5f);
    EXPECT_FALSE(panel.blocksRaycasts);
    EXPECT_EQ(At(0, 0)->curSortLayer, "ForwardEffect");
    // Cells are numbered row by row, so the ice at column 1, row 0 is blocker 1. It goes to a
    // different layer from the tiles.
    EXPECT_EQ(s.blockers[1]->curSortLayer, "ForwardGame");
    auto* bgSprite = Inside(s)._bgTiles[0]->object().GetComponentInChildren<host::SpriteRenderer>();
    ASSERT_NE(bgSprite, nullptr);
    EXPECT_EQ(bgSprite->sortingLayerName, "OutUI");
    Settle();
    EXPECT_FLOAT_EQ(panel.alpha, 1.0f);
    EXPECT_TRUE(panel.blocksRaycasts);

    session->Tap(9, 9);  // a miss ends booster mode and puts everything back
    // Layers return within the tap itself, before any time passes, while the panel still needs the
    // wait below to fade out and turn inactive.
    EXPECT_EQ(At(0, 0)->curSortLayer, "Default");
    // The order inside the layer must come back as well as the layer, or neighbouring tiles could
    // overlap wrongly.
    EXPECT_EQ(At(0, 0)->curSortOrder, Inside(s).GetSortOrder(0));
    EXPECT_EQ(s.blockers[1]->curSortLayer, "Default");
    EXPECT_EQ(bgSprite->sortingLayerName, "Bg");
    Settle();
    EXPECT_FLOAT_EQ(panel.alpha, 0.0f);
    EXPECT_FALSE(panel.blocksRaycasts);
    EXPECT_FALSE(panel.active);
}

TEST_F(InGameBoostersTest, ButtonsDoNothingWhileTheLevelAwardsItsRemainingMoves) {
    GameScene& s = Start(Pic("1 2 / 3 4"));
    Play();
    // Set by hand to stand for the award at the end of a level. The free use is still unspent, so
    // without this flag the press would start booster mode.
    Inside(s).currentlyAwardingBoosters = true;
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    EXPECT_FALSE(s.boosterMode);
    EXPECT_TRUE(host().openPopups.empty());
}

TEST_F(InGameBoostersTest, APressWhileTheBoardMovesPicksNothingAndTheLiftedLayersComeBack) {
    LevelSketch sketch = Pic("1 1 2 / 3 4 2 / 3 4* 2");
    // The tap below clears two Block1, short of the four asked for, so the level is still being
    // played when the buttons are pressed.
    sketch.goals.push_back(Collect(BlockType::Block1, 4));
    GameScene& s = Start(std::move(sketch));
    Play();
    auto ice = std::find_if(s.blockers.begin(), s.blockers.end(), [](Blocker* b) { return b != nullptr; });
    ASSERT_NE(ice, s.blockers.end());
    // Held through a Ref so the test can check that the blocker still exists before reading its
    // layer at the end.
    host::Ref<Blocker> iceRef(*ice);
    const std::string iceLayer = iceRef->curSortLayer;
    session->Tap(0, 0);  // the board falls
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    EXPECT_FALSE(s.boosterMode);
    EXPECT_FALSE(s.ingameBoosterPanel.active);
    ASSERT_TRUE(session->Idle(5));

    // Settled, the press lifts the whole board; a second press only changes the kind.
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    ASSERT_TRUE(session->PressBooster(BoosterType::ColorBomb));
    ASSERT_TRUE(s.boosterMode);
    EXPECT_EQ(Inside(s).currentBoosterButton, s.BoosterButton(BoosterType::ColorBomb));
    EXPECT_EQ(s.ingameBoosterPanel.boosterType, BoosterType::ColorBomb);
    session->Advance(0.5f);
    for (TileEntity* t : s.tileEntities) {
        if (t) {
            EXPECT_EQ(t->curSortLayer, "ForwardEffect");
        }
    }
    session->Tap(7, 7);  // off the board
    EXPECT_FALSE(s.boosterMode);
    ASSERT_TRUE(iceRef);
    // Compared with the layer read before the first press, so a layer left changed by the refused
    // press would show up here too.
    EXPECT_EQ(iceRef->curSortLayer, iceLayer);
    for (TileEntity* t : s.tileEntities) {
        if (t) {
            EXPECT_EQ(t->curSortLayer, "Default");
        }
    }
}

}  // namespace
}  // namespace Tessel::testing
