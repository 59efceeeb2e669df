#pragma once
// State machines of clips, advanced with game time every frame. A state plays one clip; a
// trigger or a bool moves between states; a state can hand over to the next when its clip ends.
// Clips are keyframed tracks on the object or its children (position, scale, rotation, a
// sprite's alpha, or anything through a setter) or a callback of normalised time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Event.h"
#include "host/Object.h"

namespace host {

struct Keyframe {
    float time;
    float value;
};

// One animated value. `path` names a descendant by child names joined with "/" ("" is the
// animator's own object).
struct AnimationTrack {
    std::string path;
    std::function<void(Object&, float)> apply;
    std::vector<Keyframe> keys;  // by time

    float Sample(float time) const;

    static AnimationTrack PositionX(std::vector<Keyframe> keys, std::string path = "");
    static AnimationTrack PositionY(std::vector<Keyframe> keys, std::string path = "");
    static AnimationTrack Scale(std::vector<Keyframe> keys, std::string path = "");  // x and y together
    static AnimationTrack ScaleX(std::vector<Keyframe> keys, std::string path = "");
    static AnimationTrack ScaleY(std::vector<Keyframe> keys, std::string path = "");
    static AnimationTrack Rotation(std::vector<Keyframe> keys, std::string path = "");
    // Alpha of the object's SpriteRenderer.
    static AnimationTrack Alpha(std::vector<Keyframe> keys, std::string path = "");
    static AnimationTrack Custom(std::function<void(Object&, float)> apply, std::vector<Keyframe> keys,
                                 std::string path = "");
};

// The time a loop of `length` seconds shows `t` seconds after it began, when it rests: it plays
// to normalised time `restAt`, then `restAfter` loops more, holds that pose for `restFor`
// seconds, and so on. `restLeft`, if given, gets the seconds left of the rest it is in, or 0.
// Without rests (`restAfter` or `restFor` 0) it is `t`.
float RestedTime(float t, float length, int restAfter, float restAt, float restFor,
                 float* restLeft = nullptr);

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 for a clip that only sets its first frame
    bool loop = false;
    // A looping clip may rest between plays, so a screen left alone goes still: after `restAfter`
    // loops it holds the pose of normalised time `restAt` for `restFor` seconds and then plays on
    // from there, `restAfter` loops to the next rest (0: never rests).
    int restAfter = 0;
    float restFor = 0;
    float restAt = 0;
    std::vector<AnimationTrack> tracks;
    // Called with normalised time 0..1 (clips built from tweens or code).
    std::function<void(Object&, float)> sample;

    static std::shared_ptr<AnimationClip> Keyframed(std::string name, float length,
                                                    std::vector<AnimationTrack> tracks, bool loop = false);
    static std::shared_ptr<AnimationClip> FromCallback(std::string name, float length,
                                                       std::function<void(Object&, float)> sample,
                                                       bool loop = false);
    void Apply(Object& root, float time) const;
    // The clip time shown `stateTime` seconds after the state was entered (rests taken out, not
    // wrapped to one loop); `restLeft`, if given, gets the seconds left of the rest it is in, or 0.
    float PlayedTime(float stateTime, float* restLeft = nullptr) const;
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

class Animator : public Cloneable<Animator, Behaviour> {
  public:
    static constexpr const char* BASE_LAYER = "Base Layer";
    float speed = 1;

    Animator();

    // Layers: 0 is "Base Layer", more can be added.
    int AddLayer(std::string name);
    int GetLayerIndex(std::string_view name) const;
    int layerCount() const { return int(layers_.size()); }

    // The first state added to a layer is its default, entered when the animator starts.
    void AddState(std::string name, ClipPtr clip, int layer = 0);
    void SetDefaultState(std::string_view name, int layer = 0);
    bool HasState(int layer, std::string_view name) const;
    // From `from` ("" or "Any State": from every state) to `to` when `trigger` is set.
    void AddTriggerTransition(std::string from, std::string to, std::string trigger, int layer = 0);
    // From `from` to `to` while the bool parameter `name` equals `value`.
    void AddBoolTransition(std::string from, std::string to, std::string name, bool value, int layer = 0);
    // From `from` to `to` when `from`'s clip has played once.
    void AddExitTransition(std::string from, std::string to, int layer = 0);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Plays a state from `normalizedTime` of its clip; layer -1: the first layer that has it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Advances by `dt` seconds (0 applies the current pose), running transitions.
    void Advance(float dt);

    std::string currentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return currentState(layer) == state; }
    // Normalised time of the current state (past 1 once a clip has played).
    float normalizedTime(int layer = 0) const;
    // Length of the clip of that name in any state, 0 when there is none.
    float GetClipLength(std::string_view clipName) const;
    std::vector<ClipPtr> clips() const;

    // Raised once when a state's clip has played to its end (every loop for looping clips).
    Event<const std::string&, int> stateFinished;

    void Start() override;
    void Update() override;

  private:
    struct State {
        std::string name;
        ClipPtr clip;
    };
    struct Transition {
        std::string from, to;
        enum Kind { Trigger, Bool, Exit } kind;
        std::string param;
        bool value = true;
    };
    struct Layer {
        explicit Layer(std::string n) : name(std::move(n)) {}
        std::string name;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultState = -1;
        int current = -1;
        float time = 0;
        int loopsReported = 0;
        int entries = 0;  // counts state entries, so a callback that changes state is noticed
    };
    int FindState(const Layer& l, std::string_view name) const;
    void Enter(Layer& l, int state, float time);
    bool RunTransitions(Layer& l, bool clipEnded);
    void Pose(const Layer& l);

    std::vector<Layer> layers_;
    std::map<std::string, bool, std::less<>> triggers_, bools_;
    bool entered_ = false;
};

}  // namespace host
