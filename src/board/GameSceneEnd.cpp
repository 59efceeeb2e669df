// The life of an attempt: every build, play starting, the end test, the win with the award of the
// remaining moves, running out with its continues, and the level's analytics events.
#include <algorithm>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "host/Prefs.h"
#include "host/Random.h"

namespace Tessel {

namespace {
constexpr const char* LEVEL_GOALS_POPUP = "Popups/LevelGoalsPopup";
constexpr const char* BOOSTER_AWARD_POPUP = "Popups/BoosterAwardPopup";
// Also the delay before play begins, since StartGame is called when this time is over.
constexpr float LEVEL_GOALS_POPUP_SECONDS = 2.4f;
}  // namespace

// Puts the scene back to the start of an attempt and builds the board. Play does not begin here:
// gameStarted stays false until LevelGoalsPopupTask has waited out the goals popup.
void GameScene::ResetLevelData() {
    SendEventGameStart();
    guideSystem->Abort();  // a guide of the attempt before puts its highlights back first
    addMovesOrTimesCnt = INITIAL_CONTINUES;
    animPlaying = false;
    boosterUsingList.clear();
    gameStarted = gameFinished = currentlyAwardingBoosters = false;
    outcome = LevelOutcome::Playing;
    // Tested before the flag is cleared in the next step, so the overlay fades just when the last
    // attempt ended with it open.
    if (boosterMode) FadeOutInGameBoosterOverlay();
    boosterMode = false;
    currentBoosterButton = nullptr;
    applyingPenalty = false;
    suggestedMatch = false;
    accTime = 0;
    // A countdown left from the attempt before would go on lowering the new limit.
    StopCountdown();

    gameState.Reset();
    gameUi.limitText.clear();
    gameUi.scoreText = "0";
    gameUi.progressBar.Fill(level.score1, level.score2, level.score3);
    BuildBoard();
    SetViewData();
    SetPurchasableBoostersData();

    if (host) {
        // A restart may come while the previous attempt's popups still stand; their closing
        // tasks are gone with that attempt.
        host->ClosePopup(BOOSTER_AWARD_POPUP);
        host->ClosePopup(LEVEL_GOALS_POPUP);
        host->OpenPopup(LEVEL_GOALS_POPUP, *this);
    }
    guideSystem->Init(level);
    goalsPopupTask_ = StartTask(LevelGoalsPopupTask());
}

host::Task GameScene::LevelGoalsPopupTask() {
    co_await host::WaitSeconds(LEVEL_GOALS_POPUP_SECONDS);
    if (host) host->ClosePopup(LEVEL_GOALS_POPUP);
    StartGame();
    guideSystem->OnLevelGoalsPopipClose();
    // On a guided level the clock waits for the first tip to go (GuideSystem).
    if (!guideSystem->isGuide || !host) StartClock();
}

void GameScene::StartGame() {
    gameStarted = true;
}

// A level without goals counts as complete, so its first end test wins.
bool GameScene::AllGoalsComplete() const {
    for (const auto& g : level.goals)
        if (!g->IsComplete(gameState)) return false;
    return true;
}

// Goals are tested before the limit, so a last move that completes them wins although currentLimit
// is 0. The first line makes repeated calls harmless; they come from settling, the countdown and
// penalties.
void GameScene::CheckEndGame() {
    if (currentlyAwardingBoosters || gameFinished) return;
    if (AllGoalsComplete()) {
        Win();
    } else if (currentLimit == 0) {
        // Set before the popup task starts, because that task waits first and another end test in
        // the meantime would open a second popup.
        gameFinished = true;
        StopCountdown();
        StartTask(OpenNoMovesOrTimePopupAsync());
    }
}

void GameScene::EndGame() {
    gameFinished = true;
    StopCountdown();
}

void GameScene::Win() {
    gameFinished = true;
    StopCountdown();
    outcome = LevelOutcome::Won;
    // Saved now, whole: a game that stops before the win screen keeps the next level and the
    // stars together.
    unlockedNextLevel = host && level.id == host->NextLevel();
    // The comparison with NextLevel above has to come before this call, since recording the win
    // saves the next level. The score passed is the one before any award of remaining moves.
    if (host) host->RecordWin(level.id, GetStars(level, gameState.score), gameState.score);
    if (level.limitType == LimitType::Moves && level.awardBoostersWithRemainingMoves && currentLimit > 0)
        StartTask(AwardBoosters());
    else
        StartTask(OpenWinPopupAsync());
}

// Fires the boosters found on the board at the start, one after another. Boosters that appear
// while it runs are not in the list; AwardBoosters calls it a second time for the ones it adds.
host::Task GameScene::FireBoardBoosters() {
    std::vector<std::pair<int, PooledRef<Booster>>> onBoard;
    for (TileEntity* t : tileEntities)
        if (auto* b = dynamic_cast<Booster*>(t)) onBoard.emplace_back(int(b->type), PooledRef<Booster>(b));
    // Higher enum values go first. The sort is stable, so boosters of one kind go off in cell
    // order.
    std::stable_sort(onBoard.begin(), onBoard.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [type, ref] : onBoard) {
        if (!ref || FindTileIndex(ref.Get()) < 0) continue;  // taken by an earlier blast
        Booster* b = ref.Get();
        DestroyBooster(b, 0, false, true);
        // Waits until this booster has left boosterUsingList, so blasts do not overlap. The
        // pointer is just compared here, not followed, as the booster may be back in its pool.
        auto boosterDone = host::WaitUntil([this, b] {
            return std::none_of(boosterUsingList.begin(), boosterUsingList.end(),
                                [b](const PooledRef<TileEntity>& r) { return r.Get() == b; });
        });
        co_await boosterDone;
        co_await host::WaitSeconds(0.5f);
    }
}

// Turns each remaining move into a bomb thrown on the board: first the boosters already there go
// off, then the throws, then the new ones. With 3 moves left, three throws start a quarter second
// apart while the display counts 2, 1, 0.
host::Task GameScene::AwardBoosters() {
    co_await host::WaitSeconds(0.5f);
    if (host) host->OpenPopup(BOOSTER_AWARD_POPUP, *this);
    co_await host::WaitSeconds(1.5f);
    if (host) host->ClosePopup(BOOSTER_AWARD_POPUP);
    // From here on CheckEndGame and RefreshBoosterIcons return at once, so the blasts can neither
    // end the level again nor redraw icons. ResetLevelData clears it.
    currentlyAwardingBoosters = true;
    auto fireBefore = FireBoardBoosters();
    co_await fireBefore;

    auto inFlight = std::make_shared<int>(0);
    while (currentLimit >= 1) {
        // Cells a booster may land on; a board without any ends the award early.
        std::vector<int> candidates;
        for (int i = 0; i < int(tileEntities.size()); ++i)
            if (!tileEntities[i] || IsColorBlock(tileEntities[i])) candidates.push_back(i);
        if (candidates.empty()) break;
        int idx = -1;
        // Draws cells until one is empty or holds a colour block, the same test as for the
        // candidates. The list being non-empty is what guarantees an end, and no co_await lies
        // between the two.
        do {
            idx = host::Random::Range(0, int(tileEntities.size()));
        } while (tileEntities[idx] && !IsColorBlock(tileEntities[idx]));
        host::Object* fx = gamePools->awardBooosterParticlesPool->GetObject();
        // Raised before the flight starts and lowered when it has landed, so zero means that no
        // throw is under way.
        ++*inFlight;
        StartTask([](GameScene* scene, host::Ref<host::Object> fx, int idx,
                     std::shared_ptr<int> inFlight) -> host::Task {
            const host::Vec2 to = scene->tilePositions[idx];
            if (fx) fx->transform().SetPosition(scene->gameUi.limitTextPosition);
            const host::Vec3 target{to.x, to.y, 0};
            auto flight = motion::MoveTo(fx, target, 0.25f, motion::Linear);
            co_await flight;
            // The cell is read again on landing, because it may have changed during the flight,
            // for example when an earlier throw drew the same cell. The old tile is taken off the
            // board before it goes back to its pool.
            if (TileEntity* old = scene->tileEntities[idx]) {
                scene->tileEntities[idx] = nullptr;
                ReturnToPool(&old->object());
            }
            // The draw gives 0 to 99, so 0 to 50 make a vertical bomb and 51 to 99 a horizontal
            // one: 51 to 49 in a hundred.
            const BoosterType type =
                host::Random::Range(0, 100) < 51 ? BoosterType::VerticalBomb : BoosterType::HorizontalBomb;
            scene->CreateBooster(type, idx);
            if (fx) ReturnToPool(fx.Get());
            --*inFlight;
        }(this, fx, idx, inFlight));
        PlaySound("BoosterAward");
        --currentLimit;
        UpdateLimitText();
        co_await host::WaitSeconds(0.25f);
    }
    // FireBoardBoosters lists the board once at its start, so a bomb still flying would be left
    // out.
    auto allLanded = host::WaitUntil([inFlight] { return *inFlight == 0; });
    co_await allLanded;
    auto fireAfter = FireBoardBoosters();
    co_await fireAfter;
    auto winPopup = OpenWinPopupAsync();
    co_await winPopup;
}

host::Task GameScene::OpenWinPopupAsync() {
    // All three must hold at the same moment: no booster at work, no tile falling, no block on its
    // way to the goals. Dead references are dropped first, or an object destroyed in flight would
    // hold the popup back for good.
    auto boardQuiet = host::WaitUntil([this] {
        std::erase_if(flyingObjs, [](const host::Ref<host::Object>& r) { return !r; });
        return boosterUsingList.empty() && !HasTileMoving() && flyingObjs.empty();
    });
    co_await boardQuiet;
    co_await host::WaitSeconds(endGamePopupDelay);
    OpenWinPopup();
}

host::Task GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await host::WaitSeconds(endGamePopupDelay);
    if (addMovesOrTimesCnt <= 0) {
        OpenLosePopup();
        co_return;
    }
    // The count is still full until Continue lowers it, so this is true for the first offer alone.
    // If INITIAL_CONTINUES were 3, a count of 3 would take the first price, 2 and 1 the regular
    // one, and 0 the lose popup above.
    const bool first = addMovesOrTimesCnt >= INITIAL_CONTINUES;
    const int price = level.limitType == LimitType::Moves
                          ? (first ? gameConfig.firstExtraMovesCost : gameConfig.extraMovesCost)
                          : (first ? gameConfig.firstExtraTimeCost : gameConfig.extraTimeCost);
    outcome = LevelOutcome::NoMoves;
    if (host) host->PushNoMovesContext(*this, price);
}

