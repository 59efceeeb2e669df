/*
 * Checks tweens and sequences against values worked out by hand: an engine is stepped a sixtieth
 * of a second at a time, and positions, callbacks and handles are looked at between steps. Tests
 * pick durations that are whole numbers of frames, and mostly linear easing, so that a value at a
 * given frame is simple arithmetic. Tweens write either to scene objects or, through getter and
 * setter lambdas, to locals of the test. Later tests cover what ends a tween early: kills,
 * destroyed targets, scene changes and calls made from a tween's own callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"
#include "host/Tween.h"

using namespace host;

namespace {
constexpr float FRAME = 1.0f / 60.0f;

struct TweenFixture : ::testing::Test {
    Engine engine;
    TweenFixture() {
        engine.scenes().Register("A", [](Scene&) {});
        engine.scenes().Register("B", [](Scene&) {});
        engine.scenes().LoadScene("A");
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    // Steps until `done` or `limit` frames; returns the frames stepped (limit + 1 if never).
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        // The condition is looked at once after each step and not before the first, so a result of
        // 16 means it first held after the 16th step. Predicates may count their own calls as
        // frames.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(FRAME);
            if (done()) return i;
        }
        return limit + 1;
    }
};

// A sprite-like component with a colour, as the renderers implement it.
struct FakeSprite : Component, IFadeable, IColorable {
    Color color = Color::White();
    int writes = 0;
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a, ++writes; }
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c, ++writes; }
};

// With eps at 0 the comparison passes only for exact equality, which tests use where a tween must
// land on its target without rounding.
void ExpectVec(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
}  // namespace

// Values worked out by hand from the curve formulas (s = 1.70158 unless given).
TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        float overshoot;
        float at0, at25, at50, at100;
    };
    // InOutBack enlarges its overshoot by 1.525: at a quarter, s = 2.5949 and t = 0.5, and half of
    // t^2((s+1)t - s) is -0.0997. SmoothStep is t^2(3 - 2t), so a quarter gives 0.0625 * 2.5 =
    // 0.15625.
    const Case cases[] = {
        {Ease::Linear, DEFAULT_OVERSHOOT, 0, 0.25f, 0.5f, 1},
        {Ease::InQuad, DEFAULT_OVERSHOOT, 0, 0.0625f, 0.25f, 1},
        {Ease::OutQuad, DEFAULT_OVERSHOOT, 0, 0.4375f, 0.75f, 1},
        {Ease::InOutQuad, DEFAULT_OVERSHOOT, 0, 0.125f, 0.5f, 1},
        // t^2((s+1)t - s)
        {Ease::InBack, DEFAULT_OVERSHOOT, 0, -0.0641366f, -0.0876975f, 1},
        {Ease::InBack, 2.0f, 0, -0.078125f, -0.125f, 1},
        // 1 + u^2((s+1)u + s), u = t - 1
        {Ease::OutBack, DEFAULT_OVERSHOOT, 0, 0.8174097f, 1.0876975f, 1},
        {Ease::InOutBack, DEFAULT_OVERSHOOT, 0, -0.0996818f, 0.5f, 1},
        {Ease::InSine, DEFAULT_OVERSHOOT, 0, 0.0761205f, 0.2928932f, 1},
        {Ease::OutSine, DEFAULT_OVERSHOOT, 0, 0.3826834f, 0.7071068f, 1},
        {Ease::InOutSine, DEFAULT_OVERSHOOT, 0, 0.1464466f, 0.5f, 1},
        {Ease::SmoothStep, DEFAULT_OVERSHOOT, 0, 0.15625f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0, c.overshoot), c.at0, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f, c.overshoot), c.at25, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f, c.overshoot), c.at50, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 1, c.overshoot), c.at100, 1e-5f);
    }
}

TEST_F(TweenFixture, MoveEndsOnTheFrameItsDurationIsReachedAndCompletesOnce) {
    Object* o = CreateObject("tile");
    int completions = 0, updates = 0;
    auto h = Tweens::Move(o->transform(), {1, 2, 0}, 0.5f)
                 .SetEase(Ease::Linear)
                 .OnUpdate([&] { ++updates; })
                 .OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    Frames(15);
    // 15 of 30 frames at linear ease is half way from the origin.
    ExpectVec(o->transform().position(), {0.5f, 1, 0});
    Frames(14);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsPlaying());
    Frames(1);  // the 30th frame: 0.5 s
    EXPECT_EQ(completions, 1);
    // The update callback runs on the completing frame too, so there are as many updates as
    // frames.
    EXPECT_EQ(updates, 30);
    // Zero tolerance: the last frame must write the target itself and not a sum that comes close
    // to it.
    ExpectVec(o->transform().position(), {1, 2, 0}, 0);
    EXPECT_FALSE(h.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenFixture, TransformTweensWriteTheirPropertyOnly) {
    Object* parent = CreateObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    Object* child = CreateObject("child", parent);
    child->transform().localPosition = {1, 1, 0};
    Object* other = CreateObject("other");
    other->transform().localPosition = {3, 4, 5};

    // Five tweens of 0.1 s, six frames, run side by side. Two of them share the object other, so
    // each must leave alone the axes and properties it was not given; its x of 3 and z of 5 show
    // this afterwards.
    Tweens::MoveLocal(child->transform(), {2, 1, 0}, 0.1f).SetEase(Ease::Linear);
    Tweens::MoveLocalY(other->transform(), 0, 0.1f);
    Tweens::Scale(parent->transform(), 2.0f, 0.1f);
    Tweens::ScaleY(other->transform(), 0.8f, 0.1f);
    Frames(6);
    ExpectVec(child->transform().localPosition, {2, 1, 0});
    ExpectVec(child->transform().position(), {14, 2, 0});  // parent scaled by 2 around (10, 0)
    ExpectVec(other->transform().localPosition, {3, 0, 5});
    ExpectVec(other->transform().localScale, {1, 0.8f, 1});
    ExpectVec(parent->transform().localScale, {2, 2, 2});

    // The parent stands at (10, 0) with scale 2, so reaching the world origin means a local
    // position of (-5, 0). A target written as local would end at (10, 0) instead.
    Tweens::Move(child->transform(), {0, 0, 0}, 0.1f);  // world target under a moved parent
    Frames(6);
    ExpectVec(child->transform().position(), {0, 0, 0});
}

TEST_F(TweenFixture, RotationTurnsShortWayOrThroughWholeRevolutions) {
    Object* arrow = CreateObject("arrow");
    // The lucky wheel: from 0 to 90 - 1440 degrees, four whole turns backwards and a quarter.
    Tweens::Rotate(arrow->transform(), 90 - 1440, 4.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    // Two of the four seconds: half of -1350 is -675 degrees. A tween taking the short way would
    // be nowhere near that.
    Frames(120);
    EXPECT_NEAR(arrow->transform().rotation(), (90 - 1440) / 2.0f, 1e-2f);
    Frames(120);
    EXPECT_FLOAT_EQ(arrow->transform().rotation(), 90 - 1440);

    Object* dial = CreateObject("dial");
    dial->transform().localRotation = 350;
    // The angle is not wrapped on the way: it runs 350, 360, 370 and stays at 370 rather than
    // being folded to 10.
    Tweens::RotateLocal(dial->transform(), 10, 0.5f).SetEase(Ease::Linear);  // +20 through 360
    Frames(15);
    EXPECT_NEAR(dial->transform().localRotation, 360, 1e-3f);
    Frames(15);
    EXPECT_NEAR(dial->transform().localRotation, 370, 1e-3f);  // 10 degrees, the short way

    Object* back = CreateObject("back");
    back->transform().localRotation = 10;
    // The target is 1070 degrees and the difference from 10 is 1060; without whole turns that is
    // 340, or -20 the short way, so the dial ends at -10.
    Tweens::RotateLocal(back->transform(), 350 + 720, 0.5f).SetEase(Ease::Linear);  // -20, turns ignored
    Frames(30);
    EXPECT_NEAR(back->transform().localRotation, -10, 1e-3f);
}

TEST_F(TweenFixture, SequenceWithDelayAndCallbackFiresOnTheRightFrame) {
    Object* o = CreateObject("flyer");
    std::vector<std::string> log;
    // delay 0.1 + move 0.1 + interval 0.06: the callback is due at 0.26 s, between frames 15 and 16.
    auto seq =
        Tweens::Sequence()
            .Append(Tweens::MoveX(o->transform(), 1, 0.1f).SetEase(Ease::Linear))
            .AppendInterval(0.06f)
            .AppendCallback([&] { log.push_back(fmt::format("callback x={}", o->transform().position().x)); })
            .Append(Tweens::MoveX(o->transform(), 3, 0.1f).SetEase(Ease::Linear))
            .SetDelay(0.1f)
            .OnComplete([&] { log.push_back("done"); });
    // The duration counts the steps and the interval, 0.1 + 0.06 + 0.1, and leaves out the delay,
    // although that happens to be 0.1 s as well.
    EXPECT_NEAR(seq.Duration(), 0.26f, 1e-6f);
    const int callbackFrame = FramesUntil([&] { return !log.empty(); });
    // 0.26 s is 15.6 frames, so the callback falls inside the 16th.
    EXPECT_EQ(callbackFrame, 16);
    ASSERT_EQ(log.size(), 1u);
    // The callback sees x at exactly 1: the first move has been finished and the second not yet
    // applied, even though both happen within this one step.
    EXPECT_EQ(log[0], "callback x=1");
    // The time left over in the frame goes to the next move: 16 / 60 - 0.26 = 0.0067 s of its 0.1
    // s, which puts x at about 1.133.
    EXPECT_NEAR(o->transform().position().x, 1 + 2 * (16 * FRAME - 0.26f) / 0.1f, 1e-3f);
    const int doneFrame = FramesUntil([&] { return log.size() == 2; });
    // Delay and steps together make 0.36 s, 21.6 frames, so the end falls in the 22nd; doneFrame
    // counts from the 16th.
    EXPECT_EQ(16 + doneFrame, 22);  // 0.36 s
    EXPECT_FLOAT_EQ(o->transform().position().x, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, JoinedAndRelativeStepsStartWhereThePreviousLeftOff) {
    // The landing bounce: scale y to 0.8 and back, local y down by 0.1 and back, at once.
    Object* tile = CreateObject("tile");
    tile->transform().localPosition = {2, 5, 0};
    bool ended = false;
    Tweens::Sequence()
        .Append(Tweens::ScaleY(tile->transform(), 0.8f, 0.05f))
        .Join(Tweens::MoveLocalY(tile->transform(), -0.1f, 0.05f).SetRelative())
        .Append(Tweens::ScaleY(tile->transform(), 1, 0.05f))
        .Join(Tweens::MoveLocalY(tile->transform(), 0.1f, 0.05f).SetRelative())
        .OnComplete([&] { ended = true; });
    // The first pair is over after 0.05 s, three frames, with y at 5 - 0.1 = 4.9. The second
    // relative step must add its 0.1 to that; had it read its start when the sequence was built,
    // the tile would end at 5.1.
    Frames(3);
    EXPECT_NEAR(tile->transform().localScale.y, 0.8f, 1e-4f);
    EXPECT_NEAR(tile->transform().localPosition.y, 4.9f, 1e-4f);
    Frames(3);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(tile->transform().localScale.y, 1, 1e-5f);
    ExpectVec(tile->transform().localPosition, {2, 5, 0}, 1e-5f);
}

TEST_F(TweenFixture, InsertedTweensAndCallbacksOrderedByTime) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    // The steps are given out of time order on purpose. With the prepended 0.05 s, a runs from
    // 0.05 to 0.15, the middle callback is due at 0.2 and b runs from 0.25 to 0.35.
    Tweens::Sequence()
        .InsertCallback(0, [&] { log.push_back("start"); })
        .Insert(0.2f, Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.1f))
        .Insert(0, Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f))
        .InsertCallback(0.15f, [&] { log.push_back(fmt::format("mid a={} b={}", a, b)); })
        .PrependInterval(0.05f);
    Frames(1);
    EXPECT_TRUE(log.empty());  // the callback at 0 moved to 0.05 with the prepended interval
    // Four frames in all, 0.067 s, are past the start callback at 0.05.
    Frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Frames(9);  // 0.217 s: past the middle callback at 0.2
    ASSERT_EQ(log.size(), 2u);
    // At 0.2 s the first tween has ended and the second has not begun, whatever order they were
    // inserted in.
    EXPECT_EQ(log[1], "mid a=1 b=0");
    Frames(10);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenFixture, LoopsEndWhereExpected) {
    struct Case {
        int loops;
        LoopType type;
        float endValue;
        int endFrame;  // 0.1 s a loop
    };
    // A yoyo with an even number of loops ends where it began, at 0; with an odd number, and with
    // restart loops, it ends at the target.
    const Case cases[] = {
        {1, LoopType::Yoyo, 1, 6},     {2, LoopType::Yoyo, 0, 12},    {3, LoopType::Yoyo, 1, 18},
        {2, LoopType::Restart, 1, 12}, {3, LoopType::Restart, 1, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} loops, {}", c.loops, c.type == LoopType::Yoyo ? "yoyo" : "restart"));
        float v = 0, at8 = -1;
        int steps = 0;
        bool complete = false;
        auto h = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { complete = true; });
        int frames = 0;
        const int limit = FramesUntil([&] {
            // Loop counts of 2 and more are still running at frame 8. A single loop completes on
            // frame 6, so at8 keeps its -1 there and is not looked at.
            if (++frames == 8) at8 = v;
            return complete;
        });
        // The two agree only if the tween completed: giving up would return 1001 after 1000 calls.
        EXPECT_EQ(limit, frames);
        EXPECT_EQ(frames, c.endFrame);
        // 0.133 s: a third into the second loop, going back down or starting over.
        if (c.loops >= 2) {
            EXPECT_NEAR(at8, c.type == LoopType::Yoyo ? 2.0f / 3 : 1.0f / 3, 1e-3f);
        }
        EXPECT_FLOAT_EQ(v, c.endValue);
        // The last loop reports its step as well, besides the completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenFixture, RestartLoopGoesBackToTheStartAndEndlessYoyoKeepsGoing) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Restart);
    Frames(7);  // 0.1167 s: early in the second loop, which starts from 0 again
    // One frame into a loop of six: 0.0167 / 0.1 = 1/6.
    EXPECT_NEAR(v, 1.0f / 6, 1e-3f);

    Object* button = CreateObject("button");
    int steps = 0;
    auto breath =
        Tweens::Scale(button->transform(), 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
            ++steps;
        });
    Frames(60 * 5 + 30);  // 5.5 s: the sixth loop, shrinking, half way
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(breath.IsPlaying());
    // No ease was set, so this relies on OutQuad as the default. It gives 0.75 at half way and a
    // scale of 1.075: the returning loop runs the same curve backwards. Easing afresh on the way
    // down would give 1.025.
    const float mid = 1 + 0.1f * EaseValue(Ease::OutQuad, 0.5f);
    EXPECT_NEAR(button->transform().localScale.x, mid, 1e-3f);
    // The sixth loop shrinks, so completing it leaves the scale at 1 and not at 1.1, and it counts
    // as one more step.
    breath.Complete();  // an endless tween completes at the end of the loop it is in
    EXPECT_NEAR(button->transform().localScale.x, 1, 1e-5f);
    EXPECT_EQ(steps, 6);
    EXPECT_FALSE(breath.IsActive());
}

TEST_F(TweenFixture, LoopingSequenceReplaysItsCallbacksAndChildren) {
    float v = 0;
    int calls = 0, starts = 0;
    auto seq =
        Tweens::Sequence()
            .AppendCallback([&] { ++starts; })
            .Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++calls; })
            .SetLoops(3, LoopType::Restart);
    Frames(7);  // into the second loop: the child starts over from 0
    // The seventh frame lies just past the 0.1 s boundary: the first loop's closing callback has
    // run once and the opening one has run again for the second loop.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(v, 1.0f / 6, 1e-3f);
    // 18 frames in all are three loops of six, so both callbacks have run three times.
    Frames(11);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(seq.IsActive());

    // Yoyo: the second loop plays backwards and crosses the callback again on the way.
    float w = 0;
    int crossings = 0;
    Tweens::Sequence()
        .Append(Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.1f).SetEase(Ease::Linear))
        .InsertCallback(0.04f, [&] { ++crossings; })
        .SetLoops(2, LoopType::Yoyo);
    // Going out, 0.04 s is passed in the third frame. On the way back the same point lies at 0.2 -
    // 0.04 = 0.16 s, between frame 9 at 0.15 and frame 10 at 0.167.
    Frames(9);  // 0.15 s: on the way back, not yet at 0.04 again
    EXPECT_EQ(crossings, 1);
    EXPECT_NEAR(w, 0.5f, 1e-3f);
    Frames(1);
    EXPECT_EQ(crossings, 2);
    Frames(2);
    EXPECT_FLOAT_EQ(w, 0);
}

TEST_F(TweenFixture, KillByIdOrTargetWithAndWithoutCompleting) {
    Object* a = CreateObject("a");
    Object* b = CreateObject("b");
    std::vector<std::string> log;
    // Each recorder holds its own copy of the text, since the argument is gone when record
    // returns; the log is shared by reference.
    auto record = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    auto a1 = Tweens::MoveX(a->transform(), 5, 1)
                  .SetId("fly")
                  .OnComplete(record("a1 complete"))
                  .OnKill(record("a1 kill"));
    auto a2 = Tweens::ScaleX(a->transform(), 3, 1).SetId(7).OnComplete(record("a2 complete"));
    auto b1 = Tweens::MoveX(b->transform(), 5, 1).SetId("fly").OnComplete(record("b1 complete"));
    auto b2 = Tweens::ScaleX(b->transform(), 3, 1).SetId("other");
    float v = 0;
    // A tween over plain getters and setters knows no object, so the target is given by hand. This
    // makes it reachable both through the id 7, which it shares with a2, and through b.
    auto loose = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1).SetId(7).SetTarget(b);
    Frames(3);

    // The id matches across objects, so a1 and b1 both go. A plain kill runs the kill callback and
    // not the completion, which leaves only one entry in the log.
    EXPECT_EQ(Tweens::Kill("fly"), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(b1.IsActive());
    EXPECT_EQ(log, std::vector<std::string>{"a1 kill"});
    EXPECT_LT(a->transform().position().x, 5);  // stayed where it was

    EXPECT_TRUE(Tweens::IsTweening(7));
    // Only a2 is left on a, so the count is 1. Asking for completion moves it to its target and
    // runs its completion callback.
    EXPECT_EQ(Tweens::Kill(a, /*complete=*/true), 1);  // a2, jumping to its end
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 3);
    EXPECT_EQ(log.back(), "a2 complete");
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(loose.IsActive());

    EXPECT_TRUE(Tweens::IsTweening(b));
    // a2 held the same id but has ended, so only loose is counted.
    EXPECT_EQ(Tweens::Kill(7, true), 1);
    EXPECT_FLOAT_EQ(v, 1);
    // The transform finds the tweens as the object does. b1 and loose are gone by now, which
    // leaves b2.
    EXPECT_EQ(Tweens::Kill(b->transform()), 1);
    EXPECT_FALSE(b2.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::Kill("fly"), 0);
    // A full second, as long as these tweens last, would show one that was still running; the log
    // must still hold just the kill of a1 and the completion of a2.
    Frames(60);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweensQuietly) {
    Object* tile = CreateObject("tile");
    FakeSprite* sprite = tile->AddComponent<FakeSprite>();
    Object* other = CreateObject("other");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    // Callbacks that would touch the dead object if they ran.
    auto move = Tweens::Move(tile->transform(), {1, 1, 0}, 0.5f).OnUpdate([=, &callbacks] {
        ++callbacks;
        (void)tile->transform().position();
    });
    // The completion touches the sprite, so it must not run once the tile is gone. The kill
    // callback is counted too: a destroyed target runs neither.
    auto fade = Tweens::Fade(*sprite, 0, 0.5f).OnComplete([=] { sprite->SetAlpha(1); }).OnKill(count);
    float alpha = 1;
    // The getter and setter below use only a local float, so the Ref is what ties that tween to
    // the life of the sprite.
    const Ref<FakeSprite> spriteRef(sprite);
    auto generic = Tweens::Fade(
        spriteRef, [&] { return alpha; }, [&](float x) { alpha = x; }, 0, 0.5f);
    // A sequence of another object with one step on the tile: the whole sequence ends.
    auto seq = Tweens::Sequence()
                   .Append(Tweens::MoveX(other->transform(), 2, 0.2f))
                   .Append(Tweens::MoveX(tile->transform(), 2, 0.2f))
                   .OnComplete(count)
                   .OnKill(count);
    // And one whose step on the tile is under way when the tile goes.
    auto running = Tweens::Sequence()
                       .Append(Tweens::MoveY(tile->transform(), 2, 0.5f))
                       .Join(Tweens::MoveY(other->transform(), 2, 0.5f))
                       .OnComplete(count);
    // Paused before its first move, so this tween cannot notice the missing target by trying to
    // write to it.
    auto paused = Tweens::Scale(tile->transform(), 2.0f, 0.5f).OnKill(count);
    paused.Pause();
    Frames(3);
    Destroy(tile);
    Frames(1);  // destruction happens at the end of this frame; its tweens still ran in it
    // Read after the frame of the destruction, in which callbacks could still run; from here on
    // the number must not change.
    const int before = callbacks;
    const float alphaBefore = alpha;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_TRUE(seq.IsActive());  // its first step moves the other object
    Frames(1);
    EXPECT_FALSE(running.IsActive());  // found out when its step on the tile next moves
    // The first step of seq takes 0.2 s, twelve frames, before the step on the dead tile comes up.
    // A second is enough to get there and end the sequence.
    Frames(60);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(callbacks, before);
    EXPECT_EQ(alpha, alphaBefore);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Asking for a tween on a dead reference gives a handle that is not active, and nothing joins
    // the running ones.
    EXPECT_FALSE(Tweens::Fade(
                     spriteRef, [] { return 1.0f; }, [](float) {}, 0, 1)
                     .IsActive());
}

