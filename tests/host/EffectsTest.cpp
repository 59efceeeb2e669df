/*
 * Plays particle, scatter and line effects over a known number of frames and compares what they
 * draw with figures worked out by hand. The fixture's camera fixes the scale at 100 pixels per
 * unit with the origin at the screen centre (270, 480), so distances in units turn directly into
 * pixels. Time moves only through Seconds, while DrawScene records the present state into a
 * RecordingGraphics. The last test copies an object that carries the drawing components and checks
 * that they come across with their settings.
 */
#include <gtest/gtest.h>

#include "RecordingGraphics.h"
#include "host/Animator.h"
#include "host/Camera.h"
#include "host/DrawScene.h"
#include "host/Engine.h"
#include "host/LineRenderer.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/Pictures.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"

using namespace host;
using testing_render::RecordingGraphics;

namespace {

constexpr float FRAME = 1 / 60.f;

struct EffectsFixture : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    EffectsFixture() {
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(FRAME);
        cam = CreateObject("cam")->AddComponent<Camera>();
        // The size is half the visible height: 9.6 units over 960 pixels.
        cam->orthographicSize = 4.8f;  // 100 pixels per unit on 540 x 960
    }
    void Seconds(float s) {
        // The added 0.5 rounds to the nearest whole frame, so 0.4 s is 24 frames even if the float
        // division lands just under.
        for (int i = 0, n = int(s / FRAME + 0.5f); i < n; ++i) engine.Step(FRAME);
    }
};

}  // namespace

