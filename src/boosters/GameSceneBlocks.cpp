// Board operations for special blocks and blockers: the neighbour hit after a removal, the
// end-of-move check, collectables at the bottom, replacing a tile, adding and removing blockers,
// and linking the special tiles once the board is built.
#include <algorithm>

#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"
#include "boosters/ComboBoosterEffect.h"
#include "boosters/SpecialBlocks.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/Random.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

namespace {
bool Has(const std::vector<TileEntity*>& v, const TileEntity* t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}
}  // namespace

// Hits the four neighbours of a cell whose tile is being removed and returns the score of the
// tiles it hit. mergedBlocks is both result and memory: the caller passes the same list for every
// tile of one blast, so a stone between two removed blocks is hit once.
int GameScene::DestroyConnectedStones(int idx, std::vector<TileEntity*>& mergedBlocks) {
    if (idx < 0 || idx >= int(tileEntities.size())) return 0;
    // Call this while the removed tile is still on its cell, because the neighbours judge the hit
    // by it. source is null when the cell holds no Block, for example a booster.
    auto* source = dynamic_cast<Block*>(tileEntities[idx]);
    const int w = width(), h = height(), x = idx % w, y = idx / w;
    // Above, below, left and right, since row numbers grow downwards.
    const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
    int score = 0;
    auto hit = [&](Block* target, int cell) {
        // OnMerge comes before the destruction, while the target still stands on its cell. The
        // target goes into the list whether or not the hit used up its last life.
        if (auto* m = dynamic_cast<BlockMerge*>(target))
            m->OnMerge(this, source);
        else if (auto* bm = dynamic_cast<BlockBigMerge*>(target))
            bm->OnMerge(this, source);
        score += DestroyTileEntity(target, cell);
        mergedBlocks.push_back(target);
    };
    for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const int n = ny[k] * w + nx[k];
        TileEntity* e = tileEntities[n];
        if (!e || Has(mergedBlocks, e)) continue;
        // On a locked cell the hit breaks only the blocker. The tile under it is listed as well,
        // so that another removed block of the same blast cannot hit it right after its lock is
        // gone.
        if (IsLockedCell(n)) {
            DestroyBlocker(n);
            mergedBlocks.push_back(e);
            continue;
        }
        if (auto* m = dynamic_cast<BlockMerge*>(e)) {
            if (m->IsCanMerge(source)) hit(m, n);
        } else if (auto* bm = dynamic_cast<BlockBigMerge*>(e)) {
            if (bm->IsCanMerge(source)) hit(bm, n);
        } else if (auto* spot = dynamic_cast<BigSpotBlock*>(e)) {
            // A spot passes the hit on to its big block, at that block's own cell. If the removed
            // tile touches two spots of one block, the second finds the block already in the list.
            auto* main = dynamic_cast<BlockBigMerge*>(spot->mainBlock);
            if (main && !Has(mergedBlocks, main) && main->IsCanMerge(source)) hit(main, FindTileIndex(main));
        }
    }
    return score;
}

// Takes the merge blocks hit during the move. Auto-reset blocks that were not hit are reset, and
// one attacker may act, but only if no attacker was among those hit.
void GameScene::CheckBlockReset(const std::vector<TileEntity*>& touchedMergeBlocks) {
    const bool attackerHit =
        std::any_of(touchedMergeBlocks.begin(), touchedMergeBlocks.end(),
                    [](TileEntity* t) { return dynamic_cast<BlockWithAttack*>(t) != nullptr; });
    std::vector<TileEntity*> merged = touchedMergeBlocks;
    // Switch blocks toggle at the end of every move, hit or not.
    std::erase_if(merged, [](TileEntity* t) { return dynamic_cast<BlockAutoSwitchMerge*>(t) != nullptr; });
    std::vector<BlockWithAttack*> candidates;
    // The loop runs over a copy, so a Reset that changes the board cannot disturb it.
    const std::vector<TileEntity*> board = tileEntities;
    for (TileEntity* t : board) {
        if (!t || Has(merged, t)) continue;
        if (auto* r = dynamic_cast<BlockAutoResetMerge*>(t)) r->Reset();
        if (auto* a = dynamic_cast<BlockWithAttack*>(t); a && !attackerHit && a->CanAttack(this))
            candidates.push_back(a);
    }
    // One attacker at random, after the loop is done. The upper bound is not drawn: three
    // candidates give index 0, 1 or 2. An empty list has no valid index, hence the test.
    if (!candidates.empty()) candidates[host::Random::Range(0, int(candidates.size()))]->Attack(this);
}

