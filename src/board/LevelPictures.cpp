#include "board/LevelPictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <tuple>

#include "board/BoardEffects.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/TileAnimations.h"
#include "board/TileEntity.h"
#include "boosters/Boosters.h"
#include "boosters/TileTemplates.h"
#include "host/Assets.h"
#include "host/Camera.h"
#include "host/Drawable.h"
#include "host/LineRenderer.h"
#include "host/SpriteRenderer.h"
#include "host/Time.h"

namespace Tessel {

namespace {

// The first frame of a use: an effect's animation has run one frame when it is first drawn.
float FirstFrameSeconds() {
    const float dt = host::Time::DeltaTime();
    return dt > 0 ? dt : 1.0f / 60.0f;
}

// Sets a throwaway copy's flashes and glows to their scales `seconds` into a use.
void Pose(host::Object& root, float seconds) {
    for (FlashSprite* f : root.GetComponentsInChildren<FlashSprite>(true))
        f->transform().localScale = f->ScaleAt(seconds);
    for (GlowPulse* g : root.GetComponentsInChildren<GlowPulse>(true)) {
        const float s = g->ScaleAt(seconds);
        g->transform().localScale = {s, s, 1};
    }
}

void Collect(const host::Object& root, const host::Camera& camera, std::vector<host::FirstDraw>& out) {
    for (const host::Drawable* d : root.GetComponentsInChildren<host::Drawable>(true))
        d->FirstDraws(camera, out);
}

// The table row of a tile copy's type, if it has one.
const TileTemplate* TemplateOf(const host::Object& copy) {
    const auto* block = copy.GetComponent<Block>();
    if (!block) return nullptr;
    for (const TileTemplate& t : TileTemplates())
        if (t.type == block->type) return &t;
    return nullptr;
}

host::PicturePtr BoardPicture(const std::string& path) {
    if (!host::Assets::Resolve(path, {".svg", ".png"})) return nullptr;
    return host::LoadPicture(path);
}

void AddPool(std::vector<ObjectPool*>& pools, ObjectPool* pool) {
    if (pool && std::find(pools.begin(), pools.end(), pool) == pools.end()) pools.push_back(pool);
}

}  // namespace

std::vector<ObjectPool*> LevelPictures::PoolsOf(const GameScene& scene) {
    std::vector<ObjectPool*> pools;
    GamePools* gp = scene.gamePools;
    if (!gp) return pools;
    for (ObjectPool* p : {gp->horizontalBombPool, gp->verticalBombPool, gp->crossBombPool, gp->dynamitePool,
                          gp->bigDynamitePool, gp->colorBombPool, gp->bigColorBombPool, gp->bigCrossBombPool,
                          gp->colorGenBombPool})
        AddPool(pools, p);
    for (ObjectPool* p :
         {gp->blockHighlightPool, gp->comboBoosterParticlesPool, gp->commonTailsParticlesPool,
          gp->boosterSpawnParticlesPool, gp->horizontalBombParticlesPool, gp->verticalBombParticlesPool,
          gp->dynamiteParticlesPool, gp->colorBombParticlesPool, gp->laserParticlesPool,
          gp->commonExplodeEffectPool, gp->awardBooosterParticlesPool, gp->comboBoosterSpawnPool,
          gp->comboColorBombPool, gp->bigColorBombParticlesPool})
        AddPool(pools, p);

    std::set<BlockType> blocks;
    std::set<BlockerType> blockers;
    for (const ColorBlockType c : scene.level.availableColors) blocks.insert(ToBlockType(c));
    for (const auto& tile : scene.level.tiles) {
        if (!tile) continue;
        if (tile->blockerType != BlockerType::None) blockers.insert(tile->blockerType);
        if (const auto* b = dynamic_cast<const BlockTile*>(tile.get())) blocks.insert(b->type);
    }
    // What the level's tiles hold or throw shows too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const TileTemplate& t : TileTemplates()) {
            if (!blocks.contains(t.type)) continue;
            for (const BlockType made : t.contains) grew = blocks.insert(made).second || grew;
            if (t.bullet != BlockType::None) grew = blocks.insert(t.bullet).second || grew;
        }
    }
    for (const BlockType t : blocks) AddPool(pools, gp->PoolOfBlock(t));
    const auto has = [&](BlockType t) { return blocks.contains(t); };
    const std::pair<BlockType, ObjectPool*> pieces[] = {
        {BlockType::Block1, gp->block1ParticlesPool},
        {BlockType::Block2, gp->block2ParticlesPool},
        {BlockType::Block3, gp->block3ParticlesPool},
        {BlockType::Block4, gp->block4ParticlesPool},
        {BlockType::Block5, gp->block5ParticlesPool},
        {BlockType::Block6, gp->block6ParticlesPool},
        {BlockType::Ball, gp->ballParticlesPool},
        {BlockType::Stone, gp->stoneParticlesPool},
        {BlockType::Collectable, gp->collectableParticlesPool},
        {BlockType::SmallHorse, gp->smallHorseParticlesPool}};
    for (const auto& [t, pool] : pieces)
        if (has(t)) AddPool(pools, pool);
    for (const BlockerType t : blockers) {
        if (t == BlockerType::Ice) AddPool(pools, gp->iceParticlesPool);
        if (t == BlockerType::Bubble) AddPool(pools, gp->bubbleParticlesPool);
        AddPool(pools, gp->GetBlockerPool(t));
    }
    return pools;
}

