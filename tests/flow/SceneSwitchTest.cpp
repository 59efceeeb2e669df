// The fading scene switch with its loading screen, and the flow controller: going home, the back
// key, the resume advertisement and what quitting costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ads/AdTool.h"
#include "config/NumberConfig.h"
#include "core/ItemType.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "flow/FlowFixture.h"
#include "flow/GlobalGameManager.h"
#include "flow/Transition.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/ui/Image.h"
#include "player/GameData.h"
#include "screens/GameView.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

constexpr host::Color BLACK = host::Color::RGB8(0, 0, 0);

struct LoadingValues {
    std::vector<float> values;
    void On(float v) { values.push_back(v); }
};

class SceneSwitch : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
        // Scenes that build in no time: the switch's own pacing is all there is.
        engine->scenes().Register("Here", [](host::Scene&) {});
        engine->scenes().Register("There", [](host::Scene&) {});
        engine->scenes().LoadScene("Here");
        Frames(1);
        Message::AddListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
    }
    void TearDown() override {
        Message::RemoveListener<&LoadingValues::On>(MsgType::LOADING_PROCESS, &loading);
        FlowFixture::TearDown();
    }
    double ActivatedAt(const std::string& name) { return activated.contains(name) ? activated[name] : -1; }
    void FollowActivations() {
        engine->scenes().activeSceneChanged.Add(
            [this](host::Scene*, host::Scene& s) { activated[s.name()] = engine->gameTime(); });
    }
    LoadingValues loading;
    std::map<std::string, double> activated;
};

TEST_F(SceneSwitch, TheLoadingScreenStaysAtLeastOneAndAHalfSecondsAndItsBarRises) {
    FollowActivations();
    const double start = engine->gameTime();
    bool completed = false;
    Transition::LoadLevel("There", 0.5f, BLACK, true, [&] { completed = true; });
    EXPECT_EQ(Top(), &UIType::SceneLoadingView);
    // A second switch while this one runs is refused.
    Transition::LoadLevel("Here", 0.5f, BLACK, true);

    double loadingGone = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (loadingGone < 0 && Top() != &UIType::SceneLoadingView) loadingGone = engine->gameTime();
        return !Transition::IsRunning();
    }));
    EXPECT_TRUE(completed);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Here", "There"}));
    // Half the fade in, the 1.5 s of the loading screen, then half a second of activation.
    const double activation = ActivatedAt("There");
    EXPECT_GE(activation - start, 0.25 + 1.5 - 1e-6);
    EXPECT_LT(activation - start, 0.25 + 1.5 + 0.2);
    EXPECT_GE(loadingGone - start, 0.25 + 1.5 + 0.5 - 1e-6);
    EXPECT_GT(loadingGone, activation);
    ASSERT_GT(loading.values.size(), 60u);
    EXPECT_TRUE(std::is_sorted(loading.values.begin(), loading.values.end()));
    EXPECT_LT(loading.values.front(), 0.05f);
    EXPECT_GE(loading.values.back(), 1.0f);
    EXPECT_FALSE(Transition::canvasObject());
}

TEST_F(SceneSwitch, AFadeBegunAfterALongFrameStillTakesItsHalfOfTheDuration) {
    // A still window slept half a second before this frame: that time went by before the fade.
    engine->Step(0.5f);
    Transition::LoadLevel("There", 0.5f, BLACK, false);
    ASSERT_TRUE(Transition::canvasObject());
    host::Transform* fadeObj = Transition::canvasObject()->transform().Find("Fade");
    ASSERT_NE(fadeObj, nullptr);
    host::Ref<host::ui::Image> fade = fadeObj->object().GetComponent<host::ui::Image>();
    ASSERT_TRUE(fade);
    EXPECT_LT(fade->color.a, 0.01f);
    RunFor(0.125f);
    EXPECT_NEAR(fade->color.a, 0.5f, 0.1f);
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(fade->color.a, 1.0f);
    EXPECT_EQ(fade->color.r, 0.0f);
}

