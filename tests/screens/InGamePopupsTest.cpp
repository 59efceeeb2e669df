// The game screen's settings button with the settings and leave-level popups on the board's
// popup stack, and the back key with the exit confirmation, in the game's own board scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/BaseScene.h"
#include "board/BoardTestSupport.h"
#include "core/ItemType.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "core/SceneNames.h"
#include "flow/GameSceneSetup.h"
#include "flow/LevelScene.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "screens/DialogView.h"
#include "screens/GameBoardHost.h"
#include "screens/GameContexts.h"
#include "screens/GameView.h"
#include "screens/InGamePopups.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/LocalizedLabel.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

class InGamePopups : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        session =
            std::make_unique<Tessel::BoardSession>(MakeLevel(Pic("1 1 2 / 3 4 2 / 3 4 1")), MakeConfig(), o);
        board = &session->scene();
        RegisterLevelScene(session->engine().scenes());
        ASSERT_TRUE(session->Idle(5));  // the level-goals panel has gone
        lives = GameData::GetItemCnt(ItemType::Live);
        ASSERT_GT(lives, 0);
    }
    void TearDown() override {
        session.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }

    GameView& View() {
        return *UIManager::Instance().FindBuiltUI(UIType::GameView)->GetComponent<GameView>();
    }
    Tessel::BaseScene& Popups() { return *dynamic_cast<GameBoardHost&>(*board->host).popupScene(); }
    // The popup on top of the stack once it has loaded and started.
    template <class P>
    P* TopPopup() {
        for (int i = 0; i < 5 && (Popups().IsLoadingPopup() || Popups().currentPopups.empty()); ++i)
            session->Frame();
        session->Frame();
        if (Popups().currentPopups.empty() || !Popups().currentPopups.back()) return nullptr;
        return Popups().currentPopups.back()->GetComponent<P>();
    }
    InGameSettingsPopup* OpenSettings() {
        View().settingBtn->onClick();
        return TopPopup<InGameSettingsPopup>();
    }
    ExitGamePopup* OpenExitPopup() {
        InGameSettingsPopup* settings = OpenSettings();
        if (!settings) return nullptr;
        settings->exitButton->onClick();
        return TopPopup<ExitGamePopup>();
    }
    host::ui::Canvas& SettingCanvas() {
        return *View().settingBtn->object().GetComponent<host::ui::Canvas>();
    }
    int Interstitials(std::string_view source) const {
        const std::string line = "AdTool tag:Int Show , source:" + std::string(source) + ".";
        int n = 0;
        for (const auto& l : log.Lines()) n += l.find(line) != std::string::npos;
        return n;
    }
    // A frame whose input carries the device's back key, as the game screen reads it.
    void PressBack() {
        session->engine().input().PressBack();
        View().Update();
    }
    // Pictures for a look at the screens: written only when BRIXEL_SCREENSHOT_DIR is set.
    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR");
        if (dir) {
            EXPECT_TRUE(session->engine().SaveScreenshot((std::filesystem::path(dir) / name).string()));
        }
    }

    host::LogRecorder log;
    std::unique_ptr<Tessel::BoardSession> session;
    host::Ref<Tessel::GameScene> board;
    int lives = 0;
};

TEST_F(InGamePopups, TheSettingsButtonOpensThePopupStaysOnTopOfItAndClosesItWhenPressedAgain) {
    InGameSettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Popups().OpenPopupCount(), 1);
    EXPECT_EQ(SettingCanvas().sortingLayerName, "OutUI");
    EXPECT_EQ(SettingCanvas().sortingOrder, 99);
    session->Advance(0.5f);
    Screenshot("ingame_settings_popup.png");
    // The settings button still shows, and takes the press, above the darkening: the popup's
    // stand-in covers it exactly.
    const host::Rect r = host::ui::RectOf(View().settingBtn->object()).ScreenRect();
    const host::Rect own = host::ui::RectOf(popup->settingsButton->object()).ScreenRect();
    EXPECT_NEAR(own.x, r.x, 1);
    EXPECT_NEAR(own.y, r.y, 1);
    EXPECT_NEAR(own.w, r.w, 1);
    EXPECT_NEAR(own.h, r.h, 1);
    const auto hits = host::ui::EventSystem::Current().RaycastAll({r.x + r.w / 2, r.y + r.h / 2});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().object, &popup->settingsButton->object()) << hits.front().object->name;

    popup->settingsButton->onClick();
    EXPECT_EQ(Interstitials("PauseResume"), 1);
    session->Advance(1);
    EXPECT_EQ(Popups().OpenPopupCount(), 0);
    EXPECT_EQ(SettingCanvas().sortingLayerName, "Default");
    // The board takes taps again.
    EXPECT_TRUE(session->TapAccepted());
}

