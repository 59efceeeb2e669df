// The guide's popup in the game's own scene: the mask is open over the highlighted tiles and dark
// everywhere else, the hand sits on its cell, the tip box grows with its text, overlays come from
// their folder, and the player record keeps the guide once it is done.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BaseScene.h"
#include "board/BoardTestSupport.h"
#include "boosters/GuideSystem.h"
#include "flow/GameSceneSetup.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/PlayerFixture.h"
#include "screens/DialogView.h"
#include "screens/GameBoardHost.h"
#include "screens/GuidePopup.h"
#include "ui/DialogContext.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Tessel::testing::MakeConfig;
using Tessel::testing::MakeLevel;
using Tessel::testing::Pic;

bool Inside(const host::Rect& r, host::Vec2 p) {
    return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h;
}

class GuidePopupTest : public PlayerFixture {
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

    Tessel::GameScene& Start(int id, std::vector<Tessel::LevelGuide> steps) {
        Tessel::Level level = MakeLevel(Pic("1 1 2 / 3 3 2 / 4 5 6"));
        level.id = id;
        level.isGuide = true;
        level.guideSetups = std::move(steps);
        Tessel::BoardSession::Options o;
        o.spacing = 0.0f;
        o.audio = host::AudioMode::Recording;
        o.buildScene = GameSceneBuilder();
        session = std::make_unique<Tessel::BoardSession>(std::move(level), MakeConfig(), o);
        return session->scene();
    }
    GuidePopup* Popup() { return dynamic_cast<GuidePopup*>(session->scene().guideSystem->guidePopup.Get()); }
    // A cell's centre in the popup's canvas units.
    host::Vec2 CellOnCanvas(int col, int row) {
        auto& s = session->scene();
        const host::Vec2 w = s.tilePositions[size_t(row * s.width() + col)];
        const host::Vec3 screen = s.mainCamera->WorldToScreenPoint({w.x, w.y, 0});
        return host::ui::RectOf(Popup()->object()).canvas()->ScreenToCanvas({screen.x, screen.y});
    }
    bool Dark(host::Vec2 p) {
        for (auto* img : Popup()->mask->object().GetComponentsInChildren<host::ui::Image>())
            if (img->object().name == "Shade" && Inside(host::ui::RectOf(img->object()).CanvasRect(), p))
                return true;
        return false;
    }

    std::unique_ptr<Tessel::BoardSession> session;
};

Tessel::LevelGuide Step(Tessel::GuideAction action, std::vector<int> cells, int hand, std::string tip) {
    Tessel::LevelGuide g;
    g.action = action;
    g.showBlocks = std::move(cells);
    g.hand = hand;
    g.tipContext = std::move(tip);
    g.tipY = 300;
    return g;
}

TEST_F(GuidePopupTest, TheMaskIsOpenOverTheHighlightsAndTheHandSitsOnItsCell) {
    Start(7, {Step(Tessel::GuideAction::Tip, {0, 1}, 1, "LB_GUIDE_1_1")});
    ASSERT_TRUE(session->Idle(5));
    session->Frame();
    GuidePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->mask->object().activeSelf());
    EXPECT_EQ(popup->Holes().size(), 2u);
    for (auto [col, row] : {std::pair{0, 0}, {1, 0}}) {
        const host::Vec2 p = CellOnCanvas(col, row);
        EXPECT_TRUE(std::any_of(popup->Holes().begin(), popup->Holes().end(),
                                [&](const host::Rect& h) { return Inside(h, p); }));
        EXPECT_FALSE(Dark(p)) << col << "," << row;
    }
    for (auto [col, row] : {std::pair{2, 0}, {0, 1}, {2, 2}}) EXPECT_TRUE(Dark(CellOnCanvas(col, row)));

    ASSERT_TRUE(popup->hand->object().activeSelf());
    const host::Rect hand = host::ui::RectOf(popup->hand->object()).CanvasRect();
    const host::Vec2 tip{hand.x + hand.w * 0.21f, hand.y + hand.h * 0.9f};
    const host::Vec2 cell = CellOnCanvas(1, 0);
    const float pitch = CellOnCanvas(2, 0).x - cell.x;
    EXPECT_LT(std::hypot(tip.x - cell.x, tip.y - cell.y), pitch / 2) << "the fingertip is on the hand's cell";

    // The tip box: the text's height and the margin, at the step's height; the button is off.
    auto& box = host::ui::RectOf(popup->contextImg->object());
    EXPECT_GE(box.sizeDelta.y, popup->contextTxt->PreferredHeight() + GuidePopup::TIP_MARGIN);
    EXPECT_LT(box.sizeDelta.y, popup->contextTxt->PreferredHeight() + GuidePopup::TIP_MARGIN + 4);
    EXPECT_EQ(host::ui::RectOf(*popup->contextRoot).anchoredPosition.y, 300);
    EXPECT_FALSE(popup->ContinueShown());

    // The tap goes through the opening to the board; the guide is the player's now.
    EXPECT_FALSE(GameData::GetHasGuide(7));
    session->Tap(0, 0);
    EXPECT_TRUE(GameData::GetHasGuide(7));
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(popup->mask->object().activeSelf()) << "nothing of the guide lingers while it goes";
}

TEST_F(GuidePopupTest, ContinueClosesItAndOverlaysComeFromTheirFolderOnce) {
    Start(9, {Step(Tessel::GuideAction::ContinueTip, {}, -1, "LB_GUIDE_9_1")});
    ASSERT_TRUE(session->Idle(5));
    GuidePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ContinueShown());
    popup->Check(0);  // level 9 shows its clock overlay at every step, once
    auto overlays = popup->mask->object().GetComponentsInChildren<GuideOverlay>();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->target, "LimitPanel");
    {
        host::Log::SetEnabled(true);
        host::LogRecorder log;
        popup->Create("no-such-overlay");
        EXPECT_TRUE(log.Contains("not find no-such-overlay"));
        host::Log::SetEnabled(false);
    }
    session->Frame();
    // Its window over the clock is open.
    EXPECT_EQ(popup->Holes().size(), 1u);

    popup->continueBtn->onClick();
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(session->scene().guideSystem->isGuide);
    EXPECT_TRUE(GameData::GetHasGuide(9));
}

TEST_F(GuidePopupTest, AGuideThatOpensUnderTheExitConfirmationStaysHiddenUntilItCloses) {
    Start(7, {Step(Tessel::GuideAction::Tip, {0, 1}, 1, "LB_GUIDE_1_1")});
    session->Frame();
    DialogContext::PushExitAffirm("GAME_HOME");  // the back key during the goals panel
    session->Advance(3);                         // the goals panel goes, the guide opens
    GuidePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    auto* host = dynamic_cast<GameBoardHost*>(session->scene().host);
    auto canvases = host->popupScene()->object().GetComponentsInChildren<host::ui::Canvas>(true);
    ASSERT_GT(canvases.size(), 1u);  // the stack's and the tip box's own
    for (auto* c : canvases) EXPECT_FALSE(c->enabled()) << c->object().name;

    auto* dialog = UIManager::Instance().FindBuiltUI(UIType::ExitAffirmView)->GetComponent<DialogView>();
    dialog->btnCenter->onClick();
    session->Advance(0.5f);
    for (auto* c : canvases) EXPECT_TRUE(c->enabled()) << c->object().name;
}

}  // namespace
}  // namespace brixel::testing
