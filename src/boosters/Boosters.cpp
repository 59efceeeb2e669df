// The booster kinds' patterns and shows.
#include "boosters/Boosters.h"

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "boosters/SpecialBlocks.h"
#include "boosters/TaskCounter.h"
#include "host/Animator.h"
#include "host/LineRenderer.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/Random.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

namespace {

// Takes an effect from a pool onto a world position; it goes back to the pool by itself.
host::Object* PlayEffectAt(ObjectPool* pool, host::Vec2 pos) {
    if (!pool) return nullptr;
    host::Object* fx = pool->GetObject();
    if (!fx) return nullptr;
    // A pooled object may come round again, so the auto-return component is added only when it is
    // missing.
    if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
    fx->transform().SetPosition({pos.x, pos.y, 0});
    for (auto* p : fx->GetComponentsInChildren<host::ParticleSystem>()) p->Play();
    if (auto* ps = fx->GetComponent<host::PieceScatter>()) ps->Play();
    return fx;
}

void SetupColorSprite(host::Object& o, const std::vector<host::PicturePtr>& sprList, BlockType color) {
    // The colour's number is the index into the picture list. A number outside the list, or a slot
    // without a picture, leaves the sprite as it was.
    const int k = int(color);
    if (k < 0 || k >= int(sprList.size()) || !sprList[k]) return;
    if (auto* sr = o.GetComponent<host::SpriteRenderer>()) sr->sprite = sprList[k];
}

// Every cell whose entity is a block of `color`, row by row, then the bomb's own cell.
std::vector<TileEntity*> ColorPattern(Booster& self, GameScene* scene, int idx, BlockType color) {
    std::vector<TileEntity*> tiles;
    const int w = scene->width(), h = scene->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (auto* b = dynamic_cast<Block*>(scene->tileEntities[y * w + x]); b && b->type == color)
                self.AddTile(tiles, scene, x, y);
    // The scan takes only blocks of the colour, so the bomb's own cell is added separately.
    // AddTile drops it if it is already in the list.
    self.AddTile(tiles, scene, idx % w, idx / w);
    return tiles;
}

}  // namespace

BlockType CheckedBombColor(BlockType color, std::string_view who) {
    if (IsColorBlock(color)) return color;
    host::Log::Warn("{}: colour {} is not one of Block1 … Block6; Block1 is used", who, int(color));
    return BlockType::Block1;
}

// ---- Booster defaults ----

void Booster::OnReplace(Booster*, Booster*) {}

// A kind that does not override this has an empty pattern, so its blast destroys nothing.
std::vector<TileEntity*> Booster::Resolve(GameScene*, int) {
    return {};
}

void Booster::ShowFx(GamePools*, GameScene*, int) {}

// Kinds without a show of their own, such as Bomb and BigColorBomb, go straight to their blast,
// because WaitUseBooster passes the blast in as onComplete.
host::Task Booster::ShowBeforeFx(GameScene*, std::vector<TileEntity*>, std::function<void()> onComplete) {
    if (onComplete) onComplete();
    co_return;
}

// The patterns in this file add their cells through here, so they may run over the edge of the
// board or name a cell twice. What a blast may not touch is also filtered here.
void Booster::AddTile(std::vector<TileEntity*>& tiles, GameScene* scene, int x, int y) {
    const int w = scene->width(), h = scene->height();
    // x and y are checked apart, before they become an index: x = -1 in row 2 would otherwise land
    // on the last cell of row 1.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    TileEntity* t = scene->tileEntities[y * w + x];
    if (!t) return;
    if (auto* b = dynamic_cast<Block*>(t)) {
        // Empty blocks and collectables stay out of every pattern.
        if (b->type == BlockType::Empty) return;
        if (dynamic_cast<ICollectable*>(b)) return;
        if (auto* spot = dynamic_cast<BigSpotBlock*>(b)) {
            // A spot stands for its big block; a spot without one stands for itself.
            if (spot->mainBlock) t = spot->mainBlock;
        }
    }
    // The search runs after a spot has been swapped for its big block, so a blast over four spots
    // of one block lists that block once. Tiles keep the order in which they were added, and the
    // blast works through them in that order.
    if (std::find(tiles.begin(), tiles.end(), t) == tiles.end()) tiles.push_back(t);
}

// ---- Bomb ----