// Frames come as the window's loop would give them: at the frame rate, sooner when asked for.
// At 45 a second, fades of 0.25 s and a wait of 0.5 s would each end up to a frame late, and
// the frames between the scenes would each take one.
TEST_F(SceneSwitch, ASwitchAsksForItsFramesWhenItsFadesAndWaitsEndAndAtOnceOnTheBlackScreen) {
    for (const bool showLoading : {false, true}) {
        SCOPED_TRACE(showLoading ? "with the loading screen" : "without it");
        constexpr double RATE_FRAME = 1.0 / 45;
        constexpr double AT_ONCE = 0.001;  // a frame begun at once still takes its own time
        const double start = engine->gameTime();
        Transition::LoadLevel(showLoading ? "There" : "Here", 0.5f, BLACK, showLoading);
        int atOnce = 0;
        for (int frame = 0; Transition::IsRunning() && frame < 1000; ++frame) {
            const double asked = engine->nextFrameWithin();
            if (asked == 0) ++atOnce;
            engine->Step(float(asked == 0 ? AT_ONCE : std::min(asked, RATE_FRAME)));
        }
        ASSERT_FALSE(Transition::IsRunning());
        // The fades, the activation wait and the loading screen's 1.5 s, each ended by a frame
        // asked for just past its end; the loading screen's leaving frames come at the rate.
        const double least = 0.25 + 0.5 + 0.25 + (showLoading ? 1.5 : 0);
        const double leaving = showLoading ? Transition::HANDOVER_FRAMES * RATE_FRAME : 0;
        const double took = engine->gameTime() - start;
        EXPECT_GE(took, least);
        EXPECT_LT(took, least + leaving + atOnce * AT_ONCE + 0.01);
        EXPECT_GE(atOnce, 4);
    }
}

TEST_F(SceneSwitch, WithoutTheLoadingScreenTheBarIsNeverFed) {
    Transition::LoadLevel("There", 0.5f, BLACK, false);
    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    EXPECT_EQ(Active(), "There");
    EXPECT_TRUE(loading.values.empty());
    EXPECT_EQ(UIManager::Instance().FindBuiltUI(UIType::SceneLoadingView), nullptr);
}

TEST_F(SceneSwitch, AnUnknownSceneEndsTheSwitchWithoutLoadingAnything) {
    host::LogRecorder log;
    Transition::LoadLevel("Nowhere", 0.5f, BLACK, true);
    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    EXPECT_EQ(Active(), "Here");
    EXPECT_NE(Top(), &UIType::SceneLoadingView);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneSwitch, GoingHomeStopsTheGameAndLoadsTheMapBehindTheLoadingScreen) {
    std::vector<MsgSubType> states;
    struct Listener {
        std::vector<MsgSubType>* out;
        void On(MsgSubType s) { out->push_back(s); }
    } listener{&states};
    Message::AddListener<&Listener::On>(MsgType::GAME_PLAY_STATE, &listener);
    GlobalGameManager::ToHome("GAME_HOME");
    EXPECT_EQ(states, std::vector<MsgSubType>{MsgSubType::GAME_STOP});
    EXPECT_EQ(Top(), &UIType::SceneLoadingView);
    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    EXPECT_EQ(Active(), LEVEL_SCENE);
    EXPECT_EQ(Top(), &UIType::MapView);
    Message::RemoveListener<&Listener::On>(MsgType::GAME_PLAY_STATE, &listener);
}

TEST_F(SceneSwitch, ASecondSwitchWhileOneRunsIsRefusedBeforeItTouchesAnything) {
    struct States {
        int stops = 0;
        void On(MsgSubType s) { stops += s == MsgSubType::GAME_STOP; }
    } states;
    Message::AddListener<&States::On>(MsgType::GAME_PLAY_STATE, &states);
    // A switch without the loading screen, with a tip still up over the scene being left.
    Transition::LoadLevel("There", 0.5f, BLACK, false);
    ContextManager::Instance().PushTip("still here", 5);
    ASSERT_EQ(Top(), &UIType::TipView);

    host::LogRecorder log;
    SceneTransition::Perform("Here");
    GlobalGameManager::ToHome("GAME_HOME");
    GlobalGameManager::LaunchToHome();
    EXPECT_EQ(Top(), &UIType::TipView);  // no view was closed
    EXPECT_FALSE(log.Contains("RequestDefault"));
    EXPECT_EQ(states.stops, 0);
    EXPECT_EQ(UIManager::Instance().FindBuiltUI(UIType::SceneLoadingView), nullptr);

    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Here", "There"}));
    // Once it is over a switch goes through again.
    SceneTransition::Perform("Here");
    EXPECT_TRUE(log.Contains("source:Load_Here"));
    ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    EXPECT_EQ(Active(), "Here");
    Message::RemoveListener<&States::On>(MsgType::GAME_PLAY_STATE, &states);
}

