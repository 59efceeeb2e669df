/*
 * Builds the board scene in code and brings up the services it leans on when the launcher has not
 * run. The chosen level travels through the puzzle manager: LoadLevel writes lastSelectedLevel and
 * requests GAME_SCENE, and the registered builder reads it back while making the board. Each build
 * also puts a fresh GameBoardHost in a service slot, which joins the board to the popup stack made
 * just before it. Services have to be up before a build, since without a puzzle manager the board
 * falls back to level 1.
 */
#include "flow/GameSceneSetup.h"

#include <memory>

#include "ads/AdTool.h"
#include "board/BaseScene.h"
#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "config/BrixelManager.h"
#include "config/ZorvoConfig.h"
#include "core/LangProxy.h"
#include "core/SceneNames.h"
#include "flow/GameLaunch.h"
#include "flow/GlobalGameManager.h"
#include "flow/LevelScene.h"
#include "flow/SaveFailedNotice.h"
#include "flow/SceneMgr.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/Services.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "screens/EndScreens.h"
#include "screens/GameBoardHost.h"
#include "screens/RewardScreens.h"
#include "screens/SceneRewardQueue.h"
#include "screens/StartGameView.h"
#include "screens/UGUINativeAdUI.h"
#include "services/ServiceSlot.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel {

namespace {

constexpr int POPUP_CANVAS_ORDER = 50;  // over the game screen, under the end-of-level screens

// The board's host outlives its board, whose destruction still tells it to pop the game screen.
std::unique_ptr<GameBoardHost>& BoardHost() {
    // Returned by reference, so that BuildGameScene can replace the host in place; the slot is its
    // owner and the board holds a plain pointer.
    return ServiceValue<std::unique_ptr<GameBoardHost>>();
}

Tessel::BaseScene* MakePopupStack(host::Scene& scene) {
    host::Object* o = scene.CreateObject("GameScenePopups");
    o->AddComponent<host::ui::RectTransform>();
    auto* canvas = o->AddComponent<host::ui::Canvas>();
    canvas->renderMode = host::ui::RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = "ForwardUI";
    canvas->sortingOrder = POPUP_CANVAS_ORDER;
    auto* scaler = o->AddComponent<host::ui::CanvasScaler>();
    scaler->uiScaleMode = host::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = host::ui::ScreenMatchMode::Expand;
    scaler->matchWidthOrHeight = 1;
    auto* stack = o->AddComponent<Tessel::BaseScene>();
    stack->canvas = canvas;
    o->AddComponent<SceneRewardQueue>();
    return stack;
}

}  // namespace

void RegisterScreens() {
    RegisterGameScreens();
    RegisterFlowScreens();
}

void BootGameServices() {
    // Preferences that are already initialized are kept, so a caller may set them up differently
    // before booting.
    if (!PrefsManager::IsInitialized()) PrefsManager::Initialize(true, "");
    AdTool::Instance().ConnectPlayerData();
    GameData::Init();
    RegisterRewardViews();
    // As the launcher does, the table before the texts; here nothing can wait for a later frame.
    zorvo::ZorvoConfig::Instance().Init([] { LangProxy::Instance().Init({}); }, true);
    UIManager::CreateInterfaceRoot();
    UIManager::Create();
    UGUINativeAdRoot::Install();  // views built from here on get their native ad slots
    ContextManager::Create();
    // Once the screens can show it, a save that fails is told to the player (once a run).
    SaveFailedNotice::Install();
    AudioManager::Instance();
    RegisterScreens();
    if (!Tessel::BrixelManager::Instance()) Tessel::BrixelManager::Create();
    // The results of these two calls are dropped: they are made so that both instances exist
    // before the first scene is built.
    SceneMgr::Instance();
    GlobalGameManager::Instance();
}

Tessel::GameScene* BuildGameScene(host::Scene& scene) {
    host::Object* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<host::Camera>();
    camera->backgroundColor = host::Color::RGB8(0x1d, 0x2f, 0x55);

    Tessel::BaseScene* popups = MakePopupStack(scene);
    host::Object* o = scene.CreateObject(GAME_SCENE);
    // The assignment destroys the previous host, so the board that pointed to it must be gone by
    // now. The popup stack is made first because the host takes it in its constructor.
    BoardHost() = std::make_unique<GameBoardHost>(popups);
    auto* board = o->AddComponent<Tessel::GameScene>();
    board->host = BoardHost().get();
    board->mainCamera = camera;
    auto* manager = Tessel::BrixelManager::Instance();
    board->levelNumber = manager ? manager->lastSelectedLevel : 1;
    return board;
}

std::function<Tessel::GameScene*(host::Scene&, Tessel::RecordingBoardHost&)> GameSceneBuilder() {
    // The flag lives inside the returned function, not in the process: a second call of
    // GameSceneBuilder, or a copy taken before the first build, starts with false and boots again.
    return [booted = false](host::Scene& scene, Tessel::RecordingBoardHost& recorder) mutable {
        if (!booted) BootGameServices();
        booted = true;
        Tessel::GameScene* board = BuildGameScene(scene);
        // The board knows its host only by the interface, hence the cast. The host keeps a plain
        // pointer to the recorder, which must outlive its use.
        if (auto* real = dynamic_cast<GameBoardHost*>(board->host)) real->listener = &recorder;
        return board;
    };
}

void RegisterGameScene(host::SceneManager& scenes) {
    scenes.Register(GAME_SCENE, [](host::Scene& scene) { BuildGameScene(scene); });
}

void RegisterGameScenes(host::SceneManager& scenes) {
    RegisterLaunchScene(scenes);
    RegisterLevelScene(scenes);
    RegisterGameScene(scenes);
}

// LoadLevel(7) looks for "Levels/7"; if that is missing it returns before touching the manager, so
// the earlier selection stands.
bool LoadLevel(int level) {
    const std::string path = "Levels/" + std::to_string(level);
    if (!host::Resources::LoadText(path)) {
        host::Log::Warn("LoadLevel: there is no {}", path);
        return false;
    }
    // Stored before the load is requested, because BuildGameScene copies the number into the board
    // once and does not look again.
    if (auto* manager = Tessel::BrixelManager::Instance()) manager->lastSelectedLevel = level;
    host::Engine::Current().scenes().LoadScene(GAME_SCENE);
    return true;
}

}  // namespace brixel