std::vector<TileEntity*> Bomb::Resolve(GameScene* scene, int idx) {
    std::vector<TileEntity*> tiles;
    // A cell index is row * width + column: on a board 8 wide, cell 19 is column 3, row 2. With
    // Direction::All the bomb's cell lies on both lines and is still listed once.
    const int w = scene->width(), h = scene->height(), x = idx % w, y = idx / w;
    if (direction == Direction::Horizontal || direction == Direction::All)
        for (int i = 0; i < w; ++i) AddTile(tiles, scene, i, y);
    if (direction == Direction::Vertical || direction == Direction::All)
        for (int j = 0; j < h; ++j) AddTile(tiles, scene, x, j);
    return tiles;
}

void Bomb::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    const int w = scene->width(), x = idx % w, y = idx / w;
    // All has no effect of its own; it is shown as one horizontal and one vertical effect on the
    // same cell.
    if (direction == Direction::All) {
        ShowFx(gamePools, scene, x, y, Direction::Horizontal);
        ShowFx(gamePools, scene, x, y, Direction::Vertical);
    } else {
        ShowFx(gamePools, scene, x, y, direction);
    }
}

void Bomb::ShowFx(GamePools* gamePools, GameScene* scene, int x, int y, Direction fxDirection) {
    // BigCrossBomb counts on this check: it asks for the rows and columns beside its own without
    // looking whether they exist.
    if (!gamePools || x < 0 || y < 0 || x >= scene->width() || y >= scene->height()) return;
    ObjectPool* pool = fxDirection == Direction::Vertical ? gamePools->verticalBombParticlesPool
                                                          : gamePools->horizontalBombParticlesPool;
    PlayEffectAt(pool, scene->tilePositions[y * scene->width() + x]);
}

// ---- Dynamite ----

std::vector<TileEntity*> Dynamite::Resolve(GameScene* scene, int idx) {
    std::vector<TileEntity*> tiles;
    const int w = scene->width(), x = idx % w, y = idx / w;
    // A 3 by 3 square around the bomb; in a corner of the board only 4 of its 9 cells remain.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) AddTile(tiles, scene, x + dx, y + dy);
    return tiles;
}

void Dynamite::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    if (!gamePools) return;
    // idx is used without a range check, so it must be a cell of the board. The chain passes the
    // booster's present cell, or the one it had when its turn began.
    PlayEffectAt(gamePools->dynamiteParticlesPool, scene->tilePositions[idx]);
    scene->PlaySound("Dynamite");
}

host::Task Dynamite::ShowBeforeFx(GameScene*, std::vector<TileEntity*>, std::function<void()> onComplete) {
    co_await host::WaitSeconds(0.1f);
    if (onComplete) onComplete();
}

// ---- BigDynamite ----

std::vector<TileEntity*> BigDynamite::Resolve(GameScene* scene, int idx) {
    std::vector<TileEntity*> tiles;
    const int w = scene->width(), x = idx % w, y = idx / w;
    // Rang 3 gives a square of 7 by 7. At column 1, row 0 of a board 8 wide and 8 high, columns 0
    // to 4 and rows 0 to 3 remain, 20 cells.
    for (int i = x - Rang; i <= x + Rang; ++i)
        for (int j = y - Rang; j <= y + Rang; ++j) AddTile(tiles, scene, i, j);
    return tiles;
}

void BigDynamite::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    if (!gamePools) return;
    PlayEffectAt(gamePools->dynamiteParticlesPool, scene->tilePositions[idx]);
    scene->PlaySound("Dynamite");
}

host::Task BigDynamite::ShowBeforeFx(GameScene*, std::vector<TileEntity*>, std::function<void()> onComplete) {
    auto* anim = object().GetComponent<host::Animator>();
    // The animator is off while the scaling task runs, so the two do not drive the object at the
    // same time.
    if (anim) anim->SetEnabled(false);
    if (auto* sr = object().GetComponent<host::SpriteRenderer>()) sr->sortingOrder = 1000;
    // The scaling is started but not awaited; the wait below has the same length, so the two 0.7
    // values must change together for the blast to come at full size.
    StartTask(motion::ScaleTo(host::Ref<host::Object>(&object()), host::Vec3{2, 2, 1}, 0.7f, motion::Linear));
    co_await host::WaitSeconds(0.7f);
    if (onComplete) onComplete();
    // The object comes from a pool, so it must not be left with its animator off for its next use.
    if (anim) anim->SetEnabled(true);
}

