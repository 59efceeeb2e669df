// The board in the game's own scene: the game screen, the level-goals panel, and the win, lose and
// out-of-moves screens with what they keep (stars, best score, coins, lives) and the board calls
// they make.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include <filesystem>

#include "board/BoardTestSupport.h"
#include "config/BrixelManager.h"
#include "core/ItemType.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "flow/GameSceneSetup.h"
#include "flow/GlobalGameManager.h"
#include "flow/Transition.h"
#include "host/Audio.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "screens/EndScreens.h"
#include "screens/GameBoardHost.h"
#include "screens/GameContexts.h"
#include "screens/GameView.h"
#include "ui/BaseView.h"
#include "ui/ContextManager.h"
#include "ui/ScreenArt.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::BlockType;
using Tessel::testing::Collect;
using Tessel::testing::LevelSketch;
using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

TEST(WinStars, ShownAndStoredByScoreAndThePreviousStars) {
    struct Case {
        int score, previous;
        bool no3star;
        int shown, stored;
    };
    // Thresholds 1000, 3000, 6000.
    const Case cases[] = {
        {5000, 3, false, 2, 3},  // fewer stars than before keep the old ones
        {5000, 1, false, 2, 2},  //
        {6000, 0, false, 3, 3},  //
        {7000, 1, true, 2, 2},   // a level that forbids three stars
        {999, 2, false, 0, 2},   // below the first mark: nothing stored
        {1000, 0, false, 1, 1},  //
        {2999, 2, false, 1, 2},  //
    };
    for (const auto& c : cases) {
        Tessel::Level level;
        level.score1 = 1000, level.score2 = 3000, level.score3 = 6000;
        level.no3star = c.no3star;
        const auto [shown, stored] = WinStars(level, c.score, c.previous);
        EXPECT_EQ(shown, c.shown) << c.score << " after " << c.previous;
        EXPECT_EQ(stored, c.stored) << c.score << " after " << c.previous;
    }
}

TEST(ThousandsSeparated, GroupsOfThree) {
    EXPECT_EQ(ThousandsSeparated(0), "0");
    EXPECT_EQ(ThousandsSeparated(999), "999");
    EXPECT_EQ(ThousandsSeparated(1000), "1,000");
    EXPECT_EQ(ThousandsSeparated(1234567), "1,234,567");
    EXPECT_EQ(ThousandsSeparated(-45000), "-45,000");
}

class GameScreens : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);
    }
    void TearDown() override {
        session.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }

    Tessel::GameScene& Start(LevelSketch sketch, Tessel::GameConfiguration config = MakeConfig()) {
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        session = std::make_unique<Tessel::BoardSession>(MakeLevel(std::move(sketch)), std::move(config), o);
        return session->scene();
    }

    static const UIType* Top() {
        auto top = ContextManager::Instance().PeekOrNull();
        return top ? top->ViewType : nullptr;
    }
    // The popup a screen hosts, once it has opened and been given the board.
    template <class P>
    P* Hosted(const UIType& type) {
        for (int i = 0; i < 10; ++i) {
            if (host::Object* o = UIManager::Instance().FindBuiltUI(type))
                if (auto* view = o->GetComponent<BaseView>(); view && view->_popup)
                    if (auto* p = dynamic_cast<P*>(view->_popup.Get()); p && p->gameScene) return p;
            session->Frame();
        }
        return nullptr;
    }
    static int Played(std::string_view clip) {
        int n = 0;
        if (auto* rec = host::Audio::Recording())
            for (const auto& e : rec->Plays()) n += std::filesystem::path(e.clip).stem() == clip;
        return n;
    }
    bool Tracked(const std::string& name) const {
        for (const auto& e : session->host().events)
            if (e.name == name) return true;
        return false;
    }

    std::unique_ptr<Tessel::BoardSession> session;
};

LevelSketch WinInOneTap() {
    LevelSketch sketch = Pic("1 1 2 / 3 4 2");
    sketch.goals.push_back(Collect(BlockType::Block1, 2));
    sketch.score1 = 10, sketch.score2 = 15, sketch.score3 = 20;
    return sketch;
}

TEST_F(GameScreens, TheLevelStartsUnderItsGoalsPanelOnTheGameScreen) {
    Tessel::GameScene& scene = Start(WinInOneTap());
    EXPECT_EQ(Top(), &UIType::GameView);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_TRUE(Inside(scene).gameStarted);
    EXPECT_GE(session->engine().gameTime(), 2.4);
    // The game screen shows the board's panel and hands the goal element's place to the flights.
    auto* view = UIManager::Instance().FindBuiltUI(UIType::GameView)->GetComponent<GameView>();
    EXPECT_EQ(view->limitText->text, "20");
    ASSERT_EQ(scene.gameUi.goalUi.elements.size(), 1u);
    EXPECT_NE(scene.gameUi.goalUi.elements[0].position, (host::Vec3{0, 5, 0}));
}

