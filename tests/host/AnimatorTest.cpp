/*
 * Drives an Animator with fixed frames and checks what it does to its object: the pose, the
 * current state and the reports of finished clips. The fixture builds one object with four states:
 * Idle, OnEnter, OnExit and Shoot. Tests start states by trigger, by bool or directly with Play,
 * then step the engine and compare the transform or colour. The last test needs no engine: it asks
 * a clip how much of its time was really played once rests are taken out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"

using namespace host;

namespace {

constexpr float FRAME = 1 / 60.f;

struct AnimatorFixture : ::testing::Test {
    Engine engine;
    Object* obj = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> finished;
    AnimatorFixture() {
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        // The step comes before CreateObject, so the requested scene has had a frame to load.
        engine.Step(FRAME);
        obj = CreateObject("view");
        obj->AddComponent<SpriteRenderer>();
        anim = obj->AddComponent<Animator>();
        // Nothing names a default state; the tests expect Idle, the first one added.
        anim->AddState("Idle", AnimationClip::Keyframed("Idle", 1, {AnimationTrack::Scale({{0, 1}})}, true));
        anim->AddState("OnEnter", AnimationClip::Keyframed("OnEnter", 0.5f,
                                                           {AnimationTrack::Scale({{0, 0}, {0.5f, 1}}),
                                                            AnimationTrack::Alpha({{0, 0}, {0.25f, 1}})}));
        anim->AddState("OnExit", AnimationClip::Keyframed(
                                     "OnExit", 0.25f, {AnimationTrack::PositionY({{0, 0}, {0.25f, -2}})}));
        // The callback gets normalised time, not seconds: 0.2 s into this 0.4 s clip t is 0.5 and
        // the rotation 45.
        anim->AddState("Shoot", AnimationClip::FromCallback("Shoot", 0.4f, [](Object& o, float t) {
                           o.transform().localRotation = 90 * t;
                       }));
        anim->AddTriggerTransition("Any State", "Shoot", "Shoot");
        anim->AddExitTransition("Shoot", "Idle");
        anim->stateFinished.Add([this](const std::string& s, int) { finished.push_back(s); });
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame, so a quotient just under 15 for 0.25 s
        // doesn't lose a frame.
        for (int i = 0, n = int(s / FRAME + 0.5f); i < n; ++i) engine.Step(FRAME);
    }
    float alpha() const { return obj->GetComponent<SpriteRenderer>()->color.a; }
};

}  // namespace

TEST_F(AnimatorFixture, StartsInTheDefaultStateOfTheBaseLayer) {
    EXPECT_EQ(anim->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(anim->GetLayerIndex("Other"), -1);
    engine.Step(FRAME);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorFixture, TriggerReachesItsStateAndExitTransitionReturns) {
    engine.Step(FRAME);
    anim->SetTrigger("Shoot");
    engine.Step(FRAME);
    EXPECT_EQ(anim->currentState(), "Shoot");
    Seconds(0.2f);
    // The step that took the trigger already played a frame, hence the added FRAME: 13 frames give
    // 48.75 degrees. One frame turns 3.75, so the tolerance of 3 would catch a frame too many or
    // too few.
    EXPECT_NEAR(obj->transform().localRotation, 90 * (0.2f + FRAME) / 0.4f, 3.0f);
    Seconds(0.25f);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(finished, std::vector<std::string>{"Shoot"});
    // Idle has only a scale track, so the rotation Shoot left behind stays.
    EXPECT_FLOAT_EQ(obj->transform().localRotation, 90);  // ended on its last frame

    // The trigger was used up: nothing happens until it is set again.
    Seconds(0.5f);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorFixture, PlayStartsAStateFromItsStartOrAGivenNormalisedTime) {
    anim->Play("OnEnter", 0, 0);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 0);  // posed at once
    EXPECT_FLOAT_EQ(alpha(), 0);
    Seconds(0.25f);
    EXPECT_NEAR(obj->transform().localScale.x, 0.5f, 0.05f);
    EXPECT_NEAR(alpha(), 1, 1e-4f);
    // Half of the 0.5 s clip is 0.25 s, midway between the scale keys 0 and 1, and the pose is set
    // without a step.
    anim->Play("OnEnter", -1, 0.5f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(obj->transform().localScale.x, 0.5f, 1e-5f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);
    EXPECT_EQ(anim->currentState(), "OnEnter");  // no exit transition: it holds its last frame
    // One report, not two: the first play was cut off halfway by the second and never finished.
    EXPECT_EQ(finished, std::vector<std::string>{"OnEnter"});
}

TEST_F(AnimatorFixture, ClipLengthByNameAndMissingNames) {
    EXPECT_FLOAT_EQ(anim->GetClipLength("OnEnter"), 0.5f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("OnExit"), 0.25f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("Close"), 0);
    EXPECT_EQ(anim->clips().size(), 4u);
    EXPECT_TRUE(anim->HasState(0, "Shoot"));
    EXPECT_FALSE(anim->HasState(0, "Open"));
    EXPECT_FALSE(anim->HasState(3, "Shoot"));
    LogRecorder rec;
    // A missing state is logged by name and leaves the animator able to go on to Idle.
    anim->Play("Open");
    EXPECT_TRUE(rec.Contains("Open"));
    engine.Step(FRAME);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorFixture, DisabledAnimatorDoesNotAdvance) {
    anim->Play("OnExit");
    anim->SetEnabled(false);
    // Twice the clip's length passes, yet y stays at the first key; once enabled, the same state
    // plays on to -2.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, 0);
    anim->SetEnabled(true);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, -2);
}

TEST_F(AnimatorFixture, BoolTransitionsAndLoopingClipsReportEveryLoop) {
    anim->AddBoolTransition("Idle", "OnExit", "closing", true);
    engine.Step(FRAME);
    // 123 frames after the first one make about 2.07 s, enough for two loops of the one-second
    // Idle but not a third.
    Seconds(2.05f);
    EXPECT_EQ(finished, (std::vector<std::string>{"Idle", "Idle"}));
    anim->SetBool("closing", true);
    engine.Step(FRAME);
    EXPECT_EQ(anim->currentState(), "OnExit");
    // Unlike a trigger, a bool isn't used up by the transition it causes.
    EXPECT_TRUE(anim->GetBool("closing"));
}

TEST_F(AnimatorFixture, TracksReachChildrenByPathAndSurviveCopying) {
    Object* child = CreateObject("Icon", obj);
    anim->AddState("Pop",
                   AnimationClip::Keyframed("Pop", 1, {AnimationTrack::ScaleX({{0, 2}, {1, 4}}, "Icon")}));
    // The track's path names the child, so the child takes the first key while the parent's scale
    // stays 1.
    anim->Play("Pop");
    EXPECT_FLOAT_EQ(child->transform().localScale.x, 2);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);

    Object* copy = Instantiate(*obj);
    auto* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    // Normalised time 1 poses the last key, 4. The copy has to find its own Icon by the path; were
    // it still bound to the first one, that child would change instead.
    copyAnim->Play("Pop", 0, 1);
    EXPECT_FLOAT_EQ(copy->transform().Find("Icon")->localScale.x, 4);
    EXPECT_FLOAT_EQ(child->transform().localScale.x, 2);  // the original is untouched
}

TEST_F(AnimatorFixture, ACallbackThatChangesStateIsNotOverruled) {
    // Shoot also has an exit transition to Idle. The state chosen in this listener must win over
    // it, though both fall due at the same clip end.
    anim->stateFinished.Add([this](const std::string& s, int) {
        if (s == "Shoot") anim->Play("OnExit");
    });
    anim->Play("Shoot");
    // 27 frames pass the end of Shoot at 0.4 s but stop well inside the 0.25 s of OnExit.
    Seconds(0.45f);
    EXPECT_EQ(anim->currentState(), "OnExit");
}

// A looping clip that rests: lead-in to the rest pose, then spans of plays and rests.
TEST(AnimationClipRest, PlayedTimeHoldsThePoseThroughEachRestAndPlaysOnFromIt) {
    // The first rest starts after two loops and a quarter, at 2.25 s, and lasts until 5.25 s. Two
    // more loops are played before the next one, which runs from 7.25 s to 10.25 s with the played
    // time held at 4.25.
    AnimationClip c;
    c.length = 1;
    c.loop = true;
    c.restAfter = 2;
    c.restAt = 0.25f;
    c.restFor = 3;
    struct Case {
        float stateTime, played, restLeft;
    };
    const Case cases[] = {
        {0.1f, 0.1f, 0},      {2.2f, 2.2f, 0},       // before the first rest
        {2.25f, 2.25f, 3},    {4.0f, 2.25f, 1.25f},  // the first rest, at a quarter loop
        {5.25f, 2.25f, 0},    {6.5f, 3.5f, 0},       // playing on from the held pose
        {7.3f, 4.25f, 2.95f}, {10.35f, 4.35f, 0},    // the second rest and after it
    };
    for (const Case& k : cases) {
        // Starting from -1 shows that PlayedTime writes the remaining rest even when it is zero.
        float left = -1;
        EXPECT_NEAR(c.PlayedTime(k.stateTime, &left), k.played, 1e-4) << k.stateTime;
        EXPECT_NEAR(left, k.restLeft, 1e-4) << k.stateTime;
    }
    // Clips that do not rest play straight through.
    AnimationClip once = c;
    // Either change alone turns resting off: a clip that doesn't loop, or a rest of no length.
    once.loop = false;
    AnimationClip endless = c;
    endless.restFor = 0;
    for (const AnimationClip* plain : {&once, &endless}) {
        float left = -1;
        EXPECT_FLOAT_EQ(plain->PlayedTime(7.3f, &left), 7.3f);
        EXPECT_EQ(left, 0);
    }
}