// Collects at most one tile per column: its lowest tile, if that is an unlocked collectable.
// Returns true if anything was taken, in which case a new fall has been started and may bring
// further collectables down.
bool GameScene::CheckForCollectables() {
    const int w = width(), h = height();
    std::vector<Block*> collected;
    for (int x = 0; x < w; ++x) {
        Block* lowest = nullptr;
        int lowestIdx = -1;
        for (int y = h - 1; y >= 0; --y) {
            TileEntity* t = tileEntities[y * w + x];
            // Holes and empty blocks do not count as support, so a collectable with nothing but
            // these beneath it is at the bottom.
            if (!t || IsEmptyBlock(t)) continue;
            // A lowest tile that is not a Block, such as a booster, leaves this null, and the
            // column gives nothing.
            lowest = dynamic_cast<Block*>(t);
            lowestIdx = y * w + x;
            if (!lowest) lowestIdx = -1;
            break;
        }
        if (!lowest || IsLockedCell(lowestIdx) || !dynamic_cast<ICollectable*>(lowest)) continue;
        if (auto* big = dynamic_cast<BlockBigCollection*>(lowest); big && !big->_spotBlocks.empty()) {
            // Its own cell is the lowest of its column; every spot beside it in its row must be
            // the lowest of its column too.
            bool atBottom = true;
            for (BigSpotBlock* s : big->_spotBlocks) {
                const int spot = FindTileIndex(s);
                if (spot < 0) atBottom = false;
                // Only spots in the row of the block's own cell are tested. On a board 6 wide with
                // the block at cell 20, the spot at 21 is followed down from cell 27, while the
                // spot at 14 lies a row higher and is passed over. A spot missing from the board
                // rules the block out.
                if (!atBottom || spot / w != lowestIdx / w) continue;
                for (int y = spot / w + 1; atBottom && y < h; ++y) {
                    TileEntity* below = tileEntities[y * w + spot % w];
                    if (below && !IsEmptyBlock(below)) atBottom = false;
                }
            }
            if (!atBottom) continue;
            big->ClearSpots(this);
        }
        // The tile leaves the board at once, before its effects and its flight, so a further check
        // cannot collect it a second time.
        tileEntities[lowestIdx] = nullptr;
        collected.push_back(lowest);
    }
    if (collected.empty()) return false;
    for (Block* b : collected) {
        const host::Vec3 pos = b->transform().position();
        // The flight may end much later, so the callback holds a pooled reference and returns the
        // object only if that reference is still valid.
        PooledRef<Block> ref(b);
        if (host::Object* fx = gamePools->GetParticles(*b)) {
            fx->transform().SetPosition(pos);
            if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
            if (auto* ps = fx->GetComponent<host::PieceScatter>()) ps->Play();
            for (auto* p : fx->GetComponentsInChildren<host::ParticleSystem>()) p->Play();
        }
        b->PlaySound(TileSoundType::Explode, b->type);
        b->Explode(this);
        ShowScoreText(100, pos.xy());
        AddGoals(
            b,
            [ref] {
                if (ref) ReturnToPool(&ref->object());
            },
            false, false);
    }
    PerformMove(false);
    StartTask(ApplyGravityAsync(false, true));
    return true;
}

// Returns only neighbours that are Blocks; boosters, vacant cells and cells off the board are left
// out. The place in the result therefore does not tell the direction, and the result may be empty.
std::vector<Block*> GameScene::GetSurroundTiles(int idx, bool withConor) const {
    std::vector<Block*> out;
    const int w = width(), h = height(), x = idx % w, y = idx / w;
    std::vector<std::pair<int, int>> cells;
    if (withConor)
        cells = {{x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x - 1, y + 1},
                 {x, y + 1},     {x + 1, y + 1}, {x - 1, y},     {x + 1, y}};
    else
        cells = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
    for (auto [cx, cy] : cells) {
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
        if (auto* b = dynamic_cast<Block*>(tileEntities[cy * w + cx])) out.push_back(b);
    }
    return out;
}