// ---- ColorBomb ----

void ColorBomb::Spawn() {
    Booster::Spawn();
    // The object may still show the picture of an earlier use. Code that changes colorType later
    // has to call RefreshSprite itself, as SetUpSpecialTiles does.
    RefreshSprite();
}

void ColorBomb::RefreshSprite() {
    SetupColorSprite(object(), sprList, colorType);
}

std::vector<TileEntity*> ColorBomb::Resolve(GameScene* scene, int idx) {
    return ColorPattern(*this, scene, idx, colorType);
}

void ColorBomb::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    if (!gamePools) return;
    PlayEffectAt(gamePools->colorBombParticlesPool, scene->tilePositions[idx]);
    scene->PlaySound("ColorBomb");
}

host::Task ColorBomb::ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                                   std::function<void()> onComplete) {
    // The bomb's cell is read once and serves as the start of every ray. If the bomb is not on the
    // board, no ray is shown and the blast follows after the final wait.
    const int own = scene->FindTileIndex(this);
    scene->PlaySound("item_special_disco_ray");
    std::vector<host::Ref<host::Object>> lasers;
    for (TileEntity* t : blockToDestory) {
        // Each target is looked up at its own turn, since it may have left the board during an
        // earlier wait. The show grows with the list: 12 targets still on the board take 12 * 0.1
        // + 0.4 = 1.6 seconds.
        const int at = scene->FindTileIndex(t);
        if (at < 0 || own < 0) continue;
        if (host::Object* laser = scene->ShowLaserEffect(own, at)) lasers.emplace_back(laser);
        co_await host::WaitSeconds(0.1f);
    }
    co_await host::WaitSeconds(0.4f);
    // The rays stay up together until the end and are handed back here, as ShowLaserEffect gives
    // them no auto-return. The test passes over a ray that no longer exists.
    for (auto& l : lasers)
        if (l) ReturnToPool(l.Get());
    scene->StopSound("item_special_disco_ray");
    if (onComplete) onComplete();
}

// ---- ColorGenBomb ----

void ColorGenBomb::Spawn() {
    Booster::Spawn();
    RefreshSprite();
}

void ColorGenBomb::RefreshSprite() {
    SetupColorSprite(object(), sprList, colorType);
}

void ColorGenBomb::OnReplace(Booster* boosterMain, Booster* boosterSub) {
    auto* cb = dynamic_cast<ColorBombBooster*>(boosterMain);
    // The order of the two boosters matters: the colour bomb has to come first.
    // HandleBoosterComboTask sorts the group by kind, highest first, before ComboBooster calls
    // this. With any other pair the default colour and kind stay.
    if (!cb || !boosterSub) return;
    // The colour bomb's own colour, whatever it is (one put on a stone removes stones).
    colorType = cb->colorType;
    boosterType = boosterSub->type;
    RefreshSprite();
}

std::vector<TileEntity*> ColorGenBomb::Resolve(GameScene* scene, int idx) {
    return ColorPattern(*this, scene, idx, colorType);
}

