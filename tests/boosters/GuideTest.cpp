// The tutorial guide on small boards: only highlighted tiles take taps, steps advance on those
// taps, the booster a step makes is pointed at once it has landed, the last tap or the continue
// button ends the guide and records it, and a guide shown to the end does not come back.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardTestSupport.h"
#include "boosters/GuideSystem.h"
#include "host/Log.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

LevelGuide Step(GuideAction action, std::vector<int> showBlocks, int hand, std::string tip = "LB_TIP") {
    LevelGuide g;
    g.action = action;
    g.showBlocks = std::move(showBlocks);
    g.hand = hand;
    g.tipContext = std::move(tip);
    return g;
}

class GuideTest : public BoardTest {
  protected:
    GameScene& StartGuided(LevelSketch sketch, std::vector<LevelGuide> steps) {
        Level level = MakeLevel(std::move(sketch));
        level.isGuide = true;
        level.guideSetups = std::move(steps);
        session.reset();
        BoardSession::Options o;
        o.spacing = 0.0f;
        session = std::make_unique<BoardSession>(std::move(level), MakeConfig(), o);
        return session->scene();
    }
    GuideSystem& guide() { return *scene().guideSystem; }
    RecordingGuidePopup* popup() { return dynamic_cast<RecordingGuidePopup*>(guide().guidePopup.Get()); }
    bool GuidePopupOpen() {
        const auto& open = session->host().openPopups;
        return std::find(open.begin(), open.end(), "Popups/GuidePopup") != open.end();
    }
    int GuidePopupsOpened() {
        const auto& opened = session->host().popupsOpened;
        return int(std::count(opened.begin(), opened.end(), "Popups/GuidePopup"));
    }
    bool Highlighted(int col, int row) {
        TileEntity* t = At(col, row);
        return t && guide().CheckGuideTile(t) && t->curSortLayer == "OutUI" && t->curSortOrder == 99;
    }
    bool HandShown() { return guide().guideHand && guide().guideHand->activeSelf(); }
    host::Vec2 HandAt() { return guide().guideHand->transform().position().xy(); }
    host::Vec2 CellCentre(int col, int row) {
        return scene().tilePositions[size_t(row * scene().width() + col)];
    }
};

}  // namespace

TEST_F(GuideTest, OnlyHighlightedTilesTakeTapsAndEachStepShowsItsOwn) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.id = 7;
    sketch.penalty = 2;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {0, 1}, 0, "LB_STEP_ONE"),
                                    Step(GuideAction::Tip, {3, 4}, -1, "LB_STEP_TWO")});
    Play();
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->maskOn);
    EXPECT_FALSE(popup()->buttonActive);
    EXPECT_EQ(popup()->tip, "LB_STEP_ONE");
    EXPECT_TRUE(Highlighted(0, 0));
    EXPECT_TRUE(Highlighted(1, 0));
    EXPECT_FALSE(Highlighted(2, 0));
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(HandAt(), CellCentre(0, 0));

    // Neither a group nor a lone block outside the highlight does anything: no clear, no move,
    // no penalty, no sound, the step stays.
    const BoardSnapshot before = session->Snapshot();
    const size_t sounds = session->host().sounds.size();
    session->Tap(2, 0);
    session->Tap(0, 2);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_EQ(session->Snapshot().cells, before.cells);
    EXPECT_EQ(scene().currentLimit, 20);
    EXPECT_EQ(session->host().sounds.size(), sounds);
    EXPECT_EQ(guide().currentGuideSetupIndex, 0);

    session->Tap(1, 0);
    EXPECT_EQ(scene().currentLimit, 19);
    EXPECT_EQ(guide().currentGuideSetupIndex, 1);
    EXPECT_EQ(popup()->tip, "LB_STEP_TWO");
    EXPECT_FALSE(HandShown()) << "a step with hand -1 shows no hand";
    ASSERT_TRUE(session->Idle(5));
    EXPECT_TRUE(Highlighted(0, 1));
    EXPECT_TRUE(Highlighted(1, 1));
    EXPECT_TRUE(GuidePopupOpen());
    EXPECT_TRUE(session->host().guidesDone.empty());
}