void GameScene::ClearCellForNewTile(int idx, bool noFly) {
    TileEntity* old = FindTile(idx);
    if (!old) return;
    DestroyTileEntity(old, idx, {.playSound = false, .playEffect = false, .noFly = noFly});
    // If the tile is gone from the cell, the normal destruction has done all the work. Only a tile
    // that survived the hit needs the steps below.
    if (tileEntities[idx] != old) return;
    // A tile with life left would stay behind over the new one and take its presses: it goes all
    // the same, and counts as gone.
    tileEntities[idx] = nullptr;
    if (auto* block = dynamic_cast<Block*>(old)) {
        // The tile may still be on its way to the goals while the new one takes the cell, so it
        // must stop taking taps.
        block->SetTappable(false);
        PooledRef<Block> ref(block);
        AddGoals(
            block,
            [this, ref] {
                // Explode and the return to the pool wait for this callback. If the reference has
                // gone stale by then, nothing is left to do.
                if (!ref) return;
                ref->Explode(this);
                ReturnToPool(&ref->object());
            },
            noFly, false);
    } else {
        // A tile that is not a Block has no goal flight here, so it goes back to its pool at once.
        old->Explode(this);
        ReturnToPool(&old->object());
    }
}

TileEntity* GameScene::ReplaceTile(int idx, BlockType replaceType) {
    if (idx < 0 || idx >= int(tileEntities.size())) return nullptr;
    // The old tile is cleared before the pool is asked for the new one. If the pool has none, the
    // cell is left vacant and the caller gets nullptr.
    ClearCellForNewTile(idx, false);
    TileEntity* fresh = gamePools->GetBlockByType(replaceType);
    if (!fresh) return nullptr;
    fresh->Spawn();
    const host::Vec2 p = tilePositions[idx];
    fresh->transform().SetPosition({p.x, p.y, 0});
    tileEntities[idx] = fresh;
    fresh->SetSortOrder("Default", GetSortOrder(idx));
    return fresh;
}

Blocker* GameScene::AddBlocker(int idx, BlockerType type) {
    // Only bubbles and ice have a pool here; any other type, None included, gives nullptr.
    ObjectPool* pool = type == BlockerType::Bubble ? gamePools->bubblePool
                       : type == BlockerType::Ice  ? gamePools->icePool
                                                   : nullptr;
    if (!pool) return nullptr;
    host::Object* o = pool->GetObject();
    auto* blocker = o ? o->GetComponent<Blocker>() : nullptr;
    if (!blocker) return nullptr;
    blocker->Spawn();
    // An index outside blockers is allowed: the blocker is still made and returned, but entered in
    // no slot. CreateBlocker relies on this with -1.
    const bool valid = idx >= 0 && idx < int(blockers.size());
    if (idx >= 0 && idx < int(tilePositions.size())) {
        const host::Vec2 p = tilePositions[idx];
        o->transform().SetPosition({p.x, p.y, 0});
    }
    // Above the tile of its cell (tile orders are per cell in the hundreds, so a fixed 10 would
    // draw under them).
    blocker->SetSortOrder("", valid ? GetSortOrder(idx) + 1 : 10);
    if (valid) blockers[idx] = blocker;
    return blocker;
}

Blocker* GameScene::CreateBlocker(int tileIndex) {
    const BlockerType type = tileIndex >= 0 && tileIndex < int(level.tiles.size())
                                 ? level.tiles[tileIndex]->blockerType
                                 : BlockerType::None;
    // The cell has no slot in blockers yet, so the blocker is made without one and given its
    // position and order here.
    Blocker* b = AddBlocker(-1, type);
    if (b && tileIndex >= 0 && tileIndex < int(tilePositions.size())) {
        const host::Vec2 p = tilePositions[tileIndex];
        b->transform().SetPosition({p.x, p.y, 0});
        b->SetSortOrder("", GetSortOrder(tileIndex) + 1);
    }
    // A null is appended as well, so that the place in blockers equals the cell index. This needs
    // one call per cell, in cell order, starting from an empty list.
    blockers.push_back(b);
    return b;
}

