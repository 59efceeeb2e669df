// Replay on the lose screen with no life left: the lives dialog opens over the popup, which stays
// open for another try once lives are back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/BoardTestSupport.h"
#include "core/ItemType.h"
#include "flow/GameSceneSetup.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "screens/EndScreens.h"
#include "screens/TopUpViews.h"
#include "ui/BaseView.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

class ReplayWithoutLives : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        host::Log::SetEnabled(false);
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        Tessel::testing::LevelSketch sketch = Pic("1 1 2 / 3 4 2 / 3 4 1");
        sketch.limit = 1;  // one tap and the level is lost
        session = std::make_unique<Tessel::BoardSession>(MakeLevel(std::move(sketch)), MakeConfig(), o);
        ASSERT_TRUE(session->Idle(5));
    }
    void TearDown() override {
        session.reset();
        PlayerFixture::TearDown();
        host::Log::SetEnabled(true);
    }
    static const UIType* Top() {
        auto top = ContextManager::Instance().PeekOrNull();
        return top ? top->ViewType : nullptr;
    }
    // Runs out of moves, gives up and returns the lose screen's popup once it is up.
    LosePopup* Lose() {
        session->Tap(0, 0);
        if (!session->Idle(10)) return nullptr;
        auto* noMoves = Hosted<NoMovesOrTimePopup>(UIType::NoMovesView);
        if (!noMoves) return nullptr;
        noMoves->OnExit();
        session->Advance(1);
        return Hosted<LosePopup>(UIType::LoseView);
    }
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
    // Pictures for a look at the screens: written only when BRIXEL_SCREENSHOT_DIR is set.
    void Screenshot(const std::string& name) {
        if (const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR")) {
            EXPECT_TRUE(session->engine().SaveScreenshot((std::filesystem::path(dir) / name).string()));
        }
    }

    std::unique_ptr<Tessel::BoardSession> session;
};

TEST_F(ReplayWithoutLives, OpensTheLivesDialogAndTheLosePopupWaitsForTheNextTry) {
    GameData::SetItemCnt(ItemType::Live, 1);  // the last one, which losing takes
    GameData::SetItemCnt(ItemType::Coin, 1000);
    LosePopup* popup = Lose();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GameData::GetItemCnt(ItemType::Live), 0);
    const std::string score = popup->scoreText->text;

    popup->OnReplay();
    EXPECT_EQ(Top(), &UIType::AddVitView);
    session->Advance(1);
    Screenshot("replay_without_lives.png");
    // The dialog stands over the lose screen: its coin button takes the press at its centre.
    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::AddVitView)->GetComponent<AddVitView>();
    const host::Rect coin = host::ui::RectOf(dialog->coinBtn->object()).ScreenRect();
    const auto hits = host::ui::EventSystem::Current().RaycastAll({coin.x + coin.w / 2, coin.y + coin.h / 2});
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().object->transform().IsChildOf(dialog->coinBtn->object().transform()))
        << hits.front().object->name;
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(popup->scoreText->text, score);  // the score line keeps its score
    EXPECT_EQ(session->scene().outcome, Tessel::LevelOutcome::Lost);

    // Lives for coins: the dialog goes and the lose screen is back with its popup.
    dialog->OnCoinClick();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::LoseView);
    ASSERT_EQ(Hosted<LosePopup>(UIType::LoseView), popup);
    const int lives = GameData::GetItemCnt(ItemType::Live);
    EXPECT_GT(lives, 0);

    popup->OnReplay();
    session->Advance(1);
    EXPECT_EQ(Top(), &UIType::GameView);
    EXPECT_EQ(session->scene().outcome, Tessel::LevelOutcome::Playing);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives);  // a life goes only when a level is lost
}

}  // namespace
}  // namespace brixel::testing
