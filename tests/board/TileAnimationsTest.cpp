// The tiles' animation states and the board's effects, as the game's pools hand them out.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardTestSupport.h"
#include "board/BoardEffects.h"
#include "board/GamePools.h"
#include "board/ObjectPool.h"
#include "board/TileAnimations.h"
#include "board/TileDefaults.h"
#include "host/Animator.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/Scene.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Steps the board through time and reads animator states, transforms and particle counts to check
// how tiles and effects move. Tiles and effects are taken from the scene's pools or found on a
// started board, and several are handed back so that their rest state or next use can be checked.
// Motion is sampled frame by frame at 60 per second where a peak or an extreme matters, and in
// longer jumps where only the end state does. Triggers are set by hand in some tests and come from
// play in others, which then have to start play first.
constexpr float FRAME = 1.0f / 60;

// Adds up live particles and scattered pieces, because an effect may be made of either kind and
// has to show something in one of them.
int Particles(const host::Object& fx) {
    int n = 0;
    for (auto* p : fx.GetComponentsInChildren<host::ParticleSystem>()) n += p->particleCount();
    for (auto* p : fx.GetComponentsInChildren<host::PieceScatter>()) n += p->pieceCount();
    return n;
}

}  // namespace

TEST_F(BoardTest, EveryTriggeredStateExistsWithAClipAndIsReachedByItsTrigger) {
    GameScene& s = Start(Pic("1 2 / 3 4"));
    GamePools& p = *Inside(s).gamePools;
    const std::vector<std::string> block{"SuggestedMatch", "Reset", "NoMatches"};
    const std::vector<std::string> booster{"SuggestedMatch", "Reset"};
    struct Case {
        ObjectPool* pool;
        std::vector<std::string> states;
    };
    // Each list is fired in order on one object, so a state must be reachable from the one before
    // it, not only from rest.
    std::vector<Case> cases{{p.gemBoxPool, {"Open", "Close", "Reset", "NoMatches"}},
                            {p.shellPool, {"Open", "Close", "NoMatches"}},
                            {p.fishPool, {"Shoot", "NoMatches"}},
                            {p.carrotPotPool, {"Shoot", "NoMatches"}},
                            {p.stonePool, {"NoMatches"}},
                            {p.lifeBoxPool, {"NoMatches"}}};
    for (ObjectPool* b : p.blockPools) cases.push_back({b, block});
    for (ObjectPool* b :
         {p.horizontalBombPool, p.verticalBombPool, p.crossBombPool, p.dynamitePool, p.bigDynamitePool,
          p.colorBombPool, p.bigColorBombPool, p.bigCrossBombPool, p.colorGenBombPool})
        cases.push_back({b, booster});
    for (const Case& c : cases) {
        host::Object* o = c.pool->GetObject();
        ASSERT_TRUE(o);
        auto* a = o->GetComponent<host::Animator>();
        ASSERT_TRUE(a) << c.pool->prefabPath;
        for (const std::string& state : c.states) {
            EXPECT_TRUE(a->HasState(0, state)) << c.pool->prefabPath << " " << state;
            // A length above zero shows that the state really has a clip behind it.
            EXPECT_GT(a->GetClipLength(state), 0) << c.pool->prefabPath << " " << state;
            SetTrigger(*o, state);
            // One frame is all a trigger gets; a transition that took longer would fail here.
            session->Advance(FRAME);
            EXPECT_TRUE(a->IsInState(state))
                << c.pool->prefabPath << " " << state << " is in " << a->currentState();
        }
        c.pool->ReturnObject(o);
    }
}

