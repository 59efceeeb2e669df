// Tween handles, their fluent settings, and the factories of `Tweens`.
#include <algorithm>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Tween.h"
#include "host/TweenCore.h"

namespace host {
namespace {
using Access = TweenCore::Access;
using Plugin = TweenCore::Plugin;

// Null while no engine is current. Handle methods, Kill and IsTweening go through here and then do
// nothing or report nothing, whereas the factories call Engine::Current() because they need an
// engine to create a tween in.
TweenManager* Manager() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->tweens() : nullptr;
}

// Timing is part of a sequence's layout and of a running tween's progress. Speed and clock
// may change while a top-level tween runs.
bool TimingLocked(const TweenCore& t, const char* what, bool whileRunning = false) {
    // `whileRunning` lifts only the started check. A child is locked even before it starts,
    // because Add has already counted its delay, duration and loops into the length of the
    // sequence.
    if (!t.parent && (!t.started || whileRunning)) return false;
    Log::Warn("Tween {} ignored: the tween has started or is in a sequence", what);
    return true;
}

// A callback cannot be swapped out while it may be the one running.
bool SetCallback(TweenCore& t, std::function<void()>& slot, std::function<void()> fn) {
    // Assigning to a std::function destroys the closure it held, which must not happen while that
    // closure executes. The busy flag is read at the root because a sequence drives its children.
    // An empty slot has nothing to destroy and can be filled at any moment.
    if (t.Root().busy && slot) {
        Log::Warn("Tween callback not replaced: the tween is running its callbacks");
        return false;
    }
    slot = std::move(fn);
    return true;
}
}  // namespace

// ---- TweenRef ----

TweenCore* TweenRef::Resolve() const {
    // A handle holds only an index and a serial, so its methods look the tween up again on each
    // call and must expect null. A child counts as gone as soon as its root is killed, whatever
    // its own flag says.
    TweenManager* m = Manager();
    TweenCore* t = m ? m->Resolve(index_, serial_) : nullptr;
    if (!t || t->Root().killed) return nullptr;
    return t;
}

// Stricter than Resolve: a tween whose tracked target has died is inactive even if it has not been
// cleaned up yet. Without a token there is no target to check, and the tween is active as long as
// it resolves.
bool TweenRef::IsActive() const {
    const TweenCore* t = Resolve();
    return t && (!t->targetToken || *t->targetToken);
}

// The flag is taken from the root, since Pause and Play leave children alone and a child moves
// only with its sequence.
bool TweenRef::IsPlaying() const {
    TweenCore* t = Resolve();
    return t && IsActive() && t->Root().playing;
}

// Does nothing for a child; pause the outermost sequence instead.
void TweenRef::Pause() {
    if (TweenCore* t = Resolve(); t && !t->parent) t->playing = false;
}

void TweenRef::Play() {
    if (TweenCore* t = Resolve(); t && !t->parent) t->playing = true;
}

void TweenRef::Kill(bool complete) {
    TweenCore* t = Resolve();
    if (!t) return;
    if (t->parent) {
        Log::Warn("Tween kill ignored: the tween is driven by its sequence");
        return;
    }
    // Resolve returned a tween, so a manager exists and needs no null check here.
    Manager()->Finish(*t, complete);
}

// Includes the delay; zero once the handle no longer resolves.
float TweenRef::Elapsed() const {
    const TweenCore* t = Resolve();
    return t ? float(t->time) : 0.0f;
}

// The lambda holds its own copy of the handle, so this one may go away while the coroutine waits.
// The wait ends on a kill or the death of the target as well as on normal completion, and for a
// stale handle the condition is true from the outset.
detail::WaitAwaiter TweenRef::AwaitCompletion() const {
    const TweenRef self = *this;
    return WaitUntil([self] { return !self.IsActive(); });
}

// ---- TweenSettings ----

