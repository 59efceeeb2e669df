#include "board/BoardEffects.h"

#include <cmath>
#include <string>

#include "board/TileDefaults.h"
#include "boosters/ComboBoosterEffect.h"
#include "host/Assets.h"
#include "host/LineRenderer.h"
#include "host/ParticleSystem.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"
#include "host/Time.h"

namespace Tessel {

namespace {

constexpr float CELL = 0.62f;
constexpr float PI = 3.14159265f;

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
    float direction = 90, spread = 360;
    float rate = 0;  // per second, for ever: trails and glows
};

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
    if (b.rate > 0) {
        ps->emissionRate = b.rate;
        ps->loop = true;
    }
    ps->sortingLayerName = layer;
    ps->sortingOrder = order;
    return ps;
}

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

// Sparks in each of the six block colours.
void AddRainbowSparks(host::Object& fx, int each, float speed, float size) {
    const auto& colors = BlockSparkColors();
    for (size_t k = 0; k < colors.size(); ++k)
        AddParticles(fx, "Sparks" + std::to_string(k + 1), "Effects/Spark", colors[k],
                     {.count = each,
                      .speedMin = speed * 0.4f,
                      .speedMax = speed,
                      .size = size,
                      .sizeEnd = 0.2f,
                      .lifetime = 0.7f,
                      .spin = 180});
}

// A tile breaking: its own picture in pieces, shards of its colour and a few sparks.
void DressShards(host::Object& fx, const std::string& tilePicture, int cut, const std::string& shard,
                 host::Color sparks) {
    if (auto* scatter = fx.GetComponent<host::PieceScatter>()) {
        scatter->picture = tilePicture.empty() ? nullptr : Picture(tilePicture);
        scatter->columns = scatter->rows = cut;
        scatter->sortingLayerName = "Game";
        scatter->sortingOrder = 400;
    }
    AddParticles(fx, "Shards", shard, host::Color::White(),
                 {.count = 6,
                  .speedMin = 2,
                  .speedMax = 4.5f,
                  .gravity = 11,
                  .size = 0.17f,
                  .sizeEnd = 0.7f,
                  .lifetime = 0.75f,
                  .spin = 420,
                  .alphaEnd = 0.3f});
    AddParticles(fx, "Sparks", "Effects/Spark", sparks,
                 {.count = 8,
                  .speedMin = 1.2f,
                  .speedMax = 3,
                  .size = 0.16f,
                  .sizeEnd = 0,
                  .lifetime = 0.4f,
                  .spin = 200});
}

void DressLine(host::Object& fx, bool horizontal) {
    const float along = CELL * 18, across = CELL * 0.9f;
    if (auto* sr =
            RootSprite(fx, horizontal ? host::Vec2{along, across} : host::Vec2{across, along}, "Game", 2000))
        sr->color = host::Color::White();
    auto* streak = AddFlash(fx, 0.45f, 0.1f, 1);
    streak->axis = horizontal ? 1 : 2;
    streak->alphaFrom = 1;
    const float first = horizontal ? 0.0f : 90.0f;
    for (float dir : {first, first + 180})
        AddParticles(fx, "Jet" + std::to_string(int(dir)), "Effects/Spark", Hex(0xffe08a),
                     {.count = 14,
                      .speedMin = 8,
                      .speedMax = 15,
                      .size = 0.2f,
                      .sizeEnd = 0.3f,
                      .lifetime = 0.55f,
                      .spin = 300,
                      .direction = dir,
                      .spread = 14},
                     "Game", 2001);
}

}  // namespace

const std::vector<host::Color>& BlockSparkColors() {
    static const std::vector<host::Color> c{Hex(0x3d8ef0), Hex(0x56c13a), Hex(0xff9a2e),
                                            Hex(0xa95ce8), Hex(0xef4b4b), Hex(0xffd02e)};
    return c;
}

void EffectPlayer::OnEnable() {
    started_ = false;
    for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>(true)) p->Clear();
    for (auto* p : object().GetComponentsInChildren<host::PieceScatter>(true)) p->Clear();
}

void EffectPlayer::Update() {
    if (tintFromScatter)
        if (auto* scatter = object().GetComponent<host::PieceScatter>())
            for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>())
                p->startColor = scatter->color;
    if (started_) return;
    started_ = true;
    for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>())
        if (!p->IsAlive()) p->Play();
}

