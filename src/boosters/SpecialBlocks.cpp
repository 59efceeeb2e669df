// The special block classes' own behaviour; the board operations that drive them are in
// GameSceneBlocks.cpp.
#include "boosters/SpecialBlocks.h"

#include <algorithm>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/ObjectPool.h"
#include "host/Animator.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/Random.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

// Two casts are needed because BlockBigMerge derives from BigBlock and not from BlockMerge. A null
// tile fails both and gives false.
bool IsMergeBlock(const TileEntity* t) {
    return dynamic_cast<const BlockMerge*>(t) || dynamic_cast<const BlockBigMerge*>(t);
}

namespace {
// A `mergeType` of None accepts every colour block, any other value only a block of exactly that
// type: a Box1, set to Block1, takes a Block1 and refuses a Block2. A null block never matches.
bool MergeTest(BlockType mergeType, const Block* block) {
    if (!block) return false;
    if (mergeType == BlockType::None) return IsColorBlock(block->type);
    return block->type == mergeType;
}

// Shows the first `shown` pips and hides the rest; zero or less hides them all.
void ShowPips(std::vector<host::Ref<host::Object>>& pips, int shown) {
    for (int i = 0; i < int(pips.size()); ++i)
        if (pips[i]) pips[i]->SetActive(i < shown);
}
}  // namespace

// ---- BlockMerge ----

void BlockMerge::Spawn() {
    Block::Spawn();
    // Emptied first, since a reused block spawns again and would otherwise list its pips twice.
    lifeImgs.clear();
    for (auto* p : object().GetComponentsInChildren<LifePip>(true)) lifeImgs.emplace_back(&p->object());
    RefreshLife();
}

void BlockMerge::OnDamage(GameScene* scene, int damage) {
    // The base applies the hit first, so the sound, the pips and the picture below all go by the
    // life that is left.
    Block::OnDamage(scene, damage);
    if (!IsDead()) PlaySound(TileSoundType::Hurt, type);
    RefreshLife();
    // The pip that was just hidden is the one to animate: a watermelon going from 3 lives to 2
    // keeps pip 0 shown, and pip 1 plays the loss. At Life 0 the index is -1 and nothing plays.
    const int i = Life - 1;
    if (i >= 0 && i < int(lifeImgs.size()) && lifeImgs[i]) PlayLoseLifeAnim(*lifeImgs[i]);
}

bool BlockMerge::IsCanMerge(const Block* block) const {
    return MergeTest(mergeType, block);
}

void BlockMerge::OnMerge(GameScene*, Block*) {}

void BlockMerge::RefreshLife() {
    // The last life has no pip, so two pips serve three lives. A life outside `BlockSprites`
    // leaves the current picture standing, which is how classes with their own state pictures keep
    // this method from drawing over them.
    ShowPips(lifeImgs, Life - 1);
    if (Life - 1 >= 0 && Life - 1 < int(BlockSprites.size())) ShowSprite(BlockSprites[Life - 1]);
}

void BlockMerge::ShowSprite(const host::PicturePtr& picture) {
    if (!picture) return;
    if (auto* sr = object().GetComponent<host::SpriteRenderer>()) sr->sprite = picture;
}

// ---- BlockAutoResetMerge ----

void BlockAutoResetMerge::Spawn() {
    BlockMerge::Spawn();
    // Index 0 together with full life makes RefreshImg see a change and draw the closed picture
    // without a sound: a gem box has Life 2, so its index is 1.
    curIndex = 0;
    Life = maxLife;
    RefreshImg(false);
    SetTrigger(object(), "Reset");
}

void BlockAutoResetMerge::OnDamage(GameScene* scene, int damage) {
    // RefreshImg has to follow the base call, which lowers the life: a gem box going from 2 lives
    // to 1 moves to index 0 and opens.
    BlockMerge::OnDamage(scene, damage);
    RefreshImg(true);
}

void BlockAutoResetMerge::Reset() {
    Life = maxLife;
    RefreshImg(true);
}

