/*
 * Carries a tile through its pooled life: enabling resets its look and colliders, Spawn raises the
 * spawn event and, for a Block, restores its life, and disabling stops its tasks and resets the
 * look again. In between, highlighting switches the sorting layer and borrows an effect from a
 * scene pool, and sounds go from the per-type tables to the owning scene. Landing and life-loss
 * animations run as timed tasks, which check their references before touching an object.
 */
#include "board/TileEntity.h"

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "board/SetLayer.h"
#include "board/TileAnimations.h"
#include "board/TileDefaults.h"
#include "host/Animator.h"
#include "host/Collider2D.h"
#include "host/Layers.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

// Listeners, _bgEffect and cellHint are left out, so they take their defaults: a shared _bgEffect
// would let the copy hand the original's highlight back to the pool.
TileEntity::TileEntity(const TileEntity& o)
    : host::Behaviour(o),
      IsMoving(false),
      oldSortLayer(o.oldSortLayer),
      oldSortOrder(o.oldSortOrder),
      curSortLayer(o.curSortLayer),
      curSortOrder(o.curSortOrder) {}

bool TileEntity::IsStatics() const {
    return dynamic_cast<const IStatics*>(this) != nullptr;
}

void TileEntity::SetTappable(bool tappable) {
    for (auto* c : object().GetComponents<host::Collider2D>()) c->SetEnabled(tappable);
}

void TileEntity::OnEnable() {
    SetTappable(true);
    object().transform().localScale = host::Vec3::One();
    object().transform().localRotation = 0;
    if (auto* sr = object().GetComponent<host::SpriteRenderer>()) {
        sr->SetAlpha(1);
        curSortLayer = sr->sortingLayerName;
        curSortOrder = sr->sortingOrder;
    }
}

void TileEntity::OnDisable() {
    // A tile back in its pool must not be moved by a fall of its previous life.
    StopAllTasks();
    IsMoving = false;
    if (auto* sr = object().GetComponent<host::SpriteRenderer>()) sr->SetAlpha(1);
    object().transform().localScale = host::Vec3::One();
    object().transform().localRotation = 0;
}

void TileEntity::Spawn() {
    onSpawn();
}

void TileEntity::Explode(GameScene* scene) {
    onExplode();
    SetHighlight(scene, false);
}

GameScene* TileEntity::OwningScene() const {
    return object().GetComponentInParent<GameScene>();
}

void TileEntity::SetSortOrder(std::string_view sortLayer, int sortOrder) {
    // Copied before the fields change, because the caller's view may point into oldSortLayer or
    // curSortLayer.
    std::string layerName(sortLayer);
    if (layerName.empty())
        if (auto* sr = object().GetComponent<host::SpriteRenderer>()) layerName = sr->sortingLayerName;
    oldSortLayer = curSortLayer;
    oldSortOrder = curSortOrder;
    curSortLayer = layerName;
    curSortOrder = sortOrder;
    GameUtil::SetLayer(object(), object().layer, layerName, sortOrder);
}

// A repeated show refreshes the order but borrows no second effect. Without a scene the order
// falls back to 0 and no effect is borrowed; hiding still returns one already held.
void TileEntity::SetHighlight(GameScene* scene, bool isShow) {
    const int order = scene ? scene->GetSortOrder(scene->FindTileIndex(this)) : 0;
    ObjectPool* pool = nullptr;
    if (scene && scene->gamePools)
        pool = dynamic_cast<Booster*>(this) ? scene->gamePools->comboBoosterParticlesPool
                                            : scene->gamePools->blockHighlightPool;
    if (isShow) {
        SetSortOrder("Game", order);
        if (!_bgEffect && scene && pool) {
            host::Object* fx = pool->GetObject();
            if (fx) {
                fx->transform().SetParent(&transform(), false);
                fx->transform().localPosition = {};
                _bgEffect = fx;
            }
        }
    } else {
        SetSortOrder("Default", order);
        if (host::Object* fx = _bgEffect.Get()) {
            ReturnToPool(fx);
            // Cleared so that the next show passes the test above and borrows afresh.
            _bgEffect.Reset();
        }
    }
}

namespace {
// Silent when the table had no entry or the tile hangs under no scene.
void PlayFrom(const TileEntity& tile, const std::string& id) {
    if (id.empty()) return;
    if (GameScene* s = tile.OwningScene()) s->PlaySound(id);
}
}  // namespace

void TileEntity::PlaySound(TileSoundType s, BlockType t) {
    PlayFrom(*this, LookUpSound(BlockDefault::Sounds(), s, t));
}
void TileEntity::PlaySound(TileSoundType s, BoosterType t) {
    PlayFrom(*this, LookUpSound(BoosterDefault::Sounds(), s, t));
}
void TileEntity::PlaySound(TileSoundType s, BlockerType t) {
    PlayFrom(*this, LookUpSound(BlockerDefault::Sounds(), s, t));
}

