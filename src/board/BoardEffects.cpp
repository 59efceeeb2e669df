/*
 * Turns bare effect templates into running effects. DressEffect takes the name after the path's
 * first slash, looks it up in a recipe table built once, and has Dress add the emitters, child
 * objects and behaviours the recipe asks for; the EffectPlayer it adds first also marks the object
 * as dressed. From then on the behaviours work frame by frame: EffectPlayer starts the particles
 * on the first update after enabling, and the others drive scale, opacity, rotation and sorting.
 * Dress and the behaviours meet through child names such as End, Booster1 and Booster2, which must
 * match on both sides.
 */
#include "board/BoardEffects.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "board/TileDefaults.h"
#include "boosters/ComboBoosterEffect.h"
#include "core/BlockPalette.h"
#include "host/Animator.h"
#include "host/Assets.h"
#include "host/Engine.h"
#include "host/LineRenderer.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"
#include "host/Time.h"

namespace Tessel {

namespace {

// Root and pair sizes in the recipes count cells and are multiplied by this; emitter sizes and
// speeds go to the particle systems as they stand.
constexpr float CELL = 0.62f;
constexpr float PI = 3.14159265f;

// 0xffe08a becomes red 255, green 224, blue 138.
host::Color Hex(uint32_t rgb) {
    return host::Color::RGB8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// A board picture when the assets have it; tests and tools run without pictures.
host::PicturePtr Picture(const std::string& path) {
    if (!host::Assets::Resolve(path, {".svg", ".png"})) return nullptr;
    return host::LoadPicture(path);
}

struct Burst {
    int count = 8;
    float speedMin = 1.5f, speedMax = 3.5f;
    float gravity = 0;
    float size = 0.16f;
    float sizeEnd = 1;
    float lifetime = 0.6f;
    float spin = 0;
    float alphaEnd = 0;
    // In degrees; a spread of 360 covers the full circle, so the direction matters only for
    // narrower jets such as the line blasts' 14.
    float direction = 90, spread = 360;
    float rate = 0;  // per second, for ever: trails and glows
};

// The emitter sits on a child of its own, so one effect can carry several. A picture name that is
// empty or does not resolve leaves the system without a picture.
host::ParticleSystem* AddParticles(host::Object& fx, const std::string& name, const std::string& picture,
                                   host::Color tint, const Burst& b, const std::string& layer = "Game",
                                   int order = 500) {
    host::Object* o = host::CreateObject(name, &fx);
    auto* ps = o->AddComponent<host::ParticleSystem>();
    ps->picture = picture.empty() ? nullptr : Picture(picture);
    ps->startColor = tint;
    ps->burstCount = b.count;
    ps->startSpeedMin = b.speedMin;
    ps->startSpeedMax = b.speedMax;
    ps->gravity = b.gravity;
    ps->startSize = b.size;
    ps->sizeOverLifeEnd = b.sizeEnd;
    ps->lifetime = b.lifetime;
    ps->spinMax = b.spin;
    ps->alphaOverLifeEnd = b.alphaEnd;
    ps->direction = b.direction;
    ps->spreadAngle = b.spread;
    // A rate adds to the burst and does not replace it: the laser's sparks have a count of 4 and
    // 30 a second, while the trails set the count to 0 to have the steady stream alone.
    if (b.rate > 0) {
        ps->emissionRate = b.rate;
        ps->loop = true;
    }
    ps->sortingLayerName = layer;
    ps->sortingOrder = order;
    return ps;
}

// Null when the root has no sprite, as with a beam that draws a line; the caller must check.
host::SpriteRenderer* RootSprite(host::Object& fx, host::Vec2 size, const std::string& layer, int order) {
    auto* sr = fx.GetComponent<host::SpriteRenderer>();
    if (!sr) return nullptr;
    sr->size = size;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

FlashSprite* AddFlash(host::Object& o, float duration, float from, float to, float spin = 0) {
    auto* f = o.AddComponent<FlashSprite>();
    f->duration = duration;
    f->scaleFrom = from;
    f->scaleTo = to;
    f->spin = spin;
    return f;
}

}  // namespace

// Keeps the order of BLOCK_PALETTE. MakeRecipes takes entry k - 1 for block k, up to 6, so the
// palette needs at least six colours, in block order.
const std::vector<host::Color>& BlockSparkColors() {
    static const std::vector<host::Color> c = [] {
        std::vector<host::Color> v;
        for (const PaletteColor& p : BLOCK_PALETTE) v.push_back(Hex(p.rgb));
        return v;
    }();
    return c;
}

// Each enabling starts the effect afresh: what is left of an earlier run is cleared here, but
// nothing plays until the next Update, so a position or colour set right after enabling still
// counts.
void EffectPlayer::OnEnable() {
    started_ = false;
    for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>(true)) p->Clear();
    for (auto* p : object().GetComponentsInChildren<host::PieceScatter>(true)) p->Clear();
}

void EffectPlayer::Update() {
    // The tint is copied on every update, and before the start below, so the first sparks already
    // have the pieces' colour.
    if (tintFromScatter)
        if (auto* scatter = object().GetComponent<host::PieceScatter>())
            for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>())
                p->startColor = scatter->color;
    if (started_) return;
    started_ = true;
    for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>())
        if (!p->IsAlive()) p->Play();
}

