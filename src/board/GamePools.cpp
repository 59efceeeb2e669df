/*
 * Registers a template for each kind of tile, booster, blocker and effect, then keeps one object
 * pool per kind and hands out objects from those pools. The two halves meet only through path
 * strings such as "Tiles/Ball": a template is stored in host::Resources under its path, and a pool
 * instantiates that path when it needs an object. RegisterBoardTemplates therefore has to run
 * before a pool makes its first object, and GamePools::Init before any getter. A level cell then
 * goes through GetTileEntity to a pool and comes back as a tile, a destroyed tile gets its effect
 * from GetParticles, and Reset sends active objects back to their pools.
 */
#include "board/GamePools.h"

#include <stdexcept>

#include "board/GameUi.h"
#include "board/Level.h"
#include "board/ObjectPool.h"
#include "board/TileAnimations.h"
#include "board/TileDefaults.h"
#include "board/TileEntity.h"
#include "host/Assets.h"
#include "host/Collider2D.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

void RegisterTileTemplates();  // boosters/TileTemplates.cpp

namespace {

// Side of the square shared by tile pictures, blocker pictures and tap colliders, so the pressable
// area matches the picture. Picture effects are drawn at 1.3 times this, about 0.81.
constexpr float CELL = 0.62f;

// The board picture at `path`, when the assets have one (no log line for a missing one: tests
// and tools run without pictures).
host::PicturePtr BoardPicture(const std::string& path) {
    if (!host::Assets::Resolve(path, {".svg", ".png"})) return nullptr;
    return host::LoadPicture(path);
}

// The renderer is added even when BoardPicture gives null, so code that asks for it afterwards, as
// RegisterColorBlock does, finds one in runs without pictures too.
host::Object* MakeVisual(const std::string& name, const std::string& picture, host::Object* parent) {
    host::Object* o = host::CreateObject(name, parent);
    auto* sr = o->AddComponent<host::SpriteRenderer>(BoardPicture(picture));
    sr->size = host::Vec2{CELL, CELL};
    return o;
}

// Stores a factory that builds a tile of component class T. The path serves both as the template's
// key and as the picture's path. The constructor arguments are captured by value because the
// factory runs long after this call has returned.
template <class T, class... A>
void RegisterTile(const std::string& path, const std::string& name, A... args) {
    host::Resources::RegisterTemplate(path, [path, name, args...](host::Object* parent) {
        host::Object* o = MakeVisual(name, path, parent);
        // The component has to exist before the collider is decided on, since TapRoleOf reads the
        // role from the tile itself.
        T* tile = o->AddComponent<T>(args...);
        // A cell outside the field takes no press at all.
        if (TapRoleOf(tile) != TapRole::Outside) {
            o->tag = "Block";
            o->AddComponent<host::BoxCollider2D>()->size = {CELL, CELL};
        }
        return o;
    });
}

// k counts from 0 while names count from 1: k = 0 registers "Tiles/Block1" and builds a Block of
// BlockType(0). This relies on the six colour blocks being the enum values 0 to 5, in order.
void RegisterColorBlock(int k) {
    const std::string base = "Tiles/Block" + std::to_string(k + 1);
    host::Resources::RegisterTemplate(base, [base, k](host::Object* parent) {
        host::Object* o = MakeVisual("Block" + std::to_string(k + 1), base, parent);
        o->tag = "Block";
        o->AddComponent<host::BoxCollider2D>()->size = {CELL, CELL};
        o->AddComponent<Block>(BlockType(k));
        auto* icon = o->AddComponent<BoosterHintIcon>();
        // Entry 0 is the plain picture. The four hint pictures follow at 1 to 4 in the order of
        // the list below, for example "Tiles/Block1_Dynamite" at 3. A missing picture is pushed as
        // null, so the later entries keep their places.
        icon->sprites.push_back(o->GetComponent<host::SpriteRenderer>()->sprite);
        for (const char* b : {"_HorizontalBomb", "_VerticalBomb", "_Dynamite", "_ColorBomb"})
            icon->sprites.push_back(BoardPicture(base + b));
        return o;
    });
}

// With `scatter` the picture is handed to a PieceScatter, otherwise it is shown whole by a sprite
// renderer. The object is named after the part behind the slash, so "Effects/Smoke" gives "Smoke".
void RegisterEffect(const std::string& path, bool scatter) {
    host::Resources::RegisterTemplate(path, [path, scatter](host::Object* parent) {
        host::Object* o = host::CreateObject(path.substr(path.find('/') + 1), parent);
        if (scatter) {
            auto* ps = o->AddComponent<host::PieceScatter>();
            ps->picture = BoardPicture(path);
        } else {
            auto* sr = o->AddComponent<host::SpriteRenderer>(BoardPicture(path));
            sr->size = host::Vec2{CELL * 1.3f, CELL * 1.3f};
        }
        return o;
    });
}

// Template path of every block type that has a pool.
const std::map<BlockType, std::string>& BlockTemplates() {
    // Built once, on first use. The paths come from the enumerators' names, so renaming a
    // BlockType also changes the template key and the picture looked up for it.
    static const std::map<BlockType, std::string> t = [] {
        std::map<BlockType, std::string> m;
        for (const auto& e : host::EnumTable<BlockType>::Get().Entries()) {
            // These three have no case in PoolOfBlock either. RandomBlock is never a tile itself:
            // GetTileEntity turns it into one of the level's colours.
            if (e.value == BlockType::RandomBlock || e.value == BlockType::BigBear ||
                e.value == BlockType::Can)
                continue;
            m[e.value] = "Tiles/" + std::string(e.name);
        }
        return m;
    }();
    return t;
}

}  // namespace

