#pragma once
// Inside of the tween machinery; game code uses the handles of "host/Tween.h".
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/Tween.h"

namespace host {

// Up to four floats: a float, an int, a Vec3 or a Color, as the tween's access needs.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
    static TweenValue Of(float f) { return {{f, 0, 0, 0}}; }
    static TweenValue Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

struct TweenCore {
    enum class Kind : uint8_t { Tweener, Sequence };
    // What a tweener writes to.
    enum class Access : uint8_t {
        None,
        Position,
        LocalPosition,
        LocalScale,
        Rotation,
        LocalRotation,
        Float,
        Int,
        Vec3,
        Color,
        Alpha,     // an IFadeable
        Colorable  // an IColorable
    };
    enum class Plugin : uint8_t { Plain, Jump, Path, Shake };

    struct Item {
        double at = 0;
        TweenCore* tween = nullptr;      // a child, or
        std::function<void()> callback;  // a callback at `at`
    };

    // Identity.
    uint32_t index = 0;
    uint64_t serial = 0;
    Kind kind = Kind::Tweener;
    TweenCore* parent = nullptr;
    int64_t bornFrame = 0;

    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = DEFAULT_OVERSHOOT;
    float timeScale = 1;
    bool realtime = false;
    bool relative = false;
    std::string stringId;
    int intId = 0;
    bool hasIntId = false;
    const void* targetPtr = nullptr;
    std::shared_ptr<const Trackable*> targetToken;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    double time = 0;  // played so far, delay included
    int loopIndex = 0;
    double loopPos = 0;
    bool started = false;
    bool completed = false;
    bool playing = true;
    bool killed = false;
    bool busy = false;  // being driven: completions asked for meanwhile wait
    bool wantComplete = false;

    // Tweener.
    Access access = Access::None;
    Plugin plugin = Plugin::Plain;
    uint8_t axisMask = 0b111;  // Vec3 transform accesses: the axes written
    RotateMode rotateMode = RotateMode::Shortest;
    bool fromSet = false;
    bool snapping = false;
    Transform* transform = nullptr;
    IFadeable* fadeable = nullptr;
    IColorable* colorable = nullptr;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<Vec3()> getVec3;
    std::function<void(Vec3)> setVec3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    TweenValue start, end, change;

    // Jump.
    float jumpPower = 0;
    int jumps = 1;
    // Path: the points (start first) and the cumulative length at every sample.
    PathType pathType = PathType::Linear;
    std::vector<Vec3> points;
    std::vector<float> lengths;
    // Shake: the offsets visited in turn; the last one is zero.
    Vec3 shakeStrength;
    ShakeSettings shake;
    std::vector<Vec3> offsets;

    // Sequence.
    std::vector<Item> items;
    double seqDuration = 0;  // length of one loop
    double lastStart = 0;    // where the last added tween starts (for Join)
    double seqPos = -1;      // last applied timeline position; -1 before the start

    bool IsSequence() const { return kind == Kind::Sequence; }
    double LoopDuration() const { return IsSequence() ? seqDuration : duration; }
    double FullDuration() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return delay + LoopDuration() * loops;
    }
    TweenCore& Root() {
        TweenCore* t = this;
        while (t->parent) t = t->parent;
        return *t;
    }
    // Back to a fresh tween; containers keep their capacity for the next user.
    void Reset();
};

// Writes a value to the tween's target now (for a start value given with `From`).
void WriteTweenValue(TweenCore& t, const TweenValue& v);

}  // namespace host