template <class Self>
Self TweenSettings<Self>::SetEase(Ease ease, float overshoot) {
    // Easing does not alter any length, so it may be changed on running tweens and on children,
    // unlike the timing settings below.
    if (TweenCore* t = Resolve()) {
        t->ease = ease;
        t->overshoot = overshoot;
    }
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1, which FullDuration turns into infinity, and zero becomes
    // one: -5 gives -1, 0 gives 1, 3 stays 3.
    if (TweenCore* t = Resolve(); t && !TimingLocked(*t, "loops")) {
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType = type;
    }
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetDelay(float seconds) {
    // Refused after the start, because the time already played includes the delay.
    if (TweenCore* t = Resolve(); t && !TimingLocked(*t, "delay")) t->delay = std::max(0.0f, seconds);
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetTimeScale(float scale) {
    // A top-level tween may change speed while it runs; inside a sequence the sequence decides.
    if (TweenCore* t = Resolve(); t && !TimingLocked(*t, "time scale", true))
        t->timeScale = std::max(0.0f, scale);
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetIgnoreTimeScale(bool ignore) {
    if (TweenCore* t = Resolve(); t && !TimingLocked(*t, "clock", true)) t->realtime = ignore;
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetId(std::string id) {
    // The text id and the number id are separate, so a tween can carry both and be found by
    // either. An empty text id is the same as having none.
    if (TweenCore* t = Resolve()) t->stringId = std::move(id);
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetId(int id) {
    if (TweenCore* t = Resolve()) {
        t->intId = id;
        // The flag makes 0 a usable id; without it, tweens that were never given a number would
        // match Kill(0).
        t->hasIntId = true;
    }
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetTarget(const Trackable* target) {
    if (TweenCore* t = Resolve()) {
        // Pointer and token must change together: Kill and IsTweening compare the pointer, while
        // the token tells whether the object still lives. Null clears both and ends the lifetime
        // check. The transform, fadeable or colorable being written to stays the same, so the new
        // target should not outlive it.
        t->targetPtr = target;
        t->targetToken = target ? target->AliveToken() : nullptr;
    }
    return Me();
}

template <class Self>
Self TweenSettings<Self>::SetRelative(bool relative) {
    // Takes effect when the start value is captured, where the start is added to the end, so a
    // later change would come too late.
    if (TweenCore* t = Resolve(); t && !t->started) t->relative = relative;
    return Me();
}

template <class Self>
Self TweenSettings<Self>::OnStart(std::function<void()> fn) {
    // As with the other callback setters, a refused `fn` is dropped and the chain goes on with the
    // old callback in place.
    if (TweenCore* t = Resolve()) SetCallback(*t, t->onStart, std::move(fn));
    return Me();
}

template <class Self>
Self TweenSettings<Self>::OnUpdate(std::function<void()> fn) {
    if (TweenCore* t = Resolve()) SetCallback(*t, t->onUpdate, std::move(fn));
    return Me();
}

template <class Self>
Self TweenSettings<Self>::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* t = Resolve()) SetCallback(*t, t->onStepComplete, std::move(fn));
    return Me();
}

template <class Self>
Self TweenSettings<Self>::OnComplete(std::function<void()> fn) {
    if (TweenCore* t = Resolve()) SetCallback(*t, t->onComplete, std::move(fn));
    return Me();
}

template <class Self>
Self TweenSettings<Self>::OnKill(std::function<void()> fn) {
    if (TweenCore* t = Resolve()) SetCallback(*t, t->onKill, std::move(fn));
    return Me();
}

// The member templates are defined in this source file, so they have to be instantiated here for
// each handle type that uses them. Another handle type needs its own line.
template class TweenSettings<TweenHandle>;
template class TweenSettings<SequenceHandle>;

// ---- TweenHandle ----

namespace {
TweenHandle SetFrom(const TweenHandle& h, TweenCore* t, TweenValue v) {
    // Sequences have no value of their own, and a started tween has already worked out its change
    // from the old start.
    if (!t || t->IsSequence() || t->started) return h;
    t->start = v;
    // Keeps Capture from overwriting the given start with the target's current value.
    t->fromSet = true;
    // Written at once so that the target does not show its old value during a delay. The pointers
    // in the tween are raw, hence the check that the target lives.
    if (!t->targetToken || *t->targetToken) WriteTweenValue(*t, v);
    return h;
}
}  // namespace

TweenHandle TweenHandle::From(float value) {
    return SetFrom(*this, Resolve(), TweenValue::Of(value));
}
// Whole numbers travel as floats and are rounded again on writing, which is exact up to 16,777,216
// either way.
TweenHandle TweenHandle::From(int value) {
    return SetFrom(*this, Resolve(), TweenValue::Of(float(value)));
}
TweenHandle TweenHandle::From(Vec3 value) {
    return SetFrom(*this, Resolve(), TweenValue::Of(value));
}
TweenHandle TweenHandle::From(Color value) {
    return SetFrom(*this, Resolve(), TweenValue::Of(value));
}

// ---- SequenceHandle ----

SequenceHandle SequenceHandle::Add(double at, TweenRef child) {
    // All ways of adding a tween end here. Both handles are resolved first, and a stale one leaves
    // the sequence unchanged.
    TweenCore* seq = Resolve();
    TweenCore* c = child.Resolve();
    if (!seq || !seq->IsSequence() || !c) return *this;
    if (seq->started) {
        Log::Warn("Sequence not changed: it has started");
        return *this;
    }
    // The last two tests prevent cycles, in which Root() would never reach an end. An ancestor
    // below the root has a parent and is caught by the first test; the root has none and needs its
    // own.
    if (c->parent || c->started || c == seq || c == &seq->Root()) {
        Log::Warn("Tween not added to the sequence: it has started or is in a sequence already");
        return *this;
    }
    // An endless child has an infinite FullDuration, which would make the sequence infinitely long
    // and leave no place for a later Append.
    if (c->loops < 0) {
        Log::Warn("A tween in a sequence cannot loop for ever; it plays once");
        c->loops = 1;
    }
    // From here on only the sequence drives the child, so it must leave the list of top-level
    // tweens or it would advance twice. Its slot is nulled rather than erased, which keeps the
    // other entries at their indexes if the list is being walked.
    TweenManager& m = *Manager();
    for (size_t i = m.running_.size(); i-- > 0;)
        if (m.running_[i] == c) {
            m.running_[i] = nullptr;  // the list is compacted between frames
            m.needsReap_ = true;
            break;
        }
    c->parent = seq;
    at = std::max(0.0, at);
    seq->items.push_back({at, c, {}});
    seq->lastStart = at;
    // The length only grows. With a length of 1, a child at 1 with delay 0.5, duration 1 and 2
    // loops lasts 2.5, so the sequence becomes 3.5 long; a short child inserted near the front
    // changes nothing.
    seq->seqDuration = std::max(seq->seqDuration, at + c->FullDuration());
    return *this;
}

// Starts at the current end, which includes intervals and late callbacks, not just the last tween.
SequenceHandle SequenceHandle::Append(TweenRef tween) {
    const TweenCore* seq = Resolve();
    return seq ? Add(seq->seqDuration, tween) : *this;
}

// Runs alongside the tween added last, by whichever method. After appending A (2 s) and B (1 s), B
// starts at 2, so a joined C of 3 s also starts at 2 and the length grows from 3 to 5.
SequenceHandle SequenceHandle::Join(TweenRef tween) {
    const TweenCore* seq = Resolve();
    return seq ? Add(seq->lastStart, tween) : *this;
}

// May overlap what is already there; Add clamps a negative time to zero.
SequenceHandle SequenceHandle::Insert(float atSeconds, TweenRef tween) {
    return Add(atSeconds, tween);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) {
    // The gap is only extra length, with no item for it. The next Append starts after it, while
    // Join still refers to the last tween.
    if (TweenCore* seq = Resolve(); seq && seq->IsSequence() && !seq->started)
        seq->seqDuration += std::max(0.0f, seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) {
    TweenCore* seq = Resolve();
    if (!seq || !seq->IsSequence() || seq->started) return *this;
    const double s = std::max(0.0f, seconds);
    // Items, join point and length must shift by the same amount to keep the layout intact. Items
    // at 0 and 2 in a length of 3, prepended with 0.5, end up at 0.5 and 2.5 in a length of 3.5.
    for (auto& it : seq->items) it.at += s;
    seq->lastStart += s;
    seq->seqDuration += s;
    return *this;
}

// Leaves the join point alone, so a Join after it still lines up with the last tween and not with
// the callback.
SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) {
    const TweenCore* seq = Resolve();
    return seq ? InsertCallback(float(seq->seqDuration), std::move(fn)) : *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds, std::function<void()> fn) {
    TweenCore* seq = Resolve();
    if (!seq || !seq->IsSequence() || seq->started) return *this;
    const double at = std::max(0.0f, atSeconds);
    // An item without a tween is a callback.
    seq->items.push_back({at, nullptr, std::move(fn)});
    // A callback placed beyond the end stretches the sequence so that its time lies within the
    // loop.
    seq->seqDuration = std::max(seq->seqDuration, at);
    return *this;
}

// Length of one loop, without the sequence's own delay or loop count.
float SequenceHandle::Duration() const {
    const TweenCore* seq = Resolve();
    return seq ? float(seq->seqDuration) : 0.0f;
}

// ---- Tweens ----

namespace {
// Needs a current engine. The argument to Acquire chooses a tweener here and a sequence in
// Tweens::Sequence. A negative duration counts as zero.
TweenCore& NewTween(Access access, float duration) {
    TweenCore& t = Engine::Current().tweens().Acquire(false);
    t.access = access;
    t.duration = std::max(0.0f, duration);
    return t;
}

void Target(TweenCore& t, const Trackable* target) {
    t.targetPtr = target;
    t.targetToken = target ? target->AliveToken() : nullptr;
}

// The tween keeps a bare pointer to the transform, so the owning object is registered as its
// target. Its token is what tells later that the pointer may no longer be used.
TweenCore& OnTransform(Transform& tf, Access access, float duration) {
    TweenCore& t = NewTween(access, duration);
    t.transform = &tf;
    Target(t, &tf.object());
    return t;
}

// Components of `to` outside `axes` have no effect: on each write they are replaced by the
// transform's current values.
TweenHandle Vec3Tween(Transform& tf, Access access, Vec3 to, uint8_t axes, float duration) {
    TweenCore& t = OnTransform(tf, access, duration);
    t.end = TweenValue::Of(to);
    t.axisMask = axes;
    return TweenManager::HandleOf(t);
}

TweenHandle RotationTween(Transform& tf, Access access, float to, float duration, RotateMode mode) {
    TweenCore& t = OnTransform(tf, access, duration);
    t.end = TweenValue::Of(to);
    t.rotateMode = mode;
    return TweenManager::HandleOf(t);
}

TweenHandle JumpTween(Transform& tf, Access access, Vec3 to, float power, int jumps, float duration) {
    TweenCore& t = OnTransform(tf, access, duration);
    t.plugin = Plugin::Jump;
    t.end = TweenValue::Of(to);
    t.jumpPower = power;
    // At least one, since the way is divided into this many arcs.
    t.jumps = std::max(1, jumps);
    return TweenManager::HandleOf(t);
}

TweenHandle PathTween(Transform& tf, Access access, const std::vector<Vec3>& points, float duration,
                      PathType type) {
    TweenCore& t = OnTransform(tf, access, duration);
    t.plugin = Plugin::Path;
    t.pathType = type;
    // With the start in front, N given points make N segments. An empty list leaves just the
    // start, and the target stays there.
    t.points.push_back({});  // the start, filled in when the tween starts
    t.points.insert(t.points.end(), points.begin(), points.end());
    return TweenManager::HandleOf(t);
}

// Stores only the settings; the offsets are rolled in MakeShake when the start is captured.
TweenHandle ShakeTween(TweenCore& t, float duration, Vec3 strength, ShakeSettings s) {
    t.plugin = Plugin::Shake;
    t.duration = std::max(0.0f, duration);
    t.shakeStrength = strength;
    t.shake = s;
    t.snapping = s.snapping;
    return TweenManager::HandleOf(t);
}

// Bit i stands for component i of a TweenValue, which is how Write tests the mask.
constexpr uint8_t AXIS_X = 0b001, AXIS_Y = 0b010, AXES_ALL = 0b111;
}  // namespace

TweenHandle Tweens::Move(Transform& t, Vec3 to, float d) {
    return Vec3Tween(t, Access::Position, to, AXES_ALL, d);
}
// The zeros are fillers for the axes left out of the mask, so another tween can move y at the same
// time.
TweenHandle Tweens::MoveX(Transform& t, float x, float d) {
    return Vec3Tween(t, Access::Position, {x, 0, 0}, AXIS_X, d);
}
TweenHandle Tweens::MoveY(Transform& t, float y, float d) {
    return Vec3Tween(t, Access::Position, {0, y, 0}, AXIS_Y, d);
}
TweenHandle Tweens::MoveLocal(Transform& t, Vec3 to, float d) {
    return Vec3Tween(t, Access::LocalPosition, to, AXES_ALL, d);
}
TweenHandle Tweens::MoveLocalX(Transform& t, float x, float d) {
    return Vec3Tween(t, Access::LocalPosition, {x, 0, 0}, AXIS_X, d);
}
TweenHandle Tweens::MoveLocalY(Transform& t, float y, float d) {
    return Vec3Tween(t, Access::LocalPosition, {0, y, 0}, AXIS_Y, d);
}
TweenHandle Tweens::Scale(Transform& t, Vec3 to, float d) {
    return Vec3Tween(t, Access::LocalScale, to, AXES_ALL, d);
}
TweenHandle Tweens::Scale(Transform& t, float to, float d) {
    return Vec3Tween(t, Access::LocalScale, {to, to, to}, AXES_ALL, d);
}
TweenHandle Tweens::ScaleX(Transform& t, float x, float d) {
    return Vec3Tween(t, Access::LocalScale, {x, 0, 0}, AXIS_X, d);
}
TweenHandle Tweens::ScaleY(Transform& t, float y, float d) {
    return Vec3Tween(t, Access::LocalScale, {0, y, 0}, AXIS_Y, d);
}
TweenHandle Tweens::Rotate(Transform& t, float to, float d, RotateMode mode) {
    return RotationTween(t, Access::Rotation, to, d, mode);
}
TweenHandle Tweens::RotateLocal(Transform& t, float to, float d, RotateMode mode) {
    return RotationTween(t, Access::LocalRotation, to, d, mode);
}
TweenHandle Tweens::Jump(Transform& t, Vec3 to, float power, int jumps, float d) {
    return JumpTween(t, Access::Position, to, power, jumps, d);
}
TweenHandle Tweens::JumpLocal(Transform& t, Vec3 to, float power, int jumps, float d) {
    return JumpTween(t, Access::LocalPosition, to, power, jumps, d);
}
TweenHandle Tweens::Path(Transform& t, std::vector<Vec3> points, float d, PathType type) {
    return PathTween(t, Access::Position, points, d, type);
}
TweenHandle Tweens::PathLocal(Transform& t, std::vector<Vec3> points, float d, PathType type) {
    return PathTween(t, Access::LocalPosition, points, d, type);
}
TweenHandle Tweens::ShakePosition(Transform& t, float d, Vec3 strength, ShakeSettings s) {
    return ShakeTween(OnTransform(t, Access::LocalPosition, d), d, strength, s);
}
TweenHandle Tweens::ShakeRotation(Transform& t, float d, float strength, ShakeSettings s) {
    // A rotation is a single angle kept in the first component, so only x gets a strength.
    return ShakeTween(OnTransform(t, Access::LocalRotation, d), d, {strength, 0, 0}, s);
}
TweenHandle Tweens::ShakeScale(Transform& t, float d, Vec3 strength, ShakeSettings s) {
    return ShakeTween(OnTransform(t, Access::LocalScale, d), d, strength, s);
}

// Without a target nothing ends the tween when the things its functions touch go away; the caller
// must then keep them alive or kill the tween in time. An empty `get` starts from zero.
TweenHandle Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float d,
                       const Trackable* target) {
    TweenCore& t = NewTween(Access::Float, d);
    t.getFloat = std::move(get);
    t.setFloat = std::move(set);
    t.end = TweenValue::Of(to);
    Target(t, target);
    return TweenManager::HandleOf(t);
}

TweenHandle Tweens::To(std::function<int()> get, std::function<void(int)> set, int to, float d,
                       const Trackable* target) {
    TweenCore& t = NewTween(Access::Int, d);
    t.getInt = std::move(get);
    t.setInt = std::move(set);
    t.end = TweenValue::Of(float(to));
    Target(t, target);
    return TweenManager::HandleOf(t);
}

TweenHandle Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d,
                       const Trackable* target) {
    TweenCore& t = NewTween(Access::Vec3, d);
    t.getVec3 = std::move(get);
    t.setVec3 = std::move(set);
    t.end = TweenValue::Of(to);
    Target(t, target);
    return TweenManager::HandleOf(t);
}

TweenHandle Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float d,
                       const Trackable* target) {
    TweenCore& t = NewTween(Access::Color, d);
    t.getColor = std::move(get);
    t.setColor = std::move(set);
    t.end = TweenValue::Of(to);
    Target(t, target);
    return TweenManager::HandleOf(t);
}

// The value read from `get` at the start is the centre of the shake, and the last offset, being
// zero, brings it back there.
TweenHandle Tweens::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float d, Vec3 strength,
                          ShakeSettings s, const Trackable* target) {
    TweenCore& t = NewTween(Access::Vec3, d);
    t.getVec3 = std::move(get);
    t.setVec3 = std::move(set);
    Target(t, target);
    return ShakeTween(t, d, strength, s);
}