class FlowController : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
        NumberConfig::Instance().APP_RESUME_TIME_AD = 30;
    }
    // Goes to the background for `seconds` of wall time and comes back.
    void Away(int seconds) {
        engine->SetApplicationPaused(true);
        Advance(std::chrono::seconds(seconds));
        engine->SetApplicationPaused(false);
    }
};

TEST_F(FlowController, TheResumeInterstitialNeedsTheConfiguredTimeAway) {
    struct Case {
        int seconds;
        bool shown;
    };
    for (const Case c : {Case{10, false}, Case{29, false}, Case{30, true}, Case{40, true}}) {
        host::LogRecorder log;
        Away(c.seconds);
        EXPECT_TRUE(log.Contains("tag:Int Request , source:AppResume")) << c.seconds;
        EXPECT_EQ(log.Contains("tag:Int Show , source:AppResume"), c.shown) << c.seconds;
    }
}

TEST_F(FlowController, APauseForAnAdvertisementEarnsNoResumeAdvertisement) {
    host::LogRecorder log;
    AdTool::Instance()._isShowing = true;
    engine->SetApplicationPaused(true);
    AdTool::Instance()._isShowing = false;
    Advance(std::chrono::seconds(600));
    engine->SetApplicationPaused(false);
    EXPECT_FALSE(log.Contains("source:AppResume"));
    EXPECT_FALSE(GlobalGameManager::Instance()->isStandardPause);
}

TEST_F(FlowController, TheBackKeyOnTheMapAsksWhetherToQuit) {
    host::Prefs::SetInt("next_level", 3);
    engine->scenes().LoadScene(LEVEL_SCENE);
    Frames(2);
    ASSERT_EQ(Top(), &UIType::MapView);
    engine->input().PressBack();
    GlobalGameManager::Instance()->Update();
    EXPECT_EQ(Top(), &UIType::ExitAffirmView);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(FlowController, TheBackKeyOnTheBoardIsLeftToTheGameScreen) {
    ASSERT_TRUE(LoadLevel(1));
    Frames(2);
    ASSERT_EQ(Active(), GAME_SCENE);
    const UIType* before = Top();
    engine->input().PressBack();
    GlobalGameManager::Instance()->Update();
    EXPECT_EQ(Top(), before);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(FlowController, TheBackKeyWaitsForARunningSwitchOnTheMapAndOnTheBoard) {
    host::Prefs::SetInt("next_level", 3);
    for (const char* scene : {LEVEL_SCENE, GAME_SCENE}) {
        SCOPED_TRACE(scene);
        if (std::string(scene) == GAME_SCENE)
            ASSERT_TRUE(LoadLevel(2));
        else
            engine->scenes().LoadScene(scene);
        RunFor(3);  // the map's entry, or the board's goals panel
        ASSERT_EQ(Active(), scene);
        const UIType* before = Top();
        ASSERT_NE(before, nullptr);
        // A switch without the loading screen leaves the screen on top while it fades.
        Transition::LoadLevel(LEVEL_SCENE, 0.5f, BLACK, false);
        for (int i = 0; i < 3; ++i) {
            // A frame's input with the back key, as the flow controller and the game screen read it.
            engine->input().PressBack();
            GlobalGameManager::Instance()->Update();
            if (host::Object* o = UIManager::Instance().FindBuiltUI(UIType::GameView); o && o->activeSelf())
                o->GetComponent<GameView>()->Update();
            Frames(1);
        }
        EXPECT_EQ(Top(), before);
        EXPECT_FALSE(DialogContext::isOpenExit());
        ASSERT_TRUE(RunUntil([&] { return !Transition::IsRunning(); }));
    }
}

TEST_F(FlowController, QuittingCostsALifeOnlyFromTheBoardAndIsSaved) {
    struct Case {
        bool onBoard;
        int livesLost;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        host::Prefs::SetInt("next_level", 3);
        const int lives = GameData::GetItemCnt(ItemType::Live);
        ASSERT_GT(lives, 0);
        if (c.onBoard)
            ASSERT_TRUE(LoadLevel(2));
        else
            engine->scenes().LoadScene(LEVEL_SCENE);
        Frames(3);
        engine->RequestQuit();
        engine.reset();
        Restart();
        EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - c.livesLost) << (c.onBoard ? "board" : "map");
        // The next run of the loop starts a new engine on the same device.
        engine = std::make_unique<host::Engine>(host::EngineOptions{.audio = host::AudioMode::Recording});
        RegisterGameScenes(engine->scenes());
        BootGameServices();
    }
}

}  // namespace
}  // namespace brixel::testing
