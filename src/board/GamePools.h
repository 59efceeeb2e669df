#pragma once
// All pools of the board scene, one per kind of tile, blocker and effect, and the factory that
// turns a level cell into a tile.
#include <string>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Object.h"

namespace Tessel {

class ObjectPool;
class TileEntity;
struct Level;
struct LevelTile;

class GamePools : public host::Behaviour {
  public:
    // Block pools.
    ObjectPool *block1Pool = nullptr, *block2Pool = nullptr, *block3Pool = nullptr, *block4Pool = nullptr,
               *block5Pool = nullptr, *block6Pool = nullptr;
    ObjectPool *box1Pool = nullptr, *box2Pool = nullptr, *box3Pool = nullptr, *box4Pool = nullptr,
               *box5Pool = nullptr, *box6Pool = nullptr;
    ObjectPool *lifeBoxPool = nullptr, *emptyTilePool = nullptr, *ballPool = nullptr, *stonePool = nullptr,
               *collectablePool = nullptr, *noneTilePool = nullptr, *bigCollectablePool = nullptr,
               *bigBearPotPool = nullptr, *bigSpotPool = nullptr, *lampPool = nullptr, *eggPool = nullptr,
               *shellPool = nullptr, *gemBoxPool = nullptr, *smallHorsePool = nullptr,
               *metalBoxPool = nullptr, *jellyPool = nullptr, *carrotPotPool = nullptr, *carrotPool = nullptr,
               *fishPool = nullptr, *cansPool = nullptr, *honeyPool = nullptr, *watermelonPool = nullptr;
    // Booster pools.
    ObjectPool *horizontalBombPool = nullptr, *verticalBombPool = nullptr, *crossBombPool = nullptr,
               *dynamitePool = nullptr, *bigDynamitePool = nullptr, *colorBombPool = nullptr,
               *bigColorBombPool = nullptr, *bigCrossBombPool = nullptr, *colorGenBombPool = nullptr;
    // Blocker pools.
    ObjectPool *icePool = nullptr, *bubblePool = nullptr;
    // Effect pools.
    ObjectPool *blockHighlightPool = nullptr, *comboBoosterParticlesPool = nullptr;
    ObjectPool *block1ParticlesPool = nullptr, *block2ParticlesPool = nullptr, *block3ParticlesPool = nullptr,
               *block4ParticlesPool = nullptr, *block5ParticlesPool = nullptr, *block6ParticlesPool = nullptr;
    ObjectPool *ballParticlesPool = nullptr, *stoneParticlesPool = nullptr,
               *collectableParticlesPool = nullptr, *commonTailsParticlesPool = nullptr,
               *boosterSpawnParticlesPool = nullptr, *horizontalBombParticlesPool = nullptr,
               *verticalBombParticlesPool = nullptr, *dynamiteParticlesPool = nullptr,
               *colorBombParticlesPool = nullptr, *iceParticlesPool = nullptr, *bubbleParticlesPool = nullptr,
               *laserParticlesPool = nullptr, *commonExplodeEffectPool = nullptr,
               *awardBooosterParticlesPool = nullptr, *comboBoosterSpawnPool = nullptr,
               *comboColorBombPool = nullptr, *bigColorBombParticlesPool = nullptr,
               *smallHorseParticlesPool = nullptr;
    // block1Pool … block6Pool; entry k serves ColorBlockType k.
    std::vector<ObjectPool*> blockPools;

    // Makes every pool under this object from the registered templates (see RegisterBoardTemplates).
    void Init(int initialSize = 0);
    std::vector<ObjectPool*> AllPools() const;
    // Returns every pooled object under the pools to its own pool.
    void Reset();

    // A tile for a level cell, not yet spawned; null (with a log line) when the cell yields none.
    TileEntity* GetTileEntity(const Level& level, const LevelTile& tile);
    TileEntity* GetBlockByType(BlockType type);
    // Throws std::out_of_range for a type without a pool.
    ObjectPool* GetBoosterPool(BoosterType type);
    ObjectPool* GetBlockerPool(BlockerType type);
    // The destruction effect of a tile (not yet placed or played), or null.
    host::Object* GetParticles(const TileEntity& tile);

    ObjectPool* PoolOfBlock(BlockType type);

  private:
    ObjectPool* MakePool(const std::string& path, int initialSize);
};

// Registers the templates the pools copy, under "Tiles/…", "Boosters/…", "Blockers/…" and
// "Effects/…", built from the board pictures when the assets have them. Idempotent.
void RegisterBoardTemplates();

}  // namespace Tessel
