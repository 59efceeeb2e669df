// The advertising placements of the game in no-ad mode: the win screen's interstitial and its card
// slot (a placeholder that stays clear of every button), the stored unlock flag read at start-up
// and the unlock at the end of the tutorial.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/AdTool.h"
#include "board/BoardTestSupport.h"
#include "flow/FlowFixture.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "player/PrefsManager.h"
#include "screens/EndScreens.h"
#include "screens/UGUINativeAdUI.h"
#include "ui/BaseView.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::BlockType;
using Tessel::testing::Collect;
using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

int Count(const host::LogRecorder& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
}

bool Overlap(const host::Rect& a, const host::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class WinScreenAds : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);
        Tessel::testing::LevelSketch sketch = Pic("1 1 2 / 3 4 2");
        sketch.goals.push_back(Collect(BlockType::Block1, 2));
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        session = std::make_unique<Tessel::BoardSession>(MakeLevel(std::move(sketch)), MakeConfig(), o);
        ASSERT_TRUE(session->Idle(5));
    }
    void TearDown() override {
        session.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }
    // Wins with one tap; the win screen's popup once it has opened.
    WinPopup* Win() {
        session->Tap(0, 0);
        if (!session->Idle(10)) return nullptr;
        for (int i = 0; i < 10; ++i, session->Frame())
            if (host::Object* o = UIManager::Instance().FindBuiltUI(UIType::WinView))
                if (auto* view = o->GetComponent<BaseView>(); view && view->_popup)
                    if (auto* p = dynamic_cast<WinPopup*>(view->_popup.Get()); p && p->gameScene) return p;
        return nullptr;
    }

    host::LogRecorder log;
    std::unique_ptr<Tessel::BoardSession> session;
};

TEST_F(WinScreenAds, TheOpenedWinPopupAsksForItsInterstitialOnceAndTheGameGoesOn) {
    WinPopup* popup = Win();
    ASSERT_NE(popup, nullptr);
    session->Advance(1);
    EXPECT_EQ(Count(log, "AdTool tag:Int Show , source:GameWin."), 1);
    // Level 1 is below the level of the first interstitials: refused, and logged as such.
    EXPECT_EQ(Count(log, "source:GameWin , noAdUnlock:True , timeLimit:True , intUnlock:False"), 1);
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(ContextManager::Instance().PeekOrNull()->ViewType, &UIType::WinView);
}

TEST_F(WinScreenAds, TheWinScreenShowsItsCardPlaceholderClearOfEveryButton) {
    ASSERT_NE(Win(), nullptr);
    session->Advance(1);
    auto* view = UIManager::Instance().FindBuiltUI(UIType::WinView)->GetComponent<BaseView>();
    ASSERT_TRUE(view->nativeAdUIs.contains(NativeAdType::LevelComplete));
    UGUINativeAdUI* card = UGUINativeAdRoot::Instance()->adDic.at(NativeAdType::LevelComplete).Get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->unReadyView->activeInHierarchy());
    EXPECT_TRUE(card->adbgRoot->activeInHierarchy());
    EXPECT_GT(Count(log, "AdTool tag:NativeDefault Show , source:WinView."), 0);
    if (const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR")) {
        EXPECT_TRUE(session->engine().SaveScreenshot(
            (std::filesystem::path(dir) / "native_ad_placeholder.png").string()));
    }

    // Drawn over the screen's darkening, and on no button of the screen.
    auto* slotCanvas = UGUINativeAdRoot::Instance()->object().GetComponent<host::ui::Canvas>();
    auto* viewCanvas = view->object().GetComponent<host::ui::Canvas>();
    EXPECT_EQ(slotCanvas->renderMode, viewCanvas->renderMode);
    EXPECT_GT(slotCanvas->sortingOrder, viewCanvas->sortingOrder);
    const host::Rect slot = host::ui::RectOf(*card->adbgRoot).ScreenRect();
    EXPECT_GT(slot.w, 100);
    EXPECT_GT(slot.h, 50);
    int buttons = 0;
    for (auto* b : view->object().GetComponentsInChildren<host::ui::Button>()) {
        ++buttons;
        const host::Rect r = host::ui::RectOf(b->object()).ScreenRect();
        EXPECT_FALSE(Overlap(slot, r)) << b->object().name;
    }
    EXPECT_GE(buttons, 2);  // replay and next

    // Leaving the screen hides the card.
    ContextManager::Instance().Pop(UIType::WinView, true);
    EXPECT_FALSE(card->unReadyView->activeInHierarchy());
}

class StartUpAds : public FlowFixture {};

TEST_F(StartUpAds, TheStoredUnlockFlagIsReadOnceTheStoreIsOpen) {
    // An earlier run stored the flag.
    PrefsManager::Initialize(false, "");
    PrefsManager::SetBool("app_is_ad_unlock", true);
    ASSERT_TRUE(PrefsManager::ManualySave());
    PrefsManager::ResetForTests();

    engine->scenes().LoadScene(LAUNCH_SCENE);
    ASSERT_TRUE(RunUntil([&] { return Active() == GAME_SCENE; }, 15));
    EXPECT_TRUE(AdTool::Instance().isAdUnlock);
    host::LogRecorder log;
    AdTool::Instance().ShowIntAd(AdTool::IntType::Type2, "Probe");
    EXPECT_TRUE(log.Contains("source:Probe , noAdUnlock:False"));
}

TEST_F(StartUpAds, TheEndOfTheTutorialUnlocksAdsOnce) {
    engine->scenes().LoadScene(LAUNCH_SCENE);
    ASSERT_TRUE(RunUntil([&] { return Active() == GAME_SCENE; }, 15));
    host::LogRecorder log;
    GameData::SetDoneGuide(1);  // what the board does when level 1's guide has been shown through
    EXPECT_EQ(Count(log, "AdTool tag:UnlockAd , source:."), 1);
    EXPECT_TRUE(GameData::HasFinishTutorial());
}

}  // namespace
}  // namespace brixel::testing
