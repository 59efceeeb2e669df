// The goal panel's "GoalAchieved" animations and the growth of an element a tile lands in.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/GameUi.h"
#include "board/ObjectPool.h"
#include "host/Animator.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "screens/GameView.h"
#include "screens/GoalAnimations.h"
#include "screens/ScoreTextLabels.h"

using Tessel::testing::BoardTest;
using Tessel::testing::Pic;

namespace {

// One frame at 60 per second, the smallest step used here: a clip that has just been triggered is
// still playing when its state is read.
constexpr float FRAME = 1.0f / 60;

// A null object or one without an animator gives a marker string instead of a crash, so a missing
// animator shows up in the failure text of an equality check.
std::string StateOf(host::Object* o) {
    auto* a = o ? o->GetComponent<host::Animator>() : nullptr;
    return a ? a->currentState() : "(no animator)";
}

}  // namespace

TEST_F(BoardTest, GoalAchievedPopsTheCountOnEachStepAndThePictureWithTheTickWhenMet) {
    Start(Pic("1 2"));
    host::Object* panel = host::CreateObject("GoalPanel");
    brixel::GoalIcon w = brixel::MakeGoalIcon(panel, 88);
    host::Object* shine = &w.root->transform().Find("Shine")->object();
    for (host::Object* o : {&w.icon->object(), &w.tick->object(), &w.amount->object(), shine})
        EXPECT_GT(o->GetComponent<host::Animator>()->GetClipLength("GoalAchieved"), 0) << o->name;

    Tessel::GoalUiElement e;
    e.amountText = "3";
    brixel::ShowGoal(w, e);
    // The first showing carries no trigger, so after a frame the count must still rest in Idle.
    // This is the baseline for the steps below.
    session->Advance(FRAME);
    EXPECT_EQ(StateOf(&w.amount->object()), "Idle");

    // One block counted: the count pops, the picture does not.
    e.amountText = "2";
    // The test only ever appends to this list and never empties it, so the same element carries
    // its past into the later ShowGoal calls.
    e.triggers.emplace_back("GoalAchieved");
    brixel::ShowGoal(w, e);
    session->Advance(FRAME);
    EXPECT_EQ(StateOf(&w.amount->object()), "GoalAchieved");
    EXPECT_EQ(StateOf(&w.icon->object()), "Idle");
    // With the frame before it, this makes about 0.52 s since the trigger, by which time the
    // count's clip has run out and fallen back to Idle.
    session->Advance(0.5f);
    EXPECT_EQ(StateOf(&w.amount->object()), "Idle");

    // The goal is met: the picture and the tick pop and the shine turns behind them.
    e.SetCompletedTick(true);
    brixel::ShowGoal(w, e);
    session->Advance(FRAME);
    EXPECT_EQ(StateOf(&w.icon->object()), "GoalAchieved");
    EXPECT_EQ(StateOf(&w.tick->object()), "GoalAchieved");
    EXPECT_EQ(StateOf(shine), "GoalAchieved");
    EXPECT_EQ(shine->transform().GetSiblingIndex(), 0) << "the shine is drawn first, behind the picture";
    session->Advance(1.0f);
    EXPECT_EQ(StateOf(&w.icon->object()), "Idle");
    EXPECT_NEAR(w.icon->object().transform().localScale.x, 1, 1e-4);

    // An icon that first shows the element later (an end screen) does not replay its history.
    brixel::GoalIcon late = brixel::MakeGoalIcon(panel, 88);
    // The element arrives already met and ticked. For the count and the tick only the absence of
    // the pop is checked, not which state they rest in.
    brixel::ShowGoal(late, e);
    session->Advance(FRAME);
    EXPECT_EQ(StateOf(&late.icon->object()), "Idle");
    EXPECT_NE(StateOf(&late.amount->object()), "GoalAchieved");
    EXPECT_NE(StateOf(&late.tick->object()), "GoalAchieved");
}

TEST_F(BoardTest, AGoalElementGrowsWhileATileLandsInItAndIsSetBack) {
    Start(Pic("1 2"));
    brixel::GoalIcon w = brixel::MakeGoalIcon(host::CreateObject("GoalPanel"), 88);
    Tessel::GoalUiElement e;
    brixel::ShowGoal(w, e);
    e.scale = 1.2f;
    brixel::ShowGoal(w, e);
    // Growth is gradual: 0.15 s in, the scale is near 1.1, midway between 1 and 1.2, and by 0.35 s
    // it has arrived.
    session->Advance(0.15f);
    const float half = w.root->transform().localScale.x;
    EXPECT_GT(half, 1.05f);
    EXPECT_LT(half, 1.15f);
    session->Advance(0.2f);
    EXPECT_NEAR(w.root->transform().localScale.x, 1.2f, 1e-4);
    // Going back is not eased like the growth: one frame later the scale must already be 1.
    e.scale = 1;
    brixel::ShowGoal(w, e);
    session->Advance(FRAME);
    EXPECT_FLOAT_EQ(w.root->transform().localScale.x, 1);
}

TEST_F(BoardTest, TheScreenDrawsEachFloatingScoreTextWhereTheBoardMovesIt) {
    Tessel::GameScene& s = Start(Pic("1 2"));
    host::Object* screen = host::CreateObject("GameView");
    Inside(s).ShowScoreText(30, s.tilePositions[0]);
    session->Advance(0.5f);
    // The screen is a bare object, so labels change only when this is called. It also makes the
    // "ScoreTexts" layer looked up next.
    brixel::SyncScoreTexts(*screen, s);
    host::Transform* layer = screen->transform().Find("ScoreTexts");
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->childCount(), 1);
    auto* label = layer->GetChild(0).object().GetComponent<host::ui::Text>();
    const auto* text = s.scoreTextPool->object().GetComponentInChildren<Tessel::ScoreText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(label->text, "+30");
    // Position and alpha are compared with the board's own text, not with fixed numbers, so the
    // check holds wherever the animation stands at 0.5 s.
    EXPECT_EQ(label->rectTransform().anchoredPosition, text->anchoredPosition);
    EXPECT_FLOAT_EQ(label->color.a, text->alpha);
    // Once the text has risen and faded it is back in its pool, and its label goes.
    session->Advance(0.7f);
    // At 1.2 s in all, the label is switched off but stays a child of the layer.
    brixel::SyncScoreTexts(*screen, s);
    EXPECT_FALSE(layer->GetChild(0).object().activeSelf());
}