TEST_F(EffectsFixture, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    auto* ps = CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->burstCount = 30;
    ps->lifetime = 0.5f;
    ps->gravity = 10;
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->IsAlive());
    Seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 30);
    // 24 and 9 frames make 0.55 s, past the lifetime of 0.5 s.
    Seconds(0.15f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(EffectsFixture, RateEmitsOverDurationStopAndClear) {
    auto* ps = CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->burstCount = 0;
    ps->emissionRate = 60;
    ps->duration = 0.5f;
    // Longer than the whole test runs, so no particle dies and the count shows emission alone: 60
    // a second for 0.5 s is 30.
    ps->lifetime = 10;
    ps->Play();
    Seconds(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());  // stopped emitting, particles still alive

    ps->loop = true;
    ps->Play();
    Seconds(0.5f);
    const int before = ps->particleCount();
    // Stop ends the emission and leaves the living particles; Clear removes them.
    ps->Stop();
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), before);
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());

    ps->maxParticles = 5;
    // Emit is held to maxParticles, so 50 asked for gives 5.
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(EffectsFixture, ParticlesFallUnderGravityAndFadeAndShrinkOverLife) {
    Object* o = CreateObject("fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = 1;
    // No starting speed, so gravity alone moves the particle.
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->gravity = 2;
    ps->lifetime = 1;
    ps->startSize = 0.5f;
    ps->sizeOverLifeStart = 1;
    ps->sizeOverLifeEnd = 0;
    ps->alphaOverLifeStart = 1;
    ps->alphaOverLifeEnd = 0;
    ps->Play();
    Seconds(0.5f);
    RecordingGraphics g;
    DrawScene(g);
    auto pics = g.Of("picture");
    ASSERT_EQ(pics.size(), 1u);
    const DrawParams& p = pics[0].params;
    // 0.5 units is 50 pixels at birth; with the size going from 1 to 0, half of that is left at
    // half life.
    EXPECT_NEAR(p.dst.w, 25, 1.5f);  // half the size at half its life
    EXPECT_NEAR(p.tint.a, 0.5f, 0.03f);
    // Fallen 0.5 * g * t^2 = 0.25 units = 25 pixels below the origin (screen centre 480).
    EXPECT_NEAR(p.dst.y + p.dst.h / 2, 480 + 25, 2.0f);
}

TEST_F(EffectsFixture, PlayOnEnableRestartsPooledEffects) {
    Object* o = CreateObject("fx");
    // Inactive while the component is set up, so enabling, and with it the burst, comes after
    // burstCount is 7.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnEnable = true;
    ps->burstCount = 7;
    EXPECT_EQ(ps->particleCount(), 0);
    o->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(EffectsFixture, PieceScatterBreaksThePictureIntoFallingPieces) {
    Object* o = CreateObject("block");
    auto* fx = o->AddComponent<PieceScatter>();
    fx->picture = MakeSvgPicture("t", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    ASSERT_NE(fx->picture, nullptr);
    fx->columns = 3;
    fx->rows = 2;
    fx->lifetime = 0.5f;
    // Without sideways or upward speed the pieces only fall, and the drop can be compared with the
    // formula.
    fx->speedMin = fx->speedMax = fx->upward = 0;
    fx->gravity = 10;
    fx->Play();
    EXPECT_EQ(fx->pieceCount(), 6);
    RecordingGraphics g;
    DrawScene(g);
    auto pics = g.Of("picture");
    ASSERT_EQ(pics.size(), 6u);
    // Each piece shows its own part of the picture, rasterised whole at the block's size.
    EXPECT_EQ(*pics[0].params.srcUV, (Rect{0, 0, 1 / 3.f, 0.5f}));
    // The sixth piece is the third column of the second row: it starts at 2/3 across and 1/2 down.
    EXPECT_EQ(*pics[5].params.srcUV, (Rect{2 / 3.f, 0.5f, 1 / 3.f, 0.5f}));
    EXPECT_NEAR(pics[0].params.rasterSize->x, 62, 1e-3f);
    const float y0 = pics[0].params.dst.y;
    Seconds(0.3f);
    // Drops the calls of the first draw, so that index 0 below is the first piece of the new one.
    g.calls.clear();
    DrawScene(g);
    // 0.5 * 10 * 0.3^2 = 0.45 units fallen (a little more, stepped frame by frame).
    EXPECT_NEAR(g.Of("picture")[0].params.dst.y - y0, 45, 3.0f);
    // 18 and 15 frames make 0.55 s, past the lifetime of 0.5 s.
    Seconds(0.25f);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(EffectsFixture, LineRendererDrawsBetweenItsPointsOnScreen) {
    Object* o = CreateObject("laser");
    o->transform().localPosition = {1, 0, 0};
    auto* line = o->AddComponent<LineRenderer>();
    // In world space the object's own x = 1 plays no part: x = -1 lands at 270 - 100 = 170, and y
    // = 2 at 480 - 200 = 280, since screen y grows downwards.
    line->SetPositions({-1, 0, 0}, {1, 2, 0});
    line->width = 0.1f;
    RecordingGraphics g;
    DrawScene(g);
    auto lines = g.Of("line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].a.x, 170, 1e-3f);
    EXPECT_NEAR(lines[0].a.y, 480, 1e-3f);
    EXPECT_NEAR(lines[0].b.x, 370, 1e-3f);
    EXPECT_NEAR(lines[0].b.y, 280, 1e-3f);
    EXPECT_NEAR(lines[0].width, 10, 1e-3f);

    line->useWorldSpace = false;  // now relative to the object at x = 1
    g.calls.clear();
    DrawScene(g);
    // Local x = -1 plus the object's 1 is world 0, the screen centre.
    EXPECT_NEAR(g.Of("line")[0].a.x, 270, 1e-3f);
}

TEST_F(EffectsFixture, PooledCopiesKeepEveryDrawingComponent) {
    // Pools copy their templates; a component that could not be copied would vanish silently
    // from every pooled tile and effect.
    Object* tmpl = CreateObject("template");
    tmpl->AddComponent<SpriteRenderer>(nullptr, "Game", 7)->color.a = 0.25f;
    tmpl->AddComponent<ParticleSystem>()->burstCount = 13;
    tmpl->AddComponent<PieceScatter>()->columns = 4;
    tmpl->AddComponent<LineRenderer>()->width = 0.3f;
    tmpl->AddComponent<Animator>()->AddState("Idle", nullptr);
    tmpl->AddComponent<Camera>()->orthographicSize = 2;
    // Made before the copy, because it has to be listening when Instantiate logs.
    LogRecorder rec;
    Object* copy = Instantiate(*tmpl);
    EXPECT_FALSE(rec.Contains("cannot be copied"));
    auto* sr = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingLayerName, "Game");
    EXPECT_EQ(sr->sortingOrder, 7);
    EXPECT_FLOAT_EQ(sr->color.a, 0.25f);
    EXPECT_EQ(copy->GetComponent<ParticleSystem>()->burstCount, 13);
    EXPECT_EQ(copy->GetComponent<PieceScatter>()->columns, 4);
    EXPECT_FLOAT_EQ(copy->GetComponent<LineRenderer>()->width, 0.3f);
    EXPECT_TRUE(copy->GetComponent<Animator>()->HasState(0, "Idle"));
    EXPECT_FLOAT_EQ(copy->GetComponent<Camera>()->orthographicSize, 2);
    EXPECT_EQ(Camera::AllCameras().size(), 3u);  // the fixture's, the template's and the copy's
}
