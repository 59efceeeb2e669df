// Into a level through the loading screen, from the real start-up: the loading screen stands until
// the board is in place and the board shows straight after it, frame by frame as drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "flow/FlowFixture.h"
#include "flow/GlobalGameManager.h"
#include "flow/LevelScene.h"
#include "flow/Transition.h"
#include "host/Prefs.h"
#include "host/SdlRenderer.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "screens/GameView.h"
#include "screens/StartGameView.h"
#include "services/AnalyticsDefine.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

struct PlayStates {
    int resumes = 0, stops = 0;
    void On(MsgSubType s) {
        resumes += s == MsgSubType::GAME_RESUME;
        stops += s == MsgSubType::GAME_STOP;
    }
};

class LoadingToBoard : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Message::AddListener<&PlayStates::On>(MsgType::GAME_PLAY_STATE, &states);
    }
    void TearDown() override {
        Message::RemoveListener<&PlayStates::On>(MsgType::GAME_PLAY_STATE, &states);
        FlowFixture::TearDown();
    }

    // The brightest channel of the frame as drawn now (every third pixel of every third row), by
    // the engine's own headless renderer, which keeps its pictures from frame to frame.
    int Brightest() {
        host::SdlRenderer& renderer = engine->renderer();
        renderer.RenderFrame();
        SDL_Surface* frame = renderer.surface();
        int most = 0;
        SDL_LockSurface(frame);
        for (int y = 0; y < frame->h; y += 3) {
            const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            for (int x = 0; x < frame->w; x += 3) {
                Uint32 v;
                std::memcpy(&v, row + x * 4, 4);
                Uint8 r, g, b;
                SDL_GetRGB(v, frame->format, &r, &g, &b);
                most = std::max({most, int(r), int(g), int(b)});
            }
        }
        SDL_UnlockSurface(frame);
        return most;
    }
    static bool OnStack(const UIType& type) {
        for (const auto& c : ContextManager::Instance().contexts())
            if (c && c->ViewType == &type) return true;
        return false;
    }
    int PageCloses(const UIType& type) const {
        int n = 0;
        for (const auto& [name, params] : Analytics())
            n += name == AnalyticsDefine::Page_Close && params.contains(AnalyticsDefine::Page) &&
                 params.at(AnalyticsDefine::Page) == type.Name;
        return n;
    }

    // Steps the switch that is about to bring up the loading screen to its end, looking at every
    // frame drawn once the loading screen is up.
    struct Watched {
        int frames = 0;
        int blackFrames = 0;
        int uncovered = 0;     // frames with neither the loading screen nor the game screen
        int startedUnder = 0;  // frames in which the game screen was set up under the loading screen
        bool loadingSeen = false;
        // What the screen showed in the first frame without the loading screen: the game screen's
        // level and moves, the map marker's distance from its level.
        std::string firstLevelText, firstLimitText;
        bool firstFrameAfter = false;
        host::Vec2 markerOff{1e6f, 1e6f};
    };
    Watched WatchSwitch(const UIType& screen = UIType::GameView) {
        Watched w;
        const double until = engine->gameTime() + 15;
        while (engine->gameTime() < until) {
            Frames(1);
            const bool loading = OnStack(UIType::SceneLoadingView);
            w.loadingSeen = w.loadingSeen || loading;
            if (!w.loadingSeen) continue;
            ++w.frames;
            if (Brightest() <= 24) ++w.blackFrames;
            const bool game = OnStack(screen);
            if (!loading && !game) ++w.uncovered;
            if (loading && game) ++w.startedUnder;
            if (!loading && game && &screen == &UIType::GameView && w.firstLevelText.empty()) {
                auto* view = UIManager::Instance().FindBuiltUI(UIType::GameView)->GetComponent<GameView>();
                w.firstLevelText = view->levelText->text;
                w.firstLimitText = view->limitText->text;
            }
            if (!loading && game && !w.firstFrameAfter) {
                w.firstFrameAfter = true;
                if (LevelScene* map = LevelScene::Current(); map && map->avatar && map->_currentButton) {
                    w.markerOff = host::ui::RectOf(*map->avatar).anchoredPosition -
                                  map->AvatarSpot(*map->_currentButton);
                }
            }
            if (!loading && !Transition::IsRunning() && game) break;
        }
        return w;
    }
    // No black frame and no frame without a screen; the game screen is set up under the loading
    // screen only in its last frames, so the first frame after it shows the level as it starts.
    static void ExpectAHandOverWithoutAGap(const Watched& w) {
        EXPECT_EQ(w.blackFrames, 0);
        EXPECT_EQ(w.uncovered, 0);
        EXPECT_GE(w.startedUnder, 1);
        EXPECT_LE(w.startedUnder, Transition::HANDOVER_FRAMES);
        auto* board = host::Object::Find(GAME_SCENE)->GetComponent<Tessel::GameScene>();
        EXPECT_EQ(w.firstLevelText, LangProxy::Instance().getText(
                                        "LB_GAME_LEVEL", {{"level", std::to_string(board->level.id)}}));
        EXPECT_EQ(w.firstLimitText, std::to_string(board->level.limit));
    }

    PlayStates states;
};

