// Taps: the input gate, locating the tapped tile, the same-type flood fill and the destruction
// of a matched group.
#include <algorithm>

#include "board/BoardMotion.h"
#include "board/GamePools.h"
#include "board/GameScene.h"
#include "board/GameUi.h"
#include "board/IBoardHost.h"
#include "board/ObjectPool.h"
#include "board/TileDefaults.h"
#include "board/TileEntity.h"
#include "boosters/GuideSystem.h"
#include "host/Collider2D.h"
#include "host/Engine.h"
#include "host/ParticleSystem.h"
#include "host/Physics2D.h"
#include "host/PieceScatter.h"
#include "host/Time.h"

namespace Tessel {

bool GameScene::InputGateOpen() const {
    if (!gameStarted || gameFinished || currentlyAwardingBoosters || animPlaying) return false;
    if (!boosterUsingList.empty() || HasTileMoving()) return false;
    if (RunningBoosterTasks() > 0) return false;  // a chain between two blasts, a combo forming
    // A running guide is a popup too, and the board plays under it.
    if (host && host->IsPopupOpen() && !guideSystem->IsShowing()) return false;
    return true;
}

void GameScene::Update() {
    if (!loadError.empty()) return;
    // Every press ends the hint: one the interface takes, and one while the board is busy too.
    if (host::Engine::Current().input().GetPointerDown()) EndHint();
    if (!InputGateOpen()) return;
    if (boosterMode)
        HandleBoosterModeTap();
    else
        HandleTap();
}

TileEntity* GameScene::LocateTap(host::Vec2 screen, int* cellIndex) const {
    if (cellIndex) *cellIndex = -1;
    if (!mainCamera) return nullptr;
    const host::Vec2 world = mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    host::Object* hit = nullptr;
    if (pointQuery) {
        hit = pointQuery(world);
    } else if (host::Collider2D* c = host::Physics2D::OverlapPoint(world)) {
        hit = &c->object();
    }
    if (!hit || hit->tag != "Block") return nullptr;
    auto* tile = hit->GetComponent<TileEntity>();
    if (!tile) return nullptr;
    if (cellIndex) *cellIndex = CellIndexOfObject(hit);
    return tile;
}

void GameScene::HandleTap() {
    if (!guideSystem->isGuide) accTime += host::Time::DeltaTime();
    if (accTime >= timeBetweenMatchSuggestions) {
        accTime = 0;
        HighlightRandomMatch();
    }
    const host::Input& input = host::Engine::Current().input();
    if (!input.GetPointerDown() || input.PointerClaimed()) return;
    int idx = -1;
    TileEntity* tile = LocateTap(input.PointerPosition(), &idx);
    // A tile in no cell (a copy flying to the goal panel) is not on the board.
    if (!tile || idx < 0) return;
    if (blockers[idx] && blockers[idx]->BlockInput) return;
    if (!guideSystem->CheckGuideTile(tile)) return;
    if (auto* booster = dynamic_cast<Booster*>(tile)) {
        PooledRef<Booster> ref(booster);
        HandleBoosterCombo(booster, idx, [this, ref] {
            if (ref) DestroyBooster(ref.Get(), 0, true, true);
        });
    } else if (TapRoleOf(tile) == TapRole::Match) {
        DestroyBlock(tile);
    } else {
        return;  // obstacles and goal items are hit by their neighbours and boosters only
    }
    guideSystem->NextGuide();
}

void GameScene::EndHint() {
    suggestedMatch = false;
    accTime = 0;
    for (auto& r : suggestedMatchBlocks)
        if (r && r->object().activeInHierarchy()) SetTrigger(r->object(), "Reset");
}

void GameScene::HandleBoosterModeTap() {
    // The overlay claims presses that miss the board; in booster mode those end it too.
    const host::Input& input = host::Engine::Current().input();
    if (!input.GetPointerDown()) return;
    int idx = -1;
    TileEntity* tile = LocateTap(input.PointerPosition(), &idx);
    BuyBoosterButton* button = currentBoosterButton;
    if (tile && idx >= 0 && button) {
        // Booster mode stays on.
        if (blockers[idx] || !TakesInGameBooster(tile) || !guideSystem->CheckGuideTile(tile)) return;
        const BoosterType kind = button->boosterType;
        CreateBooster(kind, idx);
        PlaySound("ui_booster_collect_appear");
        if (host) {
            if (host->HasFinishUseItem(kind))
                host->ChangeItemCnt(kind, -1);
            else
                host->SetFinishUseItem(kind, true);
            button->UpdateAmount(host->GetItemCnt(kind));
        }
        StartTask(ApplyGravityAsync(true, true));
    }
    boosterMode = false;
    currentBoosterButton = nullptr;
    FadeOutInGameBoosterOverlay();
    guideSystem->NextGuide();
}

namespace {
struct Neighbours {
    int idx[4];
    int count = 0;
};
// Above, below, left, right; cells off the board are left out.
Neighbours NeighboursOf(int idx, int w, int h) {
    Neighbours n;
    const int x = idx % w, y = idx / w;
    if (y - 1 >= 0) n.idx[n.count++] = idx - w;
    if (y + 1 < h) n.idx[n.count++] = idx + w;
    if (x - 1 >= 0) n.idx[n.count++] = idx - 1;
    if (x + 1 < w) n.idx[n.count++] = idx + 1;
    return n;
}
}  // namespace

bool GameScene::TakesInGameBooster(const TileEntity* tile) {
    const TapRole role = TapRoleOf(tile);
    return role == TapRole::Match || role == TapRole::Obstacle;
}

void GameScene::GetMatches(TileEntity* go, std::vector<TileEntity*>& matchedTiles) const {
    auto* block = dynamic_cast<Block*>(go);
    const int idx = FindTileIndex(go);
    // Only the kinds a tap clears form groups.
    if (!block || idx < 0 || TapRoleOf(block->type) != TapRole::Match) return;
    const BlockType type = block->type;
    const int w = width(), h = height();
    auto partnerAt = [&](int n) {
        auto* b = dynamic_cast<Block*>(tileEntities[n]);
        return b && b->type == type && !IsLockedCell(n);
    };
    // Cells already in the list (the list itself may come with tiles in it); the buffer is the
    // scene's, kept between calls.
    std::vector<char>& listed = matchListed_;
    listed.assign(tileEntities.size(), 0);
    for (TileEntity* t : matchedTiles)
        if (int i = FindTileIndex(t); i >= 0) listed[i] = 1;
    // Depth first from the tapped block, as the recursive fill visits them.
    auto visit = [&](auto&& self, int at) -> void {
        const Neighbours nb = NeighboursOf(at, w, h);
        bool partner = false;
        for (int i = 0; i < nb.count && !partner; ++i) partner = partnerAt(nb.idx[i]);
        if (!partner) return;
        if (!listed[at]) {
            listed[at] = 1;
            matchedTiles.push_back(tileEntities[at]);
        }
        for (int i = 0; i < nb.count; ++i)
            if (partnerAt(nb.idx[i]) && !listed[nb.idx[i]]) self(self, nb.idx[i]);
    };
    visit(visit, idx);
}

GameScene::BoardGroups GameScene::Groups() const {
    // An unlocked block's group is its component among the unlocked blocks of its type; a locked
    // block is asked on its own (its group adds it to its neighbours' components).
    const int n = int(tileEntities.size()), w = width(), h = height();
    BoardGroups out;
    out.groupOf.assign(size_t(n), -1);
    std::vector<int> stack;
    for (int start = 0; start < n; ++start) {
        auto* b = dynamic_cast<Block*>(tileEntities[start]);
        if (!b || TapRoleOf(b->type) != TapRole::Match || out.groupOf[start] >= 0) continue;
        std::vector<TileEntity*> g;
        if (IsLockedCell(start)) {
            GetMatches(b, g);
            if (g.empty()) continue;
            out.groupOf[start] = int(out.groups.size());
            out.groups.push_back(std::move(g));
            continue;
        }
        const int id = int(out.groups.size());
        stack.assign(1, start);
        out.groupOf[start] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            g.push_back(tileEntities[at]);
            const Neighbours nb = NeighboursOf(at, w, h);
            for (int i = 0; i < nb.count; ++i) {
                const int m = nb.idx[i];
                auto* o = dynamic_cast<Block*>(tileEntities[m]);
                if (o && o->type == b->type && out.groupOf[m] < 0 && !IsLockedCell(m)) {
                    out.groupOf[m] = id;
                    stack.push_back(m);
                }
            }
        }
        if (g.size() < 2) {
            out.groupOf[start] = -1;
            continue;
        }
        out.groups.push_back(std::move(g));
    }
    return out;
}

