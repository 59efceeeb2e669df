#pragma once
// The tile entity family: every tile on the board is one of these components on a visual object.
// Behaviour that varies by tile kind goes through the virtual operations; special blocks and
// booster kinds derive from Block and Booster.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Event.h"
#include "host/Graphics.h"
#include "host/Object.h"
#include "host/Task.h"

namespace Tessel {

class GameScene;
class GamePools;

// A tile that never falls and stops falls (stones and the like).
struct IStatics {
    virtual ~IStatics() = default;
};
// A block collected when it reaches the bottom of its column.
struct ICollectable {
    virtual ~ICollectable() = default;
};

class TileEntity : public host::Behaviour {
  public:
    host::Event<> onSpawn;
    host::Event<> onExplode;
    bool IsMoving = false;
    host::Ref<host::Object> _bgEffect;
    std::string oldSortLayer = "Default";
    int oldSortOrder = 0;
    std::string curSortLayer = "Default";
    int curSortOrder = 0;
    // Where the board last found this tile: checked first by GameScene::FindTileIndex.
    mutable int cellHint = -1;

    TileEntity() = default;
    // A copy (a flying tile) starts without listeners and without a highlight of its own.
    TileEntity(const TileEntity& o);

    virtual bool IsStatics() const;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Spawn();
    virtual void Explode(GameScene* scene);

    // The family's type name for logs and board pictures ("Block3", "Dynamite", "Ice").
    virtual std::string TypeName() const = 0;

    void SetSortOrder(std::string_view sortLayer, int sortOrder);
    void SetHighlight(GameScene* scene, bool isShow);
    void PlaySound(TileSoundType soundType, BlockType tileType);
    void PlaySound(TileSoundType soundType, BoosterType tileType);
    void PlaySound(TileSoundType soundType, BlockerType tileType);
    void PlayExplodeEffect();
    bool IsLocked(const GameScene& scene) const;
    void PlayFallAnim(GameScene& scene);
    // The landing squash: its length, and the height it gives the tile `k` (0 … 1) into it.
    static constexpr float FALL_SQUASH_SECONDS = 0.1f;
    static float FallSquash(float k) { return k < 0.5f ? 1 - 0.4f * k : 0.6f + 0.4f * k; }

    // A tile leaving the board (flying to the goal panel or into a booster) takes no more taps.
    void SetTappable(bool tappable);

    // The board this tile belongs to (its pool hangs under the scene), or null.
    GameScene* OwningScene() const;
};

class Block : public host::Cloneable<Block, TileEntity> {
  public:
    int InitLife = -1;
    int maxLife = 1;
    BlockType type = BlockType::Block1;
    int Life = 1;

    Block() = default;
    explicit Block(BlockType t) { type = t; }

    bool IsDead() const { return Life <= 0; }
    bool IsColorBlock() const { return Tessel::IsColorBlock(type); }
    void Spawn() override;
    virtual void OnDamage(GameScene* scene, int damage);
    // The colour a colour-taking block has taken (0 … 5 for Block1 … Block6), or -1.
    virtual int MergeColorIndex() const { return -1; }
    void RefreshIcon(GameScene& scene);
    void PlayLoseLifeAnim(host::Object& lifeObj);
    std::string TypeName() const override;
};

// Stones and other blocks that hold their cell.
class StaticBlock : public host::Cloneable<StaticBlock, Block>, public IStatics {
  public:
    using Cloneable::Cloneable;
};

class CollectableBlock : public host::Cloneable<CollectableBlock, Block>, public ICollectable {
  public:
    using Cloneable::Cloneable;
};

class Booster : public host::Cloneable<Booster, TileEntity> {
  public:
    BoosterType type = BoosterType::HorizontalBomb;
    Booster() = default;
    explicit Booster(BoosterType t) { type = t; }
    std::string TypeName() const override;

    // Booster machinery, implemented in boosters/
    virtual void OnReplace(Booster* boosterMain, Booster* boosterSub);
    virtual std::vector<TileEntity*> Resolve(GameScene* scene, int idx);
    virtual void ShowFx(GamePools* gamePools, GameScene* scene, int idx);
    virtual host::Task ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                                    std::function<void()> onComplete);
    virtual void AddTile(std::vector<TileEntity*>& tiles, GameScene* scene, int x, int y);
};

// Removes every block of one colour; the colour is chosen when the bomb is made.
class ColorBombBooster : public host::Cloneable<ColorBombBooster, Booster> {
  public:
    BlockType colorType = BlockType::Block1;
    using Cloneable::Cloneable;
};

class Blocker : public host::Cloneable<Blocker, TileEntity> {
  public:
    BlockerType type = BlockerType::None;
    bool BlockInput = false;  // taps on the cell are ignored
    bool LockBlock = false;   // the tile under it cannot match, fall or be refilled past
    Blocker() = default;
    explicit Blocker(BlockerType t) { type = t; }
    virtual void PlayDestroyEffect(GamePools& gamePools);
    std::string TypeName() const override;
};

// The picture list on a colour block: entry 0 the plain block, entry 1 + k the hint for booster k.
class BoosterHintIcon : public host::Cloneable<BoosterHintIcon, host::Component> {
  public:
    std::vector<host::PicturePtr> sprites;
    int current = 0;
    void Show(int index);
};

// Fires an animation trigger on the object's animator, when it has one.
void SetTrigger(host::Object& object, std::string_view trigger);

}  // namespace Tessel
