#include "board/TileAnimations.h"

#include <cmath>
#include <functional>
#include <memory>

#include "board/BoardEffects.h"
#include "board/TileEntity.h"
#include "boosters/TileTemplates.h"
#include "host/Random.h"
#include "host/Rigidbody2D.h"

namespace Tessel {

namespace {

constexpr float PI = 3.14159265f;

// A wobble that dies out over the clip: `cycles` swings of `amp` at t in 0..1.
float Damped(float t, float cycles, float amp) {
    return amp * std::sin(2 * PI * cycles * t) * (1 - t);
}
float SmoothStep(float t) {
    t = host::mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

using PoseFn = std::function<void(TilePose&, float)>;

// Looping clips catch the eye for a few plays, then rest, so a board left alone goes still.
struct Rest {
    int after = 0;  // loops played between rests
    float at = 0;   // normalised time of the pose held
    float seconds = 0;
};

host::ClipPtr PoseClip(std::string name, float length, bool loop, PoseFn fn, Rest rest = {}) {
    auto clip = std::make_shared<host::AnimationClip>();
    clip->restAfter = rest.after;
    clip->restAt = rest.at;
    clip->restFor = rest.seconds;
    const void* key = clip.get();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->sample = [key, fn = std::move(fn)](host::Object& o, float t) {
        auto* pose = o.GetComponent<TilePose>();
        if (!pose) pose = o.AddComponent<TilePose>();
        pose->Track(key, t);
        fn(*pose, t);
    };
    return clip;
}

// Looping clips are sampled with normalised time that keeps growing; only its fraction matters.
float Phase(float t) {
    return t - std::floor(t);
}

// The hint pulses three times, then holds its tiles grown (the hint stays shown) and pulses
// again after a while.
host::ClipPtr SuggestedMatchClip(bool withIdle) {
    return PoseClip(
        "SuggestedMatch", 0.9f, true,
        [withIdle](TilePose& p, float t) {
            const float s = std::sin(PI * Phase(t));
            const float k = 1 + (HINT_GROWTH - 1) * s * s;
            p.Set({}, withIdle ? 4 * std::sin(2 * PI * Phase(t)) : 0, {k, k});
        },
        Rest{.after = 3, .at = 0.5f, .seconds = 12});
}

// Back to rest from wherever the previous state left the tile.
host::ClipPtr ResetClip() {
    return PoseClip("Reset", 0.15f, false, [](TilePose& p, float t) {
        const float k = SmoothStep(t);
        auto lerp = [k](float a, float b) { return host::mathf::Lerp(a, b, k); };
        p.Set({lerp(p.entryOffset.x, 0), lerp(p.entryOffset.y, 0)}, lerp(p.entryRotation, 0),
              {lerp(p.entryScale.x, 1), lerp(p.entryScale.y, 1)});
    });
}

// A short "no": side to side, dying out.
host::ClipPtr NoMatchesClip() {
    return PoseClip("NoMatches", 0.4f, false, [](TilePose& p, float t) {
        p.Set({Damped(t, 3, 0.07f), 0}, Damped(t, 3, -5), {1, 1});
    });
}

// Opening stretches the tile up, closing squashes it down; both settle back.
host::ClipPtr OpenClip() {
    return PoseClip("Open", 0.35f, false, [](TilePose& p, float t) {
        p.Set({}, 0, {1 - Damped(t, 1.5f, 0.08f), 1 + Damped(t, 1.5f, 0.18f)});
    });
}
host::ClipPtr CloseClip() {
    return PoseClip("Close", 0.35f, false, [](TilePose& p, float t) {
        p.Set({}, 0, {1 + Damped(t, 1.5f, 0.12f), 1 - Damped(t, 1.5f, 0.15f)});
    });
}

// The shooter pulls in, then kicks as it throws (its throw follows 0.2 s after the trigger).
host::ClipPtr ShootClip() {
    return PoseClip("Shoot", 0.4f, false, [](TilePose& p, float t) {
        const float pull = t < 0.5f ? SmoothStep(t / 0.5f) : 1 - SmoothStep((t - 0.5f) / 0.5f);
        const float kick = t < 0.5f ? 0 : Damped((t - 0.5f) / 0.5f, 1, SHOOT_KICK);
        p.Set({}, 0, {1 - SHOOT_PULL * pull + kick, 1 - SHOOT_PULL * pull + kick});
    });
}

// Boosters rock gently and breathe, so the eye finds them on a full board; twice, then they
// rest upright for a while.
host::ClipPtr BoosterIdleClip() {
    return PoseClip(
        "Idle", 1.6f, true,
        [](TilePose& p, float t) {
            const float a = 2 * PI * Phase(t);
            const float k = 1 + BOOSTER_BREATH * std::sin(2 * a);
            p.Set({}, 4 * std::sin(a), {k, k});
        },
        Rest{.after = 2, .at = 0, .seconds = 12});
}

void AddTriggered(host::Animator& a, const std::string& state, host::ClipPtr clip, bool backToIdle) {
    a.AddState(state, std::move(clip));
    a.AddTriggerTransition("Any State", state, state);
    if (backToIdle) a.AddExitTransition(state, "Idle");
}

}  // namespace

void TilePose::Set(host::Vec2 o, float r, host::Vec2 s) {
    host::Transform& t = transform();
    host::Vec3& p = t.localPosition;
    host::Vec3& sc = t.localScale;
    // Unchanged since our last write: take our part off. Changed: what is there is the rest.
    const bool ours = written_;
    const float bx = ours && p.x == writtenPos_.x ? p.x - offset.x : p.x;
    const float by = ours && p.y == writtenPos_.y ? p.y - offset.y : p.y;
    const float br = ours && t.localRotation == writtenRot_ ? t.localRotation - rotation : t.localRotation;
    const float bsx = ours && sc.x == writtenScale_.x && scale.x != 0 ? sc.x / scale.x : sc.x;
    const float bsy = ours && sc.y == writtenScale_.y && scale.y != 0 ? sc.y / scale.y : sc.y;
    offset = o;
    rotation = r;
    scale = s;
    p.x = bx + o.x;
    p.y = by + o.y;
    t.localRotation = br + r;
    sc.x = bsx * s.x;
    sc.y = bsy * s.y;
    writtenPos_ = p;
    writtenRot_ = t.localRotation;
    writtenScale_ = sc;
    written_ = true;
}

void TilePose::Forget() {
    offset = entryOffset = {};
    rotation = entryRotation = 0;
    scale = entryScale = {1, 1};
    written_ = false;
    lastClip_ = nullptr;
    lastT_ = 0;
}

void TilePose::Track(const void* clip, float t) {
    if (clip != lastClip_ || t < lastT_) {
        entryOffset = offset;
        entryRotation = rotation;
        entryScale = scale;
    }
    lastClip_ = clip;
    lastT_ = t;
}

host::Animator* AddTileAnimator(host::Object& tile, TileMotion motion) {
    if (!tile.GetComponent<TilePose>()) tile.AddComponent<TilePose>();
    auto* a = tile.AddComponent<host::Animator>();
    const bool booster = motion == TileMotion::Booster;
    a->AddState("Idle", booster ? BoosterIdleClip() : nullptr);
    // "Reset" first: a press ends the hint before the tap's own trigger plays.
    AddTriggered(*a, "Reset", ResetClip(), true);
    AddTriggered(*a, "SuggestedMatch", SuggestedMatchClip(booster), false);
    if (!booster) AddTriggered(*a, "NoMatches", NoMatchesClip(), true);
    if (motion == TileMotion::Chest) {
        AddTriggered(*a, "Open", OpenClip(), true);
        AddTriggered(*a, "Close", CloseClip(), true);
    }
    if (motion == TileMotion::Shooter) AddTriggered(*a, "Shoot", ShootClip(), true);
    return a;
}

namespace {

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

void DressTile(std::string_view path, host::Object& o) {
    if (o.GetComponent<host::Animator>()) return;
    auto* block = o.GetComponent<Block>();
    if (!block) return;
    // Cells that draw nothing need no motion.
    if (block->type == BlockType::Empty || block->type == BlockType::None ||
        block->type == BlockType::BigSpot)
        return;
    TileMotion m = TileMotion::Block;
    if (const TileTemplate* t = FindTileTemplate(block->type)) {
        if (t->cls == "BlockAutoResetMerge" || t->cls == "BlockAutoSwitchMerge") m = TileMotion::Chest;
        if (t->cls == "BlockShoot") m = TileMotion::Shooter;
    }
    (void)path;
    AddTileAnimator(o, m);
}

}  // namespace

void ThrowLifePiece(host::Object& piece) {
    auto* body = piece.GetComponent<host::Rigidbody2D>();
    if (!body) body = piece.AddComponent<host::Rigidbody2D>();
    body->SetGravityScale(6);
    body->AddForce({host::Random::Range(-4.0f, 4.0f), host::Random::Range(10.0f, 17.0f)},
                   host::ForceMode2D::Impulse);
    body->AddTorque(host::Random::Range(-10.0f, 10.0f), host::ForceMode2D::Impulse);
}

host::Object* DressPooledObject(std::string_view path, host::Object* object) {
    if (!object) return object;
    if (StartsWith(path, "Tiles/")) {
        DressTile(path, *object);
    } else if (StartsWith(path, "Boosters/")) {
        if (!object->GetComponent<host::Animator>()) AddTileAnimator(*object, TileMotion::Booster);
    } else if (StartsWith(path, "Effects/")) {
        DressEffect(path, *object);
    }
    return object;
}

}  // namespace Tessel