int GameScene::DestroyBlocker(int idx) {
    if (idx < 0 || idx >= int(blockers.size()) || !blockers[idx]) return 0;
    Blocker* blocker = blockers[idx];
    // Type and score are read first, because the blocker goes back to its pool further down. A
    // cell without a blocker scores 0.
    const BlockerType type = blocker->type;
    const int score = gameConfig.GetBlockerScore(type);
    // The effect takes the blocker's place before it goes back to its pool.
    blocker->PlayDestroyEffect(*gamePools);
    blocker->Explode(this);
    // The flight to the goals is started while the blocker still has its object; its empty
    // callback means nothing here waits for the flight to end.
    FlyToGoals(type, &blocker->object(), [] {});
    ReturnToPool(&blocker->object());
    gameState.collectedBlockers[type] += 1;
    blockers[idx] = nullptr;
    return score;
}

// Needs the finished board: big blocks look at their neighbours, which must all be in place. Only
// cells that both the board and the level have are handled.
void GameScene::SetUpSpecialTiles() {
    const int n = int(tileEntities.size());
    for (int idx = 0; idx < n && idx < int(level.tiles.size()); ++idx) {
        TileEntity* t = tileEntities[idx];
        const LevelTile& lt = *level.tiles[idx];
        if (auto* big = dynamic_cast<BigBlock*>(t)) {
            // All eight neighbours are offered, as a big block may have its spots on any side of
            // its own cell.
            big->HandleSurrounds(this, GetSurroundTiles(idx, true));
            if (big->_spotBlocks.empty())
                host::Log::Warn(
                    "level {}: big block {} at cell {} has no spot cells; it covers its own cell only",
                    level.id, big->TypeName(), idx);
        }
        if (auto* b = dynamic_cast<Block*>(t)) {
            if (b->type == BlockType::LifeBox) {
                // The life is at least 1, so a level value of 0 gives a box with one life.
                b->maxLife = b->InitLife = b->Life = std::max(1, lt.life);
                if (auto* m = dynamic_cast<BlockMerge*>(b)) m->RefreshLife();
            } else if (b->type == BlockType::GemBox || b->type == BlockType::Shell) {
                // The level's life: a gem box heals to it, a shell below full life starts open.
                if (b->type == BlockType::GemBox) b->maxLife = b->InitLife = std::max(1, lt.life);
                // Life is set before Spawn runs again, so the block starts from the level's value.
                // A shell keeps its own maxLife and InitLife; a gem box gets all three.
                b->Life = std::max(1, lt.life);
                b->Spawn();
            }
        }
        if (auto* fish = dynamic_cast<BlockShoot*>(t); fish && fish->type == BlockType::Fish) {
            // For a fish the level's life field holds the direction it faces. It is checked before
            // the cast to the enum, so no value outside the four directions gets in.
            if (lt.life < 0 || lt.life > 3) {
                host::Log::Warn(
                    "level {}: fish at cell {} faces {}, not UP, DOWN, LEFT or RIGHT (0 to 3); it faces LEFT",
                    level.id, idx, lt.life);
                fish->dir = BlockShoot::DIR::LEFT;
            } else {
                fish->dir = BlockShoot::DIR(lt.life);
            }
            fish->ApplyFacing();
        }
        if (auto* cb = dynamic_cast<ColorBomb*>(t)) {
            // The colour is settled before the sprite is refreshed, because it is the index into
            // the bomb's pictures.
            cb->colorType = CheckedBombColor(cb->colorType, fmt::format("level {} cell {}", level.id, idx));
            cb->RefreshSprite();
        }
    }
    // A pass of its own, since the first loop must have linked every big block to its spots and
    // set the lives.
    for (TileEntity* t : tileEntities)
        if (auto* bm = dynamic_cast<BlockBigMerge*>(t)) bm->SyncSlotLife();
    bool any = false;
    for (TileEntity* t : tileEntities) any = any || (t && !IsEmptyBlock(t));
    if (!any) host::Log::Warn("level {}: no cell holds a tile", level.id);
}

void ComboBoosterEffect::SetInfo(const TileEntity* booster1, const TileEntity* booster2) {
    auto pic = [](const TileEntity* t) -> host::PicturePtr {
        // A null tile, or one without a sprite renderer, gives a null picture.
        auto* sr = t ? t->object().GetComponent<host::SpriteRenderer>() : nullptr;
        return sr ? sr->sprite : nullptr;
    };
    spr1 = pic(booster1);
    spr2 = pic(booster2);
}

}  // namespace Tessel