void BlockAutoResetMerge::RefreshImg(bool playSound) {
    const int i = Life - 1;
    // `curIndex` is the state drawn last. Without this check a block still at full life would
    // replay its Close trigger and sound at every Reset.
    if (i == curIndex) return;
    if (i >= 0 && i < int(statePic.size())) ShowSprite(statePic[i]);
    SetTrigger(object(), i == 0 ? "Open" : "Close");
    if (playSound) PlaySound(i == 0 ? TileSoundType::Open : TileSoundType::Close, type);
    curIndex = i;
}

// ---- BlockAutoSwitchMerge ----

void BlockAutoSwitchMerge::Spawn() {
    // Judged on the life the level gave it, before the common spawn restores full life.
    isOpen = Life != maxLife;
    // RefreshImg is virtual, so the base spawn already draws by `isOpen`, which therefore has to
    // be set before this call. A shell has a full life of 2: given 1 by the level it starts open,
    // given 2 it starts closed.
    BlockAutoResetMerge::Spawn();
    // Drawn again because the base spawn ends with the Reset trigger; this puts the Open or Close
    // trigger after it.
    RefreshImg(false);
}

bool BlockAutoSwitchMerge::IsCanMerge(const Block* block) const {
    // A closed block refuses every neighbour; an open one follows the usual `mergeType` rule.
    return isOpen && BlockMerge::IsCanMerge(block);
}

void BlockAutoSwitchMerge::OnDamage(GameScene*, int) {
    // The base is not called: one hit of any strength takes all lives of an open block, and a
    // closed one loses nothing.
    if (isOpen) Life = 0;
}

void BlockAutoSwitchMerge::Reset() {
    // Chosen before the flip, so it is the sound of the state being entered: a closed block plays
    // Open.
    PlaySound(isOpen ? TileSoundType::Close : TileSoundType::Open, type);
    isOpen = !isOpen;
    Life = maxLife;
    RefreshImg(true);
}

void BlockAutoSwitchMerge::RefreshImg(bool) {
    // The parameter is ignored because Reset plays the sound itself. State here comes from
    // `isOpen` and not from Life, so index 0 of `statePic` must be the open picture and 1 the
    // closed one; the pips show all together or not at all.
    ShowPips(lifeImgs, isOpen ? int(lifeImgs.size()) : 0);
    const int i = isOpen ? 0 : 1;
    if (i < int(statePic.size())) ShowSprite(statePic[i]);
    SetTrigger(object(), isOpen ? "Open" : "Close");
    curIndex = i;
}

// ---- BlockColorMerge ----

void BlockColorMerge::Spawn() {
    BlockMerge::Spawn();
    // Forgets the colour of an earlier use, so that any colour can make the first hit again.
    mergeType = BlockType::None;
    // Set by hand because RefreshLife cannot do it: an egg has Life 2 but a single entry in
    // `BlockSprites`, so index 1 is out of range and a reused egg would keep its old coloured
    // picture.
    if (auto* sr = object().GetComponent<host::SpriteRenderer>();
        sr && !BlockSprites.empty() && BlockSprites[0])
        sr->sprite = BlockSprites[0];
}

void BlockColorMerge::OnMerge(GameScene*, Block* block) {
    // From here on IsCanMerge accepts this colour only. It must run before OnDamage, which reads a
    // `mergeType` of None as a booster hit and draws a random colour.
    if (block) mergeType = block->type;
}

void BlockColorMerge::OnDamage(GameScene* scene, int damage) {
    BlockMerge::OnDamage(scene, damage);
    if (mergeType == BlockType::None) {
        // A booster hit: take one of the level's colours.
        const auto& colors = scene ? scene->level.availableColors : std::vector<ColorBlockType>{};
        // The upper bound of Range is exclusive, so each listed colour can be drawn. With no scene
        // or an empty list the block becomes Block1.
        mergeType = colors.empty() ? BlockType::Block1
                                   : ToBlockType(colors[host::Random::Range(0, int(colors.size()))]);
    }
    // Must come after the base call, whose RefreshLife puts the plain picture back when Life drops
    // to 1. The colour's numeric value is the index into `prepareImages`.
    const int k = int(mergeType);
    if (k >= 0 && k < int(prepareImages.size())) ShowSprite(prepareImages[k]);
}

