// Boosters from big groups, the goal panel, the score bar, the limit display and the penalty.
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "board/GamePools.h"
#include "board/IBoardHost.h"
#include "board/ObjectPool.h"

using namespace Tessel;
using namespace Tessel::testing;

TEST_F(BoardTest, BoosterThresholdsFiveFiveSevenNine) {
    GameScene& s = Start(Pic("1 2"));
    struct Case {
        int size;
        std::set<BoosterType> allowed;
    };
    // The highest threshold that the size reaches wins: 6 still gets a bomb, 8 still dynamite, and
    // 30 goes no further than the colour bomb.
    const std::vector<Case> cases{
        {2, {BoosterType::None}},
        {4, {BoosterType::None}},
        {5, {BoosterType::HorizontalBomb, BoosterType::VerticalBomb}},
        {6, {BoosterType::HorizontalBomb, BoosterType::VerticalBomb}},
        {7, {BoosterType::Dynamite}},
        {8, {BoosterType::Dynamite}},
        {9, {BoosterType::ColorBomb}},
        {30, {BoosterType::ColorBomb}},
    };
    for (const auto& c : cases) {
        std::set<BoosterType> seen;
        // One call shows one result only, so the results of 64 draws are gathered in a set. With
        // an even draw, the chance of missing one of two tied bombs is about 1 in 2^63.
        for (int i = 0; i < 64; ++i) seen.insert(Inside(s).GetCreateBoosterType(c.size));
        EXPECT_EQ(seen, c.allowed) << "group of " << c.size;  // ties are drawn, so both appear
    }
    // Without thresholds no size earns a booster, not even 50.
    s.gameConfig.boosterNeededMatches.clear();
    EXPECT_EQ(Inside(s).GetCreateBoosterType(50), BoosterType::None);
}

TEST_F(BoardTest, AGroupOfFiveLeavesABombInTheTappedCell) {
    // Only the top row forms a group; no two equal colours touch in the rows below, so they can
    // neither join the tap nor show a hint.
    GameScene& s = Start(Pic("1 1 1 1 1 / 2 3 4 2 3 / 3 4 2 3 4"));
    Play();
    // The hint icons show what a tap would make: entry 1 + booster kind.
    auto* icon = At(4, 0)->object().GetComponent<BoosterHintIcon>();
    ASSERT_TRUE(icon);
    // HorizontalBomb is entry 1 and VerticalBomb entry 2. Both are accepted because the tie at
    // five is drawn at random. Entry 0 means no hint, as for the single block checked next.
    EXPECT_TRUE(icon->current == 1 || icon->current == 2) << icon->current;
    EXPECT_EQ(At(0, 1)->object().GetComponent<BoosterHintIcon>()->current, 0);

    // The tap is at the end of the row, not in its middle, so the bomb's place can only come from
    // the tapped cell.
    session->Tap(4, 0);
    EXPECT_TRUE(Inside(s).animPlaying);
    EXPECT_FALSE(session->TapAccepted());
    EXPECT_EQ(s.currentLimit, 20);  // the move is spent once the booster stands
    session->Advance(0.35f);
    EXPECT_FALSE(Inside(s).animPlaying);
    const std::string made = Name(4, 0);
    EXPECT_TRUE(made == "HorizontalBomb" || made == "VerticalBomb") << made;
    EXPECT_EQ(s.currentLimit, 19);
    EXPECT_EQ(session->host().SoundCount("item_special_create"), 1);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_EQ(Name(4, 0), made);  // it stands on the row below
    // Five blocks at 10 points each; the booster itself adds nothing.
    EXPECT_EQ(s.gameState.score, 50);
}

TEST_F(BoardTest, ColourBombFromAGroupOfBlock4RemovesBlock4) {
    // Nine equal blocks reach the threshold of 9. Block4 is used because Block1 is what a colour
    // bomb drawn in a picture gets, so a bomb that ignored its group would show.
    Start(Pic("4 4 4 / 4 4 4 / 4 4 4 / 1 2 3"));
    Play();
    session->Tap(1, 1);
    session->Advance(0.4f);
    auto* bomb = dynamic_cast<ColorBombBooster*>(At(1, 1));
    ASSERT_TRUE(bomb) << Name(1, 1);
    EXPECT_EQ(bomb->colorType, BlockType::Block4);
}

