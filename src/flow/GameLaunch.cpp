#include "flow/GameLaunch.h"

#include <fmt/format.h>

#include <exception>

#include "ads/AdTool.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "config/BrixelManager.h"
#include "config/NumberConfig.h"
#include "config/ZorvoConfig.h"
#include "core/LangProxy.h"
#include "core/SceneNames.h"
#include "flow/GlobalGameManager.h"
#include "flow/LevelScene.h"
#include "flow/SaveFailedNotice.h"
#include "flow/SceneMgr.h"
#include "flow/StartUpPictures.h"
#include "flow/Transition.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/Window.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "screens/LaunchView.h"
#include "screens/RewardScreens.h"
#include "screens/UGUINativeAdUI.h"
#include "services/AnalyticsTool.h"
#include "services/ServiceSlot.h"
#include "services/ThirdSDK.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace brixel {

namespace {

// Start-up runs once per process, also when the launcher scene is entered again.
struct LaunchedTag;
bool& Launched() {
    return ServiceValue<bool, LaunchedTag>();
}

// Logs when the first screen after the launcher shows (the switch to it is over) and when it
// takes input (the map has entered, or play has begun on the board: the level's goals panel
// stands first). The lines go to the log file too, so a start-up can be timed from
// outside (bench/startup.sh).
class FirstInputClock : public host::Behaviour {
  public:
    void Update() override {
        // The screen may stand still meanwhile (the end of a switch, the goals panel): the clock
        // looks every frame, not once a still window's poll.
        host::Engine::Current().RequestStepWithin(0);
        if (Transition::IsRunning()) return;  // its fade takes every tap
        std::string what;
        bool ready = false;
        if (LevelScene* map = LevelScene::Current()) {
            what = "the level map";
            ready = map->EnterDone();
        } else if (host::Object* o = host::Object::Find(GAME_SCENE)) {
            auto* board = o->GetComponent<Tessel::GameScene>();
            if (!board) return;
            what = fmt::format("level {}", board->levelNumber);
            // Play has begun (the goals panel is gone); nothing moves on a board yet untouched.
            const Tessel::BoardSnapshot state = Tessel::TakeSnapshot(*board);
            ready = state.gameStarted && !state.gameFinished;
        } else {
            return;
        }
        const double now = host::Log::SecondsSinceStart();
        if (!shown_) host::Log::Record("start-up: {} shows {:.2f} s after launch", what, now);
        shown_ = true;
        if (!ready) return;
        host::Log::Record("start-up: {} takes input {:.2f} s after launch", what, now);
        StartUpPictures::End();
        host::Destroy(&object());
    }

  private:
    bool shown_ = false;
};

// With the start-up traced, each frame's beginning and length go to the log (for ten seconds).
class FrameTrace : public host::Behaviour {
  public:
    void Update() override {
        host::Log::Mark("frame {} dt {:.4f}", host::Time::FrameCount(), host::Time::UnscaledDeltaTime());
        if (host::Time::RealtimeSinceStartup() > 10) host::Destroy(&object());
    }
};

// The steps before the launch screen's wait follow each other a frame apart, and nothing on the
// screen waits for the frame rate's next tick (the percentage counts by time): each next frame
// begins as soon as the last one is over.
host::detail::WaitAwaiter NextFrame() {
    host::Engine::Current().RequestFrameAtOnce();
    return host::WaitEndOfFrame();
}

// The window took the last start's answer about its GL instead of probing: it probes again on
// the launch screen once the percentage stands at 100, if enough of the wait is left, for the
// next start.
host::Task RecheckWindowGl(double homeAt) {
    constexpr double ROOM = 0.3;  // seconds of the wait a probe may take at most, and then some
    auto counted = host::WaitUntil([] {
        const LaunchView* view = LaunchView::view();
        return !view || !view->tween.IsActive();
    });
    co_await counted;
    host::Window* window = host::Engine::Current().window();
    if (window && homeAt - host::Time::GameTime() >= ROOM) window->RecheckGl();
}

}  // namespace

void GameLaunch::Start() {
    if (Launched()) return;
    Launched() = true;
    if (host::Log::Tracing()) {
        host::Object* trace = host::CreateObject("FrameTrace");
        host::DontDestroyOnLoad(trace);
        trace->AddComponent<FrameTrace>();
    }
    StartTask(Launch());
}