// ---- BigBlock and its spots ----

void BigBlock::Spawn() {
    Block::Spawn();
    // Only the links are dropped; HandleSurrounds fills the list again.
    _spotBlocks.clear();
}

void BigBlock::OnDamage(GameScene* scene, int damage) {
    Block::OnDamage(scene, damage);
    if (IsDead()) ClearSpots(scene);
}

void BigBlock::ClearSpots(GameScene* scene) {
    // The list is moved out first, so code reached through Explode finds no spots on this block
    // and cannot change the vector being walked.
    std::vector<BigSpotBlock*> spots;
    spots.swap(_spotBlocks);
    for (BigSpotBlock* s : spots) {
        if (!s) continue;
        // Unlinked before Explode, so that the spot cannot pass a hit back to this block.
        s->mainBlock = nullptr;
        // An index of -1, for a missing scene or a spot that is on no cell, skips the clearing of
        // the cell below. That is also why `scene` needs no second null check there.
        const int at = scene ? scene->FindTileIndex(s) : -1;
        s->Explode(scene);
        if (at >= 0) scene->tileEntities[at] = nullptr;
        ReturnToPool(&s->object());
    }
}

// Claims the spots that lie in its own column or to the right and in its own row or above; row 0
// is the top. On a board 9 wide, a block at cell 40 (column 4, row 4) takes spots at 31, 32 and 41
// but refuses 39 and 49. Distance is not tested, so `list` should hold just the surrounding cells.
void BigBlock::HandleSurrounds(GameScene* scene, const std::vector<Block*>& list) {
    const int own = scene->FindTileIndex(this);
    if (own < 0) return;
    const int w = scene->width(), x = own % w, y = own / w;
    _spotBlocks.clear();
    for (Block* b : list) {
        auto* spot = dynamic_cast<BigSpotBlock*>(b);
        if (!spot) continue;
        const int at = scene->FindTileIndex(spot);
        if (at < 0 || at % w < x || at / w > y) continue;
        if (spot->mainBlock && spot->mainBlock != this) continue;  // already taken by a neighbour
        spot->mainBlock = this;
        _spotBlocks.push_back(spot);
    }
    // Lowest spots come first by world height; spots of equal height keep their order from `list`.
    std::stable_sort(_spotBlocks.begin(), _spotBlocks.end(), [](BigSpotBlock* a, BigSpotBlock* b) {
        return a->transform().position().y < b->transform().position().y;
    });
}

bool BigSpotBlock::IsStatics() const {
    // A spot stays fixed exactly when its big block does; one without an owner counts as not
    // fixed.
    return mainBlock ? mainBlock->IsStatics() : false;
}

void BigSpotBlock::Spawn() {
    Block::Spawn();
    // A reused spot must forget its former owner, or HandleSurrounds would take it as claimed by a
    // neighbour.
    mainBlock = nullptr;
}

void BigSpotBlock::OnDamage(GameScene* scene, int damage) {
    Block::OnDamage(scene, damage);
    if (!IsDead() || !mainBlock) return;
    // The spot leaves its big block, which takes the hit.
    BigBlock* main = mainBlock;
    // Both links are cut before the big block is destroyed, so its ClearSpots no longer finds this
    // spot and cannot explode it a second time.
    std::erase(main->_spotBlocks, this);
    mainBlock = nullptr;
    if (scene) scene->DestroyTileEntity(main, scene->FindTileIndex(main));
}

// ---- BlockBigMerge ----

void BlockBigMerge::Spawn() {
    BigBlock::Spawn();
    // Has to precede RefreshLife and the loop below, which work on the lists it fills.
    CollectChildren();
    RefreshLife();
    SyncSlotLife();
    for (size_t i = 0; i < ContainList.size(); ++i) {
        Block* item = ContainList[i];
        item->object().SetActive(true);
        if (i < itemHome.size()) {
            // An item may have been moved while it was released, so each one is attached again and
            // put back at its recorded place with one life.
            item->transform().SetParent(&transform(), false);
            item->transform().localPosition = itemHome[i];
        }
        item->Life = 1;
    }
}