TEST_F(BoardTest, HintPulseGrowsTheTileAndResetBringsItBackToRest) {
    GameScene& s = Start(Pic("1 1 2 / 3 4 2"));
    Play();
    TileEntity* t = At(0, 0);
    const host::Vec3 at = t->transform().localPosition;
    SetTrigger(t->object(), "SuggestedMatch");
    session->Advance(0.45f);
    EXPECT_GT(t->transform().localScale.x, 1.05f);
    // The pulse may change only the size. A shift would take the tile out of its cell.
    EXPECT_EQ(t->transform().localPosition, at);
    SetTrigger(t->object(), "Reset");
    session->Advance(0.3f);
    auto* a = t->object().GetComponent<host::Animator>();
    EXPECT_TRUE(a->IsInState("Idle")) << a->currentState();
    EXPECT_NEAR(t->transform().localScale.x, 1, 1e-5);
    EXPECT_NEAR(t->transform().localScale.y, 1, 1e-5);
    EXPECT_EQ(Inside(s).FindTileIndex(t), 0);
}

// A board left alone must go still: the hint pulses three times, grows and holds (the hint stays
// shown) for a while, then pulses again.
TEST_F(BoardTest, TheHintPulsesThreeTimesThenHoldsItsTilesGrownAndPulsesAgainAfterARest) {
    GameScene& s = Start(Pic("1 1 2 / 3 4 5"));  // one group: the hint shows it
    Play();
    TileEntity* t = At(0, 0);
    auto scale = [t] { return t->transform().localScale.x; };
    auto* a = t->object().GetComponent<host::Animator>();
    // Nobody taps, so the hint comes up by itself; the loop allows it 120 frames, or 2 s.
    for (int i = 0; i < 120 && !a->IsInState("SuggestedMatch"); ++i) session->Advance(FRAME);
    ASSERT_TRUE(Inside(s).suggestedMatch);
    ASSERT_TRUE(a->IsInState("SuggestedMatch"));
    int peaks = 0;
    float last = scale();
    bool rising = false;
    for (int i = 0; i < 186; ++i) {  // 3.1 s
        session->Advance(FRAME);
        // A peak is the first drop after a frame that rose. A level frame clears the flag, so
        // growing into the final hold does not count as a fourth.
        if (scale() < last && rising) ++peaks;
        rising = scale() > last;
        last = scale();
    }
    EXPECT_EQ(peaks, 3);
    session->Advance(0.1f);
    const float held = scale();
    EXPECT_NEAR(held, 1.1f, 1e-3);
    // Adding to the 3.2 s already passed, the samples fall at 3.7, 7.7 and 14.7 s. The sizes must
    // match exactly, since a board at rest may not drift at all.
    for (float wait : {0.5f, 4.0f, 7.0f}) {
        session->Advance(wait);
        EXPECT_EQ(scale(), held) << "resting";
    }
    session->Advance(0.6f);  // 15.3 s: past the 12 s rest
    EXPECT_LT(scale(), held - 0.01f);
    // The second round starts within the same state, with no new trigger from the test.
    EXPECT_TRUE(a->IsInState("SuggestedMatch"));
}

TEST_F(BoardTest, AGlowBreathesThreeTimesThenHoldsLitWithItsSparklesPausedAndBreathesOn) {
    GameScene& s = Start(Pic("1 H / 2 2"));
    TileEntity* booster = Inside(s).FindTile(1);
    // The picture has a single booster and so no touching pair; the highlight is switched on by
    // hand.
    booster->SetHighlight(&s, true);  // boosters that touch glow and sparkle
    host::Object* fx = booster->_bgEffect.Get();
    ASSERT_NE(fx, nullptr);
    auto* glow = fx->GetComponent<GlowPulse>();
    const auto sparkles = fx->GetComponentsInChildren<host::ParticleSystem>();
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(sparkles.size(), 1u);
    session->Advance(FRAME);
    EXPECT_TRUE(sparkles[0]->isPlaying());
    // Three full breaths and a further quarter, which brings the glow up to its high point, where
    // it stays.
    session->Advance(glow->period * 3.25f);
    const float scale = fx->transform().localScale.x, turned = fx->transform().localRotation;
    EXPECT_NEAR(scale, glow->scaleHigh, 1e-3);  // at its brightest
    EXPECT_FALSE(sparkles[0]->isPlaying());
    session->Advance(2);
    EXPECT_EQ(fx->transform().localScale.x, scale);
    EXPECT_EQ(fx->transform().localRotation, turned);
    EXPECT_EQ(sparkles[0]->particleCount(), 0);  // the last ones have died out: nothing moves
    // Two seconds of the rest have already been used, so this lands 0.2 s after its end.
    session->Advance(glow->restFor - 2 + 0.2f);
    EXPECT_TRUE(sparkles[0]->isPlaying());
    EXPECT_LT(fx->transform().localScale.x, scale - 1e-3);
    EXPECT_NE(fx->transform().localRotation, turned);
}

