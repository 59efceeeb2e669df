#pragma once
// The board's game panel as the board drives it: the limit, the score with its star bar and the
// goal panel. It holds what the panel shows; the game screen draws it.
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Graphics.h"
#include "host/Math.h"
#include "host/Object.h"

namespace Tessel {

struct Goal;
struct GameState;
class IBoardHost;

class GoalUiElement {
  public:
    std::string image;  // picture path of the goal ("Game/Block2"); "" when it could not be loaded
    host::PicturePtr picture;
    std::string amountText;
    bool amountTextVisible = true;
    bool tickImage = false;
    bool crossImage = false;
    bool isCompleted = false;
    const Goal* CurrentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;
    host::Vec3 position;  // world point flights aim at
    float scale = 1;
    std::vector<std::string> triggers;  // animation triggers fired on the element

    void Fill(const Goal& goal);
    void UpdateGoal(const GameState& state, IBoardHost* host);
    void SetCompletedTick(bool completed);
    // The collect goal's block or blocker type name, "" for other goals.
    std::string TypeName() const;
};

class GoalUi {
  public:
    std::vector<GoalUiElement> elements;
    bool highlighted = false;

    void UpdateGoals(const GameState& state, IBoardHost* host);
    bool isGoalTarget(BlockType type) const { return GetGoalUiElement(type) != nullptr; }
    GoalUiElement* GetGoalUiElement(BlockType type);
    const GoalUiElement* GetGoalUiElement(BlockType type) const;
    GoalUiElement* GetGoalUiElement(BlockerType type);
    void SetHighLight(bool value) { highlighted = value; }
};

class ProgressBar {
  public:
    float fillAmount = 0;
    int star1 = 0, star2 = 0, star3 = 0;
    bool starLit[3] = {false, false, false};
    float starPosition[3] = {0, 0, 0};  // each threshold's share of the bar, in percent
    void Fill(int score1, int score2, int score3);
    void UpdateProgressBar(int score);
    // Where mark k stands from the bar's left reference point (where its fill starts): its share
    // of `barWidth` less 10 units.
    float StarMarkX(int k, float barWidth) const { return starPosition[k] * barWidth / 100 - 10; }
};

class GameUi {
  public:
    std::string limitTitleText;
    std::string limitText;
    std::string scoreText;
    ProgressBar progressBar;
    GoalUi goalUi;
    bool goalHeadline = true;
    bool scoreGoalHeadline = false;
    std::string scoreGoalAmountText;
    host::Vec3 limitTextPosition{0, 5, 0};  // world point the award effects start from
    host::Vec3 goalPanelPosition{0, 5, 0};  // world point of the first goal element

    void SetGoals(const std::vector<const Goal*>& goals);
};

// A floating "+N" over the board, anchored on the interface canvas (reference resolution).
class ScoreText : public host::Cloneable<ScoreText, host::Component> {
  public:
    static constexpr host::Vec2 CANVAS_SIZE{1080, 1920};
    std::string text;
    host::Vec2 anchoredPosition;
    float alpha = 1;
};

}  // namespace Tessel