TEST_F(GuideTest, TheLastStepsTapClosesThePopupAndRecordsTheGuide) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.id = 7;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {0, 1, 5}, 1)});
    Play();
    TileEntity* stays = At(2, 1);
    ASSERT_TRUE(Highlighted(0, 0));
    ASSERT_TRUE(Highlighted(2, 1));
    session->Tap(0, 0);
    EXPECT_FALSE(guide().isGuide);
    EXPECT_FALSE(GuidePopupOpen());
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(guide().guideHightList.empty());
    EXPECT_EQ(session->host().guidesDone, std::set<int>{7});
    // A highlighted tile the tap left on the board is back in its place.
    EXPECT_EQ(stays->curSortLayer, "Default");
    EXPECT_EQ(stays->curSortOrder, Inside(scene()).GetSortOrder(5));
    // From here on the board is the board: any group takes a tap.
    ASSERT_TRUE(session->Idle(5));
    const int limit = scene().currentLimit;
    session->Tap(2, 0);
    EXPECT_EQ(scene().currentLimit, limit - 1);
}

TEST_F(GuideTest, TheBoosterOfTheFirstStepIsPointedAtOnceItHasLanded) {
    // Level 3's pattern: five in a column, tapped in the middle, so the bomb falls two cells.
    auto sketch = Pic("1 2 1 / 2 4 2 / 1 4 1 / 2 4 2 / 1 4 1 / 2 4 2 / 1 3 1");
    sketch.id = 3;
    StartGuided(std::move(sketch),
                {Step(GuideAction::Tip, {4, 7, 10, 13, 16}, 10), Step(GuideAction::Tip, {}, -1)});
    Play();
    session->Tap(1, 3);
    EXPECT_EQ(guide().currentGuideSetupIndex, 1);
    EXPECT_TRUE(guide().guideHightList.empty());
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(session->Idle(5));

    ASSERT_TRUE(GameSceneAccess::IsBoosterBlock(At(1, 5))) << Name(1, 5);
    EXPECT_TRUE(Highlighted(1, 5));
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(HandAt(), CellCentre(1, 5));
    EXPECT_TRUE(guide().waitHightList.empty());
    // Only the booster takes the tap now.
    session->Tap(0, 6);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_TRUE(guide().isGuide);
    session->Tap(1, 5);
    EXPECT_FALSE(guide().isGuide);
    EXPECT_EQ(session->host().guidesDone, std::set<int>{3});
}

TEST_F(GuideTest, ABoosterOnALevelThatDoesNotTeachItIsNotWaitedFor) {
    auto sketch = Pic("1 2 1 / 2 4 2 / 1 4 1 / 2 4 2 / 1 4 1 / 2 4 2 / 1 3 1");
    sketch.id = 5;
    StartGuided(std::move(sketch),
                {Step(GuideAction::Tip, {4, 7, 10, 13, 16}, 10), Step(GuideAction::ContinueTip, {}, -1)});
    Play();
    session->Tap(1, 3);
    ASSERT_TRUE(session->Idle(5));
    ASSERT_TRUE(GameSceneAccess::IsBoosterBlock(At(1, 5)));
    EXPECT_FALSE(Highlighted(1, 5));
    EXPECT_FALSE(HandShown());
}