void LevelPictures::DrawsOf(const GameScene& scene, const ObjectPool& pool, host::Object* copy,
                            const std::vector<host::PicturePtr>& boosterPictures, const host::Camera& camera,
                            std::vector<host::FirstDraw>& draws) {
    const float ppu = camera.PixelsPerUnit();
    const float dt = FirstFrameSeconds();
    // A fresh copy is first drawn as it was made when it is placed after the frame's updates,
    // else after one frame of its animation.
    Collect(*copy, camera, draws);
    // A frame that came late (after a busy one) starts it further in. (A copy used before is
    // not drawn as its last use ended: a flash ends clear.)
    for (const float seconds : {dt, 2 * dt, 3 * dt}) {
        Pose(*copy, seconds);
        Collect(*copy, camera, draws);
    }
    // A tile breathes (a booster waiting), pulses (a glow) and squashes as it lands, and a
    // glow hanging on a booster does all of that with it: every raster size those pass
    // through, for the tile's picture and those it swaps in on the same renderer.
    const auto* sr = copy->GetComponent<host::SpriteRenderer>();
    const auto* glow = copy->GetComponent<GlowPulse>();
    if (sr && (copy->GetComponent<TileEntity>() || glow)) {
        std::vector<host::PicturePtr> alternates;
        if (const auto* icon = copy->GetComponent<BoosterHintIcon>())
            alternates.insert(alternates.end(), icon->sprites.begin(), icon->sprites.end());
        if (const auto* bomb = copy->GetComponent<ColorBomb>())
            alternates.insert(alternates.end(), bomb->sprList.begin(), bomb->sprList.end());
        if (const auto* gen = copy->GetComponent<ColorGenBomb>())
            alternates.insert(alternates.end(), gen->sprList.begin(), gen->sprList.end());
        if (const TileTemplate* t = TemplateOf(*copy))
            for (const std::string& path : t->sprites)
                if (host::PicturePtr p = BoardPicture(path)) alternates.push_back(p);
        // A tile grows with the hint and breathes as a booster; a shooter pulls in and kicks.
        float lo = 1 - BOOSTER_BREATH, hi = HINT_GROWTH;
        if (const TileTemplate* t = TemplateOf(*copy); t && t->bullet != BlockType::None)
            lo = 1 - SHOOT_PULL, hi = 1 + SHOOT_KICK;
        if (glow) {
            const bool onBooster = &pool == scene.gamePools->comboBoosterParticlesPool;
            lo = glow->scaleLow * (onBooster ? 1 - BOOSTER_BREATH : 1);
            hi = glow->scaleHigh * (onBooster ? 1 + BOOSTER_BREATH : 1);
        }
        std::vector<float> heights{1};
        const int frames = int(std::ceil(TileEntity::FALL_SQUASH_SECONDS / dt));
        for (int i = 1; i < frames; ++i)
            heights.push_back(TileEntity::FallSquash(float(i) * dt / TileEntity::FALL_SQUASH_SECONDS));
        constexpr int STEPS = 16;  // finer than a raster size step over these ranges
        for (int i = 0; i <= STEPS; ++i) {
            const float scale = lo + (hi - lo) * float(i) / STEPS;
            for (const float height : heights) {
                copy->transform().localScale = {scale, scale * height, 1};
                std::vector<host::FirstDraw> own;
                sr->FirstDraws(camera, own);
                for (const host::FirstDraw& d : own) {
                    draws.push_back(d);
                    for (const host::PicturePtr& p : alternates)
                        if (p) draws.push_back({p, d.want, d.stretch});
                }
            }
        }
    }
    // A tile the goals collect, and the trail behind it, shrink to the board's scale as they fly
    // to the goal panel.
    const auto* block = copy->GetComponent<Block>();
    const auto collected = [&](const std::unique_ptr<Goal>& g) {
        const auto* c = dynamic_cast<const CollectBlockGoal*>(g.get());
        return block && c && c->blockType == block->type;
    };
    const bool flies = &pool == scene.gamePools->commonTailsParticlesPool ||
                       std::any_of(scene.level.goals.begin(), scene.level.goals.end(), collected);
    const float to = scene.mapScaler;
    if (sr && flies && to > 0 && to < 1) {
        constexpr int STEPS = 16;
        for (int i = 0; i <= STEPS; ++i) {
            const float scale = to + (1 - to) * float(i) / STEPS;
            copy->transform().localScale = {scale, scale, 1};
            sr->FirstDraws(camera, draws);
        }
    }
    // A combo circles the two boosters' pictures into one another, shrinking them.
    if (copy->GetComponent<ComboPair>())
        for (const char* name : {"Booster1", "Booster2"}) {
            host::Transform* side = copy->transform().Find(name);
            const auto* sideSprite = side ? side->object().GetComponent<host::SpriteRenderer>() : nullptr;
            if (!sideSprite) continue;
            constexpr int STEPS = 8;
            for (int i = 0; i <= STEPS; ++i) {
                const float scale = 1 - COMBO_SHRINK * float(i) / STEPS;
                side->localScale = {scale, scale, 1};
                const host::Vec3 world = side->lossyScale();
                const host::Vec2 size = sideSprite->DrawSize();
                const host::Vec2 want{std::fabs(size.x * world.x * ppu), std::fabs(size.y * world.y * ppu)};
                for (const host::PicturePtr& p : boosterPictures)
                    if (p) draws.push_back({p, want, true});
            }
        }
    // A beam is drawn from one cell to another at its made width: every distance the board has.
    if (const auto* line = copy->GetComponent<host::LineRenderer>(); line && line->picture) {
        for (int dx = 0; dx < scene.width(); ++dx)
            for (int dy = 0; dy < scene.height(); ++dy) {
                const float len =
                    std::hypot(float(dx) * scene.HorizontalPitch(), float(dy) * scene.VerticalPitch());
                if (len > 0) draws.push_back({line->picture, {len * ppu, line->width * ppu}, true});
            }
    }
}