// Works from general to special: colour blocks, the other block types, boosters, blockers,
// effects, and last the templates that take the place of some of these. A path registered twice
// keeps the later factory, so moving RegisterTileTemplates up would let the plain versions win.
void RegisterBoardTemplates() {
    // "Tiles/Block1" is the first path registered below, so its presence stands for the whole set.
    // Registering that path elsewhere beforehand would make this call skip everything.
    if (host::Resources::HasTemplate("Tiles/Block1")) return;
    for (int k = 0; k < 6; ++k) RegisterColorBlock(k);
    for (const auto& [type, path] : BlockTemplates()) {
        // RegisterColorBlock has already covered these, with the hint icon that RegisterTile would
        // not add.
        if (IsColorBlock(type)) continue;
        const std::string name(host::EnumName(type));
        if (type == BlockType::Stone)
            RegisterTile<StaticBlock>(path, name, type);
        else if (type == BlockType::Collectable || type == BlockType::BigCollectable)
            RegisterTile<CollectableBlock>(path, name, type);
        else
            RegisterTile<Block>(path, name, type);
    }
    // The path is again made from the enumerator's name and must equal the literal that
    // GamePools::Init uses, for example "Boosters/CrossBomb".
    for (const auto& e : host::EnumTable<BoosterType>::Get().Entries()) {
        if (e.value == BoosterType::None) continue;
        const std::string path = "Boosters/" + std::string(e.name);
        if (e.value == BoosterType::ColorBomb)
            RegisterTile<ColorBombBooster>(path, std::string(e.name), e.value);
        else
            RegisterTile<Booster>(path, std::string(e.name), e.value);
    }
    // Blockers get no collider, unlike the tiles, and carry their own tag.
    for (BlockerType t : {BlockerType::Ice, BlockerType::Bubble}) {
        const std::string name(host::EnumName(t));
        const std::string path = "Blockers/" + name;
        host::Resources::RegisterTemplate(path, [path, name, t](host::Object* parent) {
            host::Object* o = MakeVisual(name, path, parent);
            o->tag = "Blocker";
            o->AddComponent<Blocker>(t);
            return o;
        });
    }
    // Scattering effects come first, then those shown as one picture. Effects/Shard_White must
    // stay among the scattering ones, because GetParticles tints it through its PieceScatter.
    for (int k = 1; k <= 6; ++k) RegisterEffect("Effects/Shard_Block" + std::to_string(k), true);
    for (const char* p : {"Effects/Shard_Ball", "Effects/Shard_Stone", "Effects/Shard_White",
                          "Effects/Shard_SmallHorse", "Effects/Explosion", "Effects/Feather"})
        RegisterEffect(p, true);
    for (const char* p :
         {"Effects/Highlight", "Effects/ComboGlow", "Effects/Trail", "Effects/BoosterSpawn",
          "Effects/LineHorizontal", "Effects/LineVertical", "Effects/Smoke", "Effects/ColorBurst",
          "Effects/IceShard", "Effects/BubbleDrop", "Effects/Laser", "Effects/AwardSpark",
          "Effects/ComboSpawn", "Effects/ComboColorBomb", "Effects/BigColorBurst"})
        RegisterEffect(p, false);
    // Has a component of its own instead of a picture, so RegisterEffect does not fit.
    // GamePools::Init makes no pool for it.
    host::Resources::RegisterTemplate("Effects/ScoreText", [](host::Object* parent) {
        host::Object* o = host::CreateObject("ScoreText", parent);
        o->AddComponent<ScoreText>();
        return o;
    });
    // The special blocks, booster kinds and blockers replace the plain templates above.
    RegisterTileTemplates();
}