host::Vec3 FlashSprite::ScaleAt(float seconds) const {
    const float t = duration > 0 ? host::mathf::Clamp01(seconds / duration) : 1;
    const float ease = 1 - (1 - t) * (1 - t);
    const float s = host::mathf::Lerp(scaleFrom, scaleTo, ease);
    return {axis == 2 ? 1 : s, axis == 1 ? 1 : s, transform().localScale.z};
}

void FlashSprite::Update() {
    elapsed_ += host::Time::DeltaTime();
    const float t = duration > 0 ? host::mathf::Clamp01(elapsed_ / duration) : 1;
    const host::Vec3 scale = ScaleAt(elapsed_);
    host::Vec3& sc = transform().localScale;
    sc.x = scale.x;
    sc.y = scale.y;
    transform().localRotation += spin * host::Time::DeltaTime();
    // Squaring t holds the fade back: halfway through, only a quarter of the change from alphaFrom
    // to alphaTo is done, while the scale has already made three quarters of its own.
    if (auto* sr = object().GetComponent<host::SpriteRenderer>())
        sr->color.a = host::mathf::Lerp(alphaFrom, alphaTo, t * t);
}

void GlowPulse::Update() {
    // Re-sorting the tile re-sorts its children after it; the glow belongs just behind it.
    if (const host::Transform* parent = transform().parent()) {
        auto* own = object().GetComponent<host::SpriteRenderer>();
        auto* tile = parent->object().GetComponent<host::SpriteRenderer>();
        if (own && tile) {
            // Copied on every update, because the tile's layer and order can change while the glow
            // hangs on it. With the tile at 10 the glow draws at 9 and its sparkles at 11.
            own->sortingLayerName = tile->sortingLayerName;
            own->sortingOrder = tile->sortingOrder - 1;
            for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>()) {
                p->sortingLayerName = tile->sortingLayerName;
                p->sortingOrder = tile->sortingOrder + 1;
            }
        }
    }
    const float cycle = std::max(0.01f, period);
    // The rests are taken out of shown_, while elapsed_ runs on. The rotation below uses the
    // difference of two shown times, so the spin halts with the pulse and goes on from the same
    // angle.
    const float before = shown_;
    elapsed_ += host::Time::DeltaTime();
    // The glow is brightest a quarter into its cycle: it rests there, so the tile stays lit.
    float restLeft = 0;
    shown_ = host::RestedTime(elapsed_, cycle, restAfter, 0.25f, restFor, &restLeft);
    const float w = 0.5f + 0.5f * std::sin(2 * PI * shown_ / cycle);
    const float s = ScaleAt(shown_);
    transform().localScale = {s, s, 1};
    transform().localRotation += spin * (shown_ - before);
    if (auto* sr = object().GetComponent<host::SpriteRenderer>())
        sr->color.a = host::mathf::Lerp(alphaLow, alphaHigh, w);
    // Its sparkles pause with it, and the loop of a still board sleeps until it pulses again.
    const bool resting = restLeft > 0;
    // Acts only on the change, so that Play and Stop are not called anew in every frame.
    if (resting != resting_) {
        resting_ = resting;
        for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>())
            resting ? p->Stop() : p->Play();
    }
    // While resting it only asks for a step by the time the rest ends; while pulsing it reports
    // motion on each update. Without a current engine both are skipped.
    if (host::Engine* engine = host::Engine::CurrentOrNull()) {
        if (resting)
            engine->RequestStepWithin(restLeft);
        else
            engine->NoteMotion(object(), "glow");
    }
}

