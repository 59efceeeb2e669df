/*
 * Describes the special tiles and the blockers as tables and turns each row into a factory
 * registered under a resource path, next to factories for boosters and effects.
 * RegisterTileTemplates does the registering and builds nothing itself. When a tile is asked for
 * by its path, the factory runs MakeTile, which creates the object and its renderer, lets
 * AddBlockClass choose the class by name, and then adds life, pictures, pips and contained items.
 * The order of pictures in a row matters, since the block classes pick them by life, state or
 * colour.
 */
#include "boosters/TileTemplates.h"

#include "board/TileDefaults.h"
#include "boosters/Boosters.h"
#include "boosters/ComboBoosterEffect.h"
#include "host/Assets.h"
#include "host/Collider2D.h"
#include "host/LineRenderer.h"
#include "host/Pictures.h"
#include "host/Resources.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

namespace {
using B = BlockType;
using D = BlockShoot::DIR;
// Side of a board cell in world units. Sizes and offsets of the tiles below are multiples of it,
// so they scale together.
constexpr float CELL = 0.62f;
}  // namespace

// Colour blocks, Empty and None keep the board's plain templates (class Block).
const std::vector<TileTemplate>& TileTemplates() {
    // clang-format off
    static const std::vector<TileTemplate> t{
        //  type            class                    life sprites                                                     pips contains                              merge
        {B::Ball,           "BlockDynamicsMerge",    1, {"Tiles/Ball"},                                               0, {},                                      B::None},
        {B::Stone,          "BlockStaticsMerge",     1, {"Tiles/Stone"},                                              0, {},                                      B::None},
        // Only boosters break a metal box: no block is ever of its own type.
        {B::MetalBox,       "BlockStaticsMerge",     1, {"Tiles/MetalBox"},                                           0, {},                                      B::MetalBox},
        {B::Box1,           "BlockStaticsMerge",     1, {"Tiles/Box1"},                                               0, {},                                      B::Block1},
        {B::Box2,           "BlockStaticsMerge",     1, {"Tiles/Box2"},                                               0, {},                                      B::Block2},
        {B::Box3,           "BlockStaticsMerge",     1, {"Tiles/Box3"},                                               0, {},                                      B::Block3},
        {B::Box4,           "BlockStaticsMerge",     1, {"Tiles/Box4"},                                               0, {},                                      B::Block4},
        {B::Box5,           "BlockStaticsMerge",     1, {"Tiles/Box5"},                                               0, {},                                      B::Block5},
        {B::Box6,           "BlockStaticsMerge",     1, {"Tiles/Box6"},                                               0, {},                                      B::Block6},
        // Its lives come from the level cell (1 to 5 drawn).
        {B::LifeBox,        "BlockStaticsMerge",     3, {"Tiles/LifeBox_Life1", "Tiles/LifeBox_Life2", "Tiles/LifeBox_Life3", "Tiles/LifeBox_Life4", "Tiles/LifeBox_Life5"}, 0, {}, B::None},
        {B::Lamp,           "BlockDynamicsMerge",    2, {"Tiles/Lamp_Life1", "Tiles/Lamp_Life2"},                     0, {},                                      B::None},
        {B::Honey,          "BlockStaticsMerge",     3, {"Tiles/Honey_Life1", "Tiles/Honey_Life2", "Tiles/Honey_Life3"}, 0, {},                                   B::None},
        {B::Watermelon,     "BlockDynamicsMerge",    3, {"Tiles/Watermelon_Life1", "Tiles/Watermelon_Life2", "Tiles/Watermelon_Life3"}, 2, {},                    B::None},
        // Sprites: the plain egg, then one per colour it may take.
        {B::Egg,            "BlockColorMerge",       2, {"Tiles/Egg", "Tiles/Egg_Block1", "Tiles/Egg_Block2", "Tiles/Egg_Block3", "Tiles/Egg_Block4", "Tiles/Egg_Block5", "Tiles/Egg_Block6"}, 0, {}, B::None},
        // State pictures: open (life 1), closed (full life).
        {B::GemBox,         "BlockAutoResetMerge",   2, {"Tiles/GemBox_Open", "Tiles/GemBox_Closed"},                 0, {},                                      B::None},
        {B::Shell,          "BlockAutoSwitchMerge",  2, {"Tiles/Shell_Open", "Tiles/Shell_Closed"},                   0, {},                                      B::None},
        {B::SmallHorse,     "BlockStaticsMerge",     1, {"Tiles/SmallHorse"},                                         0, {},                                      B::None},
        {B::Jelly,          "BlockWithAttack",       1, {"Tiles/Jelly"},                                              0, {},                                      B::None},
        {B::CarrotPot,      "BlockShoot",            1, {"Tiles/CarrotPot"},                                          0, {},                                      B::None, B::Carrot, BlockerType::None, D::LEFT},
        // Its facing comes from the level cell's life (0 up, 1 down, 2 left, 3 right).
        {B::Fish,           "BlockShoot",            1, {"Tiles/Fish"},                                               0, {},                                      B::None, B::None, BlockerType::Ice, D::LEFT},
        {B::Collectable,    "BlockNormalCollection", 1, {"Tiles/Collectable"},                                        0, {},                                      B::None},
        {B::Carrot,         "BlockNormalCollection", 1, {"Tiles/Carrot"},                                             0, {},                                      B::None},
        {B::BigCollectable, "BlockBigCollection",    1, {"Tiles/BigCollectable"},                                     0, {},                                      B::None},
        {B::BigBearPool,    "BlockBigMerge",         3, {"Tiles/BigBearPool"},                                        3, {B::BigBear, B::BigBear, B::BigBear},    B::None},
        {B::CanPool,        "BlockBigMerge",         3, {"Tiles/CanPool"},                                            3, {B::Can, B::Can, B::Can},                B::None},
        {B::BigSpot,        "BigSpotBlock",          1, {"Tiles/BigSpot"},                                            0, {},                                      B::None},
    };
    // clang-format on
    return t;
}

