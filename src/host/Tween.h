#pragma once
// Tweens: values that change over time, driven by the engine once a frame (after tasks and
// timers, before the main-thread queue).
//
//   host::Tweens::Move(tile.transform(), cellCentre, fallSpeed)
//       .SetEase(host::Ease::InQuad)
//       .OnComplete([ref = host::Ref<Tile>(&tile)] { if (ref) ref->PlayFallAnim(); });
//
// A tween starts advancing on the frame after it was made, so a 0.5 s tween made together with
// a `WaitSeconds(0.5f)` ends on the same frame the wait does. Start values are read when the
// tween starts (after its delay), so tweens chained in a sequence pick up where the previous
// one left off. A finished or killed tween is gone; its handle then reads as inactive and
// every call on it does nothing. A tween whose target has been destroyed ends quietly: none
// of its callbacks runs again. A sequence ends the same way when one of its steps is about to
// touch a destroyed target, or when its own target (`SetTarget`) is gone; a sequence callback
// that uses an object after that object's steps are over should hold a `Ref`. Tween objects
// are pooled, so a warm game makes no allocation per frame for tweens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Ease.h"
#include "host/Fadeable.h"
#include "host/Math.h"
#include "host/Random.h"
#include "host/Ref.h"
#include "host/Task.h"

namespace host {

class Transform;
struct TweenCore;
class TweenManager;

enum class LoopType : uint8_t {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode : uint8_t {
    Shortest,   // turn the short way round (never more than half a turn)
    Beyond360,  // turn through the whole difference, whole revolutions included
};

enum class PathType : uint8_t { Linear, CatmullRom };

// Where a shake may go and how it behaves.
struct ShakeSettings {
    int vibrato = 10;       // shakes per second
    float randomness = 90;  // degrees of random change of direction between shakes (0..180)
    bool snapping = false;  // round the shaken values to whole units
    bool fadeOut = true;    // shakes get smaller towards the end
};

// A weak handle to a tween, cheap to copy and safe to keep after the tween ended.
class TweenRef {
  public:
    TweenRef() = default;

    bool IsActive() const;   // exists and has neither finished nor been killed
    bool IsPlaying() const;  // active and not paused
    void Pause();
    void Play();
    // Ends the tween; with `complete` it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Seconds played so far, delay included (0 once the tween is gone).
    float Elapsed() const;
    // For `co_await` in a task: resumes on the first frame after the tween has ended
    // (completed, killed or target destroyed).
    detail::WaitAwaiter AwaitCompletion() const;

    bool operator==(const TweenRef& o) const { return serial_ == o.serial_; }

  protected:
    friend class TweenManager;
    friend class Tweens;
    friend class SequenceHandle;
    TweenCore* Resolve() const;
    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // 0: no tween
};

// The fluent settings shared by tweens and sequences. Each returns the handle again. Delay and
// loops are fixed once a tween has started or has been put in a sequence, and inside a
// sequence the sequence's time scale and clock apply; such calls are ignored with a warning.
template <class Self>
class TweenSettings : public TweenRef {
  public:
    Self SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    // loops: how many times it plays; -1 for ever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart);
    Self SetDelay(float seconds);
    Self SetTimeScale(float scale);
    // Advances with real time, ignoring the engine's time scale.
    Self SetIgnoreTimeScale(bool ignore = true);
    Self SetId(std::string id);
    Self SetId(int id);
    // The object the tween belongs to: it can be killed through it and ends with it.
    Self SetTarget(const Trackable* target);
    // The end value is taken as an offset from the start value.
    Self SetRelative(bool relative = true);
    Self OnStart(std::function<void()> fn);
    Self OnUpdate(std::function<void()> fn);
    Self OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Self OnComplete(std::function<void()> fn);
    // When the tween goes away by completing or by a kill (not when its target died).
    Self OnKill(std::function<void()> fn);

  private:
    Self Me() const { return static_cast<const Self&>(*this); }
};

class TweenHandle : public TweenSettings<TweenHandle> {
  public:
    TweenHandle() = default;
    // Starts from this value instead of the current one; it is applied at once.
    TweenHandle From(float value);
    TweenHandle From(int value);
    TweenHandle From(Vec3 value);
    TweenHandle From(Color value);

