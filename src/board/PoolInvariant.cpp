// The board's pool invariant: every tile and blocker is in exactly one cell or back in its pool.
// A cell that still points at a pooled tile is the worst fault the board can have: the pool hands
// the tile out again and two cells, or a cell and a flight, move one object.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"

namespace Tessel {

namespace {

std::string CellName(const GameScene& scene, const char* layer, size_t i) {
    const int w = scene.width() > 0 ? scene.width() : 1;
    return std::string(layer) + " cell " + std::to_string(i % size_t(w)) + "," +
           std::to_string(i / size_t(w));
}

struct Place {
    bool free = false;  // on its pool's free list, else in a cell
    std::string where;
};

}  // namespace

bool GameScene::AtRestBut(int ownSettles) const {
    if (!gameStarted || gameFinished || animPlaying || currentlyAwardingBoosters) return false;
    if (PendingSettles() > ownSettles || RunningBoosterTasks() > 0 || !boosterUsingList.empty()) return false;
    if (HasTileMoving()) return false;
    for (const auto& r : flyingObjs)
        if (r) return false;
    return true;
}

std::string GameScene::PoolFault(int ownSettles) const {
    if (!gamePools) return "";
    // A booster may hide itself in its cell during its show; at rest a hidden tile is a fault.
    const bool atRest = AtRestBut(ownSettles);
    std::unordered_map<const host::Object*, Place> place;
    const std::vector<ObjectPool*> pools = gamePools->AllPools();
    for (ObjectPool* pool : pools) {
        for (const auto& r : pool->instances) {
            const host::Object* o = r.Get();
            if (!o) continue;
            if (o->activeSelf()) return "an active object on the free list of " + pool->prefabPath;
            if (!place.emplace(o, Place{true, "the free list of " + pool->prefabPath}).second)
                return "an object listed twice as free (" + pool->prefabPath + ")";
        }
    }
    auto checkLayer = [&](const char* layer, const auto& cells) -> std::string {
        for (size_t i = 0; i < cells.size(); ++i) {
            const TileEntity* t = cells[i];
            if (!t) continue;
            const host::Object* o = &t->object();
            std::string here = CellName(*this, layer, i);
            if (auto it = place.find(o); it != place.end())
                return here + (it->second.free ? " holds a tile on " : " holds the tile of ") +
                       it->second.where;
            if (atRest && !o->activeSelf()) return here + " holds a hidden " + t->TypeName();
            place.emplace(o, Place{false, std::move(here)});
        }
        return std::string();
    };
    if (std::string f = checkLayer("tile", tileEntities); !f.empty()) return f;
    if (std::string f = checkLayer("blocker", blockers); !f.empty()) return f;
    if (!atRest) return "";
    for (const auto& t : thrownTiles_)
        if (t) place.emplace(&t->object(), Place{false, "a throw"});
    for (ObjectPool* pool : pools)
        for (const auto& r : pool->made()) {
            const host::Object* o = r.Get();
            if (o && !place.count(o) && o->GetComponent<TileEntity>())
                return "a " + pool->prefabPath + " in no cell and not in its pool";
        }
    return "";
}

std::string FindPoolFault(const GameScene& scene) {
    return scene.PoolFault(0);
}

void GameScene::CheckPoolsAfterSettle() const {
#ifndef NDEBUG
    // Only the last settle of a move sees the board still.
    if (PendingSettles() != 1) return;
    const std::string fault = PoolFault(1);
    if (fault.empty()) return;
    // Straight to stderr: a launcher or a soak may have switched the log off.
    std::fprintf(stderr, "board: the pool invariant broke after a settle on level %d: %s\n", level.id,
                 fault.c_str());
    std::abort();
#endif
}

}  // namespace Tessel