void GameScene::OpenWinPopup() {
    if (host) host->PushWinContext(*this);
    SendEventGameWin();
}

void GameScene::OpenLosePopup() {
    outcome = LevelOutcome::Lost;
    if (host) host->PushLoseContext(*this);
    SendEventGameOver();
}

// Resumes the attempt after a continue. The limit is set, not added to, as it had run out.
// gameFinished is cleared first because UpdateLimitText and CheckEndGame both look at it.
void GameScene::Continue() {
    gameFinished = false;
    outcome = LevelOutcome::Playing;
    --addMovesOrTimesCnt;
    if (level.limitType == LimitType::Time) {
        currentLimit = gameConfig.numExtraTime;
        StopCountdown();
        // Marks the clock as running, so a later StartClock does not start a second countdown. The
        // display needs no update here: the countdown's first step writes it.
        clockStarted_ = true;
        countdownTask = StartTask(StartCountdown());
    } else {
        currentLimit = gameConfig.numExtraMoves;
        UpdateLimitText();
    }
}

void GameScene::SendEventGameStart() {
    if (host) host->TrackEvent("Level_Start", {{"level", std::to_string(level.id)}});
}

// The stars are read back from the host, so this relies on Win having called RecordWin earlier.
void GameScene::SendEventGameWin() {
    if (host)
        host->TrackEvent("Level_Finish_" + std::to_string(level.id),
                         {{"star", std::to_string(host->StoredStars(level.id))}});
}

void GameScene::SendEventGameOver() {
    if (host) host->TrackEvent("Level_Giveup_" + std::to_string(level.id), {});
}

}  // namespace Tessel
