// The tween manager: pooling, the frame tick, and the timeline walk shared by tweens and
// sequences. The value side (start capture, easing into values, paths, shakes) is in
// TweenValues.cpp; the handles and factories are in TweenHandles.cpp.
#include "host/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/TweenCore.h"

namespace host {
namespace {
// A 1/60 s step summed 30 times must reach 0.5 s despite float rounding.
constexpr double TIME_EPSILON = 1e-6;
// A frame far longer than a loop plays at most this many loops one by one; the rest are skipped.
constexpr int MAX_LOOP_STEPS = 1000;
// Serials count across engines, so a handle kept from an earlier engine never matches.
uint64_t g_lastSerial = 0;
}  // namespace

void TweenCore::Reset() {
    auto keepPoints = std::move(points);
    auto keepLengths = std::move(lengths);
    auto keepOffsets = std::move(offsets);
    auto keepItems = std::move(items);
    keepPoints.clear();
    keepLengths.clear();
    keepOffsets.clear();
    keepItems.clear();
    *this = TweenCore();
    points = std::move(keepPoints);
    lengths = std::move(keepLengths);
    offsets = std::move(keepOffsets);
    items = std::move(keepItems);
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenCore* TweenManager::Resolve(uint32_t index, uint64_t serial) const {
    if (serial == 0 || index >= slots_.size()) return nullptr;
    TweenCore* t = slots_[index].get();
    return t->serial == serial ? t : nullptr;
}

TweenCore& TweenManager::Acquire(bool sequence) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back(std::make_unique<TweenCore>());
    }
    TweenCore& t = *slots_[index];
    t.Reset();
    t.index = index;
    t.serial = ++g_lastSerial;
    t.kind = sequence ? TweenCore::Kind::Sequence : TweenCore::Kind::Tweener;
    t.ease = sequence ? Ease::Linear : defaultEase;
    const Engine* engine = Engine::CurrentOrNull();
    t.bornFrame = engine ? engine->frameCount() : 0;
    running_.push_back(&t);
    return t;
}

TweenHandle TweenManager::HandleOf(const TweenCore& t) {
    TweenHandle h;
    h.index_ = t.index;
    h.serial_ = t.serial;
    return h;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const TweenCore* t : running_)
        if (t && !t->killed && !t->parent) ++n;
    return n;
}

double TweenManager::SecondsUntilDue(double poll, float timeScale) const {
    double due = std::numeric_limits<double>::infinity();
    for (const TweenCore* t : running_) {
        if (!t || t->killed || t->parent || !t->playing) continue;
        const double rate = double(t->timeScale) * (t->realtime ? 1.0 : double(timeScale));
        if (rate <= 0) continue;
        due = std::min(due, t->time < t->delay ? (t->delay - t->time) / rate : poll);
    }
    return due;
}

std::vector<std::string> TweenManager::PlayingNames() const {
    std::vector<std::string> names;
    for (const TweenCore* t : running_) {
        if (!t || t->killed || t->parent || !t->playing || t->time < t->delay) continue;
        if (!t->stringId.empty()) {
            names.push_back(t->stringId);
            continue;
        }
        const Trackable* target = t->targetToken ? *t->targetToken : nullptr;
        if (t->transform) target = &t->transform->object();
        if (const auto* c = dynamic_cast<const Component*>(target)) target = &c->object();
        const auto* o = dynamic_cast<const Object*>(target);
        names.push_back(o ? o->name : std::string("a value"));
    }
    return names;
}

int TweenManager::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
    int n = 0;
    // Callbacks run by the kills may add tweens; those are not looked at.
    const size_t count = running_.size();
    for (size_t i = 0; i < count && i < running_.size(); ++i) {
        TweenCore* t = running_[i];
        if (!t || t->killed || t->parent || !match(*t)) continue;
        if (!TargetAlive(*t)) {
            KillQuietly(*t);
            continue;
        }
        Finish(*t, complete);
        ++n;
    }
    return n;
}

bool TweenManager::AnyWhere(const std::function<bool(const TweenCore&)>& match) const {
    for (const TweenCore* t : running_)
        if (t && !t->killed && !t->parent && TargetAlive(*t) && match(*t)) return true;
    return false;
}

bool TweenManager::TargetAlive(const TweenCore& t) const {
    return !t.targetToken || *t.targetToken;
}