TEST_F(GuideTest, ContinueEndsTheGuideAndLevelOnePointsAtTheGoals) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.id = 1;
    StartGuided(std::move(sketch),
                {Step(GuideAction::Tip, {0, 1}, 0), Step(GuideAction::ContinueTip, {}, -1)});
    Play();
    EXPECT_TRUE(popup()->overlays.empty());
    EXPECT_FALSE(scene().gameUi.goalUi.highlighted);
    session->Tap(0, 0);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_TRUE(popup()->buttonActive);
    EXPECT_EQ(popup()->overlays, std::vector<std::string>{"0-1"});
    EXPECT_TRUE(scene().gameUi.goalUi.highlighted);
    // A continue step without highlights takes no tap at all.
    const int limit = scene().currentLimit;
    session->Tap(2, 0);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_EQ(scene().currentLimit, limit);

    popup()->OnContinueClick();
    EXPECT_FALSE(guide().isGuide);
    EXPECT_FALSE(GuidePopupOpen());
    EXPECT_EQ(session->host().guidesDone, std::set<int>{1});
    session->Advance(1);  // the popup is gone, and with it the goal panel's highlight
    EXPECT_FALSE(scene().gameUi.goalUi.highlighted);
    ASSERT_TRUE(session->Idle(5));
    session->Tap(2, 0);
    EXPECT_EQ(scene().currentLimit, limit - 1);
}

TEST_F(GuideTest, HintsWaitForTheGuideAndAGuideShownToTheEndDoesNotComeBack) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.id = 7;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {0, 1}, 0)});
    Play();
    session->Advance(3 * GameSceneAccess::timeBetweenMatchSuggestions);
    EXPECT_FALSE(Inside(scene()).suggestedMatch) << "no hints while the guide runs";
    EXPECT_EQ(GuidePopupsOpened(), 1);

    session->host().guidesDone.insert(7);
    scene().RestartGame();
    Play();
    EXPECT_FALSE(guide().isGuide);
    EXPECT_FALSE(GuidePopupOpen());
    EXPECT_FALSE(Highlighted(0, 0));
    session->Advance(1.5f * GameSceneAccess::timeBetweenMatchSuggestions);
    EXPECT_TRUE(Inside(scene()).suggestedMatch);
    session->Advance(2);
    EXPECT_EQ(GuidePopupsOpened(), 1);
}

TEST_F(GuideTest, AStepThatLeavesNothingToTapEndsTheGuideInsteadOfLockingTheBoard) {
    // Cell 9 is off this board, cell 2 starts empty: a tap step with nothing to tap.
    auto sketch = Pic("1 1 _ / 3 3 2 / 4 5 6");
    sketch.id = 7;
    host::LogRecorder log;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {2, 9}, 2)});
    Play();
    EXPECT_TRUE(log.Contains("highlights cell 9, which is not on the board"));
    EXPECT_TRUE(log.Contains("leaves nothing to tap"));
    EXPECT_FALSE(guide().isGuide);
    EXPECT_FALSE(GuidePopupOpen());
    const int limit = scene().currentLimit;
    session->Tap(0, 1);
    EXPECT_EQ(scene().currentLimit, limit - 1);
}

TEST_F(GuideTest, ABoardRebuiltMidGuidePutsTheHighlightsBackAndStartsItAgain) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.id = 7;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {0, 1}, 0), Step(GuideAction::Tip, {3, 4}, 3)});
    Play();
    session->Tap(0, 0);
    ASSERT_TRUE(session->Idle(5));
    ASSERT_EQ(guide().currentGuideSetupIndex, 1);
    scene().RestartGame();
    EXPECT_FALSE(GuidePopupOpen());
    EXPECT_TRUE(session->host().guidesDone.empty()) << "a rebuild is not the end of the guide";
    Play();
    EXPECT_EQ(guide().currentGuideSetupIndex, 0);
    EXPECT_TRUE(Highlighted(0, 0));
    EXPECT_FALSE(Highlighted(0, 1));
    EXPECT_EQ(At(0, 1)->curSortLayer, "Default");
    EXPECT_EQ(GuidePopupsOpened(), 2);
}

