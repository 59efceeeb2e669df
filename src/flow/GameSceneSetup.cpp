#include "flow/GameSceneSetup.h"

#include <memory>

#include "board/BaseScene.h"
#include "board/GameScene.h"
#include "board/JsonFileLoader.h"
#include "flow/GameData.h"
#include "flow/LivesSystem.h"
#include "flow/PrefsManager.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/EndScreens.h"
#include "ui/GameBoardHost.h"
#include "ui/LangProxy.h"
#include "ui/UIManager.h"

namespace brixel {

int LevelSelection::lastSelectedLevel = 1;

namespace {

constexpr const char* SCENE = "GameScene";
constexpr int POPUP_CANVAS_ORDER = 50;  // over the game screen, under the end-of-level screens

// The board's host outlives its board, whose destruction still tells it to pop the game screen.
std::unique_ptr<GameBoardHost>& BoardHost() {
    static std::unique_ptr<GameBoardHost> host;
    return host;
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
    return stack;
}

}  // namespace

void BootGameServices() {
    if (!PrefsManager::IsInitialized()) PrefsManager::Initialize(true, "");
    GameData::Init();
    LangProxy::GetSingleton().Init({});
    UIManager::CreateInterfaceRoot();
    UIManager::Create();
    ContextManager::Create();
    AudioManager::Instance();
    RegisterGameScreens();
    LevelLoader() = LoadLevel;

    // Lives and coins live on the puzzle manager's object for the whole run.
    host::Object* manager = host::CreateObject("BrixelManager");
    host::DontDestroyOnLoad(manager);
    auto* lives = manager->AddComponent<LivesSystem>();
    manager->AddComponent<CoinsSystem>();
    try {
        Tessel::RegisterLevelTypes();
        const auto config = Tessel::JsonFileLoader(Tessel::BoardDecryptor())
                                .LoadJsonFile<Tessel::GameConfiguration>("game_configuration");
        lives->settings = LivesSettings::From(config);
        GameData::GrantStartingStock(config.maxLives, config.initialCoins);
    } catch (const std::exception& e) {
        // The board reports the same file when it starts; lives and coins keep their defaults.
        host::Log::Error("BootGameServices: {}", e.what());
    }
}

Tessel::GameScene* BuildGameScene(host::Scene& scene) {
    host::Object* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<host::Camera>();
    camera->backgroundColor = host::Color::RGB8(0x1d, 0x2f, 0x55);

    Tessel::BaseScene* popups = MakePopupStack(scene);
    host::Object* o = scene.CreateObject(SCENE);
    BoardHost() = std::make_unique<GameBoardHost>(popups);
    auto* board = o->AddComponent<Tessel::GameScene>();
    board->host = BoardHost().get();
    board->mainCamera = camera;
    board->levelNumber = LevelSelection::lastSelectedLevel;
    return board;
}

void RegisterGameScene(host::SceneManager& scenes) {
    scenes.Register(SCENE, [](host::Scene& scene) { BuildGameScene(scene); });
}

void LoadLevel(int level) {
    const std::string path = "Levels/" + std::to_string(level);
    if (!host::Resources::LoadText(path)) {
        // Past the last shipped level the player stays where they are.
        host::Log::Warn("LoadLevel: there is no {}", path);
        return;
    }
    LevelSelection::lastSelectedLevel = level;
    host::Engine::Current().scenes().LoadScene(SCENE);
}

}  // namespace brixel