// The same wave drives the opacity, so size and brightness peak together. With a period of 1 the
// scale is midway at 0, scaleHigh at 0.25 and scaleLow at 0.75. Update passes the shown time; the
// elapsed one would pulse on through the rests.
float GlowPulse::ScaleAt(float seconds) const {
    const float cycle = std::max(0.01f, period);
    const float w = 0.5f + 0.5f * std::sin(2 * PI * seconds / cycle);
    return host::mathf::Lerp(scaleLow, scaleHigh, w);
}

void FaceMotion::Update() {
    const host::Vec3 now = transform().position();
    // The first update has no earlier position to compare with and only records one.
    if (known_) {
        const float dx = now.x - last_.x, dy = now.y - last_.y;
        // Only a real step turns it; a standing trail keeps its last heading.
        if (dx * dx + dy * dy > 1e-6f) {
            // Degrees counted from the right, so straight up is 90. The parent's rotation comes
            // off because only the local angle is set: under a parent turned by 30, moving up
            // gives 60.
            float world = std::atan2(dy, dx) * 180 / PI;
            const host::Transform* parent = transform().parent();
            if (parent) world -= parent->rotation();
            transform().localRotation = world;
        }
    }
    last_ = now;
    known_ = true;
}

void LaserPulse::Update() {
    elapsed_ += host::Time::DeltaTime();
    auto* line = object().GetComponent<host::LineRenderer>();
    if (!line) return;
    // Swings between 0.31 and 0.45, a little over six times a second.
    line->width = 0.38f + 0.07f * std::sin(elapsed_ * 40);
    // The sparks of the laser recipe hang on this child, so moving it keeps them at the beam's
    // tip. A line in local space stores its end as an offset, which is added to the root's
    // position.
    if (host::Transform* end = transform().Find("End")) {
        end->SetPosition(line->useWorldSpace ? line->endPosition
                                             : transform().position() + line->endPosition);
    }
}

// Both boosters circle on one radius, half a turn apart, and meet in the middle: the radius runs
// from 0.341 down to 0 while they make one and a quarter turns.
void ComboPair::Update() {
    elapsed_ += host::Time::DeltaTime();
    auto* combo = object().GetComponent<ComboBoosterEffect>();
    const float t = duration > 0 ? host::mathf::Clamp01(elapsed_ / duration) : 1;
    const float radius = CELL * 0.55f * (1 - t);
    const float angle = 2 * PI * 1.25f * t;
    for (int i = 0; i < 2; ++i) {
        host::Transform* side = transform().Find(i == 0 ? "Booster1" : "Booster2");
        if (!side) continue;
        auto* sr = side->object().GetComponent<host::SpriteRenderer>();
        // Read again on each update, so the pictures may be set on the ComboBoosterEffect after
        // the effect is dressed.
        if (sr && combo) sr->sprite = i == 0 ? combo->spr1 : combo->spr2;
        const float a = angle + PI * float(i);
        side->localPosition = {radius * std::cos(a), radius * std::sin(a), 0};
        const float s = 1 - COMBO_SHRINK * t;
        side->localScale = {s, s, 1};
        // Opaque for the first four fifths, then gone by the end: t = 0.9 gives 0.5.
        if (sr) sr->color.a = t < 0.8f ? 1 : 1 - (t - 0.8f) / 0.2f;
    }
}