// The pool hangs on a child object of this one, named after the path. AllPools and Reset depend on
// that, since they find things by searching below this object.
ObjectPool* GamePools::MakePool(const std::string& path, int initialSize) {
    host::Object* o = host::CreateObject(path, &object());
    auto* pool = o->AddComponent<ObjectPool>();
    pool->prefabPath = path;
    // The template is looked up by path each time an object is made, not when the pool is made.
    // Each new object also passes through DressPooledObject before the pool gets it.
    pool->prefab = [path](host::Object* parent) {
        return DressPooledObject(path, host::Resources::Instantiate(path, parent));
    };
    // The size and the factory have to be in place before Init, which takes no arguments and can
    // only work from the fields.
    pool->initialSize = initialSize;
    pool->Init();
    return pool;
}

// `n` is the initial size given to every pool alike. Each call creates new pool objects and
// repoints the fields, so a second call would leave the earlier pools under this object with no
// field leading to them.
void GamePools::Init(int n) {
    const auto& bt = BlockTemplates();
    // at() throws std::out_of_range for a type that BlockTemplates leaves out, so a new pool needs
    // its type in that map first.
    auto blockPool = [&](BlockType t) { return MakePool(bt.at(t), n); };
    block1Pool = blockPool(BlockType::Block1);
    block2Pool = blockPool(BlockType::Block2);
    block3Pool = blockPool(BlockType::Block3);
    block4Pool = blockPool(BlockType::Block4);
    block5Pool = blockPool(BlockType::Block5);
    block6Pool = blockPool(BlockType::Block6);
    box1Pool = blockPool(BlockType::Box1);
    box2Pool = blockPool(BlockType::Box2);
    box3Pool = blockPool(BlockType::Box3);
    box4Pool = blockPool(BlockType::Box4);
    box5Pool = blockPool(BlockType::Box5);
    box6Pool = blockPool(BlockType::Box6);
    lifeBoxPool = blockPool(BlockType::LifeBox);
    emptyTilePool = blockPool(BlockType::Empty);
    ballPool = blockPool(BlockType::Ball);
    stonePool = blockPool(BlockType::Stone);
    collectablePool = blockPool(BlockType::Collectable);
    noneTilePool = blockPool(BlockType::None);
    bigCollectablePool = blockPool(BlockType::BigCollectable);
    // Field and type names differ here and for cansPool below: the types are BigBearPool and
    // CanPool, not BigBear and Can, which have no template in the map.
    bigBearPotPool = blockPool(BlockType::BigBearPool);
    bigSpotPool = blockPool(BlockType::BigSpot);
    lampPool = blockPool(BlockType::Lamp);
    eggPool = blockPool(BlockType::Egg);
    shellPool = blockPool(BlockType::Shell);
    gemBoxPool = blockPool(BlockType::GemBox);
    smallHorsePool = blockPool(BlockType::SmallHorse);
    metalBoxPool = blockPool(BlockType::MetalBox);
    jellyPool = blockPool(BlockType::Jelly);
    carrotPotPool = blockPool(BlockType::CarrotPot);
    carrotPool = blockPool(BlockType::Carrot);
    fishPool = blockPool(BlockType::Fish);
    cansPool = blockPool(BlockType::CanPool);
    honeyPool = blockPool(BlockType::Honey);
    watermelonPool = blockPool(BlockType::Watermelon);

    // These paths are plain literals, so nothing at compile time ties them to the registered
    // templates. bigCrossBombPool is the one whose path, BigCrossDynamite, differs from its field
    // name.
    horizontalBombPool = MakePool("Boosters/HorizontalBomb", n);
    verticalBombPool = MakePool("Boosters/VerticalBomb", n);
    crossBombPool = MakePool("Boosters/CrossBomb", n);
    dynamitePool = MakePool("Boosters/Dynamite", n);
    bigDynamitePool = MakePool("Boosters/BigDynamite", n);
    colorBombPool = MakePool("Boosters/ColorBomb", n);
    bigColorBombPool = MakePool("Boosters/BigColorBomb", n);
    bigCrossBombPool = MakePool("Boosters/BigCrossDynamite", n);
    colorGenBombPool = MakePool("Boosters/ColorGenBomb", n);
    icePool = MakePool("Blockers/Ice", n);
    bubblePool = MakePool("Blockers/Bubble", n);

    blockHighlightPool = MakePool("Effects/Highlight", n);
    comboBoosterParticlesPool = MakePool("Effects/ComboGlow", n);
    block1ParticlesPool = MakePool("Effects/Shard_Block1", n);
    block2ParticlesPool = MakePool("Effects/Shard_Block2", n);
    block3ParticlesPool = MakePool("Effects/Shard_Block3", n);
    block4ParticlesPool = MakePool("Effects/Shard_Block4", n);
    block5ParticlesPool = MakePool("Effects/Shard_Block5", n);
    block6ParticlesPool = MakePool("Effects/Shard_Block6", n);
    ballParticlesPool = MakePool("Effects/Shard_Ball", n);
    stoneParticlesPool = MakePool("Effects/Shard_Stone", n);
    // Several effect fields are named after their use and the path after the look: collectables
    // shed Feather, dynamite gives Smoke, and the common explosion is Shard_White.
    collectableParticlesPool = MakePool("Effects/Feather", n);
    commonTailsParticlesPool = MakePool("Effects/Trail", n);
    boosterSpawnParticlesPool = MakePool("Effects/BoosterSpawn", n);
    horizontalBombParticlesPool = MakePool("Effects/LineHorizontal", n);
    verticalBombParticlesPool = MakePool("Effects/LineVertical", n);
    dynamiteParticlesPool = MakePool("Effects/Smoke", n);
    colorBombParticlesPool = MakePool("Effects/ColorBurst", n);
    iceParticlesPool = MakePool("Effects/IceShard", n);
    bubbleParticlesPool = MakePool("Effects/BubbleDrop", n);
    laserParticlesPool = MakePool("Effects/Laser", n);
    commonExplodeEffectPool = MakePool("Effects/Shard_White", n);
    awardBooosterParticlesPool = MakePool("Effects/AwardSpark", n);
    comboBoosterSpawnPool = MakePool("Effects/ComboSpawn", n);
    comboColorBombPool = MakePool("Effects/ComboColorBomb", n);
    bigColorBombParticlesPool = MakePool("Effects/BigColorBurst", n);
    smallHorseParticlesPool = MakePool("Effects/Shard_SmallHorse", n);
    // Filled last, as it copies the six pointers. The order matters: GetTileEntity uses a colour's
    // number as the index, so colour 0 must find block1Pool.
    blockPools = {block1Pool, block2Pool, block3Pool, block4Pool, block5Pool, block6Pool};
}