TEST_F(GuideTest, InBoosterModeTheGuideDecidesWhereTheBoosterGoes) {
    auto sketch = Pic("1 2 3 / 4 5 6 / 1 2 3");
    sketch.id = 7;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {4}, 4), Step(GuideAction::ContinueTip, {}, -1)});
    Play();
    Inside(scene()).OnBoosterButtonPressed(*scene().BoosterButton(BoosterType::Dynamite));
    session->Tap(0, 0);  // not the highlighted cell: nothing is placed, booster mode stays
    EXPECT_TRUE(scene().boosterMode);
    EXPECT_EQ(Name(0, 0), "Block1");
    EXPECT_EQ(guide().currentGuideSetupIndex, 0);
    session->Tap(1, 1);
    EXPECT_FALSE(scene().boosterMode);
    EXPECT_EQ(Name(1, 1), "Dynamite");
    EXPECT_EQ(guide().currentGuideSetupIndex, 1);
    EXPECT_TRUE(popup()->buttonActive);
}

// The shipped guides: each first step highlights exactly the group under the hand (or, on level 9,
// the colour bomb), and on levels 2 to 4 that group is big enough to make the booster the second
// step is about.
class ShippedGuide : public host::testing::TempDataDir, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedGuide, TheFirstStepHighlightsTheGroupUnderTheHand) {
    const int n = GetParam();
    BoardSession::Options o;
    o.levelNumber = n;
    BoardSession session(o);
    ASSERT_TRUE(session.Idle(5));
    GameScene& s = session.scene();
    ASSERT_TRUE(s.level.isGuide);
    ASSERT_TRUE(s.guideSystem->IsShowing());
    const LevelGuide& step = s.level.guideSetups.front();
    ASSERT_GE(step.hand, 0);
    TileEntity* under = Inside(s).FindTile(step.hand);
    std::vector<int> shown = step.showBlocks, group;
    if (GameSceneAccess::IsBoosterBlock(under)) {
        group = {step.hand};
    } else {
        std::vector<TileEntity*> tiles;
        Inside(s).GetMatches(under, tiles);
        for (TileEntity* t : tiles) group.push_back(Inside(s).FindTileIndex(t));
    }
    std::sort(shown.begin(), shown.end());
    std::sort(group.begin(), group.end());
    EXPECT_EQ(shown, group) << "level " << n;
    if (n >= 2 && n <= 4) {
        EXPECT_TRUE(Inside(s).CanCreateBooster(int(group.size()))) << "level " << n;
        ASSERT_EQ(s.level.guideSetups.size(), 2u);
        EXPECT_TRUE(s.level.guideSetups[1].showBlocks.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedGuide, ::testing::Values(1, 2, 3, 4, 9));

// A timed level's clock waits for play: through the level-goals panel, and on a guided level
// through the guide's first tip, so the first second is never spent reading.
TEST_F(GuideTest, TheClockStartsWhenTheFirstTipGoes) {
    auto sketch = Pic("1 1 2 / 3 3 2 / 4 5 6");
    sketch.limitType = LimitType::Time;
    sketch.limit = 90;
    StartGuided(std::move(sketch), {Step(GuideAction::Tip, {0, 1}, 0), Step(GuideAction::Tip, {3, 4}, -1)});
    Play();
    session->Advance(3.0f);  // reading the first tip
    EXPECT_EQ(scene().currentLimit, 90);
    EXPECT_EQ(scene().gameUi.limitText, "01:30");
    session->Tap(0, 0);
    EXPECT_EQ(scene().currentLimit, 89);
    ASSERT_TRUE(session->Idle(5));
    session->Advance(2.0f);
    EXPECT_LE(scene().currentLimit, 87);
}

TEST_F(BoardTest, TheClockStartsWhenTheGoalsPanelCloses) {
    LevelSketch sketch = Pic("1 2 / 2 1");
    sketch.limitType = LimitType::Time;
    sketch.limit = 60;
    GameScene& s = Start(std::move(sketch));
    session->Advance(2.3f);  // the panel is still up
    EXPECT_FALSE(Inside(s).gameStarted);
    EXPECT_EQ(s.currentLimit, 60);
    session->Advance(0.15f);
    ASSERT_TRUE(Inside(s).gameStarted);
    EXPECT_EQ(s.currentLimit, 59);
    EXPECT_EQ(s.gameUi.limitText, "00:59");
}