void LevelPictures::PrepareSoon(const GameScene& scene) {
    if (scene_) return;
    scene_ = &scene;
    // A run that draws nothing (the bot, tests) has no use for rasters.
    if (!host::DrawnOutputSize() || !scene.gamePools) return;
    // The copies hang where the pools' own do, under an inactive holder: the same scale, and
    // nothing of theirs runs. Made with the level, they load their pictures as it loads.
    holder_ = host::CreateObject("LevelPictures", &scene.gamePools->object());
    holder_->SetActive(false);
    for (ObjectPool* pool : PoolsOf(scene))
        if (host::Object* copy = pool->prefab ? pool->prefab(holder_.Get()) : nullptr)
            copies_.emplace_back(pool, copy);
}

void LevelPictures::Prepare(const GameScene& scene) {
    PrepareSoon(scene);
    while (!done_) Ask(-1);
}

void LevelPictures::Update() {
    // The first Update comes before the level's first frame is drawn, the second after it.
    if (scene_ && !done_ && ++frames_ >= 2) Ask(ASK_MS);
}

void LevelPictures::Ask(double budgetMs) {
    const GameScene& scene = *scene_;
    const host::Camera* camera = scene.mainCamera;
    const std::optional<host::Vec2> output = host::DrawnOutputSize();
    if (camera && output && holder_) {
        // Drawing sees the camera at the renderer's size, as here.
        host::ScreenSizeScope screen(*output);
        const auto began = std::chrono::steady_clock::now();
        std::vector<host::FirstDraw> draws;
        std::vector<host::RasterAsk> asks;
        if (boosterPictures_.empty())
            for (const auto& [pool, copy] : copies_) {
                if (!copy || !copy->GetComponent<Booster>()) continue;
                if (const auto* sr = copy->GetComponent<host::SpriteRenderer>())
                    boosterPictures_.push_back(sr->sprite);
                if (const auto* bomb = copy->GetComponent<ColorBomb>())
                    boosterPictures_.insert(boosterPictures_.end(), bomb->sprList.begin(),
                                            bomb->sprList.end());
            }
        // A few copies a frame: each poses and sizes thousands of draws.
        while (next_ < copies_.size()) {
            const auto& [pool, copy] = copies_[next_++];
            draws.clear();
            if (copy) DrawsOf(scene, *pool, copy.Get(), boosterPictures_, *camera, draws);
            for (const host::FirstDraw& d : draws) {
                std::optional<host::RasterAsk> ask = host::FirstRasterAsk(d.picture, d.want, d.stretch);
                if (!ask || !known_.emplace(ask->picture.get(), ask->w, ask->h).second) continue;
                ask->owner = this;
                if (std::find(held_.begin(), held_.end(), ask->picture) == held_.end())
                    held_.push_back(ask->picture);
                asks.push_back(std::move(*ask));
            }
            const double spent =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (budgetMs >= 0 && spent >= budgetMs) break;
        }
        asked_ += asks.size();
        if (!asks.empty()) host::RasteriseAhead(std::move(asks));
        if (next_ < copies_.size()) return;
    }
    done_ = true;
    copies_.clear();
    known_.clear();
    boosterPictures_.clear();
    if (holder_) host::Destroy(holder_.Get());
    holder_ = nullptr;
}

void LevelPictures::OnDestroy() {
    if (asked_ > 0) host::DropRastersAheadOf(this);
    held_.clear();
}

}  // namespace Tessel