TEST_F(InGamePopups, TheSoundAndMusicButtonsShowAndFlipTheMutes) {
    AudioManager::Instance()->SetIsSoundMuted(true);
    InGameSettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    auto icon = [](host::ui::Button& b) {
        return b.object().GetComponentInChildren<SpriteSwapper>()->image->picture;
    };
    const auto soundOff = host::LoadPicture("UI/SoundOff"), sound = host::LoadPicture("UI/Sound");
    const auto musicOff = host::LoadPicture("UI/MusicOff"), music = host::LoadPicture("UI/Music");
    EXPECT_EQ(icon(*popup->soundButton), soundOff);
    EXPECT_EQ(icon(*popup->musicButton), music);

    popup->soundButton->onClick();
    popup->musicButton->onClick();
    EXPECT_FALSE(AudioManager::Instance()->IsSoundMuted());
    EXPECT_TRUE(AudioManager::Instance()->IsMusicMuted());
    EXPECT_EQ(icon(*popup->soundButton), sound);
    EXPECT_EQ(icon(*popup->musicButton), musicOff);
}

TEST_F(InGamePopups, LeavingThroughTheExitPopupCostsOneLifeAndClosingItCostsNone) {
    for (const char* way : {"close", "resume"}) {
        SCOPED_TRACE(way);
        ExitGamePopup* exit = OpenExitPopup();
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(Popups().OpenPopupCount(), 1);  // the settings popup went
        EXPECT_EQ(SettingCanvas().sortingLayerName, "Default");
        session->Advance(0.5f);
        if (std::string(way) == "close") Screenshot("exit_game_popup.png");
        (std::string(way) == "close" ? exit->closeButton : exit->resumeButton)->onClick();
        session->Advance(1);
        EXPECT_EQ(Popups().OpenPopupCount(), 0);
        EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives);
        ASSERT_TRUE(board);
        EXPECT_TRUE(session->TapAccepted());
    }

    struct Stops {
        int n = 0;
        void On(MsgSubType s) { n += s == MsgSubType::GAME_STOP; }
    } stops;
    Message::AddListener<&Stops::On>(MsgType::GAME_PLAY_STATE, &stops);
    ExitGamePopup* exit = OpenExitPopup();
    ASSERT_NE(exit, nullptr);
    exit->exitButton->onClick();
    exit->exitButton->onClick();
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - 1);
    // The popup's own switch to the level map, behind the loading screen: not the home route of
    // the exit confirmation, which also stops the game.
    EXPECT_TRUE(log.Contains("tag:RequestDefault  , source:Load_LevelScene."));
    EXPECT_FALSE(log.Contains("source:GAME_HOME"));
    EXPECT_EQ(stops.n, 0);
    session->Advance(3);
    EXPECT_FALSE(board);  // the level was left
    EXPECT_EQ(session->engine().scenes().ActiveScene()->name(), LEVEL_SCENE);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - 1);
    Message::RemoveListener<&Stops::On>(MsgType::GAME_PLAY_STATE, &stops);
}

TEST_F(InGamePopups, TheBackKeyAsksOnceAndWorksAgainAfterKeepPlaying) {
    struct Pauses {
        int n = 0;
        void On(MsgSubType s) { n += s == MsgSubType::GAME_PAUSE; }
    } pauses;
    Message::AddListener<&Pauses::On>(MsgType::GAME_PLAY_STATE, &pauses);
    auto exitDialogs = [] {
        int n = 0;
        for (const auto& c : ContextManager::Instance().contexts())
            n += c->ViewType == &UIType::ExitAffirmView;
        return n;
    };

    PressBack();
    EXPECT_TRUE(DialogContext::isOpenExit());
    EXPECT_EQ(exitDialogs(), 1);
    const int pausesAfterFirst = pauses.n;
    session->Advance(0.5f);
    Screenshot("exit_affirm_dialog.png");
    PressBack();  // ignored while the confirmation is open
    EXPECT_EQ(exitDialogs(), 1);
    EXPECT_EQ(pauses.n, pausesAfterFirst);

    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::ExitAffirmView)->GetComponent<DialogView>();
    dialog->btnCenter->onClick();
    session->Advance(0.5f);
    EXPECT_FALSE(DialogContext::isOpenExit());
    EXPECT_EQ(exitDialogs(), 0);
    ASSERT_TRUE(board);

    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives);  // staying costs nothing

    // The home button asks the same; leaving costs one life, as the gear's leave does.
    View().homeBtn->onClick();
    EXPECT_EQ(exitDialogs(), 1);
    session->Advance(0.5f);
    dialog->btnOk->onClick();
    EXPECT_FALSE(DialogContext::isOpenExit());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - 1);
    // Home is the level map, behind the loading screen.
    session->Advance(3);
    EXPECT_FALSE(board);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives - 1);
    Message::RemoveListener<&Pauses::On>(MsgType::GAME_PLAY_STATE, &pauses);
}

