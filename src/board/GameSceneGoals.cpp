// Goals, score and limits: counting destroyed blocks, flights to the goal panel, the score bar,
// the moves or time display, the countdown and the penalty.
#include <fmt/format.h>

#include <algorithm>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "board/ObjectPool.h"
#include "board/SetLayer.h"
#include "board/TileDefaults.h"
#include "board/TileEntity.h"
#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Random.h"
#include "host/Time.h"

namespace Tessel {

// Counts a destroyed block and, if it belongs to an open goal, sends it to the goal panel.
// OnComplete runs at once when nothing flies and after the flight otherwise.
void GameScene::AddGoals(Block* block, std::function<void()> OnComplete, bool nofly, bool noJump) {
    const BlockType type = block->type;
    // Decided before the count goes up, so the block that completes a goal still flies. For a goal
    // of 10 with 9 collected, the tenth block flies and the eleventh does not.
    const bool flies = !nofly && BlockDefault::CanFlyToGoalFlags().count(type) &&
                       gameUi.goalUi.isGoalTarget(type) && !IsGoalComplete(type);
    gameState.collectedBlocks[type] += 1;
    if (!flies) {
        if (OnComplete) OnComplete();
        return;
    }
    block->SetSortOrder("Game", 1000);
    host::Object* obj = &block->object();
    if (noJump) {
        FlyToGoals(type, obj, std::move(OnComplete));
        return;
    }
    // A random wait of up to 0.2 seconds keeps the blocks of one group from taking off together.
    const float delay = host::Random::Range(0.0f, 0.2f);
    const host::Vec3 p = obj->transform().position();
    // The hop goes slightly left and down: from (1, 2) to (0.8, 1.7). If the object is gone
    // afterwards, FlyToGoals gets null and completes without a flight.
    StartTask([](GameScene* scene, host::Ref<host::Object> o, host::Vec3 to, float delay, BlockType type,
                 std::function<void()> done) -> host::Task {
        co_await host::WaitSeconds(delay);
        auto jump = motion::JumpTo(o, to, 0.3f, 0.3f);
        co_await jump;
        scene->FlyToGoals(type, o.Get(), std::move(done));
    }(this, obj, {p.x - 0.2f, p.y - 0.3f, p.z}, delay, type, std::move(OnComplete)));
}

// The first collect goal for this type decides. A type without such a goal gives false, which is
// why AddGoals asks isGoalTarget as well.
bool GameScene::IsGoalComplete(BlockType blockType) const {
    for (const auto& g : level.goals)
        if (auto* c = dynamic_cast<const CollectBlockGoal*>(g.get()); c && c->blockType == blockType)
            return c->IsComplete(gameState);
    return false;
}

// Flies an object to its goal element, then updates the goals and triggers an end test. Types that
// cannot fly return first: they run the callback but neither of the other two.
void GameScene::FlyToGoals(BlockType type, host::Object* flyObj, std::function<void()> onComplete) {
    if (!BlockDefault::CanFlyToGoalFlags().count(type)) {
        if (onComplete) onComplete();
        return;
    }
    host::Ref<host::Object> ref(flyObj);
    // While it is listed here, OpenWinPopupAsync waits. The completion below takes it out again,
    // also when there turns out to be nothing to fly.
    flyingObjs.push_back(ref);
    auto completion = [this, ref, onComplete = std::move(onComplete)] {
        std::erase_if(flyingObjs, [&](const host::Ref<host::Object>& r) { return !r || r == ref; });
        if (onComplete) onComplete();
        UpdateGoals();
        // With both flags false nothing falls; the call waits for running boosters and then does
        // the end test.
        StartTask(ApplyGravityAsync(false, false));
    };
    GoalUiElement* element = gameUi.goalUi.GetGoalUiElement(type);
    if (!element || !flyObj) {
        completion();
        return;
    }
    // The flight: trail, shrink to the board's scale, ease into the element.
    auto* animator = flyObj->GetComponent<host::Animator>();
    // Off for the flight, so an animation cannot work against the movement and scaling. It is
    // turned on again after landing, when the scale is reset too.
    if (animator) animator->SetEnabled(false);
    GameUtil::SetLayer(*flyObj, flyObj->layer, "OutUI", 1000);
    host::Object* trail = gamePools->commonTailsParticlesPool->GetObject();
    if (trail) {
        trail->transform().SetParent(&flyObj->transform(), false);
        trail->transform().localPosition = {};
    }
    // A frame time of zero would divide by zero below, so a sixtieth of a second stands in.
    const float dt = host::Time::DeltaTime() > 0 ? host::Time::DeltaTime() : 1.0f / 60.0f;
    // The duration depends on the length of the current frame. At 1/60 second the speed is 300 /
    // 60 = 5 units a second, so a distance of 10 takes 2 seconds; at 1/30 it takes 1.
    const float t = host::Vec3::Distance(element->position, flyObj->transform().position()) / (300 * dt);
    // An index is kept, not the pointer, because the elements may be rebuilt during the flight. It
    // is checked against the size again before both later uses.
    const size_t elementIndex = size_t(element - gameUi.goalUi.elements.data());
    const host::Vec3 to = element->position;
    StartTask(motion::ScaleTo(ref, {mapScaler, mapScaler, mapScaler}, t, motion::Linear));
    host::Ref<host::Object> trailRef(trail);
    StartTask([](GameScene* scene, host::Ref<host::Object> ref, host::Ref<host::Object> trail, host::Vec3 to,
                 float t, size_t elementIndex, std::function<void()> completion) -> host::Task {
        auto flight = motion::MoveTo(ref, to, t, motion::InQuad);
        co_await flight;
        // Given back before the completion runs, because the trail is a child of the flyer and the
        // callback may dispose of the flyer.
        if (trail) ReturnToPool(trail.Get());
        auto& elements = scene->gameUi.goalUi.elements;
        if (elementIndex < elements.size()) elements[elementIndex].scale = 1.2f;
        completion();
        if (ref) {
            ref->transform().localScale = host::Vec3::One();
            if (auto* a = ref->GetComponent<host::Animator>()) a->SetEnabled(true);
        }
        co_await host::WaitSeconds(0.3f);
        if (elementIndex < scene->gameUi.goalUi.elements.size())
            scene->gameUi.goalUi.elements[elementIndex].scale = 1;
    }(this, ref, trailRef, to, t, elementIndex, std::move(completion)));
}

// Blockers have no flight; the callback runs at once, so callers can treat both overloads alike.
void GameScene::FlyToGoals(BlockerType, host::Object*, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

void GameScene::UpdateGoals() {
    gameUi.goalUi.UpdateGoals(gameState, host);
}

void GameScene::UpdateScore(int score) {
    gameState.score += score;
    gameUi.scoreText = std::to_string(gameState.score);
    // On a no3star level the bar stops at 95 percent of the third star's score. With score3 at
    // 1000 and a score of 980 the bar shows 950, while the score and its text keep 980.
    const int cap = int(float(level.score3) * 0.95f);
    gameUi.progressBar.UpdateProgressBar(level.no3star && gameState.score >= cap ? cap : gameState.score);
}

void GameScene::SetViewData() {
    currentLimit = level.limit;
    UpdateLimitText();
    gameUi.limitTitleText = Text(level.limitType == LimitType::Moves ? "LB_GAME_MOVES" : "LB_GAME_TIMES");
    // A time level's clock waits for play (StartClock).
    StopCountdown();
    clockStarted_ = false;
    std::vector<const Goal*> goals;
    // Plain pointers into level.goals, which goes on owning the goals.
    for (const auto& g : level.goals) goals.push_back(g.get());
    gameUi.SetGoals(goals);
}

void GameScene::UpdateLimitText() {
    if (level.limitType == LimitType::Time) {
        // Minutes and seconds of the time left; hours are not shown.
        const int total = std::max(0, currentLimit);
        // 125 seconds give 02:05. So do 3725, because the minutes wrap at 60.
        gameUi.limitText = fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
        if (currentLimit == 15 && !gameFinished) {
            PlaySound("last_5_moves_in");
            if (host) host->ShowTip(Text("LB_LIMIT_TIME_WARNING", std::to_string(currentLimit)), 2.0f);
        }
    } else {
        gameUi.limitText = std::to_string(currentLimit);
        if (currentLimit == 5 && !gameFinished) {
            PlaySound("last_5_moves_in");
            if (host) host->ShowTip(Text("LB_LIMIT_STEP_WARNING", std::to_string(currentLimit)), 2.0f);
        }
    }
}

// Takes a second off first and waits afterwards. A limit of 2 shows 1 at once and 0 a second
// later, and the end test comes after the full 2 seconds.
host::Task GameScene::StartCountdown() {
    for (;;) {
        if (currentLimit <= 0) {
            CheckEndGame();
            co_return;
        }
        --currentLimit;
        UpdateLimitText();
        co_await host::WaitSeconds(1.0f);
    }
}

// May be called more than once, since a guided level starts its clock from elsewhere: a clock
// already started, a finished game or a level limited by moves makes it do nothing.
void GameScene::StartClock() {
    if (level.limitType != LimitType::Time || clockStarted_ || gameFinished) return;
    clockStarted_ = true;
    StopCountdown();
    countdownTask = StartTask(StartCountdown());
}

void GameScene::StopCountdown() {
    if (countdownTask) host::Engine::Current().tasks().Stop(countdownTask);
    // Zero means that no countdown is held, so a second call stops nothing.
    countdownTask = 0;
}

void GameScene::ApplyPenalty() {
    // A penalty that arrives while another is still counting down is dropped, not queued.
    if (applyingPenalty || level.penalty <= 0) return;
    applyingPenalty = true;
    StartTask(AnimateLimitDown(level.penalty));
}

host::Task GameScene::AnimateLimitDown(int penalty) {
    const bool timed = level.limitType == LimitType::Time;
    if (timed) StopCountdown();
    clockStarted_ = clockStarted_ || timed;  // the countdown below runs from here on
    // A timed level stops one step early because the restarted countdown takes a second off at
    // once. From 30 with a penalty of 5 the loop ends at 26 and the countdown makes it 25; with
    // moves the loop itself goes to 25.
    const int end = currentLimit - penalty + (timed ? 1 : 0);
    // A penalty larger than what is left stops at 0: from 3 moves with a penalty of 5, end is -2
    // and is not reached.
    while (currentLimit > 0 && currentLimit != end) {
        --currentLimit;
        UpdateLimitText();
        co_await host::WaitSeconds(0.1f);
    }
    // The countdown also does the end test of a timed level, as soon as it finds the limit at 0.
    if (timed) countdownTask = StartTask(StartCountdown());
    applyingPenalty = false;
    // A penalty that spends the last move ends the level like a move does; nothing else would
    // look until the next match.
    if (!timed && currentLimit <= 0) CheckEndGame();
}

}  // namespace Tessel