void BlockBigMerge::CollectChildren() {
    lifeImgs.clear();
    for (auto* p : object().GetComponentsInChildren<LifePip>(true)) lifeImgs.emplace_back(&p->object());
    ContainList.clear();
    // The search also returns the container's own block, which must not become one of its items.
    for (auto* b : object().GetComponentsInChildren<Block>(true))
        if (b != this) ContainList.push_back(b);
    // Places are recorded at the first spawn, while the items still stand where the template put
    // them. Later spawns keep the record, since the items may have moved by then.
    if (itemHome.size() != ContainList.size()) {
        itemHome.clear();
        for (Block* b : ContainList) itemHome.push_back(b->transform().localPosition);
    }
}

bool BlockBigMerge::IsCanMerge(const Block* block) const {
    return MergeTest(mergeType, block);
}

void BlockBigMerge::RefreshLife() {
    // Unlike BlockMerge this shows one pip per life, the last one included: three pips for three
    // lives.
    ShowPips(lifeImgs, Life);
}

void BlockBigMerge::SyncSlotLife() {
    // Spots carry the container's life, so both hold the same number after each hit.
    for (BigSpotBlock* s : _spotBlocks)
        if (s) s->Life = Life;
}

void BlockBigMerge::OnDamage(GameScene* scene, int damage) {
    // This calls Block and not BigBlock, so ClearSpots has to be called here as well. The life
    // must drop before ReleaseContainer, which uses it as an index.
    Block::OnDamage(scene, damage);
    RefreshLife();
    SyncSlotLife();
    ReleaseContainer(scene);
    if (IsDead()) ClearSpots(scene);
}

void BlockBigMerge::ReleaseContainer(GameScene* scene) {
    // The life left after the hit is the index of the item to release: with three items, going
    // from 3 lives to 2 releases item 2, and the last hit releases item 0. Lives beyond the number
    // of items release nothing.
    if (Life < 0 || Life >= int(ContainList.size())) return;
    Block* item = ContainList[Life];
    // An inactive item has already been released.
    if (!item || !item->object().activeSelf()) return;
    item->PlayLoseLifeAnim(item->object());
    if (scene) {
        // Destroyed like any tile: it counts for its goal (and may fly there), with its effect
        // and sound. It stays the container's child, hidden, until the container spawns again.
        item->Life = 1;
        // The index is -1 because the item lies inside the container and has no cell of its own.
        scene->DestroyTileEntity(item, -1);
        scene->UpdateGoals();
    } else {
        item->object().SetActive(false);
    }
    PlaySound(TileSoundType::Hurt, type);
}

// ---- BlockShoot ----

void BlockShoot::Spawn() {
    BlockMerge::Spawn();
    ApplyFacing();
}

void BlockShoot::ApplyFacing() {
    // Turn and flip are cleared first, since a reused block may have faced elsewhere. The picture
    // is drawn facing left, so LEFT needs no change, RIGHT mirrors it and the other two turn it by
    // a quarter.
    transform().localRotation = 0;
    auto* sr = object().GetComponent<host::SpriteRenderer>();
    if (sr) sr->flipX = false;
    switch (dir) {
        case DIR::UP:
            transform().localRotation = -90;
            break;
        case DIR::DOWN:
            transform().localRotation = 90;
            break;
        case DIR::RIGHT:
            if (sr) sr->flipX = true;
            break;
        case DIR::LEFT:
            break;
    }
}

void BlockShoot::OnDamage(GameScene* scene, int) {
    // Its life never changes: every hit is a shot.
    SetTrigger(object(), "Shoot");
    if (!scene) return;
    // The block can be destroyed or hidden during the 0.2 second wait, so the task holds a checked
    // reference and tests it before shooting. Scene and reference are passed as arguments because
    // captures would die with the temporary lambda, while arguments live on in the coroutine's
    // frame.
    host::Ref<BlockShoot> me(this);
    scene->StartTask([](GameScene* s, host::Ref<BlockShoot> me) -> host::Task {
        co_await host::WaitSeconds(0.2f);
        if (me && me->object().activeInHierarchy()) me->Shoot(s);
    }(scene, me));
}

