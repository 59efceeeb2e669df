#pragma once
// Blocks with their own rules: several lives, hit by a matching neighbour (merge blocks), healing
// or opening and closing after every move, taking a colour, covering several cells, releasing
// items, leaving at the bottom, shooting and spreading.
#include <vector>

#include "board/TileEntity.h"
#include "host/Graphics.h"

namespace Tessel {

// Marks a life pip child of a block with several lives.
class LifePip : public host::Cloneable<LifePip, host::Component> {};

class BlockStatics : public host::Cloneable<BlockStatics, Block>, public IStatics {
  public:
    using Cloneable::Cloneable;
};

class BlockNormalCollection : public host::Cloneable<BlockNormalCollection, Block>, public ICollectable {
  public:
    using Cloneable::Cloneable;
};

class BlockMerge : public host::Cloneable<BlockMerge, Block> {
  public:
    std::vector<host::PicturePtr> BlockSprites;  // shown: BlockSprites[Life - 1]
    std::vector<host::Ref<host::Object>> lifeImgs;
    BlockType mergeType = BlockType::None;  // None: any colour

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
    virtual bool IsCanMerge(const Block* block) const;
    virtual void OnMerge(GameScene* scene, Block* block);
    virtual void RefreshLife();
    void ShowSprite(const host::PicturePtr& picture);
};

class BlockStaticsMerge : public host::Cloneable<BlockStaticsMerge, BlockMerge>, public IStatics {
  public:
    using Cloneable::Cloneable;
};

class BlockDynamicsMerge : public host::Cloneable<BlockDynamicsMerge, BlockMerge> {
  public:
    using Cloneable::Cloneable;
};

// Heals to full life at the end of every move in which it was not hit.
class BlockAutoResetMerge : public host::Cloneable<BlockAutoResetMerge, BlockDynamicsMerge> {
  public:
    host::PicturePtr defaultSprite;
    std::vector<host::PicturePtr> statePic;  // by Life - 1
    int curIndex = 0;

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
    virtual void Reset();
    virtual void RefreshImg(bool playSound);
};

// Toggles between open and closed at the end of every move; only an open one can be hit.
class BlockAutoSwitchMerge : public host::Cloneable<BlockAutoSwitchMerge, BlockAutoResetMerge> {
  public:
    bool isOpen = false;

    using Cloneable::Cloneable;
    void Spawn() override;
    bool IsCanMerge(const Block* block) const override;
    void OnDamage(GameScene* scene, int damage) override;
    void Reset() override;
    void RefreshImg(bool playSound) override;
};

// Takes the colour of the first block that hits it, or a random one when a booster does.
class BlockColorMerge : public host::Cloneable<BlockColorMerge, BlockDynamicsMerge> {
  public:
    std::vector<host::PicturePtr> prepareImages;  // by colour

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnMerge(GameScene* scene, Block* block) override;
    void OnDamage(GameScene* scene, int damage) override;
    int MergeColorIndex() const override { return Tessel::IsColorBlock(mergeType) ? int(mergeType) : -1; }
};

class BigSpotBlock;

// A block over several cells: its own cell is the lower-left one, the others hold its spots.
class BigBlock : public host::Cloneable<BigBlock, Block> {
  public:
    std::vector<BigSpotBlock*> _spotBlocks;

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
    void HandleSurrounds(GameScene* scene, const std::vector<Block*>& list);
    // Every remaining spot leaves the board (the big block died or left).
    void ClearSpots(GameScene* scene);
};

class BigSpotBlock : public host::Cloneable<BigSpotBlock, Block> {
  public:
    BigBlock* mainBlock = nullptr;

    using Cloneable::Cloneable;
    bool IsStatics() const override;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
};

// A big fixed container; the items inside it are released one per lost life.
class BlockBigMerge : public host::Cloneable<BlockBigMerge, BigBlock>, public IStatics {
  public:
    std::vector<host::Ref<host::Object>> lifeImgs;
    BlockType mergeType = BlockType::None;
    std::vector<Block*> ContainList;

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
    bool IsCanMerge(const Block* block) const;
    void OnMerge(GameScene*, Block*) {}
    void RefreshLife();
    void SyncSlotLife();
    void ReleaseContainer(GameScene* scene);

  private:
    void CollectChildren();
    std::vector<host::Vec3> itemHome;
};

class BlockBigCollection : public host::Cloneable<BlockBigCollection, BigBlock>, public ICollectable {
  public:
    using Cloneable::Cloneable;
};

// A fixed block that cannot be destroyed: every hit produces a goal item and may throw a
// blocker onto the half of the board it faces.
class BlockShoot : public host::Cloneable<BlockShoot, BlockStaticsMerge> {
  public:
    enum class DIR { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
    BlockType BulletType = BlockType::None;
    BlockerType CoverType = BlockerType::None;
    DIR dir = DIR::LEFT;

    using Cloneable::Cloneable;
    void Spawn() override;
    void OnDamage(GameScene* scene, int damage) override;
    virtual void Shoot(GameScene* scene);
    // The cells a thrown blocker may land on.
    std::vector<int> CoverCandidates(GameScene* scene) const;
    void ApplyFacing();
};

// Spreads onto a neighbour at the end of a move in which no attacker was hit.
class BlockWithAttack : public host::Cloneable<BlockWithAttack, BlockStaticsMerge> {
  public:
    using Cloneable::Cloneable;
    bool CanAttack(GameScene* scene) const { return !GetAttackTargets(scene).empty(); }
    std::vector<int> GetAttackTargets(GameScene* scene) const;
    void Attack(GameScene* scene);
};

class IceBlocker : public host::Cloneable<IceBlocker, Blocker> {
  public:
    using Cloneable::Cloneable;
    void PlayDestroyEffect(GamePools& gamePools) override;
};

class BubbleBlocker : public host::Cloneable<BubbleBlocker, Blocker> {
  public:
    using Cloneable::Cloneable;
    void PlayDestroyEffect(GamePools& gamePools) override;
};

// Is this a merge-type block (hit by matching neighbours, listed in a move's merged blocks)?
bool IsMergeBlock(const TileEntity* t);

}  // namespace Tessel