// The two flags of a row are BlockInput and LockBlock, in that order. The table is built at the
// first call and shared afterwards.
const std::vector<BlockerTemplate>& BlockerTemplates() {
    // Ice freezes its tile and refuses taps; a bubble holds its tile but may be tapped through.
    static const std::vector<BlockerTemplate> t{
        {BlockerType::Ice, "IceBlocker", true, true},
        {BlockerType::Bubble, "BubbleBlocker", false, true},
    };
    return t;
}

// Returns null for a type without a row, such as the colour blocks, so callers must test the
// result. The pointer leads into the static table and stays valid.
const TileTemplate* FindTileTemplate(BlockType type) {
    for (const auto& t : TileTemplates())
        if (t.type == type) return &t;
    return nullptr;
}

namespace {

// Looks for the path as .svg or .png and gives null when neither exists. The tile is still built
// then, and ShowSprite keeps the current picture when handed a null one.
host::PicturePtr Picture(const std::string& path) {
    if (!host::Assets::Resolve(path, {".svg", ".png"})) return nullptr;
    return host::LoadPicture(path);
}

// Keeps one entry per path even when a picture is missing, because the position in the list is
// what the block classes look up: a null in place of life 2 must not shift life 3 down. `from`
// skips leading entries.
std::vector<host::PicturePtr> Pictures(const std::vector<std::string>& paths, size_t from = 0) {
    std::vector<host::PicturePtr> out;
    for (size_t i = from; i < paths.size(); ++i) out.push_back(Picture(paths[i]));
    return out;
}

// The class is chosen by the exact text in the table's class column. A name that matches none of
// the cases gives a plain Block, so a new class needs a case here as well as a row.
Block* AddBlockClass(host::Object& o, const TileTemplate& t) {
    const std::string& c = t.cls;
    if (c == "BlockStaticsMerge") return o.AddComponent<BlockStaticsMerge>(t.type);
    if (c == "BlockDynamicsMerge") return o.AddComponent<BlockDynamicsMerge>(t.type);
    if (c == "BlockAutoResetMerge") {
        auto* b = o.AddComponent<BlockAutoResetMerge>(t.type);
        // Index 0 is the open picture and the last one the closed picture, the order RefreshImg
        // expects: a gem box with one life left reads index 0.
        b->statePic = Pictures(t.sprites);
        b->defaultSprite = b->statePic.empty() ? nullptr : b->statePic.back();
        return b;
    }
    if (c == "BlockAutoSwitchMerge") {
        auto* b = o.AddComponent<BlockAutoSwitchMerge>(t.type);
        // The switching block reads index 0 for open and 1 for closed whatever its life is, so
        // this order has to hold here too.
        b->statePic = Pictures(t.sprites);
        b->defaultSprite = b->statePic.empty() ? nullptr : b->statePic.back();
        return b;
    }
    if (c == "BlockColorMerge") {
        auto* b = o.AddComponent<BlockColorMerge>(t.type);
        // The first picture is the plain one and is left out: the egg's seven pictures leave six,
        // one per colour, starting with Block1. MakeTile passes the plain one to `BlockSprites`.
        b->prepareImages = Pictures(t.sprites, 1);
        return b;
    }
    if (c == "BlockWithAttack") return o.AddComponent<BlockWithAttack>(t.type);
    if (c == "BlockShoot") {
        auto* b = o.AddComponent<BlockShoot>(t.type);
        // Only shooting blocks read the last three columns of the table. The facing is a default
        // until ApplyFacing runs with the final `dir`.
        b->BulletType = t.bullet;
        b->CoverType = t.cover;
        b->dir = t.facing;
        return b;
    }
    if (c == "BlockNormalCollection") return o.AddComponent<BlockNormalCollection>(t.type);
    if (c == "BlockBigCollection") return o.AddComponent<BlockBigCollection>(t.type);
    if (c == "BlockBigMerge") return o.AddComponent<BlockBigMerge>(t.type);
    if (c == "BigSpotBlock") return o.AddComponent<BigSpotBlock>(t.type);
    if (c == "BlockStatics") return o.AddComponent<BlockStatics>(t.type);
    return o.AddComponent<Block>(t.type);
}

host::Object* MakeTile(const TileTemplate& t, host::Object* parent) {
    host::Object* o = host::CreateObject(std::string(host::EnumName(t.type)), parent);
    // These two classes cover four cells; the BigSpot tiles on the other three are tiles of their
    // own and keep the normal size.
    const bool big = t.cls == "BlockBigMerge" || t.cls == "BlockBigCollection";
    // The last picture is only the starting one. For a LifeBox it shows five lives although the
    // row gives 3; when the tile spawns, RefreshLife picks the picture that fits its life.
    auto* sr = o->AddComponent<host::SpriteRenderer>(Picture(t.sprites.empty() ? "" : t.sprites.back()));
    // A big tile is 1.24 units square. With its pivot at a quarter, 0.31 units or half a cell lie
    // left of and below its position, so that position is the centre of the lower-left cell.
    sr->size = big ? host::Vec2{CELL * 2, CELL * 2} : host::Vec2{CELL, CELL};
    // A big block stands on its lower-left cell and covers the three spots above and right.
    if (big) sr->pivot = {0.25f, 0.25f};
    // Tiles whose role is Outside get neither tag nor collider. The collider is one cell in size
    // even for a big tile, because its other cells are held by separate spots.
    if (TapRoleOf(t.type) != TapRole::Outside) {
        o->tag = "Block";
        o->AddComponent<host::BoxCollider2D>()->size = {CELL, CELL};
    }
    Block* b = AddBlockClass(*o, t);
    // Both values are set, since BlockAutoSwitchMerge compares them when it spawns: equal values
    // mean closed, so a shell is closed unless the level changes its life.
    b->Life = b->maxLife = t.life;
    // The cast also matches the classes derived from BlockMerge. Three of them choose pictures by
    // state or colour, so they do not get the full list, which RefreshLife would index by life.
    if (auto* m = dynamic_cast<BlockMerge*>(b)) {
        m->mergeType = t.mergeType;
        if (t.cls != "BlockColorMerge" && t.cls != "BlockAutoResetMerge" && t.cls != "BlockAutoSwitchMerge")
            m->BlockSprites = Pictures(t.sprites);
        // Just the plain picture goes in, which BlockColorMerge shows on every spawn.
        if (t.cls == "BlockColorMerge" && !t.sprites.empty()) m->BlockSprites = {Picture(t.sprites.front())};
    }
    // BlockBigMerge is not a BlockMerge and has a `mergeType` of its own, so the branch above
    // misses it.
    if (auto* bm = dynamic_cast<BlockBigMerge*>(b)) bm->mergeType = t.mergeType;
    // The pip count has to fit the class: BlockMerge shows one fewer than its lives, so a
    // watermelon with 3 lives has 2 pips, while a container with 3 lives has 3.
    for (int i = 0; i < t.pips; ++i) {
        host::Object* pip = host::CreateObject("Pip", o);
        // Pips run to the right from the lower-left corner, 0.124 units apart: x is -0.217 for the
        // first and -0.093 for the second.
        pip->transform().localPosition = {-CELL * 0.35f + i * CELL * 0.2f, -CELL * 0.35f, 0};
        pip->AddComponent<host::SpriteRenderer>(Picture("Tiles/Pip"))->size = {CELL * 0.18f, CELL * 0.18f};
        // The blocks find their pips by this component, not by the object's name.
        pip->AddComponent<LifePip>();
    }
    // Items become children of the container, where CollectChildren finds them in this order and
    // records their places. ReleaseContainer uses the remaining life as an index, so the list
    // should be as long as the life; both containers in the table have 3 of each.
    for (size_t i = 0; i < t.contains.size(); ++i) {
        const std::string name(host::EnumName(t.contains[i]));
        host::Object* item = host::CreateObject(name, o);
        // Placed over the middle of the four cells: x is 0.062, 0.248 and 0.434 for three items,
        // and y is 0.31.
        item->transform().localPosition = {CELL * (0.1f + 0.3f * float(i)), CELL * 0.5f, 0};
        item->AddComponent<host::SpriteRenderer>(Picture("Tiles/" + name))->size = {CELL * 0.5f, CELL * 0.5f};
        // A plain Block without tag or collider, since the item is not a tile on the board while
        // it lies in the container.
        item->AddComponent<Block>(t.contains[i]);
    }
    return o;
}

// `type` gives the path, the object's name and the booster's type; `args` go to the constructor.
// That is why the bombs name their type twice, once for each use.
template <class T, class... A>
void RegisterBooster(BoosterType type, A... args) {
    const std::string name(host::EnumName(type));
    const std::string path = "Boosters/" + name;
    // Everything is captured by value because the factory runs long after this function has
    // returned, once per booster created.
    host::Resources::RegisterTemplate(path, [path, name, type, args...](host::Object* parent) {
        host::Object* o = host::CreateObject(name, parent);
        o->AddComponent<host::SpriteRenderer>(Picture(path))->size = {CELL, CELL};
        o->tag = "Block";
        o->AddComponent<host::BoxCollider2D>()->size = {CELL, CELL};
        T* b = o->AddComponent<T>(args...);
        // Set after construction so that classes built without arguments get their type too.
        b->type = type;
        // Resolved at compile time: only a class with a `sprList` member gets the six colour
        // pictures, and the others compile without it. A missing picture stays in the list as
        // null, so the colour positions hold.
        if constexpr (requires { b->sprList; }) {
            for (int k = 1; k <= 6; ++k) b->sprList.push_back(Picture(path + "_Block" + std::to_string(k)));
        }
        return o;
    });
}

}  // namespace

