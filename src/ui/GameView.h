#pragma once
// The game screen over the board: level number, moves or time, score with its star bar, the goal
// panel, the settings button, the four in-game booster buttons (placeholders until the boosters
// land) and the tip bubble. It draws what the board keeps in its game panel every frame and tells
// the board where the goal elements and the limit are on screen, for the flights to them.
#include <string>
#include <string_view>
#include <vector>

#include "board/GameScene.h"
#include "host/Object.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace host::ui

namespace brixel {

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
    host::Ref<host::ui::Button> buyBooster1Button, buyBooster2Button, buyBooster3Button, buyBooster4Button;
    host::Ref<host::Object> tipRoot;
    host::Ref<host::ui::Text> tipTxt;
    float barWidth = 0;

    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    // A screen over the game pauses it, and its going resumes it (GAME_PLAY_STATE).
    void OnPause(std::shared_ptr<BaseContext> context) override;
    void OnResume(std::shared_ptr<BaseContext> context) override;
    void Update() override;

    // Opens the settings popup, or closes the open popup (after an interstitial).
    void OnSettingBtnClick();
    // The home button and the back key: the exit confirmation, unless one is open.
    void OnHomeBtnClick();

    // Shows the tip bubble with a text, for `duration` seconds (for ever when 0).
    void ShowTip(std::string_view text, float duration);
    void SetTip(bool active);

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
    host::Task HideTipLater(float seconds);
    std::vector<GoalWidget> goals_;
    host::TaskId tipTask_ = 0;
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
