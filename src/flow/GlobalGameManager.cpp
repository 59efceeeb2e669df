#include "flow/GlobalGameManager.h"

#include "ads/AdTool.h"
#include "config/NumberConfig.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "flow/SaveFailedNotice.h"
#include "flow/SceneMgr.h"
#include "flow/Transition.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "player/GameData.h"
#include "screens/LaunchView.h"
#include "services/Clock.h"
#include "services/ThirdSDK.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/UIType.h"

namespace brixel {

namespace {

constexpr host::Color BLACK = host::Color::RGB8(0, 0, 0);

// The screens' way to the flow. Stateless, so it is installed once for the process, before main:
// any program that links the flow controller has its screens wired.
class FlowNavigation final : public Navigation {
  public:
    void GoHome(std::string_view source, float delay) override { GlobalGameManager::ToHome(source, delay); }
    void SwitchScene(const std::string& sceneName) override { SceneTransition::Perform(sceneName); }
    void ShowNextLevelOnMap() override {
        if (auto* flow = GlobalGameManager::Instance()) flow->GotoNextLevel = true;
    }
    bool Switching() const override { return Transition::IsRunning(); }
};

FlowNavigation flowNavigation;
const bool navigationInstalled = (Navigation::Install(&flowNavigation), true);

}  // namespace

void GlobalGameManager::ToHome(std::string_view source, float) {
    // A switch under way already leaves this scene: nothing is closed, asked for or stopped twice.
    if (Transition::IsRunning()) {
        host::Log::Warn("ToHome ({}): a switch is under way", source);
        return;
    }
    AdTool::Instance().RequestDefault(source);
    ContextManager::Instance().PopAll({&UIType::SceneLoadingView});
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_STOP);
    Transition::LoadLevel(LEVEL_SCENE, HOME_FADE, BLACK, true);
}

void GlobalGameManager::LaunchToHome() {
    if (Transition::IsRunning()) {
        host::Log::Warn("LaunchToHome: a switch is under way");
        return;
    }
    ContextManager::Instance().PopAll({&UIType::SceneLoadingView});
    LaunchView::SetActive(false);
    Transition::LoadLevel(LEVEL_SCENE, HOME_FADE, BLACK, false);
}

void GlobalGameManager::Update() {
    SaveFailedNotice::Update();
    if (!host::Engine::Current().input().BackPressed()) return;
    // Like a tap, the back key waits until the next scene is in place.
    if (Transition::IsRunning()) return;
    // On the board the game screen answers the back key with its own exit confirmation.
    if (SceneMgr::CurrentSceneName() == GAME_SCENE) return;
    DialogContext::PushQuitAffirm();
}

void GlobalGameManager::OnApplicationPause(bool paused) {
    if (paused)
        OnPause();
    else
        OnResume();
}

void GlobalGameManager::OnPause() {
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
    GameData::SaveData(true);
    ThirdSdk::ThirdSDK::Instance().OnPause();
    isStandardPause = !AdTool::Instance().IsShowing();
    if (isStandardPause) pauseStartTime = GameClock::Now();
}

void GlobalGameManager::OnResume() {
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
    ThirdSdk::ThirdSDK::Instance().OnResume();
    // A pause caused by an advertisement opening never earns another one.
    if (!isStandardPause || AdTool::Instance().IsShowing()) return;
    AdTool::Instance().RequestIntDefault("AppResume");
    const double away = std::chrono::duration<double>(GameClock::Now() - pauseStartTime).count();
    if (away >= double(NumberConfig::Instance().APP_RESUME_TIME_AD))
        AdTool::Instance().ShowIntAd(AdTool::IntType::Type2, "AppResume");
}

void GlobalGameManager::OnApplicationQuit() {
    GameData::SaveData(true);
}

}  // namespace brixel