std::vector<int> BlockShoot::CoverCandidates(GameScene* scene) const {
    std::vector<int> out;
    const int own = scene->FindTileIndex(this);
    if (own < 0) return out;
    const int w = scene->width(), h = scene->height(), x = own % w, y = own / w;
    // The range starts as the whole board and is cut to the side the block faces, without its own
    // row or column. At column 4 facing LEFT it covers columns 0 to 3; at column 0 the range is
    // empty and no cell is found.
    int x0 = 0, x1 = w - 1, y0 = 0, y1 = h - 1;
    switch (dir) {
        case DIR::UP:
            y1 = y - 1;
            break;
        case DIR::DOWN:
            y0 = y + 1;
            break;
        case DIR::LEFT:
            x1 = x - 1;
            break;
        case DIR::RIGHT:
            x0 = x + 1;
            break;
    }
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) {
            const int i = cy * w + cx;
            // A cell holds one blocker at most, so covered cells are out; of the rest just those
            // with a colour block or a booster qualify.
            if (scene->blockers[i]) continue;
            const TileEntity* t = scene->tileEntities[i];
            if (GameScene::IsColorBlock(t) || GameScene::IsBoosterBlock(t)) out.push_back(i);
        }
    return out;
}

void BlockShoot::Shoot(GameScene* scene) {
    PlaySound(TileSoundType::Shoot, type);
    const host::Vec3 me = transform().position();
    // The two parts are independent: a carrot pot has a bullet and no cover, a fish a cover and no
    // bullet.
    if (BulletType != BlockType::None && scene->gamePools) {
        if (auto* bullet = dynamic_cast<Block*>(scene->gamePools->GetBlockByType(BulletType))) {
            bullet->SetSortOrder("Game", 100);
            bullet->Spawn();
            bullet->transform().SetPosition({me.x, me.y + 0.3f, me.z});
            PooledRef<Block> ref(bullet);
            // The item is on no cell, so the scene keeps track of it here until it lands.
            scene->thrownTiles_.emplace_back(ref);
            scene->StartTask([](GameScene* s, PooledRef<Block> b, host::Vec3 to) -> host::Task {
                auto jump = motion::JumpTo(host::Ref<host::Object>(&b->object()), to, 0.3f, 0.6f);
                co_await jump;
                // Removes this item's entry before it is destroyed, along with entries whose tile
                // is already gone.
                std::erase_if(s->thrownTiles_,
                              [&](const PooledRef<TileEntity>& t) { return !t || t == b.Get(); });
                if (b) s->DestroyTileEntity(b.Get(), -1, {.noJump = true});
            }(scene, ref, {me.x, me.y + 1.5f, me.z}));
        }
    }
    if (CoverType == BlockerType::None) return;
    const std::vector<int> cells = CoverCandidates(scene);
    if (cells.empty()) return;
    const int target = cells[host::Random::Range(0, int(cells.size()))];
    // The blocker is assigned to its cell at once; what follows is only its flight, growing from
    // half to full size over the same 0.5 seconds.
    Blocker* blocker = scene->AddBlocker(target, CoverType);
    if (!blocker) return;
    host::Ref<host::Object> o(&blocker->object());
    const host::Vec2 to = scene->tilePositions[target];
    o->transform().SetPosition(me);
    o->transform().localScale = {0.5f, 0.5f, 1};
    scene->StartTask(motion::ScaleTo(o, {1, 1, 1}, 0.5f, motion::Linear));
    scene->StartTask(motion::MoveTo(o, {to.x, to.y, 0}, 0.5f, motion::Linear));
}

// ---- BlockWithAttack ----

std::vector<int> BlockWithAttack::GetAttackTargets(GameScene* scene) const {
    std::vector<int> out;
    const int own = scene->FindTileIndex(this);
    if (own < 0) return out;
    const int w = scene->width(), h = scene->height(), x = own % w, y = own / w;
    const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
    for (int k = 0; k < 4; ++k) {
        // Tested on column and row separately, so that a block in column 0 does not reach the end
        // of the row above.
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const int i = ny[k] * w + nx[k];
        auto* b = dynamic_cast<const Block*>(scene->tileEntities[i]);
        // Lock and colour are tested for a Block only; a null entry or a tile of another class
        // passes.
        if (b && (scene->IsLockedCell(i) || !b->IsColorBlock())) continue;
        out.push_back(i);
    }
    return out;
}