void FlashSprite::Update() {
    elapsed_ += host::Time::DeltaTime();
    const float t = duration > 0 ? host::mathf::Clamp01(elapsed_ / duration) : 1;
    const float ease = 1 - (1 - t) * (1 - t);
    const float s = host::mathf::Lerp(scaleFrom, scaleTo, ease);
    host::Vec3& sc = transform().localScale;
    sc.x = axis == 2 ? 1 : s;
    sc.y = axis == 1 ? 1 : s;
    transform().localRotation += spin * host::Time::DeltaTime();
    if (auto* sr = object().GetComponent<host::SpriteRenderer>())
        sr->color.a = host::mathf::Lerp(alphaFrom, alphaTo, t * t);
}

void GlowPulse::Update() {
    // Re-sorting the tile re-sorts its children after it; the glow belongs just behind it.
    if (const host::Transform* parent = transform().parent()) {
        auto* own = object().GetComponent<host::SpriteRenderer>();
        auto* tile = parent->object().GetComponent<host::SpriteRenderer>();
        if (own && tile) {
            own->sortingLayerName = tile->sortingLayerName;
            own->sortingOrder = tile->sortingOrder - 1;
            for (auto* p : object().GetComponentsInChildren<host::ParticleSystem>()) {
                p->sortingLayerName = tile->sortingLayerName;
                p->sortingOrder = tile->sortingOrder + 1;
            }
        }
    }
    elapsed_ += host::Time::DeltaTime();
    const float w = 0.5f + 0.5f * std::sin(2 * PI * elapsed_ / std::max(0.01f, period));
    const float s = host::mathf::Lerp(scaleLow, scaleHigh, w);
    transform().localScale = {s, s, 1};
    transform().localRotation += spin * host::Time::DeltaTime();
    if (auto* sr = object().GetComponent<host::SpriteRenderer>())
        sr->color.a = host::mathf::Lerp(alphaLow, alphaHigh, w);
}

void FaceMotion::Update() {
    const host::Vec3 now = transform().position();
    if (known_) {
        const float dx = now.x - last_.x, dy = now.y - last_.y;
        // Only a real step turns it; a standing trail keeps its last heading.
        if (dx * dx + dy * dy > 1e-6f) {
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
    line->width = 0.38f + 0.07f * std::sin(elapsed_ * 40);
    if (host::Transform* end = transform().Find("End")) {
        end->SetPosition(line->useWorldSpace ? line->endPosition
                                             : transform().position() + line->endPosition);
    }
}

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
        if (sr && combo) sr->sprite = i == 0 ? combo->spr1 : combo->spr2;
        const float a = angle + PI * float(i);
        side->localPosition = {radius * std::cos(a), radius * std::sin(a), 0};
        const float s = 1 - 0.4f * t;
        side->localScale = {s, s, 1};
        if (sr) sr->color.a = t < 0.8f ? 1 : 1 - (t - 0.8f) / 0.2f;
    }
}