void TileEntity::PlayExplodeEffect() {
    if (auto* ps = object().GetComponent<host::PieceScatter>()) ps->Play();
}

bool TileEntity::IsLocked(const GameScene& scene) const {
    return scene.IsLockedCell(scene.FindTileIndex(this));
}

// Two tasks run side by side for 0.1 s: one squashes the height to 0.8 at halfway and back to 1,
// the other dips the tile. With baseY 2, y is 1.95 at k 0.25, 1.9 at 0.5 and 2 at 1. The animator
// is off meanwhile, so its poses don't mix with these writes.
void TileEntity::PlayFallAnim(GameScene&) {
    auto* animator = object().GetComponent<host::Animator>();
    if (animator) animator->SetEnabled(false);
    host::Ref<host::Object> self(&object());
    PooledRef<TileEntity> me(this);
    const float baseY = transform().localPosition.y;
    StartTask(motion::Animate(FALL_SQUASH_SECONDS, motion::Linear, [self](float k) {
        if (self) self->transform().localScale.y = FallSquash(k);
    }));
    // State goes in as parameters, which the coroutine frame copies; captures would be lost with
    // the temporary lambda while the task still waits.
    StartTask([](host::Ref<host::Object> self, PooledRef<TileEntity> me, float baseY) -> host::Task {
        std::function<void(float)> dip = [self, baseY](float k) {
            if (self) self->transform().localPosition.y = baseY - 0.1f * (k < 0.5f ? 2 * k : 2 * (1 - k));
        };
        auto bounce = motion::Animate(0.1f, motion::Linear, dip);
        co_await bounce;
        if (!me) co_return;
        if (auto* a = me->object().GetComponent<host::Animator>()) a->SetEnabled(true);
        if (auto* b = dynamic_cast<Block*>(me.Get())) b->PlaySound(TileSoundType::Fall, b->type);
    }(self, me, baseY));
}

// InitLife of -1 means not yet recorded: that spawn stores the current Life and later ones restore
// it, so a block recorded with 3 and worn down to 0 comes back with 3. Listeners run first, so a
// Life they set counts only while InitLife is still -1.
void Block::Spawn() {
    onSpawn();
    if (InitLife == -1) InitLife = Life;
    Life = InitLife;
}

void Block::OnDamage(GameScene*, int damage) {
    Life = std::max(0, Life - damage);
}

void Block::RefreshIcon(GameScene& scene) {
    if (!IsColorBlock()) return;
    auto* icon = object().GetComponent<BoosterHintIcon>();
    if (!icon) return;
    const BoosterType b = scene.GetMatchBooster(this);
    icon->Show(b == BoosterType::None ? 0 : 1 + int(b));
}

void Block::PlayLoseLifeAnim(host::Object& lifeObj) {
    host::Object* parent = lifeObj.transform().parent() ? &lifeObj.transform().parent()->object() : nullptr;
    host::Object* copy = host::Instantiate(lifeObj, parent, true);
    for (auto* t : copy->GetComponents<TileEntity>()) t->SetEnabled(false);
    const host::Vec3 at = lifeObj.transform().position();
    copy->transform().SetParent(nullptr, true);
    GameUtil::SetLayer(*copy, copy->layer, "Game", 100);
    copy->name = "TempEffect";
    copy->SetActive(true);
    copy->transform().SetPosition(at);
    ThrowLifePiece(*copy);
    // The scene runs the timer, not the tile: a tile going back to its pool stops its own tasks,
    // and the copy would then stay behind.
    if (GameScene* s = OwningScene()) {
        host::Ref<host::Object> ref(copy);
        s->StartTask([](host::Ref<host::Object> o) -> host::Task {
            co_await host::WaitSeconds(1.0f);
            if (o) host::Destroy(o.Get());
        }(ref));
    }
}

std::string Block::TypeName() const {
    return host::EnumName(type);
}
std::string Booster::TypeName() const {
    return host::EnumName(type);
}
std::string Blocker::TypeName() const {
    return host::EnumName(type);
}

void Blocker::PlayDestroyEffect(GamePools& pools) {
    ObjectPool* pool = type == BlockerType::Ice ? pools.iceParticlesPool : pools.bubbleParticlesPool;
    if (!pool) return;
    if (host::Object* fx = pool->GetObject()) {
        fx->transform().SetPosition(transform().position());
        // Pooled effects come round again, so the component is added only when absent.
        if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
    }
}

// The index is recorded even when it is out of range or its picture is null; the sprite then stays
// as it was.
void BoosterHintIcon::Show(int index) {
    current = index;
    if (index < 0 || index >= int(sprites.size())) return;
    if (auto* sr = object().GetComponent<host::SpriteRenderer>())
        if (sprites[index]) sr->sprite = sprites[index];
}

void SetTrigger(host::Object& object, std::string_view trigger) {
    if (auto* a = object.GetComponent<host::Animator>()) a->SetTrigger(std::string(trigger));
}

}  // namespace Tessel