TEST_F(TweenFixture, SceneChangeEndsTweensOfItsObjects) {
    Object* o = CreateObject("o");
    int updates = 0;
    Tweens::MoveX(o->transform(), 1, 1).OnUpdate([&] { ++updates; });
    Frames(2);
    engine.scenes().LoadScene("B");
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Two frames ran before the switch. The tween lasts a whole second, so had it survived, the
    // two frames after the switch would have raised the count.
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenFixture, HandleOfAnEndedTweenNeverReachesTheTweenReusingItsSlot) {
    float v = 0, w = 0;
    auto first = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.05f);
    // 0.05 s is three frames, so after four the tween has ended and its place can be used again.
    Frames(4);
    EXPECT_FALSE(first.IsActive());
    auto second = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.5f);  // same pooled object
    // Each of these calls would harm the second tween if the handle compared only the place and
    // not which tween lives there: it would be killed, stopped or made endless.
    first.Kill();
    first.Pause();
    first.SetLoops(-1).OnComplete([] { FAIL() << "old handle reached the new tween"; });
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Frames(31);
    EXPECT_FLOAT_EQ(w, 1);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenFixture, PauseDelayAndTimeScales) {
    float paused = 0, fast = 0, real = 0, scaled = 0;
    auto p = Tweens::To([&] { return paused; }, [&](float x) { paused = x; }, 1.0f, 0.1f);
    // Paused before any frame, it stays active without moving and must still start from 0 when
    // played much later.
    p.Pause();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsActive());
    Object* mover = CreateObject("mover");
    bool started = false;
    Tweens::MoveX(mover->transform(), 2, 0.1f).SetDelay(0.2f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    Tweens::To([&] { return fast; }, [&](float x) { fast = x; }, 1.0f, 0.2f)
        .SetTimeScale(2)
        .SetEase(Ease::Linear);
    // Six frames are 0.1 s; at double speed that covers the 0.2 s tween, while the mover is still
    // in its 0.2 s delay.
    Frames(6);
    EXPECT_FLOAT_EQ(fast, 1);
    EXPECT_EQ(paused, 0);
    EXPECT_FALSE(started);
    mover->transform().localPosition.x = 1;  // moved during the delay: the tween starts from here
    Frames(9);                               // 0.25 s
    EXPECT_TRUE(started);
    // 0.25 s less the delay leaves 0.05 of 0.1 s: half way from 1 to 2 is 1.5. A start read when
    // the tween was made, 0, would give 1.
    EXPECT_NEAR(mover->transform().position().x, 1.5f, 1e-3f);

    p.Play();
    // Six frames count from Play; the time spent paused has not used up any of the duration.
    Frames(6);
    EXPECT_FLOAT_EQ(paused, 1);

    Time::SetTimeScale(0);
    // With the game clock standing still, this tween runs on real time and ends after six frames,
    // and its twin below does not move.
    Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.1f).SetIgnoreTimeScale();
    Tweens::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 0.1f);
    Frames(6);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
}

