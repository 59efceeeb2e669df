// The places the booster machinery and the special blocks fill. Until they do, a tapped booster
// simply clears its own cell, obstacles take no damage from a match, nothing resets and no
// collectable is collected at the bottom.
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"

namespace Tessel {

void GameScene::DestroyBooster(Booster* booster, int score, bool updateLimits, bool /*noGravity*/) {
    const int idx = FindTileIndex(booster);
    if (idx < 0) return;
    boosterUsingList.emplace_back(booster);
    booster->PlaySound(TileSoundType::Explode, booster->type);
    score += DestroyTileEntity(booster, idx, true, false, false, false);
    std::erase_if(boosterUsingList,
                  [booster](const host::Ref<TileEntity>& r) { return !r || r.Get() == booster; });
    UpdateScore(score);
    PerformMove(updateLimits);
    // Without the chain machinery nothing else settles the board after a booster.
    if (!currentlyAwardingBoosters) StartTask(ApplyGravityAsync(false, true));
}

int GameScene::DestroyConnectedStones(int, std::vector<TileEntity*>&) {
    return 0;
}

void GameScene::CheckBlockReset(const std::vector<TileEntity*>&) {}

bool GameScene::CheckForCollectables() {
    return false;
}

int GameScene::DestroyBlocker(int idx) {
    if (idx < 0 || idx >= int(blockers.size()) || !blockers[idx]) return 0;
    Blocker* blocker = blockers[idx];
    blockers[idx] = nullptr;
    const BlockerType type = blocker->type;
    gameState.collectedBlockers[type] += 1;
    blocker->PlayDestroyEffect(*gamePools);
    blocker->PlaySound(TileSoundType::Explode, type);
    blocker->Explode(this);
    FlyToGoals(type, &blocker->object(), [] {});
    ReturnToPool(&blocker->object());
    UpdateGoals();
    return gameConfig.GetBlockerScore(type);
}

void GameScene::HandleBoosterCombo(Booster*, int, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

void GameScene::HighlightRandomMatch() {}

}  // namespace Tessel