// The score bar's marks stand where the fill reaches their threshold (less 10 units, the fill
// starting 10 in from the bar's edge), so the fill never passes a mark that is still unlit.
TEST_F(GameScreens, TheStarMarksStandAtTheirThresholds) {
    Start(WinInOneTap());  // thresholds 10, 15, 20
    session->Frame();
    auto* view = UIManager::Instance().FindBuiltUI(UIType::GameView)->GetComponent<GameView>();
    const float shares[3] = {0.5f, 0.75f, 1.0f};
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(host::ui::RectOf(view->starMarks[k]->object()).anchoredPosition.x,
                        shares[k] * view->barWidth)
            << "star " << k + 1;
}

// The game screen fits the board between its panels; a zoom configured for this screen's shape
// scales the fit, and the flights to the goal panel end at a scale taken from that camera.
TEST_F(GameScreens, AConfiguredZoomScalesTheFitAndTheFlightScale) {
    Tessel::GameScene& plain = Start(WinInOneTap());
    session->Frame();
    const float fitted = plain.mainCamera->orthographicSize;
    session.reset();

    Tessel::GameConfiguration config = MakeConfig();
    const host::Vec2 screen = host::Camera::ScreenSize();
    Tessel::ResolutionOverride o;
    o.width = screen.x, o.height = screen.y, o.zoomLevel = 2 * config.defaultZoomLevel;
    config.resolutionOverrides.push_back(o);
    Tessel::GameScene& zoomed = Start(WinInOneTap(), std::move(config));
    session->Frame();
    EXPECT_FLOAT_EQ(zoomed.mainCamera->orthographicSize, 2 * fitted);
    const float nineColumns = o.zoomLevel * 9 * zoomed.HorizontalPitch() * (screen.y / screen.x) * 0.5f;
    EXPECT_FLOAT_EQ(zoomed.mapScaler, zoomed.mainCamera->orthographicSize / nineColumns);
}

// The level-goals panel shows the avatar the player chose.
TEST_F(GameScreens, TheGoalsPanelShowsThePlayersAvatar) {
    for (int chosen : {0, 1}) {
        host::Prefs::SetInt("avatar_selected", chosen);
        Start(WinInOneTap());
        LevelGoalsPopup* popup = nullptr;
        for (int i = 0; i < 10 && !popup; ++i) {
            session->Frame();
            session->engine().scenes().ForEachRoot([&](host::Object& root) {
                for (auto* p : root.GetComponentsInChildren<LevelGoalsPopup>(false)) popup = p;
            });
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->avatar);
        EXPECT_EQ(popup->avatar->picture, host::LoadPicture(chosen == 0 ? "UI/AvatarGirl" : "UI/AvatarBoy"))
            << chosen;
        session.reset();
    }
}

TEST_F(GameScreens, AWinKeepsStarsAndBestScoreAndReplayRestartsTheBoard) {
    Tessel::GameScene& scene = Start(WinInOneTap());
    ASSERT_TRUE(session->Idle(5));
    session->Tap(0, 0);
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(Top(), &UIType::WinView);
    EXPECT_EQ(GameData::GetStarCount(1), 3);
    EXPECT_EQ(GameData::LevelBestScore(1), 20);
    ASSERT_EQ(session->host().events.back().name, "Level_Finish_1");
    EXPECT_EQ(session->host().events.back().params.at("star"), "3");
    auto* popup = Hosted<WinPopup>(UIType::WinView);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shownStars, 3);

    popup->OnReplay();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::GameView);
    EXPECT_EQ(scene.gameState.score, 0);
    EXPECT_EQ(scene.outcome, Tessel::LevelOutcome::Playing);
    EXPECT_TRUE(session->Idle(5));
    EXPECT_TRUE(Inside(scene).gameStarted);
}

TEST_F(GameScreens, NextOnTheWinScreenHeadsForTheMapToOpenTheNextLevel) {
    Start(WinInOneTap());
    ASSERT_TRUE(session->Idle(5));
    session->Tap(0, 0);
    ASSERT_TRUE(session->Idle(10));
    auto* popup = Hosted<WinPopup>(UIType::WinView);
    ASSERT_NE(popup, nullptr);
    popup->OnNext();
    // The map walks from the won level to the one it unlocked and opens its start screen.
    EXPECT_TRUE(GlobalGameManager::Instance()->GotoNextLevel);
    EXPECT_TRUE(Transition::IsRunning());
    auto* manager = Tessel::BrixelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->lastSelectedLevel, 1);
    EXPECT_TRUE(manager->unlockedNextLevel);
    EXPECT_EQ(Top(), &UIType::SceneLoadingView);
}