TEST_F(TweenFixture, JumpPathAndShake) {
    Object* o = CreateObject("o");
    o->transform().localPosition = {1, 1, 0};
    // The arc of height 0.3 is added to an even move from (1, 1) to (3, 1), so the middle frame
    // has x = 2 and y = 1 + 0.3.
    Tweens::Jump(o->transform(), {3, 1, 0}, 0.3f, 1, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    ExpectVec(o->transform().position(), {2, 1.3f, 0});  // the top of the arc, half way
    Frames(15);
    ExpectVec(o->transform().position(), {3, 1, 0});

    Tweens::Jump(o->transform(), {3, 3, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    // The line from y 1 to y 3 is at 1.5 after a quarter, and the first hop adds its full height
    // of 1. At half way the hop adds nothing and y is 2.
    Frames(15);  // a quarter: the top of the first of two hops
    ExpectVec(o->transform().position(), {3, 1.5f + 1.0f, 0});
    Frames(15);  // half way: landing between the hops
    ExpectVec(o->transform().position(), {3, 2, 0});
    Frames(30);

    // Along (3,3) -> (5,3) -> (5,7): a third of the way is (5, 3) at an even speed.
    Tweens::Path(o->transform(), {{5, 3, 0}, {5, 7, 0}}, 0.6f).SetEase(Ease::Linear);
    // The path begins at the object's own position, which is not listed. Its legs are 2 and 4
    // long, so 12 of 36 frames, a third of the length 6, end at the corner. Equal time per leg
    // would put the corner at frame 18.
    Frames(12);
    ExpectVec(o->transform().position(), {5, 3, 0});
    Frames(24);
    ExpectVec(o->transform().position(), {5, 7, 0});

    // Only the end of the curve is checked: it must pass through the last point and not merely
    // near it.
    Tweens::Path(o->transform(), {{7, 9, 0}, {9, 7, 0}}, 0.5f, PathType::CatmullRom);
    Frames(30);
    ExpectVec(o->transform().position(), {9, 7, 0});

    // Shakes stay within their strength, snap when asked, and come back home.
    Object* box = CreateObject("box");
    // Whole numbers, so that snapped offsets give whole positions and a fraction can only come
    // from the shake.
    box->transform().localPosition = {100, 200, 0};
    float maxX = 0, maxY = 0;
    bool fractional = false;
    const ShakeSettings s{.vibrato = 20, .randomness = 90, .snapping = true, .fadeOut = true};
    Tweens::ShakePosition(box->transform(), 2.0f, {50, 10, 0}, s).SetEase(Ease::Linear).OnUpdate([&] {
        const Vec3 p = box->transform().localPosition;
        maxX = std::max(maxX, std::fabs(p.x - 100));
        maxY = std::max(maxY, std::fabs(p.y - 200));
        fractional |= p.x != std::round(p.x) || p.y != std::round(p.y);
    });
    Frames(120);
    // A lower bound as well, since a shake that never moved the box would pass the other checks.
    EXPECT_GT(maxX, 5);
    EXPECT_LE(maxX, 50);
    EXPECT_LE(maxY, 10);
    EXPECT_FALSE(fractional);
    ExpectVec(box->transform().localPosition, {100, 200, 0}, 0);

    box->transform().localRotation = 15;
    Tweens::ShakeRotation(box->transform(), 1.0f, 30);
    // The middle of the shake, where the angle should differ from the 15 it returns to at the end.
    Frames(30);
    EXPECT_NE(box->transform().localRotation, 15);
    Frames(30);
    EXPECT_FLOAT_EQ(box->transform().localRotation, 15);
}

TEST_F(TweenFixture, ValueFadeAndColourTweens) {
    // The launch screen's percentage: every step shows a whole number.
    std::vector<int> shown;
    Tweens::Value(20, 30, 1.0f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
    Frames(60);
    // The setter runs once per frame, also when the whole number has not changed: 60 calls for ten
    // steps of the value.
    ASSERT_EQ(shown.size(), 60u);
    EXPECT_EQ(shown[5], 21);  // 20 + 10 * 0.1
    // Index 29 is the 30th frame, half way: 20 + 5 = 25.
    EXPECT_EQ(shown[29], 25);
    EXPECT_EQ(shown.back(), 30);

    std::vector<float> floats;
    Tweens::Value(1.0f, 0.0f, 0.1f, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
    Frames(6);
    ASSERT_EQ(floats.size(), 6u);
    EXPECT_NEAR(floats[2], 0.5f, 1e-5f);
    EXPECT_EQ(floats.back(), 0);

    Object* o = CreateObject("sprite");
    FakeSprite* sprite = o->AddComponent<FakeSprite>();
    // From replaces the sprite's current value as the start, and the fade runs down to 0 from
    // there.
    Tweens::Fade(*sprite, 0, 0.5f).From(1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(sprite->color.a, 0);
    // The start is the white sprite with the alpha of 0 that the fade left. Half way, green has
    // fallen from 1 to 0.5 and alpha has risen from 0 to 0.5.
    Tweens::ColorTo(*sprite, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));

    // From shows the start at once: grow a panel from nothing.
    Object* panel = CreateObject("panel");
    Tweens::Scale(panel->transform(), 1.0f, 0.2f).From(Vec3{0, 0, 0});
    EXPECT_EQ(panel->transform().localScale, Vec3(0, 0, 0));
    // 0.2 s is twelve frames, and the end value is compared exactly.
    Frames(12);
    EXPECT_EQ(panel->transform().localScale, Vec3(1, 1, 1));
}

TEST_F(TweenFixture, TaskAwaitsATweenAndCallbacksMayStartAndKillTweens) {
    Object* o = CreateObject("o");
    int64_t resumedAt = -1, completedAt = -1;
    auto task = [&]() -> Task {
        auto h = Tweens::MoveX(o->transform(), 1, 0.5f).OnComplete([&] { completedAt = Time::FrameCount(); });
        co_await h.AwaitCompletion();
        resumedAt = Time::FrameCount();
    };
    // The task runs to its await inside Start, so the tween exists before the first of the 40
    // frames.
    engine.tasks().Start(task());
    Frames(40);
    // The fixture's own step was frame 1, and thirty more bring the tween to its end on frame 31.
    EXPECT_EQ(completedAt, 31);
    EXPECT_EQ(resumedAt, 32);  // tasks run before tweens in a frame

    // Made during a frame, a tween first moves on the next, so it keeps time with a wait.
    int64_t tweenEnd = -1, waitEnd = -1;
    auto inFrame = [&]() -> Task {
        // This wait puts the next lines inside a frame, ahead of that frame's tweens. Were the new
        // tween moved at once, it would end a frame before the wait of the same length.
        co_await WaitFrames(1);
        Tweens::MoveX(o->transform(), 2, 0.5f).OnComplete([&] { tweenEnd = Time::FrameCount(); });
        co_await WaitSeconds(0.5f);
        waitEnd = Time::FrameCount();
    };
    engine.tasks().Start(inFrame());
    Frames(40);
    EXPECT_GT(tweenEnd, 0);
    EXPECT_EQ(tweenEnd, waitEnd);

    float a = 0, b = 0, c = 0;
    auto hb = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    // hb is captured by copy; the copy is a handle to the same tween, so killing through it shows
    // on the outer hb too.
    Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.1f).OnComplete([&, hb]() mutable {
        hb.Kill();
        Tweens::To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 0.1f).SetEase(Ease::Linear);
    });
    Frames(6);
    EXPECT_FALSE(hb.IsActive());
    EXPECT_EQ(c, 0);  // a tween made during the tween pass first moves next frame
    // Three of six frames, counted from the frame after the one that made the tween.
    Frames(3);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, SequenceRejectsStartedOrNestedTweens) {
    LogRecorder rec;
    float v = 0;
    auto started = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    // Two frames of movement make this a started tween, which a sequence must refuse.
    Frames(2);
    auto seq = Tweens::Sequence().Append(started);
    EXPECT_TRUE(rec.Contains("not added to the sequence"));
    EXPECT_EQ(seq.Duration(), 0);
    auto child = Tweens::MoveX(CreateObject("x")->transform(), 1, 0.3f);
    // The refused step left the sequence usable and empty, so this child alone makes up its 0.3 s.
    seq.Append(child);
    Tweens::Sequence().Append(child);  // already in one
    EXPECT_EQ(seq.Duration(), 0.3f);
    child.Kill();  // driven by its sequence
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(rec.Contains("driven by its sequence"));
}

TEST_F(TweenFixture, TweensEndingThemselvesFromTheirOwnCallbacks) {
    struct Counts {
        int updates = 0, completes = 0, kills = 0;
    };
    float a = 0, b = 0, c = 0;
    Counts ca, cb, cs;
    // Declared first so that the callbacks can capture them by reference; they run only in later
    // frames, when the handles have been assigned.
    TweenHandle ha, hb;
    ha = Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.5f)
             .OnUpdate([&] {
                 if (++ca.updates == 3) ha.Kill();
             })
             .OnComplete([&] { ++ca.completes; })
             .OnKill([&] { ++ca.kills; });
    hb = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.5f)
             .OnUpdate([&] {
                 // The test is for exactly 3 because completing runs the update callback once
                 // more; with 4 by then, it does not complete again from inside itself.
                 if (++cb.updates == 3) hb.Complete();
             })
             .OnComplete([&] {
                 ++cb.completes;
                 hb.Complete();  // already completing: nothing more
                 // Ends another live tween in the middle of the tween pass. It has run for at most
                 // three of its thirty frames, so v stays below 1.
                 Tweens::Kill("victim");
             })
             .OnKill([&] { ++cb.kills; });
    float v = 0;
    auto victim = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetId("victim");
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback([&, seq]() mutable {
            ++cs.updates;
            // The next callback is due at the same moment, 0.1 s, and must not run any more, nor
            // may the move to 5. The completes counter belongs to that callback, not to a
            // completion of the sequence.
            seq.Kill();
        })
        .AppendCallback([&] { ++cs.completes; })
        .Append(Tweens::To([&] { return c; }, [&](float x) { c = x; }, 5.0f, 0.1f))
        .OnKill([&] { ++cs.kills; });
    // Called on the spot: it steps three frames, up to the kill, and keeps the value a had then,
    // which the next 30 frames must not change.
    const float aAt3 = [&] {
        Frames(3);
        return a;
    }();
    Frames(30);
    EXPECT_EQ(ca.updates, 3);
    EXPECT_EQ(ca.completes, 0);
    EXPECT_EQ(ca.kills, 1);
    EXPECT_EQ(a, aAt3);
    EXPECT_EQ(cb.updates, 4);  // the jump to the end is one more update
    EXPECT_EQ(cb.completes, 1);
    EXPECT_EQ(cb.kills, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_LT(v, 1);
    EXPECT_EQ(cs.updates, 1);
    EXPECT_EQ(cs.completes, 0);
    EXPECT_EQ(cs.kills, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