// Searches the objects below this one instead of listing the fields, so a pool made by MakePool is
// included without a change here.
std::vector<ObjectPool*> GamePools::AllPools() const {
    return object().GetComponentsInChildren<ObjectPool>(true);
}

// Only objects whose own active flag is set are returned, and those without a pool are passed
// over. The list is gathered before the first return, so objects moving in the tree during the
// loop do not disturb it.
void GamePools::Reset() {
    // Each object goes back to the pool that made it, wherever it hangs now (an effect on a
    // tile hangs under the tile's pool).
    for (PooledObject* p : object().GetComponentsInChildren<PooledObject>(true))
        if (p->object().activeSelf() && p->pool) p->pool->ReturnObject(&p->object());
}

// Gives null for a type without a case, such as RandomBlock, BigBear or Can, and for every type
// before Init has filled the fields. A new block type needs a field, a line in Init and a case
// here.
ObjectPool* GamePools::PoolOfBlock(BlockType type) {
    switch (type) {
        case BlockType::Block1:
            return block1Pool;
        case BlockType::Block2:
            return block2Pool;
        case BlockType::Block3:
            return block3Pool;
        case BlockType::Block4:
            return block4Pool;
        case BlockType::Block5:
            return block5Pool;
        case BlockType::Block6:
            return block6Pool;
        case BlockType::Empty:
            return emptyTilePool;
        case BlockType::Ball:
            return ballPool;
        case BlockType::Stone:
            return stonePool;
        case BlockType::Collectable:
            return collectablePool;
        case BlockType::BigCollectable:
            return bigCollectablePool;
        case BlockType::BigSpot:
            return bigSpotPool;
        case BlockType::None:
            return noneTilePool;
        case BlockType::Box1:
            return box1Pool;
        case BlockType::Box2:
            return box2Pool;
        case BlockType::Box3:
            return box3Pool;
        case BlockType::Box4:
            return box4Pool;
        case BlockType::Box5:
            return box5Pool;
        case BlockType::Box6:
            return box6Pool;
        case BlockType::LifeBox:
            return lifeBoxPool;
        case BlockType::Lamp:
            return lampPool;
        case BlockType::Egg:
            return eggPool;
        case BlockType::Shell:
            return shellPool;
        case BlockType::GemBox:
            return gemBoxPool;
        case BlockType::SmallHorse:
            return smallHorsePool;
        case BlockType::MetalBox:
            return metalBoxPool;
        case BlockType::Jelly:
            return jellyPool;
        case BlockType::CarrotPot:
            return carrotPotPool;
        case BlockType::Carrot:
            return carrotPool;
        case BlockType::Fish:
            return fishPool;
        case BlockType::BigBearPool:
            return bigBearPotPool;
        case BlockType::CanPool:
            return cansPool;
        case BlockType::Honey:
            return honeyPool;
        case BlockType::Watermelon:
            return watermelonPool;
        default:
            return nullptr;
    }
}