TEST_F(BoardTest, ATapOnALoneBlockShakesItSidewaysAndItEndsInItsCell) {
    GameScene& s = Start(Pic("1 2 2 / 3 3 4"));
    Play();
    TileEntity* lone = At(0, 0);
    // Taken before the tap, as the shake moves the tile away from this value.
    const float x0 = lone->transform().position().x;
    session->Tap(0, 0);
    float widest = 0;
    // Forty frames are two thirds of a second, long enough for the shake to end. The widest offset
    // is kept along the way, since the end position alone would not show that the tile moved.
    for (int i = 0; i < 40; ++i) {
        session->Advance(FRAME);
        widest = std::max(widest, std::abs(lone->transform().position().x - x0));
    }
    EXPECT_GT(widest, 0.02f);
    EXPECT_NEAR(lone->transform().position().x, x0, 1e-5);
    EXPECT_NEAR(lone->transform().position().x, s.tilePositions[0].x, 1e-5);
    EXPECT_NEAR(lone->transform().localRotation, 0, 1e-4);
    EXPECT_TRUE(lone->object().GetComponent<host::Animator>()->IsInState("Idle"));
}

// A clip adds to the tile's transform; a tween that writes over it in between (a fall, the
// landing squash) sets the rest the clip then sits on, and nothing of the clip is left after it.
TEST_F(BoardTest, AClipsMotionSitsOnWhatATweenWroteMeanwhile) {
    Start(Pic("1 2"));
    // The board's own tiles are left alone; the pose works on a separate object whose transform
    // the test sets itself.
    host::Object* o = host::CreateObject("Tile");
    auto* pose = o->AddComponent<TilePose>();
    host::Transform& t = o->transform();
    t.localPosition = {1, 2, 0};
    t.localRotation = 90;  // a shooter facing up
    // The first pose takes the current values as its rest: x 1 + 0.05 gives 1.05 and rotation 90 +
    // 5 gives 95.
    pose->Set({0.05f, 0}, 5, {1.1f, 0.9f});
    EXPECT_FLOAT_EQ(t.localPosition.x, 1.05f);
    EXPECT_FLOAT_EQ(t.localRotation, 95);
    EXPECT_FLOAT_EQ(t.localScale.y, 0.9f);
    t.localPosition = {4, -1, 0};  // a fall tween's frame
    t.localScale.y = 1;            // the landing squash's last frame
    // Values written since the last pose become the new rest, so x is 4 + 0.02. Rotation was not
    // written, so its rest is still 90 and the result is 92, not 97; the x scale likewise stays at
    // 1.1 and does not build up.
    pose->Set({0.02f, 0}, 2, {1.1f, 1.05f});
    EXPECT_FLOAT_EQ(t.localPosition.x, 4.02f);
    EXPECT_FLOAT_EQ(t.localPosition.y, -1);
    EXPECT_FLOAT_EQ(t.localRotation, 92);
    EXPECT_FLOAT_EQ(t.localScale.x, 1.1f);
    EXPECT_FLOAT_EQ(t.localScale.y, 1.05f);
    // A neutral pose leaves the bare rest: the tween's x of 4 and the first rotation of 90.
    pose->Set({}, 0, {1, 1});
    EXPECT_FLOAT_EQ(t.localPosition.x, 4);
    EXPECT_FLOAT_EQ(t.localRotation, 90);
    EXPECT_FLOAT_EQ(t.localScale.x, 1);
    EXPECT_FLOAT_EQ(t.localScale.y, 1);
}