TEST_F(InGamePopups, BothWaysOutOfALevelSayTheSameAndLayTheirButtonsOutAlike) {
    struct Look {
        float x;
        host::PicturePtr picture;
    };
    auto lookOf = [](host::ui::Button* b) {
        return Look{host::ui::RectOf(b->object()).anchoredPosition.x,
                    b->object().GetComponent<host::ui::Image>()->picture};
    };
    ExitGamePopup* popup = OpenExitPopup();
    ASSERT_NE(popup, nullptr);
    host::Object& popupCard = popup->exitButton->object().transform().parent()->object();
    const std::string popupText =
        popupCard.transform().Find("Desc")->object().GetComponent<host::ui::Text>()->text;
    const Look popupLeave = lookOf(popup->exitButton.Get()), popupStay = lookOf(popup->resumeButton.Get());
    popup->closeButton->onClick();
    session->Advance(1);

    PressBack();
    session->Advance(0.5f);
    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::ExitAffirmView)->GetComponent<DialogView>();
    EXPECT_EQ(dialog->txtContent->object().GetComponent<host::ui::Text>()->text, popupText);
    EXPECT_NE(popupText.find("体力"), std::string::npos);  // both say what leaving costs

    // The way out and the way back sit on the same sides in the same colours.
    const struct {
        const char* what;
        Look inDialog, inPopup;
    } pairs[] = {{"leave", lookOf(dialog->btnOk.Get()), popupLeave},
                 {"stay", lookOf(dialog->btnCenter.Get()), popupStay}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.inDialog.x, p.inPopup.x);
        EXPECT_EQ(p.inDialog.picture, p.inPopup.picture);
    }
    EXPECT_LT(popupLeave.x, popupStay.x);
    dialog->btnCenter->onClick();
    session->Advance(0.5f);
}

TEST_F(InGamePopups, TheBoardsPopupsHideUnderAScreenThatCoversTheGameAndComeBackAfter) {
    ASSERT_NE(OpenSettings(), nullptr);
    host::ui::Canvas* popups = Popups().object().GetComponent<host::ui::Canvas>();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->enabled());
    PressBack();  // the exit confirmation covers the game screen
    ASSERT_TRUE(DialogContext::isOpenExit());
    // The stack and every canvas of its own under it (the popup's lifted button, say).
    for (auto* c : Popups().object().GetComponentsInChildren<host::ui::Canvas>(true))
        EXPECT_FALSE(c->enabled()) << c->object().name;
    session->Advance(0.5f);
    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::ExitAffirmView)->GetComponent<DialogView>();
    dialog->btnCenter->onClick();
    session->Advance(0.5f);
    EXPECT_TRUE(popups->enabled());
    EXPECT_NE(TopPopup<InGameSettingsPopup>(), nullptr);  // still open where it was
}

TEST_F(InGamePopups, TheBackKeyDoesNotLeaveFromUnderTheOutOfMovesOffer) {
    // Giving up there costs a life; the exit confirmation would go home without taking one.
    auto exitDialogs = [] {
        int n = 0;
        for (const auto& c : ContextManager::Instance().contexts())
            n += c->ViewType == &UIType::ExitAffirmView;
        return n;
    };
    ContextManager::PushContext(std::make_shared<NoMovesContext>(board.Get(), 900));
    session->Advance(0.5f);
    PressBack();
    EXPECT_FALSE(DialogContext::isOpenExit());
    EXPECT_EQ(exitDialogs(), 0);
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::NoMovesView);

    // Back on the game screen, the key asks again.
    ContextManager::Instance().Pop(UIType::NoMovesView, true);
    session->Advance(0.5f);
    PressBack();
    EXPECT_EQ(exitDialogs(), 1);
}

TEST_F(InGamePopups, LeavingWithTheSettingsPopupOpenPutsTheSettingsButtonBack) {
    // The game screen is kept for the next level, where a lifted button would stand over the
    // booster overlay.
    ASSERT_NE(OpenSettings(), nullptr);
    ASSERT_TRUE(SettingCanvas().overrideSorting);
    PressBack();
    session->Advance(0.5f);
    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::ExitAffirmView)->GetComponent<DialogView>();
    dialog->btnOk->onClick();
    session->Advance(3);
    EXPECT_FALSE(board);
    EXPECT_FALSE(SettingCanvas().overrideSorting);
    EXPECT_EQ(SettingCanvas().sortingLayerName, "Default");
}

}  // namespace
}  // namespace brixel::testing