std::vector<int> GameScene::GroupSizes() const {
    // For an unlocked block the group is its component among unlocked blocks of its type (every
    // member of a component of two or more has a partner); a locked block is asked on its own.
    const int n = int(tileEntities.size()), w = width(), h = height();
    std::vector<int> label(n, -1), size;
    std::vector<int> stack;
    for (int start = 0; start < n; ++start) {
        auto* b = dynamic_cast<Block*>(tileEntities[start]);
        if (!b || TapRoleOf(b->type) != TapRole::Match || label[start] >= 0 || IsLockedCell(start)) continue;
        const int id = int(size.size());
        size.push_back(0);
        stack.assign(1, start);
        label[start] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size[id];
            const Neighbours nb = NeighboursOf(at, w, h);
            for (int i = 0; i < nb.count; ++i) {
                const int m = nb.idx[i];
                auto* o = dynamic_cast<Block*>(tileEntities[m]);
                if (o && o->type == b->type && label[m] < 0 && !IsLockedCell(m)) {
                    label[m] = id;
                    stack.push_back(m);
                }
            }
        }
    }
    std::vector<int> out(n, 0);
    for (int i = 0; i < n; ++i) {
        if (label[i] >= 0) {
            out[i] = size[label[i]] >= 2 ? size[label[i]] : 0;
        } else if (dynamic_cast<Block*>(tileEntities[i])) {
            std::vector<TileEntity*> g;
            GetMatches(tileEntities[i], g);
            out[i] = int(g.size());
        }
    }
    return out;
}