TEST_F(BoardTest, BoostersMoveWhileIdleAndComeBackToRest) {
    Start(Pic("H 1 / 2 3"));
    Play();
    TileEntity* b = At(0, 0);
    float most = 0;
    // A hundred frames, about 1.7 s, in which the rocking must pass 2 degrees but stay below 6.
    // The largest tilt either way is kept, as a single sample could fall near the upright
    // position.
    for (int i = 0; i < 100; ++i) {
        session->Advance(FRAME);
        most = std::max(most, std::abs(b->transform().localRotation));
    }
    EXPECT_GT(most, 2);
    EXPECT_LT(most, 6);
    // Back in its pool it is at rest, whatever the idle motion was doing.
    ReturnToPool(&b->object());
    // The tile can still be read here, because going back to the pool resets it and does not
    // destroy it.
    EXPECT_FLOAT_EQ(b->transform().localRotation, 0);
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 1);
}

TEST_F(BoardTest, EveryEffectPoolEmitsWhenTakenAndAgainOnItsNextUse) {
    GameScene& s = Start(Pic("1 2"));
    GamePools& p = *Inside(s).gamePools;
    for (ObjectPool* pool :
         {p.comboBoosterParticlesPool,   p.block1ParticlesPool,       p.block2ParticlesPool,
          p.block3ParticlesPool,         p.block4ParticlesPool,       p.block5ParticlesPool,
          p.block6ParticlesPool,         p.ballParticlesPool,         p.stoneParticlesPool,
          p.collectableParticlesPool,    p.commonTailsParticlesPool,  p.boosterSpawnParticlesPool,
          p.horizontalBombParticlesPool, p.verticalBombParticlesPool, p.dynamiteParticlesPool,
          p.colorBombParticlesPool,      p.iceParticlesPool,          p.bubbleParticlesPool,
          p.laserParticlesPool,          p.commonExplodeEffectPool,   p.awardBooosterParticlesPool,
          p.comboBoosterSpawnPool,       p.comboColorBombPool,        p.bigColorBombParticlesPool,
          p.smallHorseParticlesPool}) {
        // The second round takes an effect after one has been returned, which shows that a used
        // effect starts over and not just a new one.
        for (int use = 0; use < 2; ++use) {
            // Nobody plays it here (as for a blocker's break): the effect starts itself.
            host::Object* fx = pool->GetObject();
            ASSERT_TRUE(fx);
            // A quarter of a second leaves time for effects that do not emit on their first frame.
            session->Advance(0.25f);
            EXPECT_GT(Particles(*fx), 0) << pool->prefabPath << " use " << use;
            pool->ReturnObject(fx);
        }
    }
}

TEST_F(BoardTest, ExplosionSparksTakeTheTintsOfTheTileTables) {
    GameScene& s = Start(Pic("1 2"));
    GamePools& p = *Inside(s).gamePools;
    auto sparkColor = [&](host::Object* fx) {
        host::Transform* sparks = fx->transform().Find("Sparks");
        EXPECT_TRUE(sparks) << fx->name;
        // EXPECT does not stop the lambda, so a missing child still has to give some colour back
        // instead of being followed.
        return sparks ? sparks->object().GetComponent<host::ParticleSystem>()->startColor
                      : host::Color::Clear();
    };
    const auto& colors = BlockDefault::Colors();
    // The shared effect: every obstacle with a colour in the table, the egg by its merge colour.
    for (BlockType type : {BlockType::Honey, BlockType::Jelly, BlockType::Box3, BlockType::MetalBox}) {
        TileEntity* tile = p.GetBlockByType(type);
        host::Object* fx = p.GetParticles(*tile);
        ASSERT_TRUE(fx) << host::EnumName(type);
        session->Advance(FRAME);
        // In the shared effect each particle system carries the tint, not just the sparks.
        for (auto* ps : fx->GetComponentsInChildren<host::ParticleSystem>())
            EXPECT_EQ(ps->startColor, colors.at(type).front())
                << host::EnumName(type) << " " << ps->object().name;
        // Handed back before the next type, which may then get the same object and must tint it
        // afresh.
        ReturnToPool(fx);
        ReturnToPool(&tile->object());
    }
    // Pins one colour to a fixed value, since the other checks only compare effects with the
    // tables themselves.
    EXPECT_EQ(colors.at(BlockType::Honey).front(), host::Color::RGB8(0xfc, 0x79, 0x00));
    // Their own effects: the ball, the stone and the horse by the table, colour blocks by their colour.
    for (BlockType type : {BlockType::Ball, BlockType::Stone, BlockType::SmallHorse}) {
        TileEntity* tile = p.GetBlockByType(type);
        host::Object* fx = p.GetParticles(*tile);
        ASSERT_TRUE(fx);
        EXPECT_EQ(sparkColor(fx), colors.at(type).front()) << host::EnumName(type);
        ReturnToPool(fx);
        ReturnToPool(&tile->object());
    }
    // The loop number serves as block type, pool index and spark colour index, so the three must
    // keep the same order.
    for (int k = 0; k < 6; ++k) {
        host::Object* fx =
            p.blockPools[size_t(k)] ? p.GetParticles(*p.GetBlockByType(BlockType(k))) : nullptr;
        ASSERT_TRUE(fx);
        EXPECT_EQ(sparkColor(fx), BlockSparkColors()[size_t(k)]) << "Block" << k + 1;
    }
}