// Has to run before a tile, booster, blocker or effect is requested by path. Pictures are loaded
// inside the factories, so registering reads none of them.
void RegisterTileTemplates() {
    // The path comes from the name of the type, as in "Tiles/Ball", and each factory keeps its own
    // copy of the row.
    for (const TileTemplate& t : TileTemplates())
        host::Resources::RegisterTemplate("Tiles/" + std::string(host::EnumName(t.type)),
                                          [t](host::Object* parent) { return MakeTile(t, parent); });
    RegisterBooster<Bomb>(BoosterType::HorizontalBomb, BoosterType::HorizontalBomb,
                          Bomb::Direction::Horizontal);
    RegisterBooster<Bomb>(BoosterType::VerticalBomb, BoosterType::VerticalBomb, Bomb::Direction::Vertical);
    RegisterBooster<Bomb>(BoosterType::CrossBomb, BoosterType::CrossBomb, Bomb::Direction::All);
    RegisterBooster<Dynamite>(BoosterType::Dynamite);
    RegisterBooster<BigDynamite>(BoosterType::BigDynamite);
    RegisterBooster<ColorBomb>(BoosterType::ColorBomb);
    RegisterBooster<ColorGenBomb>(BoosterType::ColorGenBomb);
    RegisterBooster<BigColorBomb>(BoosterType::BigColorBomb);
    // The path follows the booster type and not the class, so this one is found under
    // "Boosters/BigCrossDynamite".
    RegisterBooster<BigCrossBomb>(BoosterType::BigCrossDynamite);
    for (const BlockerTemplate& bt : BlockerTemplates()) {
        const std::string name(host::EnumName(bt.type));
        const std::string path = "Blockers/" + name;
        host::Resources::RegisterTemplate(path, [path, name, bt](host::Object* parent) {
            host::Object* o = host::CreateObject(name, parent);
            o->AddComponent<host::SpriteRenderer>(Picture(path))->size = {CELL, CELL};
            o->tag = "Blocker";
            // The class depends on the type alone, and anything but Ice becomes a BubbleBlocker; a
            // third kind of blocker needs a branch here besides its row. The cast gives both
            // branches the common type that the conditional needs.
            Blocker* b = bt.type == BlockerType::Ice
                             ? static_cast<Blocker*>(o->AddComponent<IceBlocker>(bt.type))
                             : o->AddComponent<BubbleBlocker>(bt.type);
            // The flags come from the row and not from the class: ice has both set, a bubble only
            // LockBlock.
            b->BlockInput = bt.BlockInput;
            b->LockBlock = bt.LockBlock;
            return o;
        });
    }
    // Only width and picture are set here; the points of the line are left to the code that uses
    // the laser.
    host::Resources::RegisterTemplate("Effects/Laser", [](host::Object* parent) {
        host::Object* o = host::CreateObject("Laser", parent);
        auto* line = o->AddComponent<host::LineRenderer>();
        line->width = 0.08f;
        line->picture = Picture("Effects/Laser");
        return o;
    });
    for (const char* path : {"Effects/ComboSpawn", "Effects/ComboColorBomb"}) {
        // Copied into a string that the factory keeps. The object's name is the part after the
        // slash: "Effects/ComboSpawn" gives "ComboSpawn".
        const std::string p = path;
        host::Resources::RegisterTemplate(p, [p](host::Object* parent) {
            host::Object* o = host::CreateObject(p.substr(p.find('/') + 1), parent);
            o->AddComponent<host::SpriteRenderer>(Picture(p))->size = {CELL * 1.5f, CELL * 1.5f};
            o->AddComponent<ComboBoosterEffect>();
            return o;
        });
    }
}

}  // namespace Tessel
