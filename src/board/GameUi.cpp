/*
 * Turns the level's goals and the running score into the values the game panel shows. SetGoals
 * builds one element for each goal other than a score goal, and score goals go to the headline
 * instead. After that, UpdateGoals compares the collected counts in GameState with what each
 * element last showed, and UpdateProgressBar rescales the score against the three-star threshold.
 * Elements keep pointers to the goals, so the goals must outlive them.
 */
#include "board/GameUi.h"

#include "board/GameState.h"
#include "board/IBoardHost.h"
#include "board/Level.h"
#include "host/Assets.h"
#include "host/Log.h"

namespace Tessel {

std::string GoalUiElement::TypeName() const {
    if (auto* b = dynamic_cast<const CollectBlockGoal*>(CurrentGoal)) return host::EnumName(b->blockType);
    if (auto* b = dynamic_cast<const CollectBlockerGoal*>(CurrentGoal)) return host::EnumName(b->blockerType);
    return {};
}

void GoalUiElement::Fill(const Goal& goal) {
    tickImage = crossImage = false;
    // Must be set before TypeName, which reads the goal from here.
    CurrentGoal = &goal;
    const std::string name = TypeName();
    const std::string path = "Game/" + name;
    if (host::Assets::Resolve(path, {".svg", ".png"}) && (picture = host::LoadPicture(path))) {
        image = path;
    } else {
        image.clear();
        host::Log::Info("不能找到 {}", name);
    }
    if (auto* b = dynamic_cast<const CollectBlockGoal*>(&goal)) targetAmount = b->amount;
    if (auto* b = dynamic_cast<const CollectBlockerGoal*>(&goal)) targetAmount = b->amount;
    currentAmount = 0;
    amountText = std::to_string(targetAmount);
}

void GoalUiElement::UpdateGoal(const GameState& state, IBoardHost* host) {
    // A completed goal is frozen: later pickups neither replay the sound nor fire another trigger.
    if (currentAmount == targetAmount) return;
    int n = 0;
    if (auto* b = dynamic_cast<const CollectBlockGoal*>(CurrentGoal)) {
        auto it = state.collectedBlocks.find(b->blockType);
        n = it == state.collectedBlocks.end() ? 0 : it->second;
    } else if (auto* b = dynamic_cast<const CollectBlockerGoal*>(CurrentGoal)) {
        auto it = state.collectedBlockers.find(b->blockerType);
        n = it == state.collectedBlockers.end() ? 0 : it->second;
    }
    if (n == currentAmount) return;
    currentAmount = n;
    if (n >= targetAmount) {
        // Clamped so the remainder can't go negative: with a target of 10, a jump from 7 to 12
        // collected stores 10 and leaves "0".
        currentAmount = targetAmount;
        SetCompletedTick(true);
        if (host) host->PlaySound("ui_goal_complete");
    }
    amountText = std::to_string(targetAmount - currentAmount);
    // Completion has already hidden the amount and fired this trigger in SetCompletedTick, so only
    // partial progress fires it here.
    if (amountTextVisible) triggers.emplace_back("GoalAchieved");
}

void GoalUiElement::SetCompletedTick(bool completed) {
    isCompleted = completed;
    amountTextVisible = false;
    if (completed) {
        tickImage = true;
        triggers.emplace_back("GoalAchieved");
    } else {
        crossImage = true;
    }
}

void GoalUi::UpdateGoals(const GameState& state, IBoardHost* host) {
    for (auto& e : elements) e.UpdateGoal(state, host);
}

GoalUiElement* GoalUi::GetGoalUiElement(BlockType type) {
    return const_cast<GoalUiElement*>(static_cast<const GoalUi*>(this)->GetGoalUiElement(type));
}
const GoalUiElement* GoalUi::GetGoalUiElement(BlockType type) const {
    for (const auto& e : elements)
        if (auto* g = dynamic_cast<const CollectBlockGoal*>(e.CurrentGoal); g && g->blockType == type)
            return &e;
    return nullptr;
}
GoalUiElement* GoalUi::GetGoalUiElement(BlockerType type) {
    for (auto& e : elements)
        if (auto* g = dynamic_cast<const CollectBlockerGoal*>(e.CurrentGoal); g && g->blockerType == type)
            return &e;
    return nullptr;
}

void ProgressBar::Fill(int s1, int s2, int s3) {
    fillAmount = 0;
    star1 = s1, star2 = s2, star3 = s3;
    UpdateProgressBar(0);
}

void ProgressBar::UpdateProgressBar(int score) {
    // A level without a three-star score has no scale: the bar stays empty.
    const int percent = star3 > 0 ? int(int64_t(score) * 100 / star3) : 0;
    // Scores beyond the three-star threshold stay at a full bar.
    fillAmount = std::min(1.0f, std::max(0.0f, float(percent) / 100.0f));
    const int stars[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k) {
        starLit[k] = stars[k] <= score;
        starPosition[k] = star3 > 0 ? float(int64_t(stars[k]) * 100 / star3) : 0.0f;
    }
}

void GameUi::SetGoals(const std::vector<const Goal*>& goals) {
    // Pointers handed out earlier by GetGoalUiElement dangle from here on.
    goalUi.elements.clear();
    const ReachScoreGoal* scoreGoal = nullptr;
    for (const Goal* g : goals) {
        if (auto* s = dynamic_cast<const ReachScoreGoal*>(g)) {
            // Only the first score goal counts; further ones are skipped without getting an
            // element.
            if (!scoreGoal) scoreGoal = s;
            continue;
        }
        GoalUiElement& e = goalUi.elements.emplace_back();
        e.Fill(*g);
    }
    for (size_t i = 0; i < goalUi.elements.size(); ++i)
        goalUi.elements[i].position = goalPanelPosition + host::Vec3{float(i) * 1.2f, 0, 0};
    goalHeadline = scoreGoal == nullptr;
    scoreGoalHeadline = scoreGoal != nullptr;
    if (scoreGoal) scoreGoalAmountText = std::to_string(scoreGoal->score);
}

}  // namespace Tessel