// The big dynamite's swell is a tween; its idle motion stands aside meanwhile and does not
// shrink it back.
TEST_F(BoardTest, TheBigDynamiteSwellsToTwiceItsSizeBeforeItsBlast) {
    GameScene& s = Start(Pic("D D 1 2 / 3 4 1 2 / 1 2 3 4 / 3 4 1 2"));
    Play();
    session->Tap(0, 0);
    float widest = 0;
    bool animatorOffWhileSwelling = true;
    // Runs for 3 s, enough to take in the merge and the swell.
    for (int i = 0; i < 180; ++i) {
        session->Advance(FRAME);
        // The big dynamite appears only during the move, so it is looked up under its pool on each
        // frame and not held from the start.
        for (auto* b : Inside(s).gamePools->bigDynamitePool->object().GetComponentsInChildren<Booster>()) {
            const float sx = b->transform().localScale.x;
            widest = std::max(widest, sx);
            // Above 1.2 the swell counts as under way, and an animator still running would write
            // its own scale over the tween's.
            if (sx > 1.2f && b->object().GetComponent<host::Animator>()->enabled())
                animatorOffWhileSwelling = false;
        }
    }
    EXPECT_GT(widest, 1.9f);
    EXPECT_LT(widest, 2.05f);
    EXPECT_TRUE(animatorOffWhileSwelling);
}

TEST_F(BoardTest, ALostLifesPipIsThrownUpFallsAndIsGoneAfterASecond) {
    GameScene& s = Start(Pic("1 2"));
    // Taken straight from the pool; the pip's flight does not need the tile to be on the board.
    TileEntity* melon = Inside(s).gamePools->GetBlockByType(BlockType::Watermelon);
    ASSERT_TRUE(melon);
    host::Transform* pip = melon->transform().Find("Pip");
    ASSERT_TRUE(pip);
    const host::Vec3 from = pip->position();
    static_cast<Block*>(melon)->PlayLoseLifeAnim(pip->object());
    host::Object* piece = nullptr;
    // The thrown piece is not returned by the call, so it is found by name among the scene's root
    // objects.
    for (host::Object* o : s.object().scene()->GetRootObjects())
        if (o->name == "TempEffect") piece = o;
    ASSERT_TRUE(piece);
    // The piece is destroyed at the end of its flight. The reference then tests false, where the
    // plain pointer would be left dangling.
    host::Ref<host::Object> ref(piece);
    session->Advance(0.12f);
    EXPECT_GT(ref->transform().position().y, from.y + 0.5f);  // rising
    // The checks fall at 0.12, 0.72 and 1.12 s after the throw: up by more than half a unit, below
    // the start, then gone.
    session->Advance(0.6f);
    EXPECT_LT(ref->transform().position().y, from.y);  // and fallen past where it started
    session->Advance(0.4f);
    EXPECT_FALSE(ref);
}
