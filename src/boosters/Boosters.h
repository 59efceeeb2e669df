#pragma once
// The booster kinds: what each one's blast covers, what it shows before the blast and the blast
// itself. Destruction, scores and gravity belong to the chain machinery (GameSceneBoosters.cpp).
#include <vector>

#include "board/TileEntity.h"
#include "host/Graphics.h"

namespace host {
class SpriteRenderer;
}

namespace Tessel {

class Bomb : public host::Cloneable<Bomb, Booster> {
  public:
    enum class Direction { Horizontal = 0, Vertical = 1, All = 2 };
    Direction direction = Direction::Horizontal;

    Bomb() = default;
    Bomb(BoosterType t, Direction d) : Cloneable(t) { direction = d; }
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
    // One line effect on a cell; nothing for a cell off the board.
    virtual void ShowFx(GamePools* gamePools, GameScene* scene, int x, int y, Direction fxDirection);
};

class Dynamite : public host::Cloneable<Dynamite, Booster> {
  public:
    using Cloneable::Cloneable;
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
    host::Task ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                            std::function<void()> onComplete) override;
};

class BigDynamite : public host::Cloneable<BigDynamite, Booster> {
  public:
    static constexpr int Rang = 3;
    using Cloneable::Cloneable;
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
    host::Task ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                            std::function<void()> onComplete) override;
};

// The board's colour bomb class, with its blast and laser show.
class ColorBomb : public host::Cloneable<ColorBomb, ColorBombBooster> {
  public:
    std::vector<host::PicturePtr> sprList;  // one per colour, by colorType
    using Cloneable::Cloneable;
    void Spawn() override;
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
    host::Task ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                            std::function<void()> onComplete) override;
    void RefreshSprite();
};

// Turns every block of its colour into a booster and fires them one by one.
class ColorGenBomb : public host::Cloneable<ColorGenBomb, Booster> {
  public:
    BlockType colorType = BlockType::Block1;
    BoosterType boosterType = BoosterType::HorizontalBomb;
    std::vector<host::PicturePtr> sprList;
    using Cloneable::Cloneable;
    void Spawn() override;
    void OnReplace(Booster* boosterMain, Booster* boosterSub) override;
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    host::Task ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                            std::function<void()> onComplete) override;
    void RefreshSprite();
};

class BigColorBomb : public host::Cloneable<BigColorBomb, Booster> {
  public:
    using Cloneable::Cloneable;
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
};

class BigCrossBomb : public host::Cloneable<BigCrossBomb, Bomb> {
  public:
    BigCrossBomb() { direction = Direction::All; }
    explicit BigCrossBomb(BoosterType t) : BigCrossBomb() { type = t; }
    std::vector<TileEntity*> Resolve(GameScene* scene, int idx) override;
    void ShowFx(GamePools* gamePools, GameScene* scene, int idx) override;
    using Bomb::ShowFx;
};

// A colour bomb's colour from a level or a caller: Block1 … Block6, anything else is logged and
// taken as Block1.
BlockType CheckedBombColor(BlockType color, std::string_view who);

}  // namespace Tessel
