#pragma once
// The engine: owns the scenes, the frame, time, tasks, timers, tweens and the main-thread
// queue. One engine exists at a time; `Engine::Current()` reaches it.
//
// One frame, `Step(dt)`:
//   0. pending scene changes are applied;
//   1. input events are read (pointer, back key, focus -> application pause/resume), and the
//      pointer is routed to UI canvases, which claim the presses they take;
//   2. behaviours get Update in creation order; new ones get Start first;
//   3. due tasks resume, timers fire, tweens advance, the main-thread queue runs, physics steps;
//   4. objects destroyed during the frame are released;
//   5. the frame is drawn (skipped when headless), then end-of-frame tasks resume.
//
// A frame that draws exactly what the window shows is not presented; the main loop then asks
// `IdleSeconds()` how long it may wait for input before the next Step (the desktop loop
// sleeps in the window's event wait, the browser's skips animation frames).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/AudioBackend.h"
#include "host/Dispatcher.h"
#include "host/Input.h"
#include "host/Object.h"
#include "host/Physics2D.h"
#include "host/Scene.h"
#include "host/Task.h"
#include "host/Timer.h"
#include "host/Tween.h"

struct SDL_Surface;

namespace host {

class Window;
class SdlRenderer;

struct EngineOptions {
    bool headless = true;
    int width = 540;
    int height = 960;
    std::string title = "Brixel";
    AudioMode audio = AudioMode::Device;  // where sound goes, picked when the first sound needs it
    bool vsync = true;
    // The engine's end leaves the process-wide services (caches of pictures, sounds and
    // resources, texts, registries) as they are, for the next engine of a run that builds one
    // play after another; whoever sets it resets them at the run's end (Services::ResetAll).
    bool keepServices = false;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    void Step(float dt);
    // Called at the end of every Step with the seconds it took (profiling, drawing headless
    // frames); an empty function removes it.
    void SetStepObserver(std::function<void(double seconds)> observer) {
        stepObserver_ = std::move(observer);
    }
    // Runs frames at the target frame rate with the real clock until a quit is requested.
    void Run();

    bool headless() const { return options_.headless; }
    const EngineOptions& options() const { return options_; }
    Window* window() const { return window_.get(); }
    // The renderer frames are drawn with: the window's or, headless, a software one at the
    // options' size, made on first use. Headless frames are drawn only when asked for.
    SdlRenderer& renderer();
    // Draws the current frame now into `target` (a surface of any size), headless or not.
    bool RenderFrameTo(SDL_Surface* target);
    // Draws the current frame now and saves it as PNG.
    bool SaveScreenshot(const std::string& path);

    SceneManager& scenes() { return scenes_; }
    TaskScheduler& tasks() { return tasks_; }
    TimerManager& timers() { return timers_; }
    TweenManager& tweens() { return tweens_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Input& input() { return input_; }
    Physics2D& physics() { return physics_; }

    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Application life: pause/resume come from the window losing or regaining focus.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Clock, read by `host::Time`.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    double levelLoadTime() const { return levelLoadTime_; }
    int64_t frameCount() const { return frameCount_; }
    float timeScale = 1.0f;

    // Object side: behaviours register themselves here when they wake.
    void RegisterBehaviour(Behaviour* b);
    void QueueDestroy(Object* o);
    void QueueDestroy(Component* c);
    // Releases destroyed objects now (scene unload, tests).
    void ReleaseDestroyed();

    // Whether the last step drew and presented a frame (false when it was the frame already
    // shown, or headless).
    bool frameDrawn() const { return frameDrawn_; }
    // After a Step that presented nothing: how many real seconds a frame loop may sleep before
    // something is due (a task, a timer, a tween's delay, a resting animation); input ends the
    // sleep early. 0 after a Step that drew, or headless, where frames keep their rate.
    double IdleSeconds() const;
    // Something that will change the picture after a still while (an effect resting between
    // plays) asks for a Step within `seconds` of game time. Asked again every frame it waits.
    void RequestStepWithin(double seconds);

    // Why frames are drawn. Counted always; with BRIXEL_REDRAW_LOG set in the environment, a
    // line every few seconds of a window that kept drawing names what moved.
    struct FrameCounts {
        int64_t drawn = 0;  // presented
        int64_t still = 0;  // the frame already shown, not presented
        int64_t waits = 0;  // sleeps on events after a still frame (Run only)
    };
    const FrameCounts& frameCounts() const { return frameCounts_; }
    bool redrawLog() const { return redrawLog_; }
    // Things that change the picture by themselves name themselves here on frames they move;
    // does nothing unless the redraw log is on.
    void NoteMotion(const Object& o, std::string_view what);

  private:
    void UpdateBehaviours();
    void LogRedraws();
    void CallAll(void (*fn)(Behaviour&, bool), bool arg);

    EngineOptions options_;
    Physics2D physics_;  // before the scenes: it outlives every collider
    SceneManager scenes_;
    TaskScheduler tasks_;
    TimerManager timers_;
    TweenManager tweens_;
    Dispatcher dispatcher_;
    Input input_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlRenderer> offscreen_;

    std::vector<Ref<Behaviour>> behaviours_;
    // The behaviours a frame updates: behaviours_ less those gone or without an Update of their own.
    std::vector<Ref<Behaviour>> updating_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    int targetFrameRate_ = 60;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double gameTime_ = 0, realTime_ = 0, levelLoadTime_ = 0;
    int64_t frameCount_ = 0;
    std::function<void(double)> stepObserver_;
    bool frameDrawn_ = false;
    double stepDue_ = -1;  // game time by which a Step was asked for this frame; -1: none
    FrameCounts frameCounts_;
    bool redrawLog_ = false;
    std::map<std::string, int, std::less<>> motion_;  // frames each thing moved on, this log window
    FrameCounts loggedCounts_;
    double loggedAt_ = 0;
};

}  // namespace host