TileEntity* GamePools::GetBlockByType(BlockType type) {
    // Needs the level's colour list, which is not at hand here, so it gives null without the error
    // line that other types without a pool produce.
    if (type == BlockType::RandomBlock) return nullptr;
    ObjectPool* pool = PoolOfBlock(type);
    if (!pool) {
        host::Log::Error("Unsupport Block Type:{}", host::EnumName(type));
        return nullptr;
    }
    host::Object* o = pool->GetObject();
    return o ? o->GetComponent<TileEntity>() : nullptr;
}

// Unlike PoolOfBlock and GetBlockerPool, this throws for a type without a case, BoosterType::None
// included, so callers may use the result without a null check once Init has run.
ObjectPool* GamePools::GetBoosterPool(BoosterType type) {
    switch (type) {
        case BoosterType::HorizontalBomb:
            return horizontalBombPool;
        case BoosterType::VerticalBomb:
            return verticalBombPool;
        case BoosterType::Dynamite:
            return dynamitePool;
        case BoosterType::ColorBomb:
            return colorBombPool;
        case BoosterType::CrossBomb:
            return crossBombPool;
        case BoosterType::BigCrossDynamite:
            return bigCrossBombPool;
        case BoosterType::BigDynamite:
            return bigDynamitePool;
        case BoosterType::ColorGenBomb:
            return colorGenBombPool;
        case BoosterType::BigColorBomb:
            return bigColorBombPool;
        default:
            throw std::out_of_range("GetBoosterPool: no pool for booster type " + host::EnumName(type));
    }
}

ObjectPool* GamePools::GetBlockerPool(BlockerType type) {
    switch (type) {
        case BlockerType::Ice:
            return icePool;
        case BlockerType::Bubble:
            return bubblePool;
        default:
            return nullptr;
    }
}