void TweenManager::Tick(float dt, float unscaledDt) {
    Reap();
    const Engine* engine = Engine::CurrentOrNull();
    const int64_t frame = engine ? engine->frameCount() : 0;
    // Tweens made during this pass are appended and first advance next frame.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = running_[i];
        if (!t || t->killed || t->parent) continue;
        if (!TargetAlive(*t)) {
            KillQuietly(*t);
            continue;
        }
        if (!t->playing || t->bornFrame == frame) continue;
        const double step = std::max(0.0, double(t->realtime ? unscaledDt : dt) * t->timeScale);
        Drive(*t, t->time + step);
    }
    Reap();
}

void TweenManager::Drive(TweenCore& t, double newTime) {
    t.busy = true;
    const Status s = Goto(t, newTime, false);
    t.busy = false;
    if (s == Status::Dead) {
        KillQuietly(t);
    } else if (t.killed) {
        // one of its own callbacks ended it
    } else if (t.wantComplete) {
        t.wantComplete = false;
        Finish(t, true);
    } else if (t.completed) {
        Finish(t, false);
    }
}

void TweenManager::Finish(TweenCore& t, bool complete) {
    if (t.killed) return;
    if (complete && !t.completed) {
        if (t.busy) {
            t.wantComplete = true;
            return;
        }
        // An endless tween completes at the end of the loop it is in.
        if (t.loops < 0) t.loops = t.loopIndex + 1;
        t.busy = true;
        const Status s = Goto(t, t.FullDuration(), false);
        t.busy = false;
        if (s == Status::Dead) {
            KillQuietly(t);
            return;
        }
        if (t.killed) return;
    }
    t.killed = true;
    needsReap_ = true;
    if (t.onKill) {
        try {
            t.onKill();
        } catch (const std::exception& ex) {
            Log::Error("Tween kill callback failed: {}", ex.what());
        }
    }
}

void TweenManager::KillQuietly(TweenCore& t) {
    t.killed = true;
    needsReap_ = true;
}

void TweenManager::Release(TweenCore& t) {
    for (auto& item : t.items)
        if (item.tween) Release(*item.tween);
    // Dropping the callbacks can run destructors of whatever they captured, which may make
    // tweens: the slot goes back to the pool only once it is clean.
    const uint32_t index = t.index;
    t.serial = 0;
    t.Reset();
    t.index = index;
    free_.push_back(index);
}

void TweenManager::Reap() {
    if (!needsReap_) return;
    needsReap_ = false;
    std::vector<TweenCore*> dead;
    for (TweenCore*& t : running_)
        if (t && t->killed) {
            dead.push_back(t);
            t = nullptr;
        }
    std::erase(running_, nullptr);
    for (TweenCore* t : dead) Release(*t);
}

bool TweenManager::Fire(TweenCore& t, const std::function<void()>& fn, bool silent) {
    if (!silent && fn) {
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Tween callback failed: {}", ex.what());
        }
    }
    return !t.Root().killed;
}

TweenManager::Status TweenManager::Goto(TweenCore& t, double newTime, bool silent) {
    newTime = std::clamp(newTime, 0.0, t.FullDuration());
    if (t.started && newTime == t.time) return Status::Ok;
    t.time = newTime;
    if (newTime < t.delay) {
        if (!t.started) return Status::Ok;
        // Moved back before its start (a sequence rewinding): show the start again.
        Status s = t.IsSequence() ? Rewind(t) : Apply(t, 0.0f);
        t.loopIndex = 0;
        t.loopPos = 0;
        t.completed = false;
        return s;
    }
    if (!t.started) {
        t.started = true;
        if (t.IsSequence()) {
            std::stable_sort(t.items.begin(), t.items.end(),
                             [](const TweenCore::Item& a, const TweenCore::Item& b) { return a.at < b.at; });
        } else if (!Capture(t)) {
            return Status::Dead;
        }
        if (!Fire(t, t.onStart, silent)) return Status::Stopped;
    }

    const double d = t.LoopDuration();
    const double local = newTime - t.delay;
    int loop = 0;
    double pos = 0;
    bool ends = false;
    if (t.loops >= 0 && local + TIME_EPSILON >= d * t.loops) {
        loop = std::max(t.loops, 1) - 1;
        pos = d;
        ends = true;
    } else if (d <= 0) {
        pos = d;
    } else {
        const double whole = std::floor(local / d);
        loop = whole >= double(INT_MAX) ? INT_MAX - 1 : int(whole);
        pos = local - whole * d;
    }

    Status s = StepLoops(t, t.loopIndex, loop, pos, ends, silent);
    t.loopIndex = loop;
    t.loopPos = pos;
    if (s != Status::Ok) return s;
    if (!Fire(t, t.onUpdate, silent)) return Status::Stopped;
    if (ends) {
        if (!t.completed) {
            t.completed = true;
            if (!Fire(t, t.onComplete, silent)) return Status::Stopped;
        }
    } else {
        t.completed = false;
    }
    return Status::Ok;
}