void GameScene::DestroyBlock(TileEntity* blockToDestroy) {
    if (TapRoleOf(blockToDestroy) != TapRole::Match || IsBoosterBlock(blockToDestroy)) return;
    const int tileIndex = FindTileIndex(blockToDestroy);
    std::vector<TileEntity*> matchedTiles;
    GetMatches(blockToDestroy, matchedTiles);
    if (matchedTiles.empty()) {
        SetTrigger(blockToDestroy->object(), "NoMatches");
        PlaySound("CubePressError");
        ApplyPenalty();
        return;
    }
    const BoosterType boosterType = GroupBooster(matchedTiles);
    const host::Vec2 tapPos = blockToDestroy->transform().position().xy();
    int score = 0;
    std::vector<TileEntity*> touchedMergeBlocks;
    for (TileEntity* tile : matchedTiles) {
        const int i = FindTileIndex(tile);
        if (i < 0) continue;  // taken by an obstacle's reaction earlier in this loop
        if (blockers[i]) score += DestroyBlocker(i);
        score += DestroyConnectedStones(i, touchedMergeBlocks);
        score += DestroyTileEntity(tileEntities[i], i, {.playEffect = boosterType == BoosterType::None});
    }
    CheckBlockReset(touchedMergeBlocks);
    ShowScoreText(score, tapPos);
    UpdateScore(score);
    auto settle = [this] {
        PerformMove(true);
        StartTask(ApplyGravityAsync(false, true));
    };
    if (boosterType == BoosterType::None)
        settle();
    else
        CreateBooster(matchedTiles, tileIndex, settle);
}