void DressEffect(std::string_view pathView, host::Object& fx) {
    if (fx.GetComponent<EffectPlayer>()) return;
    const std::string path(pathView);
    auto* player = fx.AddComponent<EffectPlayer>();
    const std::string name = path.substr(path.find('/') + 1);
    const auto& colors = BlockDefault::Colors();
    auto tableTint = [&colors](BlockType t, host::Color fallback) {
        auto it = colors.find(t);
        return it == colors.end() || it->second.empty() ? fallback : it->second.front();
    };

    for (int k = 1; k <= 6; ++k)
        if (name == "Shard_Block" + std::to_string(k))
            return DressShards(fx, "Tiles/Block" + std::to_string(k), 3, path,
                               BlockSparkColors()[size_t(k - 1)]);
    if (name == "Shard_Ball") return DressShards(fx, "Tiles/Ball", 2, path, tableTint(BlockType::Ball, {}));
    if (name == "Shard_Stone") {
        DressShards(fx, "Tiles/Stone", 3, path, tableTint(BlockType::Stone, {}));
        AddParticles(
            fx, "Smoke", "Effects/Smoke", Hex(0xd8d2c8).WithAlpha(0.8f),
            {.count = 5, .speedMin = 0.3f, .speedMax = 1, .size = 0.35f, .sizeEnd = 2.2f, .lifetime = 0.8f});
        return;
    }
    if (name == "Shard_SmallHorse")
        return DressShards(fx, "Tiles/SmallHorse", 2, path, tableTint(BlockType::SmallHorse, {}));
    if (name == "Shard_White") {
        // The shared effect of obstacles: white pieces and sparks, tinted by the block's colour.
        player->tintFromScatter = true;
        if (auto* scatter = fx.GetComponent<host::PieceScatter>()) {
            scatter->sortingLayerName = "Game";
            scatter->sortingOrder = 400;
        }
        AddParticles(fx, "Shards", path, host::Color::White(),
                     {.count = 7,
                      .speedMin = 2,
                      .speedMax = 4.5f,
                      .gravity = 11,
                      .size = 0.17f,
                      .sizeEnd = 0.7f,
                      .lifetime = 0.75f,
                      .spin = 420,
                      .alphaEnd = 0.3f});
        AddParticles(
            fx, "Sparks", "Effects/Spark", host::Color::White(),
            {.count = 8, .speedMin = 1.2f, .speedMax = 3, .size = 0.16f, .sizeEnd = 0, .lifetime = 0.4f});
        return;
    }
    if (name == "Feather") {
        // The duck itself flies to the goal panel; only feathers stay behind.
        if (auto* scatter = fx.GetComponent<host::PieceScatter>()) scatter->picture = nullptr;
        AddParticles(fx, "Feathers", path, host::Color::White(),
                     {.count = 7,
                      .speedMin = 0.8f,
                      .speedMax = 2.2f,
                      .gravity = 1.5f,
                      .size = 0.2f,
                      .sizeEnd = 0.8f,
                      .lifetime = 1.2f,
                      .spin = 160,
                      .alphaEnd = 0});
        AddParticles(
            fx, "Sparks", "Effects/Spark", Hex(0xfff3a0),
            {.count = 6, .speedMin = 1, .speedMax = 2.5f, .size = 0.14f, .sizeEnd = 0, .lifetime = 0.4f});
        return;
    }
    if (name == "Smoke") {  // dynamite blasts, small and big
        RootSprite(fx, {CELL * 2.2f, CELL * 2.2f}, "Game", 1900);
        fx.GetComponent<host::SpriteRenderer>()->sprite = Picture("Effects/Explosion");
        AddFlash(fx, 0.45f, 0.4f, 1.6f);
        AddParticles(fx, "Smoke", "Effects/Smoke", host::Color::White().WithAlpha(0.85f),
                     {.count = 10,
                      .speedMin = 0.5f,
                      .speedMax = 1.8f,
                      .size = 0.45f,
                      .sizeEnd = 2.4f,
                      .lifetime = 0.9f,
                      .spin = 60},
                     "Game", 1899);
        AddParticles(fx, "Sparks", "Effects/Spark", Hex(0xffb347),
                     {.count = 18,
                      .speedMin = 3,
                      .speedMax = 6.5f,
                      .gravity = 4,
                      .size = 0.18f,
                      .sizeEnd = 0.2f,
                      .lifetime = 0.6f,
                      .spin = 300},
                     "Game", 1901);
        return;
    }
    if (name == "ColorBurst" || name == "BigColorBurst") {
        const bool big = name == "BigColorBurst";
        RootSprite(fx, {CELL * 2, CELL * 2}, "Game", 1900);
        AddFlash(fx, big ? 0.8f : 0.5f, 0.5f, big ? 5.0f : 2.2f, 180);
        AddRainbowSparks(fx, big ? 8 : 4, big ? 9 : 5, big ? 0.26f : 0.2f);
        return;
    }
    if (name == "BoosterSpawn") {
        RootSprite(fx, {CELL * 1.4f, CELL * 1.4f}, "Game", 1500);
        AddFlash(fx, 0.4f, 0.4f, 1.5f, 90);
        AddParticles(fx, "Sparks", "Effects/Spark", Hex(0xffe27a),
                     {.count = 12,
                      .speedMin = 1.5f,
                      .speedMax = 3,
                      .size = 0.18f,
                      .sizeEnd = 0,
                      .lifetime = 0.45f,
                      .spin = 240},
                     "Game", 1501);
        return;
    }
    if (name == "LineHorizontal") return DressLine(fx, true);
    if (name == "LineVertical") return DressLine(fx, false);
    if (name == "IceShard" || name == "BubbleDrop") {
        const bool ice = name == "IceShard";
        if (auto* sr = RootSprite(fx, {CELL, CELL}, "Game", 1400)) sr->color.a = 0;
        AddParticles(fx, "Fragments", path, host::Color::White(),
                     {.count = ice ? 8 : 9,
                      .speedMin = 1.5f,
                      .speedMax = ice ? 4.0f : 3.0f,
                      .gravity = ice ? 11.0f : 6.0f,
                      .size = ice ? 0.2f : 0.14f,
                      .sizeEnd = 0.6f,
                      .lifetime = 0.7f,
                      .spin = ice ? 360.0f : 0.0f,
                      .alphaEnd = 0.2f},
                     "Game", 1400);
        AddParticles(fx, "Sparks", ice ? "Effects/Spark" : "", ice ? Hex(0xe6f7ff) : Hex(0xbfe8ff),
                     {.count = 6,
                      .speedMin = 0.8f,
                      .speedMax = 2,
                      .size = ice ? 0.14f : 0.3f,
                      .sizeEnd = 0,
                      .lifetime = 0.35f},
                     "Game", 1401);
        return;
    }
    if (name == "Laser") {
        if (auto* line = fx.GetComponent<host::LineRenderer>()) {
            line->sortingLayerName = "Game";
            line->sortingOrder = 3000;
        }
        fx.AddComponent<LaserPulse>();
        host::Object* end = host::CreateObject("End", &fx);
        (void)end;
        AddParticles(*end, "Sparks", "Effects/Spark", Hex(0xfff6c0),
                     {.count = 4,
                      .speedMin = 0.8f,
                      .speedMax = 2,
                      .size = 0.16f,
                      .sizeEnd = 0,
                      .lifetime = 0.3f,
                      .spin = 300,
                      .rate = 30},
                     "Game", 3001);
        return;
    }
    if (name == "Highlight" || name == "ComboGlow") {
        const bool combo = name == "ComboGlow";
        // Above the tiles of the board, below the highlighted tile itself.
        RootSprite(fx, {CELL * 1.45f, CELL * 1.45f}, "Game", 0);
        auto* glow = fx.AddComponent<GlowPulse>();
        glow->period = combo ? 0.7f : 1.0f;
        glow->spin = combo ? 40 : 0;
        if (combo)
            AddParticles(fx, "Sparkles", "Effects/Spark", Hex(0xfff0a0),
                         {.count = 0,
                          .speedMin = 0.2f,
                          .speedMax = 0.6f,
                          .size = 0.12f,
                          .sizeEnd = 0,
                          .lifetime = 0.8f,
                          .spin = 120,
                          .rate = 5},
                         "Game", 0);
        return;
    }
    if (name == "Trail") {
        if (auto* sr = RootSprite(fx, {CELL * 1.6f, CELL * 0.5f}, "OutUI", 999)) sr->pivot = {1, 0.5f};
        fx.AddComponent<FaceMotion>();
        AddParticles(fx, "Dust", "", Hex(0xfff7d6),
                     {.count = 0,
                      .speedMin = 0,
                      .speedMax = 0.3f,
                      .size = 0.22f,
                      .sizeEnd = 0,
                      .lifetime = 0.35f,
                      .rate = 50},
                     "OutUI", 998);
        return;
    }
    if (name == "AwardSpark") {
        RootSprite(fx, {CELL * 0.8f, CELL * 0.8f}, "OutUI", 900);
        auto* glow = fx.AddComponent<GlowPulse>();
        glow->period = 0.3f;
        glow->spin = 360;
        AddParticles(fx, "Trail", "Effects/Spark", Hex(0xffe27a),
                     {.count = 0,
                      .speedMin = 0,
                      .speedMax = 0.5f,
                      .size = 0.2f,
                      .sizeEnd = 0,
                      .lifetime = 0.3f,
                      .spin = 200,
                      .rate = 60},
                     "OutUI", 899);
        return;
    }
    if (name == "ComboSpawn" || name == "ComboColorBomb") {
        // The swirl turns and grows on its own child, so the two boosters keep their size.
        host::SpriteRenderer* root = RootSprite(fx, {CELL * 1.6f, CELL * 1.6f}, "Game", 1600);
        host::Object* swirl = host::CreateObject("Swirl", &fx);
        auto* swirlSprite =
            swirl->AddComponent<host::SpriteRenderer>(root ? root->sprite : nullptr, "Game", 1600);
        swirlSprite->size = host::Vec2{CELL * 1.6f, CELL * 1.6f};
        if (root) root->color.a = 0;
        AddFlash(*swirl, 0.7f, 0.5f, 1.8f, -360)->alphaFrom = 0.9f;
        fx.AddComponent<ComboPair>();
        for (const char* side : {"Booster1", "Booster2"}) {
            host::Object* o = host::CreateObject(side, &fx);
            auto* sr = o->AddComponent<host::SpriteRenderer>(nullptr, "Game", 1601);
            sr->size = host::Vec2{CELL, CELL};
        }
        AddRainbowSparks(fx, name == "ComboColorBomb" ? 4 : 2, 3, 0.16f);
        return;
    }
}

}  // namespace Tessel