TweenHandle Tweens::Fade(IFadeable& target, float to, float d) {
    TweenCore& t = NewTween(Access::Alpha, d);
    t.fadeable = &target;
    t.end = TweenValue::Of(to);
    // The interface need not be a Trackable, so the object itself is asked. If it is not one, the
    // target is null and the caller has to keep the object alive for as long as the tween runs.
    Target(t, dynamic_cast<const Trackable*>(&target));
    return TweenManager::HandleOf(t);
}

TweenHandle Tweens::Fade(const Trackable* target, std::function<float()> get, std::function<void(float)> set,
                         float to, float d) {
    return To(std::move(get), std::move(set), to, d, target);
}

TweenHandle Tweens::ColorTo(IColorable& target, Color to, float d) {
    TweenCore& t = NewTween(Access::Colorable, d);
    t.colorable = &target;
    t.end = TweenValue::Of(to);
    Target(t, dynamic_cast<const Trackable*>(&target));
    return TweenManager::HandleOf(t);
}

// The start is given, so no getter is needed. Unlike From, this does not call `onStep` right away.
// No target is set either, so lifetime is up to the caller unless SetTarget follows.
TweenHandle Tweens::Value(float from, float to, float d, std::function<void(float)> onStep) {
    TweenCore& t = NewTween(Access::Float, d);
    t.setFloat = std::move(onStep);
    t.start = TweenValue::Of(from);
    t.fromSet = true;
    t.end = TweenValue::Of(to);
    return TweenManager::HandleOf(t);
}