namespace {

// ---- Effect recipes: what each effect template is dressed with, keyed by its name.

// An emitter's picture that stands for the template's own (the pieces a breaking tile throws).
constexpr std::string_view OWN_PICTURE = "<own>";

// One particle system of an effect, on a child object of its root.
struct Emitter {
    std::string name;
    std::string picture;  // "" draws plain dots
    host::Color tint = host::Color::White();
    Burst burst;
    std::string layer = "Game";
    int order = 500;
    std::string under;  // made on a child of this name (the far end of a beam) instead of the root
};

// The root's piece scatter: what a breaking tile throws of itself.
struct Pieces {
    std::string tile;    // the tile picture that is cut up; "" keeps the template's
    int cut = 0;         // pieces per side; 0 keeps the template's
    bool none = false;   // throws nothing of the tile (the duck flies off whole)
    bool sorted = true;  // drawn on the board, under the sparks
};

// The root's own renderer: its sprite, or the beam's line.
struct Root {
    host::Vec2 cells;  // the sprite's size in cells
    std::string layer = "Game";
    int order = 0;
    // 0 hides the root's sprite but keeps its picture, which the swirl of a pair copies.
    float alpha = 1;
    std::optional<host::Vec2> pivot;
    std::string picture;  // replaces the template's picture
};

struct Flash {
    float duration, from, to, spin = 0;
    // 0 scales both ways, 1 the width only, 2 the height only.
    int axis = 0;
    float alphaFrom = 1;
};

struct Glow {
    float period, spin = 0;
};

// Sparks in each of the six block colours.
struct Rainbow {
    int each;
    float speed, size;
};

// The two boosters of a combo circling into one another, over a swirl of the root's picture.
struct Pair {
    float cells;  // each booster's size
    int order;
};

// A part left unset adds nothing and leaves the template's own components as they are.
struct EffectRecipe {
    std::optional<Pieces> pieces;
    bool tintFromScatter = false;  // the sparks take the colour the board gives the pieces
    std::optional<Root> root;
    std::optional<Flash> flash;  // on the root, or on the swirl of a pair
    std::optional<Glow> glow;
    bool facesMotion = false;
    bool beam = false;  // the laser's flickering width and running end
    std::optional<Pair> pair;
    std::vector<Emitter> emitters;
    std::optional<Rainbow> rainbow;
};

using RecipeTable = std::map<std::string, EffectRecipe, std::less<>>;

// The tile table's tint of a type, white when it has none.
host::Color TableTint(BlockType t) {
    const auto& colors = BlockDefault::Colors();
    auto it = colors.find(t);
    return it == colors.end() || it->second.empty() ? host::Color{} : it->second.front();
}

// A tile breaking: its own picture in pieces, shards of its colour and a few sparks.
EffectRecipe Shards(const std::string& tile, int cut, host::Color sparks, int shardCount = 6,
                    float sparkSpin = 200) {
    EffectRecipe r;
    // The cut counts per side: 3 gives 3 by 3, nine pieces.
    r.pieces = Pieces{.tile = tile, .cut = cut};
    // Dress replaces the marker with the effect's own path, so the shards use the picture filed
    // under the same path as the effect.
    r.emitters = {{.name = "Shards",
                   .picture = std::string(OWN_PICTURE),
                   .burst = {.count = shardCount,
                             .speedMin = 2,
                             .speedMax = 4.5f,
                             .gravity = 11,
                             .size = 0.17f,
                             .sizeEnd = 0.7f,
                             .lifetime = 0.75f,
                             .spin = 420,
                             .alphaEnd = 0.3f}},
                  {.name = "Sparks",
                   .picture = "Effects/Spark",
                   .tint = sparks,
                   .burst = {.count = 8,
                             .speedMin = 1.2f,
                             .speedMax = 3,
                             .size = 0.16f,
                             .sizeEnd = 0,
                             .lifetime = 0.4f,
                             .spin = sparkSpin}}};
    return r;
}

// A line blast: a white streak along the line and sparks jetting both ways.
EffectRecipe Line(bool horizontal) {
    EffectRecipe r;
    // In cells: 18 by 0.9 comes to 11.16 by 0.558 world units. The vertical blast swaps the two
    // and stretches its height instead of its width.
    const host::Vec2 along{18, 0.9f};
    r.root = Root{.cells = horizontal ? along : host::Vec2{along.y, along.x}, .order = 2000};
    r.flash = Flash{.duration = 0.45f, .from = 0.1f, .to = 1, .axis = horizontal ? 1 : 2};
    // The two jets point opposite ways: 0 and 180 for a row, 90 and 270 for a column.
    const float first = horizontal ? 0.0f : 90.0f;
    for (float dir : {first, first + 180})
        r.emitters.push_back({.name = "Jet" + std::to_string(int(dir)),
                              .picture = "Effects/Spark",
                              .tint = Hex(0xffe08a),
                              .burst = {.count = 14,
                                        .speedMin = 8,
                                        .speedMax = 15,
                                        .size = 0.2f,
                                        .sizeEnd = 0.3f,
                                        .lifetime = 0.55f,
                                        .spin = 300,
                                        .direction = dir,
                                        .spread = 14},
                              .order = 2001});
    return r;
}

// Keys are effect names as EffectName cuts them from a path. References into the map stay valid
// while later entries are added, so each block can fill its entry in place.
RecipeTable MakeRecipes() {
    RecipeTable t;
    for (int k = 1; k <= 6; ++k)
        t["Shard_Block" + std::to_string(k)] =
            Shards("Tiles/Block" + std::to_string(k), 3, BlockSparkColors()[size_t(k - 1)]);
    t["Shard_Ball"] = Shards("Tiles/Ball", 2, TableTint(BlockType::Ball));
    t["Shard_SmallHorse"] = Shards("Tiles/SmallHorse", 2, TableTint(BlockType::SmallHorse));
    {
        EffectRecipe& r = t["Shard_Stone"] = Shards("Tiles/Stone", 3, TableTint(BlockType::Stone));
        r.emitters.push_back({.name = "Smoke",
                              .picture = "Effects/Smoke",
                              .tint = Hex(0xd8d2c8).WithAlpha(0.8f),
                              .burst = {.count = 5,
                                        .speedMin = 0.3f,
                                        .speedMax = 1,
                                        .size = 0.35f,
                                        .sizeEnd = 2.2f,
                                        .lifetime = 0.8f}});
    }
    {
        // The shared effect of obstacles: white pieces and sparks, tinted by the block's colour.
        EffectRecipe& r = t["Shard_White"] = Shards("", 0, host::Color::White(), 7, 0);
        // EffectPlayer overwrites the tint of both emitters, so the white given above is only a
        // start value.
        r.tintFromScatter = true;
    }
    {
        // The duck itself flies to the goal panel; only feathers stay behind.
        EffectRecipe& r = t["Feather"];
        r.pieces = Pieces{.none = true, .sorted = false};
        r.emitters = {{.name = "Feathers",
                       .picture = std::string(OWN_PICTURE),
                       .burst = {.count = 7,
                                 .speedMin = 0.8f,
                                 .speedMax = 2.2f,
                                 .gravity = 1.5f,
                                 .size = 0.2f,
                                 .sizeEnd = 0.8f,
                                 .lifetime = 1.2f,
                                 .spin = 160,
                                 .alphaEnd = 0}},
                      {.name = "Sparks",
                       .picture = "Effects/Spark",
                       .tint = Hex(0xfff3a0),
                       .burst = {.count = 6,
                                 .speedMin = 1,
                                 .speedMax = 2.5f,
                                 .size = 0.14f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.4f}}};
    }
    {
        // Dynamite blasts, small and big.
        EffectRecipe& r = t["Smoke"];
        // The flash scales this size: 2.2 cells are 1.364 units, which grow from about 0.55 to
        // 2.18 across. The smoke sorts one below the blast and the sparks one above.
        r.root = Root{.cells = {2.2f, 2.2f}, .order = 1900, .picture = "Effects/Explosion"};
        r.flash = Flash{.duration = 0.45f, .from = 0.4f, .to = 1.6f};
        r.emitters = {{.name = "Smoke",
                       .picture = "Effects/Smoke",
                       .tint = host::Color::White().WithAlpha(0.85f),
                       .burst = {.count = 10,
                                 .speedMin = 0.5f,
                                 .speedMax = 1.8f,
                                 .size = 0.45f,
                                 .sizeEnd = 2.4f,
                                 .lifetime = 0.9f,
                                 .spin = 60},
                       .order = 1899},
                      {.name = "Sparks",
                       .picture = "Effects/Spark",
                       .tint = Hex(0xffb347),
                       .burst = {.count = 18,
                                 .speedMin = 3,
                                 .speedMax = 6.5f,
                                 .gravity = 4,
                                 .size = 0.18f,
                                 .sizeEnd = 0.2f,
                                 .lifetime = 0.6f,
                                 .spin = 300},
                       .order = 1901}};
    }
    for (bool big : {false, true}) {
        EffectRecipe& r = t[big ? "BigColorBurst" : "ColorBurst"];
        r.root = Root{.cells = {2, 2}, .order = 1900};
        r.flash = Flash{.duration = big ? 0.8f : 0.5f, .from = 0.5f, .to = big ? 5.0f : 2.2f, .spin = 180};
        // The count is per colour: with six colours the small burst throws 24 sparks and the big
        // one 48.
        r.rainbow = Rainbow{.each = big ? 8 : 4, .speed = big ? 9.0f : 5.0f, .size = big ? 0.26f : 0.2f};
    }
    {
        EffectRecipe& r = t["BoosterSpawn"];
        r.root = Root{.cells = {1.4f, 1.4f}, .order = 1500};
        r.flash = Flash{.duration = 0.4f, .from = 0.4f, .to = 1.5f, .spin = 90};
        r.emitters = {{.name = "Sparks",
                       .picture = "Effects/Spark",
                       .tint = Hex(0xffe27a),
                       .burst = {.count = 12,
                                 .speedMin = 1.5f,
                                 .speedMax = 3,
                                 .size = 0.18f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.45f,
                                 .spin = 240},
                       .order = 1501}};
    }
    t["LineHorizontal"] = Line(true);
    t["LineVertical"] = Line(false);
    for (bool ice : {true, false}) {
        // The blocker's picture in fragments; the bubble's drops are plain dots.
        EffectRecipe& r = t[ice ? "IceShard" : "BubbleDrop"];
        // The template's sprite is sized but kept invisible; the fragments show the picture
        // instead.
        r.root = Root{.cells = {1, 1}, .order = 1400, .alpha = 0};
        r.emitters = {{.name = "Fragments",
                       .picture = std::string(OWN_PICTURE),
                       .burst = {.count = ice ? 8 : 9,
                                 .speedMin = 1.5f,
                                 .speedMax = ice ? 4.0f : 3.0f,
                                 .gravity = ice ? 11.0f : 6.0f,
                                 .size = ice ? 0.2f : 0.14f,
                                 .sizeEnd = 0.6f,
                                 .lifetime = 0.7f,
                                 .spin = ice ? 360.0f : 0.0f,
                                 .alphaEnd = 0.2f},
                       .order = 1400},
                      {.name = "Sparks",
                       .picture = ice ? "Effects/Spark" : "",
                       .tint = ice ? Hex(0xe6f7ff) : Hex(0xbfe8ff),
                       .burst = {.count = 6,
                                 .speedMin = 0.8f,
                                 .speedMax = 2,
                                 .size = ice ? 0.14f : 0.3f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.35f},
                       .order = 1401}};
    }
    {
        EffectRecipe& r = t["Laser"];
        r.root = Root{.order = 3000};
        r.beam = true;
        // LaserPulse looks for a child called End and moves it with the beam, so the sparks must
        // hang under that very name.
        r.emitters = {{.name = "Sparks",
                       .picture = "Effects/Spark",
                       .tint = Hex(0xfff6c0),
                       .burst = {.count = 4,
                                 .speedMin = 0.8f,
                                 .speedMax = 2,
                                 .size = 0.16f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.3f,
                                 .spin = 300,
                                 .rate = 30},
                       .order = 3001,
                       .under = "End"}};
    }
    for (bool combo : {false, true}) {
        // Above the tiles of the board, below the highlighted tile itself.
        EffectRecipe& r = t[combo ? "ComboGlow" : "Highlight"];
        // The order is only a start value: under a parent with a sprite, GlowPulse takes over that
        // sprite's layer and one order less on each update.
        r.root = Root{.cells = {1.45f, 1.45f}, .order = 0};
        r.glow = Glow{.period = combo ? 0.7f : 1.0f, .spin = combo ? 40.0f : 0.0f};
        if (combo)
            r.emitters = {{.name = "Sparkles",
                           .picture = "Effects/Spark",
                           .tint = Hex(0xfff0a0),
                           .burst = {.count = 0,
                                     .speedMin = 0.2f,
                                     .speedMax = 0.6f,
                                     .size = 0.12f,
                                     .sizeEnd = 0,
                                     .lifetime = 0.8f,
                                     .spin = 120,
                                     .rate = 5},
                           .order = 0}};
    }
    {
        EffectRecipe& r = t["Trail"];
        // The pivot sits at the middle of the right end, and FaceMotion turns the right side
        // towards the heading, so the streak trails behind the moving point.
        r.root = Root{.cells = {1.6f, 0.5f}, .layer = "OutUI", .order = 999, .pivot = host::Vec2{1, 0.5f}};
        r.facesMotion = true;
        // No picture is named, so the dust is plain dots. At 50 a second, each living 0.35
        // seconds, about 17 are there at once.
        r.emitters = {{.name = "Dust",
                       .tint = Hex(0xfff7d6),
                       .burst = {.count = 0,
                                 .speedMin = 0,
                                 .speedMax = 0.3f,
                                 .size = 0.22f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.35f,
                                 .rate = 50},
                       .layer = "OutUI",
                       .order = 998}};
    }
    {
        EffectRecipe& r = t["AwardSpark"];
        r.root = Root{.cells = {0.8f, 0.8f}, .layer = "OutUI", .order = 900};
        r.glow = Glow{.period = 0.3f, .spin = 360};
        r.emitters = {{.name = "Trail",
                       .picture = "Effects/Spark",
                       .tint = Hex(0xffe27a),
                       .burst = {.count = 0,
                                 .speedMin = 0,
                                 .speedMax = 0.5f,
                                 .size = 0.2f,
                                 .sizeEnd = 0,
                                 .lifetime = 0.3f,
                                 .spin = 200,
                                 .rate = 60},
                       .layer = "OutUI",
                       .order = 899}};
    }
    for (bool bomb : {false, true}) {
        // The swirl turns and grows on its own child, so the two boosters keep their size.
        EffectRecipe& r = t[bomb ? "ComboColorBomb" : "ComboSpawn"];
        // The root's sprite is hidden and only lends its picture to the swirl, whose opacity the
        // flash starts at 0.9.
        r.root = Root{.cells = {1.6f, 1.6f}, .order = 1600, .alpha = 0};
        // The negative spin turns the swirl against the boosters' circling, by about 252 degrees
        // in its 0.7 seconds.
        r.flash = Flash{.duration = 0.7f, .from = 0.5f, .to = 1.8f, .spin = -360, .alphaFrom = 0.9f};
        r.pair = Pair{.cells = 1, .order = 1601};
        r.rainbow = Rainbow{.each = bomb ? 4 : 2, .speed = 3, .size = 0.16f};
    }
    return t;
}

// Built on the first call and kept. The tints are copied in at that point, so a later change to
// the tile colour table does not reach the recipes.
const RecipeTable& Recipes() {
    static const RecipeTable table = MakeRecipes();
    return table;
}

// What every rainbow spark shares; the slowest flies at this part of the fastest's speed.
constexpr Burst RAINBOW_SPARK{.sizeEnd = 0.2f, .lifetime = 0.7f, .spin = 180};
// A speed of 5 gives sparks between 2 and 5.
constexpr float RAINBOW_SLOWEST = 0.4f;

// Sparks in each of the six block colours.
void AddRainbowSparks(host::Object& fx, const Rainbow& r) {
    const auto& colors = BlockSparkColors();
    Burst b = RAINBOW_SPARK;
    b.count = r.each;
    b.speedMin = r.speed * RAINBOW_SLOWEST;
    b.speedMax = r.speed;
    b.size = r.size;
    for (size_t k = 0; k < colors.size(); ++k)
        AddParticles(fx, "Sparks" + std::to_string(k + 1), "Effects/Spark", colors[k], b);
}

// The order of the steps matters: the root's picture is set before the swirl copies it, and the
// swirl exists before the flash is put on it. A scatter, sprite or line that the template lacks is
// passed over, not added.
void Dress(const EffectRecipe& r, const std::string& path, host::Object& fx, EffectPlayer& player) {
    player.tintFromScatter = r.tintFromScatter;
    if (r.pieces)
        if (auto* scatter = fx.GetComponent<host::PieceScatter>()) {
            if (r.pieces->none) scatter->picture = nullptr;
            if (!r.pieces->tile.empty()) scatter->picture = Picture(r.pieces->tile);
            if (r.pieces->cut > 0) scatter->columns = scatter->rows = r.pieces->cut;
            // Order 400 keeps the pieces under the emitters' default of 500.
            if (r.pieces->sorted) {
                scatter->sortingLayerName = "Game";
                scatter->sortingOrder = 400;
            }
        }
    // A recipe without a root leaves the root's renderer as the template made it.
    static const Root NO_ROOT;
    const Root& root = r.root ? *r.root : NO_ROOT;
    host::SpriteRenderer* sprite = nullptr;
    if (r.root) {
        if ((sprite = RootSprite(fx, {CELL * root.cells.x, CELL * root.cells.y}, root.layer, root.order))) {
            if (!root.picture.empty()) sprite->sprite = Picture(root.picture);
            if (root.pivot) sprite->pivot = *root.pivot;
        }
        // A beam has a line in place of a sprite: it takes the layer and order, and the size in
        // cells plays no part.
        if (auto* line = fx.GetComponent<host::LineRenderer>()) {
            line->sortingLayerName = root.layer;
            line->sortingOrder = root.order;
        }
    }
    host::Object* flashed = &fx;
    if (r.pair) {
        host::Object* swirl = host::CreateObject("Swirl", &fx);
        auto* swirlSprite = swirl->AddComponent<host::SpriteRenderer>(sprite ? sprite->sprite : nullptr,
                                                                      root.layer, root.order);
        swirlSprite->size = host::Vec2{CELL * root.cells.x, CELL * root.cells.y};
        fx.AddComponent<ComboPair>();
        flashed = swirl;
    }
    // Lasts only where no flash or glow sits on the root, since both write the sprite's opacity on
    // each update. With a pair the flash is on the swirl, so 0 keeps the root hidden.
    if (sprite) sprite->color.a = root.alpha;
    if (r.flash) {
        FlashSprite* f = AddFlash(*flashed, r.flash->duration, r.flash->from, r.flash->to, r.flash->spin);
        f->axis = r.flash->axis;
        f->alphaFrom = r.flash->alphaFrom;
    }
    if (r.glow) {
        auto* glow = fx.AddComponent<GlowPulse>();
        glow->period = r.glow->period;
        glow->spin = r.glow->spin;
    }
    if (r.facesMotion) fx.AddComponent<FaceMotion>();
    if (r.beam) fx.AddComponent<LaserPulse>();
    for (const Emitter& e : r.emitters) {
        host::Object* at = &fx;
        if (!e.under.empty()) {
            // A child the template already has is used; otherwise the first emitter that names it
            // makes it and later ones find it.
            host::Transform* child = fx.transform().Find(e.under);
            at = child ? &child->object() : host::CreateObject(e.under, &fx);
        }
        AddParticles(*at, e.name, e.picture == OWN_PICTURE ? path : e.picture, e.tint, e.burst, e.layer,
                     e.order);
    }
    if (r.pair)
        for (const char* side : {"Booster1", "Booster2"}) {
            // Made without pictures: ComboPair finds them by these names and fills them in from
            // the ComboBoosterEffect, when the root has one.
            host::Object* o = host::CreateObject(side, &fx);
            auto* sr = o->AddComponent<host::SpriteRenderer>(nullptr, root.layer, r.pair->order);
            sr->size = host::Vec2{CELL * r.pair->cells, CELL * r.pair->cells};
        }
    if (r.rainbow) AddRainbowSparks(fx, *r.rainbow);
}

// Cuts at the first slash only: "Effects/Smoke" gives "Smoke", and a deeper path keeps its later
// folders. Without a slash find gives npos, npos + 1 wraps to 0 and the whole path is the name.
std::string_view EffectName(std::string_view path) {
    return path.substr(path.find('/') + 1);
}

}  // namespace

bool HasEffectRecipe(std::string_view path) {
    return Recipes().count(EffectName(path)) > 0;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> EffectRecipeNames() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
    return names;
}

void DressEffect(std::string_view pathView, host::Object& fx) {
    // An EffectPlayer means the object was dressed before; a second pass would double its emitters
    // and behaviours.
    if (fx.GetComponent<EffectPlayer>()) return;
    // Added before the lookup, so that a template without a recipe still has its own particle
    // systems started.
    auto* player = fx.AddComponent<EffectPlayer>();
    const auto& recipes = Recipes();
    auto it = recipes.find(EffectName(pathView));
    if (it == recipes.end()) {
        host::Log::Warn("Effect '{}' has no recipe: it shows only what its template has", pathView);
        return;
    }
    Dress(it->second, std::string(pathView), fx, *player);
}

}  // namespace Tessel