void BlockWithAttack::Attack(GameScene* scene) {
    if (IsLocked(*scene)) return;
    PlaySound(TileSoundType::Attack, type);
    const std::vector<int> targets = GetAttackTargets(*&scene);
    if (targets.empty()) return;
    const int target = targets[host::Random::Range(0, int(targets.size()))];
    // Cannot be negative here, since GetAttackTargets finds no targets for a block that is off the
    // board.
    const int own = scene->FindTileIndex(this);
    TileEntity* fresh = scene->ReplaceTile(target, type);
    if (!fresh) return;
    const int w = scene->width();
    const bool sameRow = own / w == target / w;
    const host::Vec3 from = transform().position();
    const host::Vec2 to = scene->tilePositions[target];
    host::Ref<host::Object> o(&fresh->object());
    auto* anim = fresh->object().GetComponent<host::Animator>();
    // The animator stays off while the tasks below move and scale the tile, and is turned on again
    // at the end.
    if (anim) anim->SetEnabled(false);
    fresh->SetSortOrder("Default", 0);
    const float dir = sameRow ? (to.x > from.x ? 1.f : -1.f) : (to.y > from.y ? 1.f : -1.f);
    // The new tile starts 0.15 units from the attacker towards its target: for a target on the
    // left `dir` is -1 and x is 0.15 less.
    const host::Vec3 start = sameRow ? host::Vec3{from.x + 0.15f * dir, from.y, from.z}
                                     : host::Vec3{from.x, from.y + 0.15f * dir, from.z};
    fresh->transform().SetPosition(start);
    fresh->transform().localScale = sameRow ? host::Vec3{1, 0.8f, 1} : host::Vec3{0.8f, 1, 1};
    const int row = target / w;
    PooledRef<TileEntity> ref(fresh);
    // Slides for 0.2 seconds, flattens for 0.1 and recovers for 0.1. The tile may be gone by then,
    // so the pooled reference is tested before its animator and sort order are touched.
    scene->StartTask([](host::Ref<host::Object> o, PooledRef<TileEntity> t, host::Vec2 to, bool sameRow,
                        int row) -> host::Task {
        auto move = motion::MoveTo(o, {to.x, to.y, 0}, 0.2f, motion::Linear);
        co_await move;
        auto squash = motion::ScaleTo(o, sameRow ? host::Vec3{1.2f, 0.5f, 1} : host::Vec3{0.5f, 1.2f, 1},
                                      0.1f, motion::Linear);
        co_await squash;
        auto back = motion::ScaleTo(o, {1, 1, 1}, 0.1f, motion::Linear);
        co_await back;
        if (!t) co_return;
        if (auto* a = t->object().GetComponent<host::Animator>()) a->SetEnabled(true);
        t->SetSortOrder("Default", row);
    }(o, ref, to, sameRow, row));
}

// ---- Blockers ----

namespace {
void BreakEffect(Blocker& b, ObjectPool* pool) {
    b.PlaySound(TileSoundType::Explode, b.type);
    if (pool) {
        if (host::Object* fx = pool->GetObject()) {
            fx->transform().SetPosition(b.transform().position());
            // Added once and kept by the pooled object, so a reused effect does not collect
            // several of them.
            if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
            for (auto* p : fx->GetComponentsInChildren<host::ParticleSystem>()) p->Play();
        }
    }
    // Ice and bubbles share this sound; it needs the owning scene and is skipped without one.
    if (GameScene* s = b.OwningScene()) s->PlaySound("IceBreak");
}
}  // namespace

void IceBlocker::PlayDestroyEffect(GamePools& gamePools) {
    BreakEffect(*this, gamePools.iceParticlesPool);
}
void BubbleBlocker::PlayDestroyEffect(GamePools& gamePools) {
    BreakEffect(*this, gamePools.bubbleParticlesPool);
}

}  // namespace Tessel