// Steps are rounded to the nearest whole number: from 0 to 10 at eased progress 0.25 is 2.5, and
// `onStep` receives 3.
TweenHandle Tweens::Value(int from, int to, float d, std::function<void(int)> onStep) {
    TweenCore& t = NewTween(Access::Int, d);
    t.setInt = std::move(onStep);
    t.start = TweenValue::Of(float(from));
    t.fromSet = true;
    t.end = TweenValue::Of(float(to));
    return TweenManager::HandleOf(t);
}

SequenceHandle Tweens::Sequence() {
    TweenCore& t = Engine::Current().tweens().Acquire(true);
    SequenceHandle h;
    h.index_ = t.index;
    h.serial_ = t.serial;
    return h;
}

namespace {
// Ends every live top-level tween that matches; callbacks may add or end tweens meanwhile.
template <class Match>
int KillMatching(Match match, bool complete) {
    TweenManager* m = Manager();
    if (!m) return 0;
    return m->KillWhere(match, complete);
}
}  // namespace

int Tweens::Kill(std::string_view id, bool complete) {
    // An empty id matches nothing; otherwise it would end every tween that was never named.
    return KillMatching([id](const TweenCore& t) { return t.stringId == id && !id.empty(); }, complete);
}
int Tweens::Kill(int id, bool complete) {
    return KillMatching([id](const TweenCore& t) { return t.hasIntId && t.intId == id; }, complete);
}
int Tweens::Kill(const Trackable* target, bool complete) {
    // Null would otherwise match all tweens without a target.
    if (!target) return 0;
    return KillMatching([target](const TweenCore& t) { return t.targetPtr == target; }, complete);
}
// Matches by the owning object, so it ends whatever else targets that object too, not just tweens
// of the transform.
int Tweens::Kill(Transform& target, bool complete) {
    return Kill(&target.object(), complete);
}
int Tweens::KillAll(bool complete) {
    return KillMatching([](const TweenCore&) { return true; }, complete);
}

bool Tweens::IsTweening(std::string_view id) {
    TweenManager* m = Manager();
    return m && !id.empty() && m->AnyWhere([id](const TweenCore& t) { return t.stringId == id; });
}
bool Tweens::IsTweening(int id) {
    TweenManager* m = Manager();
    return m && m->AnyWhere([id](const TweenCore& t) { return t.hasIntId && t.intId == id; });
}
bool Tweens::IsTweening(const Trackable* target) {
    TweenManager* m = Manager();
    return m && target && m->AnyWhere([target](const TweenCore& t) { return t.targetPtr == target; });
}
int Tweens::ActiveCount() {
    TweenManager* m = Manager();
    return m ? m->ActiveCount() : 0;
}

}  // namespace host