  private:
    friend class TweenManager;
    friend class Tweens;
    friend class SequenceHandle;
};

// A timeline of tweens and callbacks. Tweens added to a sequence are driven by it; they can no
// longer be paused or killed on their own. Set a tween up fully before adding it.
class SequenceHandle : public TweenSettings<SequenceHandle> {
  public:
    SequenceHandle() = default;
    // Tweens and sequences alike; each must be fresh (not started, not in a sequence).
    SequenceHandle Append(TweenRef tween);  // after everything so far
    SequenceHandle Join(TweenRef tween);    // together with the previously added tween
    SequenceHandle Insert(float atSeconds, TweenRef tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle PrependInterval(float seconds);
    SequenceHandle AppendCallback(std::function<void()> fn);
    SequenceHandle InsertCallback(float atSeconds, std::function<void()> fn);
    // Length of one loop, as laid out so far.
    float Duration() const;

  private:
    friend class Tweens;
    SequenceHandle Add(double at, TweenRef child);
};

// Makes tweens in the current engine.
class Tweens {
  public:
    // Transforms. The target is the transform's object.
    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveLocalX(Transform& t, float to, float duration);
    static TweenHandle MoveLocalY(Transform& t, float to, float duration);
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);
    static TweenHandle ScaleX(Transform& t, float to, float duration);
    static TweenHandle ScaleY(Transform& t, float to, float duration);
    static TweenHandle Rotate(Transform& t, float toDegrees, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle RotateLocal(Transform& t, float toDegrees, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    // Hops to `to` in `jumps` arcs of height `power`; the ease drives the whole way.
    static TweenHandle Jump(Transform& t, Vec3 to, float power, int jumps, float duration);
    static TweenHandle JumpLocal(Transform& t, Vec3 to, float power, int jumps, float duration);
    // Follows the points from where the transform is, at an even speed along the way.
    static TweenHandle Path(Transform& t, std::vector<Vec3> points, float duration,
                            PathType type = PathType::Linear);
    static TweenHandle PathLocal(Transform& t, std::vector<Vec3> points, float duration,
                                 PathType type = PathType::Linear);
    // Shakes the local position (strength per axis) and comes back to where it started.
    static TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, ShakeSettings s = {});
    static TweenHandle ShakeRotation(Transform& t, float duration, float strengthDegrees,
                                     ShakeSettings s = {});
    static TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, ShakeSettings s = {});

    // Anything with a getter and a setter. With a target, the tween ends with the target and
    // the accessors are never called after it is gone.
    static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to,
                          float duration, const Trackable* target = nullptr);
    static TweenHandle To(std::function<int()> get, std::function<void(int)> set, int to, float duration,
                          const Trackable* target = nullptr);
    static TweenHandle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
                          const Trackable* target = nullptr);
    static TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color to,
                          float duration, const Trackable* target = nullptr);
    static TweenHandle Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                             Vec3 strength, ShakeSettings s = {}, const Trackable* target = nullptr);

    // Opacity and colour of a sprite, UI graphic or canvas group.
    static TweenHandle Fade(IFadeable& target, float to, float duration);
    static TweenHandle Fade(const Trackable* target, std::function<float()> get,
                            std::function<void(float)> set, float to, float duration);
    // Through a weak handle: nothing is made when the target is already gone.
    template <class T>
    static TweenHandle Fade(const Ref<T>& target, std::function<float()> get, std::function<void(float)> set,
                            float to, float duration) {
        if (!target) return {};
        return Fade(static_cast<const Trackable*>(target.Get()), std::move(get), std::move(set), to,
                    duration);
    }
    static TweenHandle ColorTo(IColorable& target, Color to, float duration);

    // A number running from `from` to `to`; `onStep` gets every value on the way.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onStep);
    static TweenHandle Value(int from, int to, float duration, std::function<void(int)> onStep);

    static SequenceHandle Sequence();

    // Ends the top-level tweens with that id or target (tweens inside sequences are reached
    // through their sequence). Returns how many were ended.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int Kill(const Trackable* target, bool complete = false);
    static int Kill(Transform& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(std::string_view id);
    static bool IsTweening(int id);
    static bool IsTweening(const Trackable* target);
    static int ActiveCount();
};

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Ease of new tweens unless they set one; new sequences are linear.
    Ease defaultEase = Ease::OutQuad;
    // Shakes draw from a generator of their own, so animations never shift the game's random
    // sequence; it is seeded for repeatable runs.
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

    // Engine side: advance every playing tween by the frame's (scaled or real) time.
    void Tick(float dt, float unscaledDt);

    int ActiveCount() const;
    // Seconds until a playing tween changes anything: what is left of its delay, or `poll` once
    // it runs (a running tween that draws keeps the frame changing); infinity when none plays.
    double SecondsUntilDue(double poll, float timeScale) const;
    // What the tweens that run now move (their id, or their target's object name), for the
    // engine's redraw log.
    std::vector<std::string> PlayingNames() const;

    // Used by the handles and factories.
    TweenCore* Resolve(uint32_t index, uint64_t serial) const;
    TweenCore& Acquire(bool sequence);
    static TweenHandle HandleOf(const TweenCore& t);
    // Ends live top-level tweens that match; returns how many.
    int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete);
    bool AnyWhere(const std::function<bool(const TweenCore&)>& match) const;
    void Finish(TweenCore& t, bool complete);

  private:
    friend class SequenceHandle;

    enum class Status { Ok, Dead, Stopped };

    void Drive(TweenCore& t, double newTime);
    void KillQuietly(TweenCore& t);
    void Release(TweenCore& t);
    void Reap();

    Status Goto(TweenCore& t, double newTime, bool silent);
    Status StepLoops(TweenCore& t, int fromLoop, int toLoop, double toPos, bool ends, bool silent);
    Status Advance(TweenCore& seq, double from, double to, bool silent);
    Status Rewind(TweenCore& seq);
    Status Apply(TweenCore& t, float eased);
    bool Capture(TweenCore& t);
    bool Fire(TweenCore& t, const std::function<void()>& fn, bool silent);
    bool TargetAlive(const TweenCore& t) const;
    void MakeShake(TweenCore& t);

    std::vector<std::unique_ptr<TweenCore>> slots_;
    std::vector<uint32_t> free_;
    std::vector<TweenCore*> running_;  // top-level tweens in creation order
    bool needsReap_ = false;           // some of them were killed or moved into sequences
    Rng random_{0x5EED7E4Eu};
};

}  // namespace host