TEST_F(BoardTest, PlacingABoosterOnABlockCountsTheBlockWithoutAFlight) {
    LevelSketch sketch = Pic("2 1 / 3 4");
    sketch.goals.push_back(Collect(BlockType::Block2, 5));
    GameScene& s = Start(std::move(sketch));
    Inside(s).CreateBooster(BoosterType::Dynamite, 0);
    EXPECT_EQ(Name(0, 0), "Dynamite");
    // The block that the booster replaces counts as collected straight away, although no copy of
    // it flies to the goal panel.
    EXPECT_EQ(s.gameState.collectedBlocks[BlockType::Block2], 1);
    EXPECT_TRUE(Inside(s).flyingObjs.empty());
    Inside(s).CreateBooster(BoosterType::ColorBomb, 1);
    EXPECT_EQ(dynamic_cast<ColorBombBooster*>(At(1, 0))->colorType, BlockType::Block1);
    // A type that cannot be placed throws instead of leaving the cell without a tile.
    EXPECT_THROW(Inside(s).CreateBooster(BoosterType::CrossBomb, 2), std::invalid_argument);
}

TEST_F(BoardTest, CollectGoalCountsDownAsBlocksArriveAndCompletesWithATick) {
    // The four Block2 form one group while the goal asks for three, so a single tap overshoots it
    // by one.
    LevelSketch sketch = Pic("2 2 / 2 2 / 1 3 / 3 1");
    sketch.goals.push_back(Collect(BlockType::Block2, 3));
    GameScene& s = Start(std::move(sketch));
    // The sketch has a goal of its own, so the filler goal is not added and element 0 is the
    // Block2 goal.
    GoalUiElement& e = s.gameUi.goalUi.elements.at(0);
    EXPECT_EQ(e.amountText, "3");
    Play();
    session->Tap(0, 0);
    EXPECT_EQ(s.gameState.collectedBlocks[BlockType::Block2], 4);
    session->Advance(0.55f);  // after the jump, before the arrival
    // The fourth was counted once the goal was already complete, so it does not fly.
    EXPECT_EQ(Inside(s).flyingObjs.size(), 3u);
    ASSERT_TRUE(session->Idle(10));
    // The panel stops at the goal, 3 - 3 = 0 left, while the game state goes on counting and holds
    // 4. The two numbers must not be taken for each other.
    EXPECT_EQ(e.currentAmount, 3);
    EXPECT_EQ(e.amountText, "0");
    EXPECT_TRUE(e.tickImage);
    EXPECT_TRUE(e.isCompleted);
    EXPECT_EQ(session->host().SoundCount("ui_goal_complete"), 1);
}

// Each limit is shown less the first second: 90 gives 89 s = 01:29, and 3700 gives 3699 s = 1 h 01
// min 39 s, of which only 01:39 is shown.
TEST_F(BoardTest, LimitDisplayOfTimeLevelsDropsTheHours) {
    // The clock takes its first second as play starts.
    for (auto [limit, shown] : {std::pair{90, "01:29"}, {3700, "01:39"}, {59, "00:58"}}) {
        LevelSketch sketch = Pic("1 2");
        sketch.limitType = LimitType::Time;
        sketch.limit = limit;
        GameScene& s = Start(std::move(sketch));
        EXPECT_EQ(s.gameUi.limitTitleText, "LB_GAME_TIMES");
        Play();
        EXPECT_EQ(s.gameUi.limitText, shown) << limit;
        session->Advance(1.0f);
        // One second went when play started and one more during the advance.
        EXPECT_EQ(s.currentLimit, limit - 2);
    }
}

TEST_F(BoardTest, PenaltyPassingFiveMovesShowsTheWarning) {
    LevelSketch sketch = Pic("1 2 / 3 4");
    sketch.limit = 6;
    sketch.penalty = 3;
    GameScene& s = Start(std::move(sketch));
    Play();
    // A block without an equal neighbour makes no group, so the tap costs the penalty: 6 - 3 = 3.
    // The count jumps from 6 to 3 without landing on 5, and the warning must still come, once.
    session->Tap(0, 0);
    session->Advance(1);
    EXPECT_EQ(s.currentLimit, 3);
    EXPECT_EQ(s.gameUi.limitText, "3");
    ASSERT_EQ(session->host().tips.size(), 1u);
    EXPECT_EQ(session->host().tips[0], "LB_LIMIT_STEP_WARNING");
    EXPECT_EQ(session->host().SoundCount("last_5_moves_in"), 1);
}

TEST_F(BoardTest, PenaltyOnATimeLevelCostsItsSecondsInAll) {
    LevelSketch sketch = Pic("1 2 / 3 4");
    sketch.limitType = LimitType::Time;
    sketch.limit = 60;
    sketch.penalty = 5;
    GameScene& s = Start(std::move(sketch));
    Play();  // 2.4 s of countdown: 59 at the build, then 57
    // Read after Play, so the seconds already gone do not count towards the penalty. It is 57
    // here, and 57 - 4 - 1 = 52 is expected.
    const int before = s.currentLimit;
    session->Tap(0, 0);
    session->Advance(0.45f);
    // Four steps of the penalty, then the restarted countdown takes its first second at once.
    EXPECT_EQ(s.currentLimit, before - 5);
}

