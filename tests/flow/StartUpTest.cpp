// From the launcher to the first screen: a new player goes straight into level 1 through the
// loading screen, a returning one to the level map without it; the launch screen's percentage and
// the load-finished event.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "config/BrixelManager.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "flow/FlowFixture.h"
#include "flow/GameLaunch.h"
#include "flow/LevelScene.h"
#include "flow/Transition.h"
#include "host/Files.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/ui/Text.h"
#include "player/PrefsManager.h"
#include "screens/LaunchView.h"
#include "ui/ContextManager.h"
#include "ui/TipContext.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

struct LoadingValues {
    std::vector<float> values;
    void On(float v) { values.push_back(v); }
};

class StartUp : public FlowFixture {
  protected:
    void Launch() { engine->scenes().LoadScene(LAUNCH_SCENE); }
};

TEST_F(StartUp, ANewPlayerGoesStraightIntoLevelOneThroughTheLoadingScreen) {
    LoadingValues loading;
    Message::AddListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Active() == GAME_SCENE; }, 15));
    EXPECT_EQ(scenes, (std::vector<std::string>{LAUNCH_SCENE, GAME_SCENE}));
    auto* board = host::Object::Find(GAME_SCENE)->GetComponent<Tessel::GameScene>();
    EXPECT_EQ(board->levelNumber, 1);
    EXPECT_FALSE(loading.values.empty());
    // The launch screen went when the switch began; the loading screen goes once the board is up.
    EXPECT_EQ(LaunchView::view(), nullptr);
    RunFor(2);
    EXPECT_NE(Top(), &UIType::SceneLoadingView);
    Message::RemoveListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
}

TEST_F(StartUp, AReturningPlayerGoesToTheMapWithoutTheLoadingScreen) {
    host::Prefs::SetInt("next_level", 2);
    LoadingValues loading;
    Message::AddListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Active() == LEVEL_SCENE; }, 15));
    RunFor(1);
    EXPECT_EQ(scenes, (std::vector<std::string>{LAUNCH_SCENE, LEVEL_SCENE}));
    EXPECT_TRUE(loading.values.empty());
    EXPECT_EQ(UIManager::Instance().FindBuiltUI(UIType::SceneLoadingView), nullptr);
    EXPECT_EQ(Top(), &UIType::MapView);
    ASSERT_NE(LevelScene::Current(), nullptr);
    EXPECT_EQ(LevelScene::Current()->_currentButton->numLevel, 2);
    Message::RemoveListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
}

TEST_F(StartUp, ThePercentageOnlyClimbsAndReachesAHundredBeforeHome) {
    host::Prefs::SetInt("next_level", 2);
    Launch();
    std::vector<int> shown;
    Frames(1);
    while (LaunchView* view = LaunchView::view()) {
        const int v = view->curProgress;
        if (shown.empty() || shown.back() != v) shown.push_back(v);
        ASSERT_LT(engine->gameTime(), 15);
        Frames(1);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
    // The last step counts for a whole second, so the figures in between are seen.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 60 && v < 100; }), 10);
}

TEST_F(StartUp, LoadFinishedIsRecordedOncePerRunWithItsLoadTime) {
    host::Prefs::SetInt("next_level", 2);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Active() == LEVEL_SCENE; }, 15));
    RunFor(1);
    // Entering the launcher again does not start the start-up again.
    engine->scenes().LoadScene(LAUNCH_SCENE);
    RunFor(5);
    int finished = 0;
    for (const auto& [name, params] : Analytics()) {
        if (name != GameLaunch::LOAD_FINISH_EVENT) continue;
        ++finished;
        ASSERT_TRUE(params.contains("loadTime"));
        const float seconds = std::stof(params.at("loadTime"));
        EXPECT_GE(seconds, 1.5f);
        EXPECT_LT(seconds, 3.0f);
    }
    EXPECT_EQ(finished, 1);
}

// Is the tip of a failed save on the context stack now?
bool SaveFailedTipUp() {
    const std::string text = LangProxy::Instance().getText("LB_SAVE_FAILED");
    const auto& stack = ContextManager::Instance().contexts();
    return std::any_of(stack.begin(), stack.end(), [&](const auto& c) {
        const auto* tip = dynamic_cast<const TipContext*>(c.get());
        return tip && c->ViewType == &UIType::TipView && tip->content == text;
    });
}

