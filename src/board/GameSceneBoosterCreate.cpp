// Big groups become boosters: which booster a group makes, the hint icons, the collect
// animation and placing a booster on a cell.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "host/ParticleSystem.h"
#include "host/Random.h"

namespace Tessel {

// Works in two passes: the first finds the highest threshold the group reaches, the second
// collects the kinds that share it and draws one of them. With thresholds 5, 5 and 7, a group of 6
// draws between the two kinds at 5, while a group of 8 gets the kind at 7. A group below the
// lowest threshold gets None, so the draw has at least one entry to pick from.
BoosterType GameScene::GetCreateBoosterType(int numMatchedBlocks) const {
    int best = -1;
    for (const auto& [type, needed] : gameConfig.boosterNeededMatches)
        if (numMatchedBlocks >= needed) best = std::max(best, needed);
    if (best < 0) return BoosterType::None;
    std::vector<BoosterType> top;
    for (const auto& [type, needed] : gameConfig.boosterNeededMatches)
        if (numMatchedBlocks >= needed && needed == best) top.push_back(type);
    return top[host::Random::Range(0, int(top.size()))];
}

// Goes through GroupBooster instead of drawing by itself, so the answer for a tapped tile is the
// one its group already has in the cache.
BoosterType GameScene::GetMatchBooster(TileEntity* blockToDestroy) const {
    std::vector<TileEntity*> group;
    GetMatches(blockToDestroy, group);
    return GroupBooster(group);
}

BoosterType GameScene::GroupBooster(const std::vector<TileEntity*>& group) const {
    if (group.empty()) return BoosterType::None;
    // The key is the sorted set of tile pointers, so the order in which a group was collected does
    // not matter. Cells are not part of it: a group that falls as a whole keeps its kind.
    std::vector<const TileEntity*> key(group.begin(), group.end());
    std::sort(key.begin(), key.end());
    // A tie between kinds is drawn once per group, so its badges and its tap agree until the
    // group changes.
    auto it = groupBoosters_.find(key);
    if (it != groupBoosters_.end()) return it->second;
    const BoosterType type = GetCreateBoosterType(int(group.size()));
    groupBoosters_.emplace(std::move(key), type);
    return type;
}

// Rebuilds the cache of drawn kinds for the present groups, then sets the icon on the colour
// blocks. While the remaining moves are being awarded, both the cache and the icons stay as they
// are.
void GameScene::RefreshBoosterIcons() {
    if (currentlyAwardingBoosters) return;
    // The groups of the board now, each keeping the kind drawn for it before if it is unchanged.
    const BoardGroups board = Groups();
    std::map<std::vector<const TileEntity*>, BoosterType> before;
    // Swapping leaves the member empty, so entries of groups that have changed or gone are dropped
    // at the end of this method. Only those put back below survive.
    before.swap(groupBoosters_);
    std::vector<BoosterType> kinds;
    for (const auto& g : board.groups) {
        std::vector<const TileEntity*> key(g.begin(), g.end());
        std::sort(key.begin(), key.end());
        // The old kind has to go back before GroupBooster is called. Otherwise GroupBooster would
        // miss it and draw again, and a tied group could change its icon without having changed
        // itself.
        if (auto it = before.find(key); it != before.end()) groupBoosters_.emplace(key, it->second);
        // Pushed in the order of board.groups, because groupOf gives an index into that order and
        // it is used on this list below.
        kinds.push_back(GroupBooster(g));
    }
    for (size_t i = 0; i < tileEntities.size(); ++i) {
        auto* b = dynamic_cast<Block*>(tileEntities[i]);
        if (!b || !b->IsColorBlock()) continue;
        auto* icon = b->object().GetComponent<BoosterHintIcon>();
        if (!icon) continue;
        const int g = board.groupOf[i];
        const BoosterType t = g < 0 ? BoosterType::None : kinds[size_t(g)];
        // Zero stands for no booster and a kind is passed as its enum value plus one, so value 2
        // is shown as 3.
        icon->Show(t == BoosterType::None ? 0 : 1 + int(t));
    }
}

void GameScene::CreateBooster(std::vector<TileEntity*> blocksToDestroy, int blockIdx,
                              std::function<void()> onComplete) {
    // The kind the group's badges showed.
    const BoosterType type = GroupBooster(blocksToDestroy);
    // Read before the vector is moved into the animation below. The front tile's type becomes the
    // colour of a colour bomb; an empty group, or a front tile that is no Block, falls back to
    // Block1.
    auto* first = blocksToDestroy.empty() ? nullptr : dynamic_cast<Block*>(blocksToDestroy.front());
    const BlockType firstType = first ? first->type : BlockType::Block1;
    // The booster is placed from the animation's callback, that is when the first tile reaches the
    // cell. Type and colour are captured by value because the tiles may be gone from the board by
    // then.
    StartTask(PlayTileCollectAnim(std::move(blocksToDestroy), blockIdx, true,
                                  [this, type, firstType, blockIdx, onComplete] {
                                      if (type != BoosterType::None) {
                                          host::Object* o = gamePools->GetBoosterPool(type)->GetObject();
                                          if (auto* booster = o ? o->GetComponent<Booster>() : nullptr) {
                                              if (auto* cb = dynamic_cast<ColorBombBooster*>(booster))
                                                  cb->colorType = firstType;
                                              booster->Spawn();
                                              CreateBooster(booster, blockIdx);
                                          }
                                      }
                                      // Runs also when the group earned no booster or the pool
                                      // gave none, so a caller can hang its next step on it.
                                      if (onComplete) onComplete();
                                  }));
}

// Places a booster of a given kind without a group. Kinds other than the four listed throw before
// a pool is touched.
void GameScene::CreateBooster(BoosterType type, int blockIdx) {
    if (type != BoosterType::HorizontalBomb && type != BoosterType::VerticalBomb &&
        type != BoosterType::Dynamite && type != BoosterType::ColorBomb)
        throw std::invalid_argument("CreateBooster: " + host::EnumName(type) + " cannot be placed");
    host::Object* o = gamePools->GetBoosterPool(type)->GetObject();
    auto* booster = o ? o->GetComponent<Booster>() : nullptr;
    if (!booster) return;
    // The colour comes from the block now on the cell, so it must be read before placing, which
    // clears that cell. With no Block there, colorType keeps its value.
    if (auto* cb = dynamic_cast<ColorBombBooster*>(booster))
        if (auto* b = dynamic_cast<Block*>(FindTile(blockIdx))) cb->colorType = b->type;
    booster->Spawn();
    CreateBooster(booster, blockIdx);
}

void GameScene::CreateBooster(Booster* booster, int blockIdx) {
    PlaceBoosterTile(booster, blockIdx);
}

// Common end of the CreateBooster overloads. An index outside the board returns before the board,
// the particles or the guide are touched.
void GameScene::PlaceBoosterTile(Booster* booster, int blockIdx) {
    if (blockIdx < 0 || blockIdx >= int(tileEntities.size())) return;
    // The cell's pointer is overwritten below, so the tile standing there has to be dealt with
    // first.
    ClearCellForNewTile(blockIdx, true);
    booster->transform().SetPosition(tilePositions[blockIdx]);
    tileEntities[blockIdx] = booster;
    booster->SetSortOrder("", GetSortOrder(blockIdx));
    if (host::Object* fx = gamePools->boosterSpawnParticlesPool->GetObject()) {
        // Particle objects come back from the pool with their components, so the timed return is
        // added on first use and found again later.
        if (!fx->GetComponent<PooledObjectAutoReturn>())
            fx->AddComponent<PooledObjectAutoReturn>()->lifetime = 2.0f;
        fx->transform().SetPosition(booster->transform().position());
        for (auto* p : fx->GetComponentsInChildren<host::ParticleSystem>()) p->Play();
    }
    booster->PlaySound(TileSoundType::Spwan, booster->type);
    // Told last, when the booster already stands in its cell and can be looked up on the board.
    guideSystem->CheckCreateBooster(booster);
}

// Flies the tiles to one cell and calls onComplete at the first arrival, not the last. With
// needInstantial the tiles are hidden and clones fly, which are destroyed on landing; without it
// the tiles themselves fly and are left to the caller.
host::Task GameScene::PlayTileCollectAnim(std::vector<TileEntity*> blocks, int blockIdx, bool needInstantial,
                                          std::function<void()> onComplete) {
    animPlaying = true;
    const host::Vec2 target =
        blockIdx >= 0 && blockIdx < int(tilePositions.size()) ? tilePositions[blockIdx] : host::Vec2{};
    // Starts true for an empty list, since no flight would ever set it and the wait below would
    // not end. It is shared because later flights are still running when this task has finished.
    auto arrived = std::make_shared<bool>(blocks.empty());
    for (TileEntity* tile : blocks) {
        host::Object* flyer = &tile->object();
        if (needInstantial) {
            tile->object().SetActive(false);
            flyer = host::Instantiate(tile->object(), nullptr, false);
            flyer->transform().SetPosition(tile->transform().position());
            // The clone copies the tile's link to its pool. It is cut here because the clone ends
            // in Destroy, not in a return to the pool.
            if (auto* po = flyer->GetComponent<PooledObject>()) po->pool.Reset();
            std::erase_if(collectFlyers_, [](const host::Ref<host::Object>& r) { return !r; });
            collectFlyers_.emplace_back(flyer);
        }
        flyer->SetActive(true);
        auto* flyTile = flyer->GetComponent<TileEntity>();
        if (flyTile) {
            flyTile->SetTappable(false);
            flyTile->SetHighlight(this, true);
        }
        host::Ref<host::Object> ref(flyer);
        const bool own = needInstantial;
        // The lambda captures nothing and takes its values as parameters: a coroutine frame keeps
        // its parameters, but not the captures of a temporary lambda.
        StartTask([](GameScene* scene, host::Ref<host::Object> ref, host::Vec2 target,
                     std::shared_ptr<bool> arrived, bool own) -> host::Task {
            const host::Vec3 to{target.x, target.y, 0};
            auto flight = motion::MoveTo(ref, to, 0.3f, motion::InBack(2));
            co_await flight;
            *arrived = true;
            // The flag is set before this test, so a flyer that vanished on its way still counts
            // as an arrival.
            if (!ref) co_return;
            if (auto* t = ref->GetComponent<TileEntity>()) t->SetHighlight(scene, false);
            if (own) host::Destroy(ref.Get());
        }(this, ref, target, arrived, own));
    }
    auto firstArrival = host::WaitUntil([arrived] { return *arrived; });
    co_await firstArrival;
    if (onComplete) onComplete();
    // Cleared after the callback has returned, so the flag also covers the placing of the booster.
    animPlaying = false;
}

}  // namespace Tessel