host::Task ColorGenBomb::ShowBeforeFx(GameScene* scene, std::vector<TileEntity*> blockToDestory,
                                      std::function<void()> onComplete) {
    TaskCounter running(scene->boosterTasks_);
    const int own = scene->FindTileIndex(this);
    scene->PlaySound("item_special_disco_ray");
    std::vector<host::Ref<host::Object>> lasers;
    std::vector<PooledRef<Booster>> created;
    for (TileEntity* t : blockToDestory) {
        const int at = scene->FindTileIndex(t);
        // The pattern holds the bomb's own cell too; it is skipped so that the bomb does not turn
        // itself into a booster.
        if (at < 0 || at == own || own < 0) continue;
        if (host::Object* laser = scene->ShowLaserEffect(own, at)) lasers.emplace_back(laser);
        co_await host::WaitSeconds(0.1f);
        if (scene->FindTile(at) != t) continue;  // the block left its cell during the wait
        // The kind is chosen anew for each cell. If a line bomb was merged, the roll runs from 0
        // to 99, so 51 of 100 results give a vertical bomb and 49 a horizontal one.
        BoosterType kind = boosterType;
        if (int(kind) < int(BoosterType::Dynamite))
            kind = host::Random::Range(0, 100) < 51 ? BoosterType::VerticalBomb : BoosterType::HorizontalBomb;
        // Only the four basic kinds can be placed on a cell.
        if (int(kind) > int(BoosterType::ColorBomb)) kind = BoosterType::Dynamite;
        scene->CreateBooster(kind, at);
        // The new booster is read back from the board, so only a cell that really holds one is
        // remembered. The references are tested again later, because the boosters must survive
        // several waits.
        if (auto* b = dynamic_cast<Booster*>(scene->FindTile(at))) created.emplace_back(b);
    }
    co_await host::WaitSeconds(0.4f);
    for (auto& l : lasers)
        if (l) ReturnToPool(l.Get());
    // The waits may have moved the bomb, so its cell is looked up again. It leaves the board
    // before gravity runs, which frees its cell for falling tiles.
    const int ownNow = scene->FindTileIndex(this);
    if (ownNow >= 0) scene->DestroyTileEntity(this, ownNow);
    auto settle = scene->ApplyGravityAsync(true, true);
    // The fall has to finish first: the new boosters may come to rest on other cells, and the loop
    // below looks up where each one is.
    co_await settle;
    co_await host::WaitSeconds(0.5f);
    for (auto& b : created) {
        if (!b) continue;
        // A booster already set off by an earlier one in this loop is no longer on the board and
        // is passed over.
        const int cell = scene->FindTileIndex(b.Get());
        if (cell < 0) continue;
        // This is the overload that takes a cell, where the last argument true means with gravity;
        // in the overload that takes a booster the same position means the opposite.
        scene->DestroyBooster(cell, 0, false, true);
        co_await host::WaitSeconds(0.5f);
    }
    scene->StopSound("item_special_disco_ray");
    if (onComplete) onComplete();
    co_await host::WaitFrames(1);
}

// ---- BigColorBomb ----

std::vector<TileEntity*> BigColorBomb::Resolve(GameScene* scene, int) {
    std::vector<TileEntity*> tiles;
    const int w = scene->width(), h = scene->height();
    // The whole board, whatever the bomb's cell. AddTile still leaves out empty blocks and
    // collectables.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) AddTile(tiles, scene, x, y);
    return tiles;
}

void BigColorBomb::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    if (!gamePools) return;
    PlayEffectAt(gamePools->bigColorBombParticlesPool, scene->tilePositions[idx]);
    scene->PlaySound("ColorBomb");
}

// ---- BigCrossBomb ----

std::vector<TileEntity*> BigCrossBomb::Resolve(GameScene* scene, int idx) {
    std::vector<TileEntity*> tiles;
    const int w = scene->width(), h = scene->height(), x = idx % w, y = idx / w;
    // Three full rows and three full columns, each cell once. In the middle of an 8 by 8 board
    // that is 24 + 24 - 9 = 39 cells; in a corner two rows and two columns remain, 16 + 16 - 4 =
    // 28.
    for (int i = 0; i < w; ++i) {
        AddTile(tiles, scene, i, y + 1);
        AddTile(tiles, scene, i, y);
        AddTile(tiles, scene, i, y - 1);
    }
    for (int j = 0; j < h; ++j) {
        AddTile(tiles, scene, x - 1, j);
        AddTile(tiles, scene, x, j);
        AddTile(tiles, scene, x + 1, j);
    }
    AddTile(tiles, scene, x, y);
    return tiles;
}

void BigCrossBomb::ShowFx(GamePools* gamePools, GameScene* scene, int idx) {
    const int w = scene->width(), x = idx % w, y = idx / w;
    // Three horizontal and three vertical effects, one for each line of the pattern. Lines off the
    // board and a null gamePools are handled by the inherited ShowFx for a single cell.
    ShowFx(gamePools, scene, x, y - 1, Direction::Horizontal);
    ShowFx(gamePools, scene, x, y, Direction::Vertical);
    ShowFx(gamePools, scene, x, y + 1, Direction::Horizontal);
    ShowFx(gamePools, scene, x - 1, y, Direction::Vertical);
    ShowFx(gamePools, scene, x, y, Direction::Horizontal);
    ShowFx(gamePools, scene, x + 1, y, Direction::Vertical);
}

}  // namespace Tessel