int GameScene::DestroyTileEntity(TileEntity* tileEntity, int tileIndex, DestroyOptions options) {
    if (!tileEntity) return 0;
    auto* block = dynamic_cast<Block*>(tileEntity);
    if (block) {
        block->OnDamage(this, 1);
        if (!block->IsDead()) return 0;
        block->SetTappable(false);
        PooledRef<Block> ref(block);
        AddGoals(
            block,
            [this, ref] {
                if (!ref) return;
                ref->Explode(this);
                // An item inside a container belongs to it, not to a pool: it is only hidden.
                if (!ref->object().GetComponent<PooledObject>() && ref->transform().parent() &&
                    ref->transform().parent()->object().GetComponent<Block>())
                    ref->object().SetActive(false);
                else
                    ReturnToPool(&ref->object());
            },
            options.noFly, options.noJump);
    } else {
        tileEntity->Explode(this);
        ReturnToPool(&tileEntity->object());
    }
    if (options.playEffect) {
        if (host::Object* fx = gamePools->GetParticles(*tileEntity)) {
            fx->transform().SetPosition(tileEntity->transform().position());
            if (!fx->GetComponent<PooledObjectAutoReturn>()) fx->AddComponent<PooledObjectAutoReturn>();
            if (auto* ps = fx->GetComponent<host::PieceScatter>()) ps->Play();
            for (auto* p : fx->GetComponentsInChildren<host::ParticleSystem>()) p->Play();
        }
    }
    int score = gameConfig.defaultTileScore;
    if (block)
        score = gameConfig.GetBlockScore(block->type);
    else if (auto* booster = dynamic_cast<Booster*>(tileEntity))
        score = gameConfig.GetBoosterScore(booster->type);
    if (block && options.playSound) block->PlaySound(TileSoundType::Explode, block->type);
    if (tileIndex >= 0 && tileIndex < int(tileEntities.size())) tileEntities[tileIndex] = nullptr;
    return score;
}

void GameScene::ShowScoreText(int score, host::Vec2 pos) {
    if (!scoreTextPool || !mainCamera) return;
    host::Object* o = scoreTextPool->GetObject();
    auto* text = o ? o->GetComponent<ScoreText>() : nullptr;
    if (!text) return;
    text->text = "+" + std::to_string(score);
    const host::Vec3 vp = mainCamera->WorldToViewportPoint({pos.x, pos.y, 0});
    const host::Vec2 canvas = ScoreText::CANVAS_SIZE;
    const host::Vec2 start{vp.x * canvas.x - canvas.x / 2, vp.y * canvas.y - canvas.y / 2};
    text->anchoredPosition = start;
    text->alpha = 1;
    host::Ref<ScoreText> ref(text);
    StartTask(motion::Animate(1.0f, motion::SmoothStep, [ref, start](float k) {
        if (ref) ref->anchoredPosition = {start.x, start.y + 150 * k};
    }));
    StartTask([](host::Ref<ScoreText> ref) -> host::Task {
        co_await host::WaitSeconds(0.5f);
        std::function<void(float)> fade = [ref](float k) {
            if (ref) ref->alpha = 1 - k;
        };
        auto fadeOut = motion::Animate(0.5f, motion::SmoothStep, fade);
        co_await fadeOut;
        // The text has done its job; it goes back for the next tap.
        if (ref) ReturnToPool(&ref->object());
    }(ref));
}

void GameScene::PerformMove(bool updateLimits) {
    if (currentlyAwardingBoosters) return;
    if (level.limitType == LimitType::Moves && updateLimits) {
        currentLimit = std::max(0, currentLimit - 1);
        UpdateLimitText();
    }
    UpdateGoals();
}

}  // namespace Tessel
