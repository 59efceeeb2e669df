/*
 * Walks the player through a level's scripted steps, accepting taps just on the tiles lifted for
 * the current step. Init arms the first step, closing the goals popup opens the guide popup, and
 * StartGuide shows each step until NextGuide runs past the last one. guideHightList holds what is
 * lifted now, while waitHightList keeps new boosters until the board settles and CheckGuideEnd can
 * find their cells. Closing the popup in play leads to DoneGuide, which records the level as done;
 * Abort drops the guide without recording it.
 */
#include "boosters/GuideSystem.h"

#include <algorithm>
#include <cmath>

#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "board/Popup.h"
#include "board/TileEntity.h"
#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"

namespace Tessel {

namespace {
// The levels whose first step makes a booster and whose second step taps it.
bool TeachesBoosterTap(int levelId) {
    return levelId == 2 || levelId == 3 || levelId == 4;
}
}  // namespace

// Level 9 gets its overlay at every step, level 1 just at index 1; other levels get empty extras.
GuideExtras GuideExtrasFor(int levelId, int setupIndex) {
    GuideExtras extras;
    if (levelId == 1 && setupIndex == 1) {
        extras.overlays.emplace_back("0-1");
        extras.highlightGoals = true;
    }
    if (levelId == 9) extras.overlays.emplace_back("9");
    return extras;
}

// ---------------------------------------------------------------------------------------------
// The hand

void GuideHand::Update() {
    time += host::Time::DeltaTime();
    // Between its rounds of presses the loop of a board left alone sleeps until the next one.
    float restLeft = 0;
    host::RestedTime(time, PRESS_SECONDS, PRESSES, LIFTED, REST_SECONDS, &restLeft);
    host::Engine* engine = host::Engine::CurrentOrNull();
    if (!engine) return;
    if (restLeft > 0)
        engine->RequestStepWithin(restLeft);
    else
        engine->NoteMotion(object(), "guide hand");
}

host::Vec2 GuideHand::PressOffset() const {
    // Rests a little off the cell, presses in quickly, lifts off slowly; after a round of
    // presses it waits, lifted.
    const float shown = host::RestedTime(time, PRESS_SECONDS, PRESSES, LIFTED, REST_SECONDS);
    const float k = std::fmod(shown, PRESS_SECONDS) / PRESS_SECONDS;
    // Press rises from 0 to 1 over the first quarter of the cycle, holds until 0.4, then falls to
    // 0 at 0.85 and stays there. At k = 0.625 it is 1 - 0.225 / 0.45 = 0.5, which gives an offset
    // of (0.07, -0.07).
    const float press = k < 0.25f ? k / 0.25f : k < 0.4f ? 1.0f : std::max(0.0f, 1 - (k - 0.4f) / 0.45f);
    const float rest = 0.14f;
    return {rest * (1 - press), -rest * (1 - press)};
}

float GuideHand::PressScale() const {
    const host::Vec2 o = PressOffset();
    return 0.9f + 0.1f * (o.x / 0.14f);
}

// ---------------------------------------------------------------------------------------------
// The guide

void GuideSystem::Awake() {
    if (!gameScene) gameScene = object().GetComponent<GameScene>();
    host::Object* hand = host::CreateObject("GuideHand", &object());
    hand->AddComponent<GuideHand>();
    hand->SetActive(false);
    guideHand = hand;
}

// Keeps a pointer to the level, which must outlive the guide, but copies the current step. Calling
// it again restarts from step 0.
void GuideSystem::Init(const Level& l) {
    Abort();
    // OnLevelGoalsPopipClose captures this number, so a popup that arrives for an earlier attempt
    // is closed instead of used.
    ++attempt_;
    level = &l;
    isGuide = false;
    currentGuideSetupIndex = -1;
    currentGuideSetup = {};
    IBoardHost* host = gameScene ? gameScene->host : nullptr;
    if (l.isGuide && host && !host->HasDoneGuide(l.id)) {
        if (l.guideSetups.empty()) {
            host::Log::Warn("GuideSystem: level {} is marked as a guide level but has no steps", l.id);
        } else {
            isGuide = true;
            currentGuideSetupIndex = 0;
            currentGuideSetup = l.guideSetups.front();
        }
    }
    SetHand(false, -1);
}

void GuideSystem::OnLevelGoalsPopipClose() {
    IBoardHost* host = gameScene ? gameScene->host : nullptr;
    if (!isGuide || !host || guidePopup) return;
    host::Ref<GuideSystem> self(this);
    host->OpenGuidePopup(*gameScene, [self, attempt = attempt_](Tessel::Popup* popup) {
        if (self && self->attempt_ == attempt) {
            self->OnPopupOpened(popup);
        } else if (popup) {
            popup->Close();  // opened for an attempt that is over (a restart while it loaded)
        }
    });
}

void GuideSystem::OnPopupOpened(Tessel::Popup* popup) {
    // Two open requests can be pending at once, since guidePopup is still null while the first one
    // loads. The later popup is closed here.
    if (!isGuide || guidePopup) {
        if (popup && popup != guidePopup.Get()) popup->Close();
        return;
    }
    auto* view = dynamic_cast<IGuidePopup*>(popup);
    if (!view) {
        host::Log::Error("GuideSystem: no guide popup could be opened; level {} plays without its guide",
                         level ? level->id : 0);
        if (popup) popup->Close();
        // Ends without DoneGuide, so the level is not recorded as done and a later Init can offer
        // the guide again. The clock must be started here because no NextGuide will follow.
        isGuide = false;
        SetHand(false, -1);
        if (gameScene) gameScene->StartClock();
        return;
    }
    guidePopup = popup;
    view->SetGame(*gameScene, level->id);
    host::Ref<GuideSystem> self(this);
    // Closing the popup is what completes the guide: NextGuide and EndStuckGuide just close it and
    // rely on this handler to reach DoneGuide.
    popup->onClose.Add([self] {
        if (self && !self->aborting_) self->DoneGuide();
    });
    StartGuide();
}

IGuidePopup* GuideSystem::PopupView() const {
    return dynamic_cast<IGuidePopup*>(guidePopup.Get());
}

void GuideSystem::StartGuide() {
    IGuidePopup* view = PopupView();
    if (!view || !level) return;
    view->SetMask(true);
    const int steps = int(level->guideSetups.size());
    if (currentGuideSetupIndex >= 0 && currentGuideSetupIndex < steps) {
        const LevelGuide& step = currentGuideSetup;
        view->SetBtnAcitve(step.action == GuideAction::ContinueTip);
        view->SetContext(step.tipContext, step.tipY);
        SetHand(step.hand >= 0, step.hand);
        for (int index : step.showBlocks) SetTileGuideHighLight(index);
    }
    view->Check(currentGuideSetupIndex);
    // Runs outside any settle task, hence 0. It catches a step whose listed cells hold nothing to
    // lift.
    if (Stuck(0)) EndStuckGuide();
}

// Lifts both the tile and the blocker of a cell, the blocker with the higher order, 999 against
// 99. Both join guideHightList, so CheckGuideTile accepts either of them.
void GuideSystem::SetTileGuideHighLight(int index) {
    if (!gameScene || index < 0 || index >= int(gameScene->tileEntities.size())) {
        host::Log::Warn("GuideSystem: level {} highlights cell {}, which is not on the board",
                        level ? level->id : 0, index);
        return;
    }
    if (TileEntity* tile = gameScene->tileEntities[size_t(index)]) {
        tile->SetSortOrder("OutUI", 99);
        guideHightList.emplace_back(tile);
    }
    if (index < int(gameScene->blockers.size()))
        if (Blocker* blocker = gameScene->blockers[size_t(index)]) {
            blocker->SetSortOrder("OutUI", 999);
            guideHightList.emplace_back(blocker);
        }
}

void GuideSystem::SetHand(bool value, int index) {
    host::Object* hand = guideHand.Get();
    if (!hand) return;
    const bool onBoard = gameScene && index >= 0 && index < int(gameScene->tilePositions.size());
    if (value && onBoard) {
        const host::Vec2 p = gameScene->tilePositions[size_t(index)];
        hand->transform().SetPosition({p.x, p.y, 0});
        if (auto* anim = hand->GetComponent<GuideHand>()) anim->Restart();
    }
    // A cell off the board hides the hand even when value is true, which is why callers pass -1 to
    // hide it.
    hand->SetActive(value && onBoard);
}

// Without a guide every tap passes, even for null; during one, null is refused.
bool GuideSystem::CheckGuideTile(const TileEntity* obj) const {
    if (!isGuide) return true;
    return std::any_of(guideHightList.begin(), guideHightList.end(),
                       [obj](const PooledRef<TileEntity>& r) { return obj && r.Get() == obj; });
}

// Compares addresses without dereferencing t, looking through tiles and blockers alike.
bool GuideSystem::OnBoard(const TileEntity* t) const {
    if (!t || !gameScene) return false;
    const auto& tiles = gameScene->tileEntities;
    const auto& blockers = gameScene->blockers;
    return std::find(tiles.begin(), tiles.end(), t) != tiles.end() ||
           std::find(blockers.begin(), blockers.end(), t) != blockers.end();
}

void GuideSystem::RestoreHighlights() {
    // A tile that has left the board (flying to the goals, back in its pool) is not ours to move.
    for (auto& r : guideHightList)
        if (TileEntity* t = r.Get(); OnBoard(t)) t->SetSortOrder(t->oldSortLayer, t->oldSortOrder);
    guideHightList.clear();
}

void GuideSystem::NextGuide() {
    if (!isGuide || !level) return;
    if (gameScene) gameScene->StartClock();  // the first tip has been read
    // Must come before StartGuide fills the list again, or the old step's tiles would stay lifted
    // and tappable.
    RestoreHighlights();
    ++currentGuideSetupIndex;
    // With two steps, the index goes from 1 to 2 here and the guide ends.
    if (currentGuideSetupIndex >= int(level->guideSetups.size())) {
        if (Tessel::Popup* popup = guidePopup.Get())
            popup->Close();
        else
            DoneGuide();
        return;
    }
    currentGuideSetup = level->guideSetups[size_t(currentGuideSetupIndex)];
    StartGuide();
}

// The isGuide test lets this run once per guide, so a repeated close does not record the level
// again.
void GuideSystem::DoneGuide() {
    if (!isGuide) return;
    isGuide = false;
    if (gameScene && gameScene->gameStarted) gameScene->StartClock();
    RestoreHighlights();
    waitHightList.clear();
    if (gameScene && gameScene->host && level) gameScene->host->SetDoneGuide(level->id);
    SetHand(false, -1);
    guidePopup = nullptr;
}

void GuideSystem::Abort() {
    isGuide = false;
    RestoreHighlights();
    waitHightList.clear();
    SetHand(false, -1);
    if (Tessel::Popup* popup = guidePopup.Get()) {
        // While this is set, the onClose handler skips DoneGuide, so an aborted guide is not
        // marked as done.
        aborting_ = true;
        popup->Close();
        aborting_ = false;
    }
    guidePopup = nullptr;
    currentGuideSetupIndex = -1;
}

void GuideSystem::CheckCreateBooster(TileEntity* boosterObj) {
    if (!isGuide || !level || !boosterObj) return;
    // Index 1 is the second step, so the guide must have advanced before the booster is made. The
    // highlight waits for CheckGuideEnd because the booster may still fall to another cell.
    if (TeachesBoosterTap(level->id) && currentGuideSetupIndex == 1) waitHightList.emplace_back(boosterObj);
}

void GuideSystem::CheckGuideEnd() {
    if (!isGuide || !gameScene) return;
    // The fall and the refill give every tile they pass its cell's place on "Default" again.
    for (auto& r : guideHightList) {
        TileEntity* t = r.Get();
        if (!OnBoard(t) || t->curSortLayer == "OutUI") continue;
        t->SetSortOrder("OutUI", dynamic_cast<Blocker*>(t) ? 999 : 99);
    }
    if (!waitHightList.empty()) {
        int pointAt = -1;
        for (auto& r : waitHightList) {
            const int index = r ? gameScene->FindTileIndex(r.Get()) : -1;
            if (index < 0) continue;  // gone already (a blast took it)
            SetTileGuideHighLight(index);
            pointAt = index;
        }
        // The hand can point at one place, so it appears just when a single booster was queued and
        // is still on the board.
        if (waitHightList.size() == 1 && pointAt >= 0) SetHand(true, pointAt);
        waitHightList.clear();
    }
    // Called at the end of a settle task, which still counts itself.
    if (Stuck(1)) EndStuckGuide();
}

// True when a Tip step has no live highlighted tile, no queued booster and nothing running that
// could still supply one. ownSettles discounts the caller: with one settle pending, Stuck(1) can
// be true while Stuck(0) is false.
bool GuideSystem::Stuck(int ownSettles) const {
    if (!isGuide || !gameScene || !level) return false;
    if (currentGuideSetupIndex < 0 || currentGuideSetupIndex >= int(level->guideSetups.size())) return false;
    if (currentGuideSetup.action != GuideAction::Tip) return false;  // the continue button ends it
    const bool anyTile = std::any_of(guideHightList.begin(), guideHightList.end(),
                                     [](const PooledRef<TileEntity>& r) { return bool(r); });
    if (anyTile || !waitHightList.empty()) return false;
    const GameScene& s = *gameScene;
    return !s.animPlaying && s.boosterUsingList.empty() && s.RunningBoosterTasks() == 0 &&
           s.PendingSettles() <= ownSettles && !s.HasTileMoving();
}

// Leaves by the normal ending, so the level counts as done and the guide does not return to the
// same dead end.
void GuideSystem::EndStuckGuide() {
    host::Log::Warn("GuideSystem: step {} of level {} leaves nothing to tap; the guide ends there",
                    currentGuideSetupIndex, level ? level->id : 0);
    if (Tessel::Popup* popup = guidePopup.Get())
        popup->Close();
    else
        DoneGuide();
}

// ---------------------------------------------------------------------------------------------
// The recording host's popup

void RecordingGuidePopup::SetGame(GameScene& scene, int id) {
    gameScene = &scene;
    levelId = id;
}

void RecordingGuidePopup::Check(int setupIndex) {
    const GuideExtras extras = GuideExtrasFor(levelId, setupIndex);
    // Check runs at every step and level 9 names its overlay each time, so names already listed
    // are skipped.
    for (const auto& name : extras.overlays)
        if (std::find(overlays.begin(), overlays.end(), name) == overlays.end()) overlays.push_back(name);
    if (GameScene* scene = gameScene.Get(); scene && extras.highlightGoals)
        scene->gameUi.goalUi.SetHighLight(true);
}

// The goal highlight set in Check lasts across steps and is switched off here, whether or not it
// was on.
void RecordingGuidePopup::OnDestroy() {
    if (GameScene* scene = gameScene.Get()) scene->gameUi.goalUi.SetHighLight(false);
    Popup::OnDestroy();
}

}  // namespace Tessel