TEST_F(GameScreens, TheOutOfTimeOfferSaysItsExtraTimeInThePlayersLanguage) {
    LevelSketch sketch = Pic("1 1 2 / 3 4 2 / 3 4 1");
    sketch.limitType = Tessel::LimitType::Time;
    sketch.limit = 2;
    Tessel::GameScene& scene = Start(std::move(sketch));
    session->Advance(8);
    auto* popup = Hosted<NoMovesOrTimePopup>(UIType::NoMovesView);
    ASSERT_NE(popup, nullptr);
    const std::string seconds = std::to_string(scene.gameConfig.numExtraTime);
    EXPECT_EQ(popup->numExtraMovesText->text, "+" + seconds + "秒");
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    popup->SetGameScene(&scene, popup->cost);
    EXPECT_EQ(popup->numExtraMovesText->text, "+" + seconds + "s");
}

TEST_F(GameScreens, OutOfMovesContinuesForCoinsThenGivingUpCostsALife) {
    LevelSketch sketch = Pic("1 1 2 / 3 4 2 / 3 4 1");
    sketch.limit = 1;  // and never won
    Tessel::GameScene& scene = Start(std::move(sketch));
    GameData::SetItemCnt(ItemType::Coin, 1000);
    const int lives = GameData::GetItemCnt(ItemType::Live);
    ASSERT_GT(lives, 0);
    std::vector<MsgSubType> playStates;
    struct Listener {
        std::vector<MsgSubType>* out;
        void On(MsgSubType s) { out->push_back(s); }
    } listener{&playStates};
    Message::AddListener<&Listener::On>(MsgType::GAME_PLAY_STATE, &listener);
    ASSERT_TRUE(session->Idle(5));
    session->Tap(0, 0);
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(Top(), &UIType::NoMovesView);
    EXPECT_EQ(Played("Fail"), 1);  // the offer opens with its sound
    auto* popup = Hosted<NoMovesOrTimePopup>(UIType::NoMovesView);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->costText->text, "900");
    EXPECT_EQ(popup->numCoinsText->text, "1,000");

    popup->OnPlay();
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 100);
    EXPECT_EQ(scene.currentLimit, 1);
    ASSERT_TRUE(session->Idle(5));
    EXPECT_EQ(Top(), &UIType::GameView);
    // The dialog paused the game screen and its going resumed it.
    Message::RemoveListener<&Listener::On>(MsgType::GAME_PLAY_STATE, &listener);
    EXPECT_EQ(playStates, (std::vector<MsgSubType>{MsgSubType::GAME_PAUSE, MsgSubType::GAME_RESUME}));

    // The second run-out asks the later price, which 100 coins do not cover: the coin shop opens
    // over the offer, and the offer is still there when the shop closes.
    session->Tap(2, 0);
    ASSERT_TRUE(session->Idle(10));
    popup = Hosted<NoMovesOrTimePopup>(UIType::NoMovesView);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->costText->text, "1900");
    popup->OnPlay();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::AddCoinView);
    EXPECT_FALSE(popup->object().activeInHierarchy());  // out of the shop's way
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 100);
    GameData::SetItemCnt(ItemType::Coin, 150);  // as if the shop had sold some
    UIManager::Instance().FindBuiltUI(UIType::AddCoinView)->GetComponent<BaseView>()->UIPopSelf();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::NoMovesView);
    EXPECT_EQ(Hosted<NoMovesOrTimePopup>(UIType::NoMovesView), popup);
    EXPECT_TRUE(popup->object().activeInHierarchy());
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(popup->numCoinsText->text, "150");
    EXPECT_EQ(scene.currentLimit, 0);  // nothing bought

    popup->OnExit();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::LoseView);
    // The lose popup shows the level's three stars, none earned.
    auto* lose = Hosted<LosePopup>(UIType::LoseView);
    ASSERT_NE(lose, nullptr);
    for (const auto& star : lose->stars) {
        ASSERT_NE(star.Get(), nullptr);
        EXPECT_TRUE(star->object().activeInHierarchy());
        EXPECT_EQ(star->picture, art::StarPicture(false));
    }
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - 1);
    EXPECT_EQ(scene.outcome, Tessel::LevelOutcome::Lost);
    EXPECT_TRUE(Tracked("Level_Giveup_1"));
}

}  // namespace
}  // namespace brixel::testing

namespace brixel {
namespace {

TEST(ThousandsSeparated, GroupsTheDigitsInThreesWithTheSignInFront) {
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {123456, "123,456"},
                                                 {-1234567, "-1,234,567"},
                                                 {std::numeric_limits<int>::min(), "-2,147,483,648"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ThousandsSeparated(n), text) << n;
}

}  // namespace
}  // namespace brixel
