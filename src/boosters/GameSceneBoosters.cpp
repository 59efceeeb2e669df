// The booster machinery of the board scene: the tap on a booster, combos of touching boosters,
// chains of boosters inside blasts and the destruction of each blast's tiles.
#include <algorithm>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"
#include "boosters/ComboBoosterEffect.h"
#include "boosters/SpecialBlocks.h"
#include "boosters/TaskCounter.h"
#include "host/LineRenderer.h"
#include "host/Log.h"

namespace Tessel {

namespace {
// WaitUseBooster polls this to learn whether a booster's blast is over.
bool InUse(const std::vector<PooledRef<TileEntity>>& list, const TileEntity* b) {
    return std::any_of(list.begin(), list.end(),
                       [b](const PooledRef<TileEntity>& r) { return r.Get() == b; });
}
template <class T>
bool Contains(const std::vector<T*>& v, const T* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void GameScene::HandleBoosterCombo(Booster* booster, int, std::function<void()> onComplete) {
    // The task runs on after this call, so it gets a pooled reference and tests it before touching
    // the booster.
    StartTask(HandleBoosterComboTask(PooledRef<Booster>(booster), std::move(onComplete)));
}

// A flood fill over touching boosters, with matchedTiles as both result and visited list, which is
// what ends the recursion. From A in a row A B C it finds B, and from B it finds C. Locked
// neighbours neither join nor pass the search on.
void GameScene::GetBoosterMatches(TileEntity* go, std::vector<TileEntity*>& matchedTiles) const {
    const int idx = FindTileIndex(go);
    if (idx < 0) return;
    const int w = width(), h = height(), x = idx % w, y = idx / w;
    std::vector<int> partners;
    const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
    for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const int i = ny[k] * w + nx[k];
        if (IsBoosterBlock(tileEntities[i]) && !IsLockedCell(i)) partners.push_back(i);
    }
    // A booster without partners is not added, so a lone one leaves the list empty instead of
    // holding one entry.
    if (partners.empty()) return;
    if (!Contains<TileEntity>(matchedTiles, go)) matchedTiles.push_back(go);
    for (int i : partners)
        if (!Contains<TileEntity>(matchedTiles, tileEntities[i]))
            GetBoosterMatches(tileEntities[i], matchedTiles);
}

BoosterType GameScene::GetComboType(BoosterType type1, BoosterType type2) {
    using T = BoosterType;
    // The order of the arguments does not matter, but the enum's order does: line bombs come
    // before Dynamite, and Dynamite before ColorBomb. A colour bomb with a dynamite gives
    // ColorGenBomb, a dynamite with a line bomb BigCrossDynamite, and two line bombs CrossBomb.
    const T hi = int(type1) >= int(type2) ? type1 : type2;
    const T lo = int(type1) >= int(type2) ? type2 : type1;
    if (hi == T::Dynamite) return lo == T::Dynamite ? T::BigDynamite : T::BigCrossDynamite;
    if (hi == T::ColorBomb) return lo == T::ColorBomb ? T::BigColorBomb : T::ColorGenBomb;
    return T::CrossBomb;
}

Booster* GameScene::ComboBooster(const std::vector<Booster*>& boosterList) {
    if (boosterList.size() < 2) return nullptr;
    // Only the first two boosters decide the kind, so the caller must sort the list first.
    const BoosterType kind = GetComboType(boosterList[0]->type, boosterList[1]->type);
    host::Object* o = gamePools->GetBoosterPool(kind)->GetObject();
    auto* booster = o ? o->GetComponent<Booster>() : nullptr;
    if (!booster) return nullptr;
    booster->Spawn();
    // OnReplace follows Spawn, so the colour and kind taken from the merged boosters are set last.
    booster->OnReplace(boosterList[0], boosterList[1]);
    return booster;
}

host::Task GameScene::HandleBoosterComboTask(PooledRef<Booster> blockToDestroy,
                                             std::function<void()> onComplete) {
    TaskCounter running(boosterTasks_);
    if (!blockToDestroy) co_return;
    const int idx = FindTileIndex(blockToDestroy.Get());
    std::vector<TileEntity*> group;
    GetBoosterMatches(blockToDestroy.Get(), group);
    // No combo: the booster touches no unlocked one or is not on the board. onComplete lets the
    // caller go on from there.
    if (group.size() <= 1 || idx < 0) {
        if (onComplete) onComplete();
        animPlaying = false;
        co_return;
    }
    animPlaying = true;
    auto flight = PlayTileCollectAnim(group, idx, true, nullptr);
    co_await flight;
    int comboScore = 0;
    std::vector<Booster*> boosters;
    for (TileEntity* t : group) {
        // Cells are looked up after the flight, and a tile that left the board meanwhile is passed
        // over.
        const int at = FindTileIndex(t);
        if (at < 0) continue;
        // The cast holds because GetBoosterMatches adds only the booster it started from and
        // neighbours that IsBoosterBlock accepted.
        boosters.push_back(static_cast<Booster*>(t));
        comboScore += DestroyTileEntity(t, at, {.playSound = false, .playEffect = false});
    }
    // Highest kind first, so that a colour bomb stands in front, as ColorGenBomb::OnReplace needs.
    // From a dynamite, a vertical bomb and a colour bomb the first two become colour bomb and
    // dynamite; the vertical bomb adds only its score. Equal kinds keep their order, the tapped
    // one ahead.
    std::stable_sort(boosters.begin(), boosters.end(),
                     [](const Booster* a, const Booster* b) { return int(a->type) > int(b->type); });
    Booster* combo = ComboBooster(boosters);
    if (!combo) {
        animPlaying = false;
        co_return;
    }
    combo->transform().SetPosition(tilePositions[idx]);
    // The combo takes the cell of the tapped booster, which the loop above has emptied.
    tileEntities[idx] = combo;
    combo->SetSortOrder("Default", GetSortOrder(idx));
    ObjectPool* fxPool = combo->type == BoosterType::BigColorBomb ? gamePools->comboColorBombPool
                                                                  : gamePools->comboBoosterSpawnPool;
    if (host::Object* fx = fxPool ? fxPool->GetObject() : nullptr) {
        if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
        fx->transform().SetPosition(combo->transform().position());
        // Both entries exist, because ComboBooster returns null for fewer than two boosters.
        if (auto* two = fx->GetComponent<ComboBoosterEffect>()) two->SetInfo(boosters[0], boosters[1]);
    }
    combo->PlaySound(TileSoundType::PreUse, combo->type);
    co_await host::WaitSeconds(combo->type == BoosterType::BigColorBomb ? 2.0f : 1.0f);
    // With gravity off, the boosters of the chain go off 0.1 seconds apart on a board that stands
    // still, and tiles fall once the chain is through.
    DestroyBooster(idx, comboScore, true, false);
    animPlaying = false;
}

void GameScene::DestroyBooster(Booster* booster, int score, bool updateLimits, bool noGravity) {
    // The two overloads take opposite flags: noGravity here, withGravity there.
    DestroyBooster(FindTileIndex(booster), score, updateLimits, !noGravity);
}

void GameScene::DestroyBooster(int tileIdx, int score, bool updateLimits, bool withGravity) {
    auto* booster = dynamic_cast<Booster*>(FindTile(tileIdx));
    if (!booster) return;
    UsedBoosterMap usedBoosters;
    std::vector<TileEntity*> blocksToDestroy;
    // The whole chain is worked out now, on the board as it stands before the first blast.
    // WaitUseBooster then plays it without resolving any pattern again.
    DestroyBoosterRecursive(booster, blocksToDestroy, usedBoosters);
    StartTask(WaitUseBooster(std::move(usedBoosters), score, updateLimits, withGravity));
    PerformMove(updateLimits);
}

void GameScene::DestroyBoosterRecursive(Booster* blockToDestroy, std::vector<TileEntity*>& blocksToDestroy,
                                        UsedBoosterMap& usedBoosters) {
    auto isKey = [&](const TileEntity* b) {
        return std::any_of(usedBoosters.begin(), usedBoosters.end(),
                           [b](const auto& e) { return e.first.Get() == b; });
    };
    std::vector<TileEntity*> list = blockToDestroy->Resolve(this, FindTileIndex(blockToDestroy));
    // The booster is entered before its pattern is followed, so two line bombs that hit each other
    // do not recurse for ever. The order of entry is the firing order: if A hits B and B hits C,
    // they go off as A, B, C.
    if (!isKey(blockToDestroy)) usedBoosters.emplace_back(PooledRef<Booster>(blockToDestroy), list);
    for (TileEntity* t : list) {
        auto* b = dynamic_cast<Booster*>(t);
        // A locked booster is not set off, and the chain does not pass through it.
        if (!b || b->IsLocked(*this) || isKey(b)) continue;
        DestroyBoosterRecursive(b, blocksToDestroy, usedBoosters);
    }
    for (TileEntity* t : list)
        if (!Contains(blocksToDestroy, t)) blocksToDestroy.push_back(t);
}

host::Task GameScene::WaitUseBooster(UsedBoosterMap usedBoosters, int score, bool updateLimits,
                                     bool withGravity) {
    TaskCounter running(boosterTasks_);
    for (auto& [ref, list] : usedBoosters) {
        if (!ref) continue;
        Booster* b = ref.Get();
        // The booster may have fallen since the chain was worked out, or been destroyed by an
        // earlier blast, so its cell is looked up at its turn.
        const int cell = FindTileIndex(b);
        if (cell < 0) continue;
        // Marks the blast as pending. WaitDestoryBooster removes the entry as its last step, and
        // the wait further down holds the next booster back until then.
        boosterUsingList.emplace_back(b);
        b->PlaySound(TileSoundType::Explode, b->type);
        // The callback may be copied, so its copies share one flag, and the blast runs once even
        // if it is called both by the show and by the fallback below.
        auto done = std::make_shared<bool>(false);
        auto blast = [this, ref = ref, cell, score, list = list, updateLimits, done] {
            if (*done) return;
            *done = true;
            if (!ref) return;
            const int now = FindTileIndex(ref.Get());
            // The show may have moved the booster or taken it off the board; in the second case
            // the blast happens at the cell where its turn began.
            const int at = now >= 0 ? now : cell;
            ref->ShowFx(gamePools, this, at);
            WaitDestoryBooster(at, ref.Get(), score, list, updateLimits);
        };
        auto show = b->ShowBeforeFx(this, list, blast);
        co_await show;
        // A show that ended without its completion still blasts, so the chain cannot hang.
        if (!*done) {
            host::Log::Warn("{} ended its show without completing; blasting now", b->TypeName());
            blast();
        }
        co_await host::WaitUntil([this, b] { return !InUse(boosterUsingList, b); });
        if (withGravity) {
            // Tiles move between blasts here, yet the later patterns still fit: they list tiles,
            // not cells, and each tile's cell is looked up when its blast comes.
            StartTask(ApplyGravityAsync(true, true));
            co_await host::WaitSeconds(0.5f);
        } else {
            co_await host::WaitSeconds(0.1f);
        }
    }
    // Other chains use the same list, such as those started by a ColorGenBomb's show, so the final
    // fall waits for them too.
    co_await host::WaitUntil([this] { return boosterUsingList.empty(); });
    StartTask(ApplyGravityAsync(false, true));
    co_await host::WaitSeconds(0.5f);
    animPlaying = false;
}

void GameScene::WaitDestoryBooster(int tileIdx, Booster* blockToDestroy, int score,
                                   std::vector<TileEntity*> blocksToDestroy, bool updateLimits) {
    Booster* b = blockToDestroy;
    // Its blocks were already turned into boosters by its show, and the bomb itself is gone.
    if (dynamic_cast<ColorGenBomb*>(b)) std::erase_if(blocksToDestroy, [b](TileEntity* t) { return t != b; });
    const bool colorBomb = dynamic_cast<ColorBomb*>(b) != nullptr;
    const host::Vec2 pos = tileIdx >= 0 && tileIdx < int(tilePositions.size())
                               ? tilePositions[tileIdx]
                               : b->transform().position().xy();
    std::vector<TileEntity*> mergedBlocks;
    for (TileEntity* t : blocksToDestroy) {
        const int a = FindTileIndex(t);
        // A tile listed by several blasts is destroyed by the first; the later ones no longer find
        // it and score nothing for it.
        if (a < 0) continue;
        bool mayBurst = false;
        // The booster's own tile and colour blocks may burst a bubble over them. Over any other
        // block the bubble stays, while other kinds of blocker break regardless.
        if (a == tileIdx)
            mayBurst = true;
        else if (IsBoosterBlock(t))
            continue;  // fires in its own turn of the chain, or not at all when locked
        else if (auto* blk = dynamic_cast<Block*>(t))
            mayBurst = blk->IsColorBlock();
        if (Blocker* blocker = blockers[a]) {
            // Read before the blocker is destroyed, since it goes back to its pool then. A locking
            // blocker takes the blast for its tile, which stays on the board this time.
            const bool locks = blocker->LockBlock;
            if (!(blocker->type == BlockerType::Bubble && !mayBurst)) score += DestroyBlocker(a);
            // A booster that went off does not stay behind under its own (now broken) blocker,
            // or it could be set off again and again.
            if (locks && t != b) continue;
        }
        // Only the plain colour bomb also hits neighbouring stones. This comes before the tile's
        // own destruction, because the neighbours need to see which block is being removed.
        if (colorBomb) score += DestroyConnectedStones(a, mergedBlocks);
        if (FindTile(a) != t) continue;  // taken by the neighbour hit
        score += DestroyTileEntity(t, a);
        // Merge blocks hit directly are listed too, so that CheckBlockReset treats them as touched
        // in this move.
        if (IsMergeBlock(t) && !Contains(mergedBlocks, t)) mergedBlocks.push_back(t);
    }
    if (updateLimits) CheckBlockReset(mergedBlocks);
    ShowScoreText(score, pos);
    PerformMove(false);
    UpdateScore(score);
    // Must stay last: clearing the entry lets WaitUseBooster go on to the next booster. Entries
    // whose object is gone are dropped along with it, so the list can become empty.
    std::erase_if(boosterUsingList, [b](const PooledRef<TileEntity>& r) { return !r || r.Get() == b; });
}

std::vector<Booster*> GameScene::GetBoostersInGame() const {
    std::vector<Booster*> out;
    for (TileEntity* t : tileEntities)
        if (auto* b = dynamic_cast<Booster*>(t)) out.push_back(b);
    return out;
}

void GameScene::RefreshBlocksIcon() {
    // While boosters are being awarded, neither icons nor glow are refreshed.
    if (currentlyAwardingBoosters) return;
    RefreshBoosterIcons();
    // The touching group is non-empty exactly when a neighbour holds an unlocked booster, so the
    // glow asks only that instead of filling every group.
    const int w = width(), h = height();
    for (int idx = 0; idx < int(tileEntities.size()); ++idx) {
        auto* b = dynamic_cast<Booster*>(tileEntities[idx]);
        if (!b) continue;
        const int x = idx % w, y = idx / w;
        const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
        bool touches = false;
        for (int k = 0; k < 4 && !touches; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const int n = ny[k] * w + nx[k];
            // The same rule by which GetBoosterMatches picks partners, so a booster glows when a
            // tap on it would find something to combine with.
            touches = IsBoosterBlock(tileEntities[n]) && !IsLockedCell(n);
        }
        b->SetHighlight(this, touches);
    }
}

// The caller owns the returned laser and must hand it back to the pool, as the shows of ColorBomb
// and ColorGenBomb do. Both indices must be cells of the board; those shows skip targets that have
// none.
host::Object* GameScene::ShowLaserEffect(int fromIdx, int toIdx) {
    if (!gamePools || !gamePools->laserParticlesPool) return nullptr;
    host::Object* laser = gamePools->laserParticlesPool->GetObject();
    if (!laser) return nullptr;
    if (auto* line = laser->GetComponent<host::LineRenderer>()) {
        const host::Vec2 a = tilePositions[fromIdx], b = tilePositions[toIdx];
        line->SetPositions({a.x, a.y, 0}, {b.x, b.y, 0});
    }
    return laser;
}

}  // namespace Tessel