TEST_F(BoardTest, ScoreBarStopsAtNinetyFivePercentOnNo3StarLevels) {
    LevelSketch sketch = Pic("1 2");
    sketch.score1 = 300, sketch.score2 = 600, sketch.score3 = 1000;
    sketch.no3star = true;
    GameScene& s = Start(std::move(sketch));
    // 2000 is twice the third threshold, so the fill would be full without the cap. At 0.95 it
    // passes the second mark, at 600 of 1000, and stays short of the third.
    Inside(s).UpdateScore(2000);
    EXPECT_EQ(s.gameUi.scoreText, "2000");
    EXPECT_FLOAT_EQ(s.gameUi.progressBar.fillAmount, 0.95f);
    EXPECT_TRUE(s.gameUi.progressBar.starLit[1]);
    EXPECT_FALSE(s.gameUi.progressBar.starLit[2]);
    // Marks stand at their threshold's share of the bar, less 10 units: on a bar 860 wide the
    // first at 30 % (248), the third at the end (850), never before the fill lights them.
    EXPECT_FLOAT_EQ(s.gameUi.progressBar.StarMarkX(0, 860), 248.0f);
    // 600 / 1000 x 860 = 516, less 10.
    EXPECT_FLOAT_EQ(s.gameUi.progressBar.StarMarkX(1, 860), 506.0f);
    EXPECT_FLOAT_EQ(s.gameUi.progressBar.StarMarkX(2, 860), 850.0f);
    // The same score gives two stars or three depending on no3star alone, so the flag caps the
    // result and leaves the thresholds as they are.
    EXPECT_EQ(GetStars(s.level, 2000), 2);
    s.level.no3star = false;
    EXPECT_EQ(GetStars(s.level, 2000), 3);
    EXPECT_EQ(GetStars(s.level, 299), 0);
    // A threshold is inclusive: 299 is still below it and 300 earns the star.
    EXPECT_EQ(GetStars(s.level, 300), 1);
}

TEST_F(BoardTest, ScoreGoalShowsTheScoreHeadlineInsteadOfAnElement) {
    LevelSketch sketch = Pic("1 2");
    auto g = std::make_unique<ReachScoreGoal>();
    g->score = 4000;
    sketch.goals.push_back(std::move(g));
    GameScene& s = Start(std::move(sketch));
    // A score goal gets no element in the panel, so code that reads elements by goal index cannot
    // count on one for each goal.
    EXPECT_TRUE(s.gameUi.goalUi.elements.empty());
    EXPECT_TRUE(s.gameUi.scoreGoalHeadline);
    EXPECT_FALSE(s.gameUi.goalHeadline);
    EXPECT_EQ(s.gameUi.scoreGoalAmountText, "4000");
}

TEST_F(BoardTest, BoosterModePlacesOnABlockAndIgnoresBoostersAndBlockers) {
    GameScene& s = Start(Pic("1 H / 2* 3 / 4 1"));
    Play();
    // The press only switches the mode on. The two refused taps must leave it on, so the player
    // can still choose a proper block; the tap on the plain block at (1, 1) places the booster and
    // ends the mode.
    Inside(s).OnBoosterButtonPressed(*s.BoosterButton(BoosterType::Dynamite));
    session->Tap(1, 0);  // a booster
    session->Tap(0, 1);  // a cell with a blocker
    EXPECT_TRUE(s.boosterMode);
    EXPECT_EQ(Name(1, 0), "HorizontalBomb");
    EXPECT_EQ(Name(0, 1), "Block2");
    session->Tap(1, 1);
    EXPECT_FALSE(s.boosterMode);
    EXPECT_EQ(Name(1, 1), "Dynamite");
    EXPECT_EQ(session->host().SoundCount("ui_booster_collect_appear"), 1);
    EXPECT_EQ(s.currentLimit, 20);  // placing spends no move
    ASSERT_TRUE(session->Idle(5));
    Inside(s).OnBoosterButtonPressed(
        *s.BoosterButton(BoosterType::Dynamite));  // the free use is spent, the stock is empty
    EXPECT_FALSE(s.boosterMode);
    EXPECT_EQ(session->host().openPopups, std::vector<std::string>{"Popups/BuyBoostersPopup"});
    session->host().ClosePopup("Popups/BuyBoostersPopup");
    // With one in stock the press enters the mode again instead of opening the shop popup.
    session->host().stock[BoosterType::Dynamite] = 1;
    Inside(s).OnBoosterButtonPressed(*s.BoosterButton(BoosterType::Dynamite));
    session->Tap(9, 9);  // outside the board
    EXPECT_FALSE(s.boosterMode);
    // Still 1: the tap outside left the mode without placing anything.
    EXPECT_EQ(session->host().SoundCount("ui_booster_collect_appear"), 1);
}