namespace {
// Position on the one-loop timeline: yoyo loops of odd number play backwards.
double TimelinePos(const TweenCore& t, int loop, double pos) {
    return t.loopType == LoopType::Yoyo && loop % 2 == 1 ? t.LoopDuration() - pos : pos;
}
double SequenceEased(const TweenCore& t, double p) {
    const double d = t.seqDuration;
    if (t.ease == Ease::Linear || d <= 0) return p;
    return d * EaseValue(t.ease, float(p / d), t.overshoot);
}
}  // namespace

TweenManager::Status TweenManager::StepLoops(TweenCore& t, int fromLoop, int toLoop, double toPos, bool ends,
                                             bool silent) {
    const bool lastStep = ends && !t.completed;
    if (!t.IsSequence()) {
        // A tweener's value depends on its position alone; only loop ends need counting.
        const double d = t.duration;
        const double p = TimelinePos(t, toLoop, toPos);
        const Status s = Apply(t, EaseValue(t.ease, d > 0 ? float(p / d) : 1.0f, t.overshoot));
        if (s != Status::Ok) return s;
        const int crossed = std::min(std::max(toLoop - fromLoop, 0) + (lastStep ? 1 : 0), MAX_LOOP_STEPS);
        for (int i = 0; i < crossed; ++i)
            if (!Fire(t, t.onStepComplete, silent)) return Status::Stopped;
        return Status::Ok;
    }

    // A sequence walks its timeline loop by loop so every callback and child sees each crossing.
    if (toLoop < fromLoop) {
        // Sent back across loops by an enclosing sequence: start over and catch up silently.
        const Status s = Rewind(t);
        if (s != Status::Ok) return s;
        fromLoop = 0;
        silent = true;
    }
    if (toLoop - fromLoop > MAX_LOOP_STEPS) {
        fromLoop = toLoop - 1;
        if (t.loopType == LoopType::Restart) {
            const Status s = Rewind(t);
            if (s != Status::Ok) return s;
        }
    }
    const double d = t.seqDuration;
    while (fromLoop < toLoop) {
        Status s = Advance(t, t.seqPos, SequenceEased(t, TimelinePos(t, fromLoop, d)), silent);
        if (s != Status::Ok) return s;
        if (!Fire(t, t.onStepComplete, silent)) return Status::Stopped;
        ++fromLoop;
        if (t.loopType == LoopType::Restart) {
            s = Rewind(t);
            if (s != Status::Ok) return s;
        }
    }
    const Status s = Advance(t, t.seqPos, SequenceEased(t, TimelinePos(t, toLoop, toPos)), silent);
    if (s != Status::Ok) return s;
    if (lastStep && !Fire(t, t.onStepComplete, silent)) return Status::Stopped;
    return Status::Ok;
}

TweenManager::Status TweenManager::Advance(TweenCore& seq, double from, double to, bool silent) {
    if (to == from) return Status::Ok;
    seq.seqPos = to;
    // Items are sorted by start. Forward, later items are applied last so they win; backward,
    // the other way round. A callback fires when the walk crosses its time (from the very
    // start of a loop, a callback at 0 counts too: `from` is then -1).
    if (to > from) {
        for (size_t i = 0; i < seq.items.size(); ++i) {
            TweenCore::Item& it = seq.items[i];
            if (it.tween) {
                if (to >= it.at) {
                    const Status s = Goto(*it.tween, to - it.at, silent);
                    if (s != Status::Ok) return s;
                }
            } else if (from < it.at && it.at <= to) {
                if (!Fire(seq, it.callback, silent)) return Status::Stopped;
            }
        }
    } else {
        for (size_t i = seq.items.size(); i-- > 0;) {
            TweenCore::Item& it = seq.items[i];
            if (it.tween) {
                if (it.tween->started) {
                    const Status s = Goto(*it.tween, std::max(0.0, to - it.at), silent);
                    if (s != Status::Ok) return s;
                }
            } else if (to <= it.at && it.at < from) {
                if (!Fire(seq, it.callback, silent)) return Status::Stopped;
            }
        }
    }
    return Status::Ok;
}

TweenManager::Status TweenManager::Rewind(TweenCore& seq) {
    for (size_t i = seq.items.size(); i-- > 0;) {
        TweenCore* child = seq.items[i].tween;
        if (!child || !child->started) continue;
        const Status s = Goto(*child, 0.0, true);
        if (s != Status::Ok) return s;
        child->completed = false;
    }
    seq.seqPos = -1;
    return Status::Ok;
}

}  // namespace host