// A new player whose first save fails: the launcher shows the tip over its screen and moves to
// level 1 a moment later, and that switch closes every tip; the tip is up again on the board,
// stays its time there, and is not shown a third time.
TEST_F(StartUp, AFailedFirstSaveIsToldOverTheLaunchScreenAndStaysItsTimeOnTheBoard) {
    host::Files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
    Launch();
    ASSERT_TRUE(RunUntil(SaveFailedTipUp, 10));
    EXPECT_NE(LaunchView::view(), nullptr);
    EXPECT_NE(Active(), GAME_SCENE);

    int shown = 1;
    double onBoard = 0;
    bool up = true;
    while (engine->gameTime() < 20) {
        Frames(1);
        const bool now = SaveFailedTipUp();
        if (now && !up) ++shown;
        if (now && Active() == GAME_SCENE) onBoard += FRAME;
        up = now;
    }
    host::Files::SetWriteFaultForTests(nullptr);
    EXPECT_EQ(Active(), GAME_SCENE);
    EXPECT_EQ(shown, 2);
    EXPECT_GE(onBoard, 4.0);
}

// On the map a save fails while another tip is up: that tip keeps its time, then the failure is
// told, once, for its whole time.
TEST_F(StartUp, AFailedSaveWaitsForTheTipShowingAndIsToldOnce) {
    host::Prefs::SetInt("next_level", 2);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Active() == LEVEL_SCENE && !Transition::IsRunning(); }, 15));
    RunFor(1);
    ContextManager::Instance().PushTip("LB_FULL", 2);
    host::Files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
    EXPECT_FALSE(PrefsManager::ManualySave());
    EXPECT_FALSE(PrefsManager::ManualySave());  // told once however many fail
    host::Files::SetWriteFaultForTests(nullptr);

    const std::string other = LangProxy::Instance().getText("LB_FULL");
    const double pushed = engine->gameTime();
    double otherGone = -1, firstShown = -1, up = 0;
    int shown = 0;
    bool was = false;
    while (engine->gameTime() < pushed + 12) {
        Frames(1);
        const auto& stack = ContextManager::Instance().contexts();
        const bool otherUp = std::any_of(stack.begin(), stack.end(), [&](const auto& c) {
            const auto* tip = dynamic_cast<const TipContext*>(c.get());
            return tip && tip->content == other;
        });
        if (!otherUp && otherGone < 0) otherGone = engine->gameTime();
        const bool now = SaveFailedTipUp();
        if (now && !was && ++shown == 1) firstShown = engine->gameTime();
        if (now) up += FRAME;
        was = now;
    }
    EXPECT_GE(otherGone - pushed, 2.0);  // the other tip kept its time
    EXPECT_GE(firstShown, otherGone);
    EXPECT_EQ(shown, 1);
    EXPECT_GE(up, 4.0);
}

// The launch screen on its own: each new figure counts from the one shown for a second.
class LaunchScreen : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        engine->scenes().Register("Bare", [](host::Scene&) { LaunchView::Build(); });
        engine->scenes().LoadScene("Bare");
        Frames(1);
        view = LaunchView::view();
        ASSERT_NE(view, nullptr);
    }
    std::string Text() const { return view->progressTxt->text; }
    LaunchView* view = nullptr;
};

TEST_F(LaunchScreen, ItsLineComesFromTheLanguageFileOnceTheTextsHaveLoaded) {
    LaunchView::SetProgress("", 5);
    EXPECT_EQ(view->contextTxt->text, "");  // no key shown before the texts arrive
    LangProxy::Instance().Init({});
    LaunchView::SetProgress("", 7);
    EXPECT_EQ(view->contextTxt->text, "加载中 ...");
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(view->contextTxt->text, "Loading ...");
}

TEST_F(LaunchScreen, AFigureStillCountingIsReplacedFromWhereItStands) {
    LaunchView::SetProgress("ignored", 20);
    RunFor(0.5f);
    const int halfway = view->curProgress;
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 15);
    EXPECT_EQ(Text(), std::to_string(halfway) + "%");

    LaunchView::SetProgress("", 60);
    Frames(2);
    EXPECT_GE(view->curProgress, halfway);  // no jump back to the old start
    EXPECT_LT(view->curProgress, halfway + 4);
    RunFor(1);
    EXPECT_EQ(Text(), "60%");
    EXPECT_FALSE(view->tween.IsActive());

    // The same figure again takes no time.
    LaunchView::SetProgress("", 60);
    Frames(2);
    EXPECT_EQ(Text(), "60%");

    LaunchView::SetActive(true);
    EXPECT_EQ(LaunchView::view(), view);
    LaunchView::SetActive(false);
    EXPECT_EQ(LaunchView::view(), nullptr);
    LaunchView::SetProgress("", 80);  // no launch screen: nothing happens
}

}  // namespace
}  // namespace brixel::testing
