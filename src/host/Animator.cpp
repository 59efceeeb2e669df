/*
 * Moves each layer through its states and writes the resulting pose straight into objects'
 * transforms, sprite alpha or custom setters. Start and Update both go through Advance, which for
 * each layer runs transitions, adds the scaled time, poses the object and then reports clips that
 * ended. Elapsed state time first has a loop's rests taken out by RestedTime, is then wrapped or
 * capped to the clip's length, and finally reaches AnimationClip::Apply. Triggers and bools are
 * shared between the layers, while the current state, its time and its loop count belong to one
 * layer.
 */
#include "host/Animator.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"
#include "host/Time.h"

namespace host {
namespace {

// Takes one child name off the front per round, so "Body/Arm" finds Body, then Arm below it. An
// empty path gives the root itself, and a missing child ends the walk with null.
Object* FindPath(Object& root, std::string_view path) {
    Object* o = &root;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Transform* t = o->transform().Find(name);
        o = t ? &t->object() : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

// Sorts by time because Sample takes the first and last keys as the ends of the track and walks
// the pairs in between in order.
AnimationTrack Make(std::function<void(Object&, float)> f, std::vector<Keyframe> keys, std::string path) {
    std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return {std::move(path), std::move(f), std::move(keys)};
}

}  // namespace

// Before the first key and after the last the track holds their values, and without keys it gives
// 0. In between it is linear: keys (0 s, 0) and (2 s, 10) give 2.5 at 0.5 s.
float AnimationTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        const float span = b.time - a.time;
        return span > 0 ? mathf::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
    return keys.back().value;
}

AnimationTrack AnimationTrack::PositionX(std::vector<Keyframe> k, std::string path) {
    return Make([](Object& o, float v) { o.transform().localPosition.x = v; }, std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::PositionY(std::vector<Keyframe> k, std::string path) {
    return Make([](Object& o, float v) { o.transform().localPosition.y = v; }, std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::Scale(std::vector<Keyframe> k, std::string path) {
    return Make(
        [](Object& o, float v) {
            o.transform().localScale.x = v;
            o.transform().localScale.y = v;
        },
        std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::ScaleX(std::vector<Keyframe> k, std::string path) {
    return Make([](Object& o, float v) { o.transform().localScale.x = v; }, std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::ScaleY(std::vector<Keyframe> k, std::string path) {
    return Make([](Object& o, float v) { o.transform().localScale.y = v; }, std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::Rotation(std::vector<Keyframe> k, std::string path) {
    return Make([](Object& o, float v) { o.transform().localRotation = v; }, std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::Alpha(std::vector<Keyframe> k, std::string path) {
    return Make(
        [](Object& o, float v) {
            // An object without a SpriteRenderer is left as it is.
            if (auto* s = o.GetComponent<SpriteRenderer>()) s->color.a = v;
        },
        std::move(k), std::move(path));
}
AnimationTrack AnimationTrack::Custom(std::function<void(Object&, float)> f, std::vector<Keyframe> k,
                                      std::string path) {
    return Make(std::move(f), std::move(k), std::move(path));
}

std::shared_ptr<AnimationClip> AnimationClip::Keyframed(std::string name, float length,
                                                        std::vector<AnimationTrack> tracks, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    // A negative length becomes 0, which Apply and Advance treat as a clip that is at its end at
    // once.
    c->length = std::max(0.0f, length);
    c->tracks = std::move(tracks);
    c->loop = loop;
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::FromCallback(std::string name, float length,
                                                           std::function<void(Object&, float)> sample,
                                                           bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = std::max(0.0f, length);
    c->sample = std::move(sample);
    c->loop = loop;
    return c;
}

// Tracks run in list order and the callback last, so where both write the same value the callback
// wins. Paths are looked up afresh on each call, and a track whose object is not found is skipped.
void AnimationClip::Apply(Object& root, float time) const {
    for (const auto& tr : tracks)
        if (Object* o = FindPath(root, tr.path); o && tr.apply) tr.apply(*o, tr.Sample(time));
    // A clip of length 0 has no time to divide by, so its callback gets 1, the finished pose.
    if (sample) sample(root, length > 0 ? mathf::Clamp01(time / length) : 1.0f);
}

// ---- Animator -----------------------------------------------------------------------------

Animator::Animator() {
    layers_.emplace_back(BASE_LAYER);
}

int Animator::AddLayer(std::string name) {
    layers_.emplace_back(std::move(name));
    return int(layers_.size()) - 1;
}

// An unknown name gives -1. The methods that add states and transitions ignore that index, but
// Play takes it as a search through the layers.
int Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return int(i);
    return -1;
}

int Animator::FindState(const Layer& l, std::string_view name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return int(i);
    return -1;
}

void Animator::AddState(std::string name, ClipPtr clip, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    Layer& l = layers_[size_t(layer)];
    // A known name only has its clip swapped. The state keeps its index, so `current` and
    // `defaultState` still point at it, and the layer's time runs on.
    if (int i = FindState(l, name); i >= 0) {
        l.states[size_t(i)].clip = std::move(clip);
        return;
    }
    l.states.push_back({std::move(name), std::move(clip)});
    if (l.defaultState < 0) l.defaultState = 0;
}

void Animator::SetDefaultState(std::string_view name, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    Layer& l = layers_[size_t(layer)];
    if (int i = FindState(l, name); i >= 0) l.defaultState = i;
}

bool Animator::HasState(int layer, std::string_view name) const {
    return layer >= 0 && layer < layerCount() && FindState(layers_[size_t(layer)], name) >= 0;
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    layers_[size_t(layer)].transitions.push_back(
        {std::move(from), std::move(to), Transition::Trigger, std::move(trigger)});
}

void Animator::AddBoolTransition(std::string from, std::string to, std::string name, bool value, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    layers_[size_t(layer)].transitions.push_back(
        {std::move(from), std::move(to), Transition::Bool, std::move(name), value});
}

void Animator::AddExitTransition(std::string from, std::string to, int layer) {
    if (layer < 0 || layer >= layerCount()) return;
    layers_[size_t(layer)].transitions.push_back({std::move(from), std::move(to), Transition::Exit, ""});
}

// Stays set until a transition uses it up or ResetTrigger clears it, so it can be set before the
// state that waits for it is entered.
void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
    // A bool never set reads as false, so a transition waiting for false can run without any
    // SetBool.
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// For length 2, `restAfter` 3, `restAt` 0.25 and `restFor` 4, the lead is 0.5 s and each span is 6
// s of play plus 4 s of rest. At t = 8 it is 7.5 s into the first span, so it holds 6.5 with 2.5 s
// of rest left. At t = 11 it is 0.5 s into the second span and gives 7.
float RestedTime(float t, float length, int restAfter, float restAt, float restFor, float* restLeft) {
    if (restLeft) *restLeft = 0;
    if (restAfter <= 0 || restFor <= 0 || length <= 0) return t;
    // Up to the first rest pose, then spans of `restAfter` loops followed by a rest.
    const float lead = restAt * length;
    if (t < lead) return t;
    const float play = float(restAfter) * length;
    const float span = play + restFor;
    const float x = t - lead;
    const float k = std::floor(x / span);
    const float into = x - k * span;
    if (into < play) return lead + k * play + into;
    if (restLeft) *restLeft = span - into;
    // The held time is a whole number of loops past the lead, so wrapped to one loop it is the
    // `restAt` pose again.
    return lead + (k + 1) * play;
}

float AnimationClip::PlayedTime(float stateTime, float* restLeft) const {
    if (!loop) {
        if (restLeft) *restLeft = 0;
        return stateTime;
    }
    return RestedTime(stateTime, length, restAfter, restAt, restFor, restLeft);
}

void Animator::Enter(Layer& l, int state, float time) {
    l.current = state;
    l.time = time;
    // Starting the count at 0 lets the new state report its own ends, even when the same state is
    // entered again.
    l.loopsReported = 0;
    ++l.entries;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        Layer& l = layers_[size_t(i)];
        const int s = FindState(l, state);
        if (s < 0) continue;
        const ClipPtr& clip = l.states[size_t(s)].clip;
        Enter(l, s, clip ? normalizedTime * clip->length : 0.0f);
        entered_ = true;
        // Posed here, so the object shows the state at once and not only after the next Advance.
        Pose(l);
        return;
    }
    Log::Warn("Animator on {}: no state \"{}\"", object().name, state);
}

void Animator::Pose(const Layer& l) {
    if (l.current < 0) return;
    const ClipPtr& clip = l.states[size_t(l.current)].clip;
    if (!clip) return;
    float t = clip->PlayedTime(l.time);
    // Only loops wrap: at exactly 2 s a 2 s loop shows its start again, while a clip that does not
    // loop is held at its last pose by the min below.
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    clip->Apply(object(), std::min(t, clip->length));
}

// Takes the first transition, in the order added, that may run and whose target exists, and enters
// it at time 0. At most one runs per call; the caller does the posing.
bool Animator::RunTransitions(Layer& l, bool clipEnded) {
    // The conditional makes a copy that the reference keeps alive, so `cur` is a string of its
    // own, empty when the layer has no state.
    const std::string& cur = l.current >= 0 ? l.states[size_t(l.current)].name : std::string();
    for (const Transition& tr : l.transitions) {
        const bool fromHere = tr.from.empty() || tr.from == "Any State" || tr.from == cur;
        if (!fromHere) continue;
        bool go = false;
        switch (tr.kind) {
            case Transition::Trigger: {
                auto it = triggers_.find(tr.param);
                go = it != triggers_.end() && it->second;
                // Used up on the first match, so one trigger moves one layer by one transition;
                // lower layer indices get it first.
                if (go) triggers_.erase(it);
                break;
            }
            case Transition::Bool:
                // Without the check on `to`, a bool that stays true would enter its state again on
                // every Advance and hold it at its start.
                go = GetBool(tr.param) == tr.value && tr.to != cur;
                break;
            case Transition::Exit:
                // The state must be named here; "Any State" or an empty `from` does not match an
                // ended clip.
                go = clipEnded && tr.from == cur;
                break;
        }
        if (!go) continue;
        const int to = FindState(l, tr.to);
        if (to < 0) {
            Log::Warn("Animator on {}: transition to missing state \"{}\"", object().name, tr.to);
            continue;
        }
        Enter(l, to, 0);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!entered_) {
        entered_ = true;
        for (auto& l : layers_)
            if (l.current < 0 && l.defaultState >= 0) Enter(l, l.defaultState, 0);
    }
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        // Run before the time is added, so a trigger set since the last frame acts now and the new
        // state already gets this step.
        RunTransitions(l, false);
        if (l.current < 0) continue;
        l.time += dt * speed;
        const ClipPtr& clip = l.states[size_t(l.current)].clip;
        const float len = clip ? clip->length : 0.0f;
        float restLeft = 0;
        const float played = clip ? clip->PlayedTime(l.time, &restLeft) : l.time;
        // A resting clip asks for the frame its play resumes on; a moving one names itself.
        Engine* engine = Engine::CurrentOrNull();
        // The rest is counted in state time, so 2 s left at speed 2 are over in 1 s.
        if (engine && restLeft > 0 && speed > 0) engine->RequestStepWithin(restLeft / speed);
        if (engine && engine->redrawLog() && len > 0 && restLeft <= 0 && (clip->loop || l.time < len))
            engine->NoteMotion(object(), "Animator " + l.states[size_t(l.current)].name);
        // How many times the clip has reached its end since the state was entered.
        const int ends = len > 0 ? int(std::floor(played / len)) : 1;
        // One step over several loops reports once: from 0.9 s to 3.2 s in a 1 s loop, `ends` goes
        // from 0 to 3. A clip that does not loop reports only its first end, and a state without a
        // clip ends on its first Advance.
        const bool ended = ends > l.loopsReported && (clip ? clip->loop || l.loopsReported == 0 : true);
        Pose(l);
        if (ended) {
            const std::string name = l.states[size_t(l.current)].name;
            // Set before the event is raised, because a listener that calls Play resets the count
            // for the state it enters.
            l.loopsReported = ends;
            const int entries = l.entries;
            stateFinished(name, int(li));
            // Listeners may change state or add layers, so the layer is fetched again by index
            // instead of through `l`. If the entry count moved, the listener has already chosen a
            // state, and the ended clip's exit must not run from that one.
            if (layers_[li].entries == entries && RunTransitions(layers_[li], true)) Pose(layers_[li]);
        }
    }
}

void Animator::Start() {
    // A step of 0 enters the default states and shows their first pose before any time passes.
    Advance(0);
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

std::string Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[size_t(layer)];
    return l.current >= 0 ? l.states[size_t(l.current)].name : std::string();
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const Layer& l = layers_[size_t(layer)];
    if (l.current < 0) return 0;
    const ClipPtr& clip = l.states[size_t(l.current)].clip;
    // Rests count here and loops are not wrapped, so 3 s into a 2 s clip gives 1.5. A state with
    // no clip or no length reads as 1, already played.
    return clip && clip->length > 0 ? l.time / clip->length : 1.0f;
}

// Compares the clip's own name, which may differ from the name of the state that plays it.
float Animator::GetClipLength(std::string_view name) const {
    for (const auto& l : layers_)
        for (const auto& s : l.states)
            if (s.clip && s.clip->name == name) return s.clip->length;
    return 0;
}

std::vector<ClipPtr> Animator::clips() const {
    std::vector<ClipPtr> out;
    // A clip used by several states is listed once, compared by pointer, so two clips with the
    // same name both appear.
    for (const auto& l : layers_)
        for (const auto& s : l.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

}  // namespace host