host::Task GameLaunch::Launch() {
    host::Engine& engine = host::Engine::Current();
    host::Log::SetEnabled(false);
    engine.input().multiTouchEnabled = false;
    engine.SetTargetFrameRate(60);
    host::Log::Mark("launch: set-up");
    startTime = host::Time::RealtimeSinceStartup();
    co_await NextFrame();

    host::Log::Mark("launch: configuration and texts");
    LaunchView::SetProgress("", 5);
    completed = false;
    RegisterRewardViews();
    // The configuration table comes first and the texts after it. Both loaders finish also after
    // a failure, and so must this chain: the wait below has no time limit.
    zorvo::ZorvoConfig::Instance().Init([ref = host::Ref<GameLaunch>(this)] {
        auto done = [ref] {
            if (ref) ref->completed = true;
            // The wait below looks at the flag once a frame; a still launch screen would first
            // sleep out its poll.
            if (host::Engine* engine = host::Engine::CurrentOrNull()) {
                engine->RequestStepWithin(0);
                engine->RequestFrameAtOnce();
            }
        };
        try {
            LangProxy::Instance().Init(done);
        } catch (const std::exception& e) {
            host::Log::Error("GameLaunch: the texts could not be loaded: {}", e.what());
            done();
        }
    });
    host::Engine::Current().RequestFrameAtOnce();  // the loads begin on the next frame
    auto configured = host::WaitUntil([this] { return completed; });
    co_await configured;

    host::Log::Mark("launch: services and advertising");
    LaunchView::SetProgress("", 7);
    ThirdSdk::ThirdSDK::Instance().Init();
    AdTool::Instance().Init();
    co_await NextFrame();

    host::Log::Mark("launch: remote configuration");
    LaunchView::SetProgress("", 20);
    AdTool::Instance().RequestDefault("GameLaunch");
    auto remote = NumberHelper::Instance().RequestRemoteConfig({});
    co_await remote;

    host::Log::Mark("launch: save store");
    LaunchView::SetProgress("", 30);
    if (!PrefsManager::IsInitialized()) PrefsManager::Initialize(false, "");
    AdTool::Instance().ConnectPlayerData();
    co_await NextFrame();

    host::Log::Mark("launch: player data and manager");
    GameData::Init();
    if (!Tessel::BrixelManager::Instance()) Tessel::BrixelManager::Create();
    co_await NextFrame();

    host::Log::Mark("launch: screens and singletons");
    LaunchView::SetProgress("", 60);
    UIManager::CreateInterfaceRoot();
    UIManager::Create();
    UGUINativeAdRoot::Install();  // views built from here on get their native ad slots
    ContextManager::Create();
    // Once the screens can show it, a save that fails is told to the player (once a run).
    SaveFailedNotice::Install();
    EventManager::Create();
    AudioManager::Instance();
    SceneMgr::Instance();
    GlobalGameManager::Instance();
    co_await NextFrame();

    host::Log::Mark("launch: the launch screen waits");
    LaunchView::SetProgress("", 100);
    // The launch screen stands still now: the next screen's pictures are made meanwhile.
    StartUpPictures::PrepareNextScreen();
    StartTask(RecheckWindowGl(host::Time::GameTime() + HOME_WAIT));
    co_await host::WaitSeconds(HOME_WAIT);

    host::Log::Mark("launch: leaving the launch screen");
    EnterHome();
    host::Log::Mark("launch: first screen asked for");
    co_await host::WaitEndOfFrame();

    host::Log::Mark("launch: load time recorded");
    const float loadTime = float(host::Time::RealtimeSinceStartup() - startTime);
    AnalyticsTool::Instance().EventBuild(
        LOAD_FINISH_EVENT, std::map<std::string, std::string>{{"loadTime", fmt::format("{}", loadTime)}});
}

void GameLaunch::EnterHome() {
    host::Object* clock = host::CreateObject("FirstInputClock");
    host::DontDestroyOnLoad(clock);
    clock->AddComponent<FirstInputClock>();
    StartUpPictures::LaunchScreenDone();
    LaunchView::SetActive(false);
    if (GameData::HasPassFirstLevel()) {
        GlobalGameManager::LaunchToHome();
        return;
    }
    if (auto* manager = Tessel::BrixelManager::Instance()) manager->lastSelectedLevel = 1;
    if (transition) transition->PerformTransition();
}

void RegisterLaunchScene(host::SceneManager& scenes) {
    scenes.Register(LAUNCH_SCENE, [](host::Scene& scene) {
        host::Object* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<host::Camera>()->backgroundColor = host::Color::RGB8(0x1d, 0x2f, 0x55);
        LaunchView::Build();
        host::Object* launcher = scene.CreateObject("GameLaunch");
        auto* transition = launcher->AddComponent<SceneTransition>();
        transition->sceneName = GAME_SCENE;
        launcher->AddComponent<GameLaunch>()->transition = transition;
    });
}

}  // namespace brixel