TEST_F(LoadingToBoard, TheFirstRunGoesFromTheLoadingScreenStraightToLevelOne) {
    engine->scenes().LoadScene(LAUNCH_SCENE);
    const Watched w = WatchSwitch();
    ASSERT_TRUE(w.loadingSeen);
    ASSERT_EQ(Active(), GAME_SCENE);
    // The loading screen's 1.5 s, the half second of activation and the fade after it.
    EXPECT_GT(w.frames, 110);
    ExpectAHandOverWithoutAGap(w);
    EXPECT_EQ(PageCloses(UIType::SceneLoadingView), 1);
    EXPECT_EQ(states.resumes, 1);  // the loading screen's going resumes the game screen, once
    auto* board = host::Object::Find(GAME_SCENE)->GetComponent<Tessel::GameScene>();
    EXPECT_EQ(board->level.id, 1);
}

TEST_F(LoadingToBoard, PlayOnTheMapGoesFromTheLoadingScreenStraightToTheLevel) {
    host::Prefs::SetInt("next_level", 3);  // a returning player: the launcher opens the map
    engine->scenes().LoadScene(LAUNCH_SCENE);
    ASSERT_TRUE(RunUntil(
        [] {
            return LevelScene::Current() && LevelScene::Current()->EnterDone() && !Transition::IsRunning();
        },
        15));
    const int closesBefore = PageCloses(UIType::SceneLoadingView);
    LevelScene::Current()->ButtonOf(2)->OnButtonPressed();
    StartGamePopup* popup = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        host::Object* o = UIManager::Instance().FindBuiltUI(UIType::StartGameView);
        auto* view = o ? o->GetComponent<BaseView>() : nullptr;
        popup = view ? dynamic_cast<StartGamePopup*>(view->_popup.Get()) : nullptr;
        return popup != nullptr;
    }));
    Frames(2);
    popup->OnPlay();
    const Watched w = WatchSwitch();
    ASSERT_TRUE(w.loadingSeen);
    ASSERT_EQ(Active(), GAME_SCENE);
    ExpectAHandOverWithoutAGap(w);
    EXPECT_EQ(PageCloses(UIType::SceneLoadingView) - closesBefore, 1);
    EXPECT_EQ(states.resumes, 1);
    EXPECT_EQ(host::Object::Find(GAME_SCENE)->GetComponent<Tessel::GameScene>()->level.id, 2);
}

TEST_F(LoadingToBoard, GoingHomeShowsTheMapWithItsMarkerInPlaceStraightAfterTheLoadingScreen) {
    host::Prefs::SetInt("next_level", 3);
    engine->scenes().LoadScene(LAUNCH_SCENE);
    ASSERT_TRUE(RunUntil([] { return LevelScene::Current() && !Transition::IsRunning(); }, 15));
    RunFor(1);
    GlobalGameManager::ToHome("GAME_HOME");
    const Watched w = WatchSwitch(UIType::MapView);
    ASSERT_TRUE(w.loadingSeen);
    EXPECT_EQ(w.blackFrames, 0);
    EXPECT_EQ(w.uncovered, 0);
    ASSERT_TRUE(w.firstFrameAfter);
    EXPECT_NEAR(w.markerOff.x, 0, 1);
    EXPECT_NEAR(w.markerOff.y, 0, LevelAvatar::FLOAT_HEIGHT + 1);
}

}  // namespace
}  // namespace brixel::testing
