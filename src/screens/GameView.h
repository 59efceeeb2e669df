#pragma once
// The game screen over the board: level number, moves or time, score with its star bar, the goal
// panel, the settings button, the four in-game booster buttons with their badges, the booster-mode
// overlay and the tip bubble. It draws what the board keeps in its game panel and its booster
// models every frame and tells the board where the goal elements and the limit are on screen, for
// the flights to them. It is drawn through the board's camera, so the board's sorting layers place
// the lifted tiles of booster mode over the overlay and the tiles flying to the goals over the panels.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameScene.h"
#include "host/Object.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Canvas;
class Canvas;
class CanvasGroup;
class Image;
class Text;
class RectTransform;
}  // namespace host::ui

namespace brixel {

class ItemBooster;

// One in-game booster button as drawn: the board's model (by kind) shown every frame, presses
// handed to the model.
class BuyBoosterButtonView : public host::Behaviour {
  public:
    Tessel::BoosterType boosterType = Tessel::BoosterType::None;
    host::Ref<Tessel::GameScene> gameScene;
    host::Ref<host::ui::Button> button;
    host::Ref<host::Object> amountGroup, moreGroup;
    host::Ref<host::ui::Text> amountText, moreText;
    host::Ref<host::ui::Canvas> lift;  // on for the picked kind in booster mode

    // The board's button of this kind; null without a board.
    Tessel::BuyBoosterButton* Model() const;
    // Shows the model: hidden when the level does not offer the kind, else one of the two badges.
    void Sync();
    void OnClick();
};

class GameView : public BaseView {
  public:
    host::Ref<Tessel::GameScene> gameScene;
    host::Ref<host::ui::Text> levelText, limitTitleText, limitText, scoreText, goalHeadline,
        scoreGoalHeadline;
    host::Ref<host::ui::Image> progressBarImage;
    host::Ref<host::ui::Image> starMarks[3];
    host::Ref<host::Object> goalRoot;
    host::Ref<host::Object> topPanel, bottomPanel;
    host::Ref<host::ui::Button> settingBtn;
    host::Ref<host::ui::Button> homeBtn;
    std::array<host::Ref<BuyBoosterButtonView>, 4> buyBoosterButtons;
    // The booster-mode overlay: a dark full-screen image whose fade group follows the board's panel.
    host::Ref<host::ui::CanvasGroup> ingameBoosterPanel;
    host::Ref<ItemBooster> ingameItemBooster;
    host::Ref<host::Object> tipRoot;
    host::Ref<host::ui::Text> tipTxt;
    host::Ref<host::ui::Image> tipBg;
    float barWidth = 0;

    static constexpr float TIP_SCALE = 0.5f;
    static constexpr float TIP_TWEEN_SECONDS = 0.2f;
    static constexpr float TIP_MAX_TEXT_WIDTH = 1300;  // tip units, before the half scale

    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    // A screen over the game pauses it, and its going resumes it (GAME_PLAY_STATE).
    void OnPause(std::shared_ptr<BaseContext> context) override;
    void OnResume(std::shared_ptr<BaseContext> context) override;
    // Hides the board scene's popups (and their darkening) while another screen covers this one.
    void ShowBoardPopups(bool show);
    void Update() override;

    // Opens the settings popup, or closes the open popup (after an interstitial).
    void OnSettingBtnClick();
    // The home button and the back key: the exit confirmation, unless one is open.
    void OnHomeBtnClick();

    // The tip bubble. `context` is a text key (a text that is no key is shown as it is). Shown, the
    // bubble is sized to the text plus 700 x 300 on the next main-thread turn and, with `tween`,
    // pops to half scale; hidden with `tween`, it shrinks away first.
    void SetTip(bool active, bool tween, std::string_view context = {});
    // Pops the tip up and hides it again after `duration` seconds (stays when 0).
    void ShowTip(std::string_view context, float duration);

    // The view as the view table's "View/GameView" template builds it.
    static void Build(host::Object& root);
    // The world point (through the board's camera) under an interface element's centre.
    static host::Vec3 WorldPointOf(const host::ui::RectTransform& element, const host::Camera* worldCamera);

  private:
    struct GoalWidget {
        host::Ref<host::Object> root;
        host::Ref<host::ui::Image> icon;
        host::Ref<host::ui::Image> tick;
        host::Ref<host::ui::Text> amount;
        const Tessel::Goal* goal = nullptr;
    };
    void SyncGoals();
    // Puts the board between the top and bottom panels, as large as the room allows.
    void FitBoard();
    // GameViewBoosters.cpp
    void BuildBoosters(host::Object& root);
    void SyncBoosters();
    // The board's camera draws the screen while it is the visible top; the interface camera when
    // the view is moved off the visible layer.
    void UseBoardCamera();
    void SizeTip();
    host::Task HideTipLater(float seconds);
    std::vector<GoalWidget> goals_;
    std::vector<host::Ref<host::ui::Canvas>> hiddenPopupCanvases_;  // switched off by ShowBoardPopups
    bool boardPopupsHidden_ = false;
    host::TaskId tipTask_ = 0;
    Tessel::BoosterType shownBooster_ = Tessel::BoosterType::None;
};

// One goal icon with its count and tick, as the goal panel, the level-goals panel and the end
// screens show it (reference units, `size` square icon).
struct GoalIcon {
    host::Object* root = nullptr;
    host::ui::Image* icon = nullptr;
    host::ui::Image* tick = nullptr;
    host::ui::Text* amount = nullptr;
};
GoalIcon MakeGoalIcon(host::Object* parent, float size);
void ShowGoal(GoalIcon& w, const Tessel::GoalUiElement& e);

}  // namespace brixel