// Picks the pool by the cell's dynamic type and copies the cell's own settings onto the tile. A
// cell that is neither a BlockTile nor a BoosterTile gives null, so callers have to handle null.
TileEntity* GamePools::GetTileEntity(const Level& level, const LevelTile& tile) {
    if (auto* bt = dynamic_cast<const BlockTile*>(&tile)) {
        if (bt->type == BlockType::RandomBlock) {
            if (level.availableColors.empty()) return nullptr;
            // Draws a position in the level's list, then uses the colour found there as the pool
            // index. With colours 2 and 5 in the list, drawing position 1 gives c = 5 and so
            // block6Pool. A colour listed twice is drawn from two positions.
            const int r = host::Random::Range(0, int(level.availableColors.size()));
            const int c = int(level.availableColors[r]);
            // Keeps a colour outside 0 to 5 from indexing past the pools. It also gives null while
            // blockPools is still empty, before Init.
            if (c < 0 || c >= int(blockPools.size())) return nullptr;
            host::Object* o = blockPools[c]->GetObject();
            return o ? o->GetComponent<TileEntity>() : nullptr;
        }
        TileEntity* t = GetBlockByType(bt->type);
        auto* b = dynamic_cast<Block*>(t);
        // Life comes from the level cell, so it is written each time the tile is taken and
        // replaces whatever the pooled object held. A LifeBox gets its maximum as well, a GemBox
        // only its current Life.
        if (b && bt->type == BlockType::LifeBox) b->maxLife = b->Life = bt->life;
        if (b && bt->type == BlockType::GemBox) b->Life = bt->life;
        // The fish's direction comes with the shooting blocks.
        return t;
    }
    if (auto* bo = dynamic_cast<const BoosterTile*>(&tile)) {
        // Asked before the pool lookup, because GetBoosterPool reports an unknown type by
        // throwing, not with null.
        if (!bo->IsPlaceable()) return nullptr;
        host::Object* o = GetBoosterPool(bo->type)->GetObject();
        if (!o) return nullptr;
        // Only a booster with this component has a target colour. It is set on every take, so a
        // reused bomb does not keep the colour of its last cell.
        if (auto* cb = o->GetComponent<ColorBombBooster>()) cb->colorType = bo->ColorBombTarget();
        return o->GetComponent<TileEntity>();
    }
    return nullptr;
}

// Looks first for a pool made for the block's type, then falls back to the common effect tinted
// from BlockDefault::Colors. A tile that is not a Block, or a type with neither, gives null.
host::Object* GamePools::GetParticles(const TileEntity& tile) {
    auto* b = dynamic_cast<const Block*>(&tile);
    if (!b) return nullptr;
    ObjectPool* pool = nullptr;
    switch (b->type) {
        case BlockType::Block1:
            pool = block1ParticlesPool;
            break;
        case BlockType::Block2:
            pool = block2ParticlesPool;
            break;
        case BlockType::Block3:
            pool = block3ParticlesPool;
            break;
        case BlockType::Block4:
            pool = block4ParticlesPool;
            break;
        case BlockType::Block5:
            pool = block5ParticlesPool;
            break;
        case BlockType::Block6:
            pool = block6ParticlesPool;
            break;
        case BlockType::Ball:
            pool = ballParticlesPool;
            break;
        case BlockType::Stone:
            pool = stoneParticlesPool;
            break;
        case BlockType::Collectable:
            pool = collectableParticlesPool;
            break;
        case BlockType::SmallHorse:
            pool = smallHorseParticlesPool;
            break;
        default:
            break;
    }
    if (pool) return pool->GetObject();
    const auto& colors = BlockDefault::Colors();
    auto it = colors.find(b->type);
    // The empty check also protects front() below, which needs at least one colour.
    if (it == colors.end() || it->second.empty()) return nullptr;
    // A block that took a colour (an egg) breaks in that colour.
    host::Color color = it->second.front();
    // The index is used only when it lies inside this type's list. With three colours, k = 2 takes
    // the last, while k = -1 or k = 3 keeps the first.
    if (const int k = b->MergeColorIndex(); k >= 0 && k < int(it->second.size()))
        color = it->second[size_t(k)];
    host::Object* o = commonExplodeEffectPool->GetObject();
    // All types on the fallback share this one pool, so the colour has to be set on each take, or
    // the pieces could show that of an earlier block.
    if (auto* ps = o ? o->GetComponent<host::PieceScatter>() : nullptr) ps->color = color;
    return o;
}

}  // namespace Tessel
