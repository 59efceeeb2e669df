// In-game boosters: the four buttons and their badges, booster mode with its overlay, and
// putting the picked booster on a tapped tile (the tap itself is in board/GameSceneTap.cpp).
#include "board/BgTile.h"
#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "board/SetLayer.h"
#include "board/TileEntity.h"
#include "host/Tween.h"

namespace Tessel {

namespace {
constexpr float FADE_IN_SECONDS = 0.4f;
constexpr float FADE_OUT_SECONDS = 0.2f;
// Both fades share one id, so a new fade ends the running one (one board exists at a time).
constexpr int OVERLAY_TWEEN_ID = 0x0b005e;
}  // namespace

void BuyBoosterButton::UpdateAmount(int amount) {
    IBoardHost* host = gameScene ? gameScene->host : nullptr;
    const bool freeSpent = host && host->HasFinishUseItem(boosterType);
    if (!freeSpent) {
        amountGroup = true;
        moreGroup = false;
        amountText = gameScene ? gameScene->Text("LB_FREE") : "LB_FREE";
    } else if (amount > 0) {
        amountGroup = true;
        moreGroup = false;
        amountText = std::to_string(amount);
    } else {
        amountGroup = false;
        moreGroup = true;
        moreText.assign(1, '0');  // (a literal here trips a false -Wrestrict in g++ 12)
    }
}

void BuyBoosterButton::OnClick() {
    if (gameScene) gameScene->OnBoosterButtonPressed(*this);
}

BuyBoosterButton* GameScene::BoosterButton(BoosterType kind) {
    const int i = int(kind);
    return i >= 0 && i < IN_GAME_BOOSTER_KINDS ? &boosterButtons[size_t(i)] : nullptr;
}

void GameScene::SetPurchasableBoostersData() {
    for (int i = 0; i < IN_GAME_BOOSTER_KINDS; ++i) {
        const auto kind = BoosterType(i);
        BuyBoosterButton& button = boosterButtons[size_t(i)];
        button.boosterType = kind;
        button.gameScene = this;
        auto it = level.availableBoosters.find(kind);
        button.visible = it != level.availableBoosters.end() && it->second;
        if (button.visible) button.UpdateAmount(host ? host->GetItemCnt(kind) : 0);
    }
}

void GameScene::OnBoosterButtonPressed(BuyBoosterButton& button) {
    if (currentlyAwardingBoosters || !button.visible) return;
    if (host && host->HasFinishUseItem(button.boosterType) && host->GetItemCnt(button.boosterType) == 0) {
        host->OpenBuyBoostersPopup(*this, button);
        return;
    }
    // While tiles fall or blasts run the board is not lifted: the fall puts every tile it moves
    // back under the overlay, and a booster picked during the last fall would stay over the win.
    if (!InputGateOpen() || PendingSettles() > 0) return;
    if (boosterMode) {
        // Already lifted: lifting again would make the lifted layers the ones to go back to.
        currentBoosterButton = &button;
        ingameBoosterPanel.boosterType = button.boosterType;
        return;
    }
    boosterMode = true;
    currentBoosterButton = &button;
    FadeInInGameBoosterOverlay();
}

void GameScene::FadeInInGameBoosterOverlay() {
    InGameBoosterPanel& panel = ingameBoosterPanel;
    panel.boosterType = currentBoosterButton ? currentBoosterButton->boosterType : BoosterType::None;
    panel.active = true;
    panel.alpha = 0;
    panel.blocksRaycasts = false;
    host::Tweens::Kill(OVERLAY_TWEEN_ID);
    ingameBoosterBgTweenId = OVERLAY_TWEEN_ID;
    host::Ref<GameScene> self(this);
    host::Tweens::To([this] { return ingameBoosterPanel.alpha; },
                     [this](float a) { ingameBoosterPanel.alpha = a; }, 1.0f, FADE_IN_SECONDS, this)
        .SetId(ingameBoosterBgTweenId)
        .OnComplete([self] {
            if (!self) return;
            self->ingameBoosterPanel.blocksRaycasts = true;
            self->ingameBoosterBgTweenId = 0;
        });
    HighlighttAllBlock(true);
}

void GameScene::FadeOutInGameBoosterOverlay() {
    host::Tweens::Kill(OVERLAY_TWEEN_ID);
    ingameBoosterBgTweenId = 0;
    host::Ref<GameScene> self(this);
    host::Tweens::To([this] { return ingameBoosterPanel.alpha; },
                     [this](float a) { ingameBoosterPanel.alpha = a; }, 0.0f, FADE_OUT_SECONDS, this)
        .SetId(OVERLAY_TWEEN_ID)
        .OnComplete([self] {
            if (!self) return;
            self->ingameBoosterPanel.blocksRaycasts = false;
            self->ingameBoosterPanel.active = false;
        });
    HighlighttAllBlock(false);
}

void GameScene::HighlighttAllBlock(bool isShow) {
    for (size_t idx = 0; idx < tileEntities.size(); ++idx) {
        if (TileEntity* tile = tileEntities[idx]) {
            if (isShow)
                tile->SetSortOrder("ForwardEffect", tile->curSortOrder);
            else
                tile->SetSortOrder("Default", GetSortOrder(int(idx)));
        }
        if (idx < blockers.size() && blockers[idx]) {
            Blocker* blocker = blockers[idx];
            if (isShow)
                blocker->SetSortOrder("ForwardGame", blocker->curSortOrder);
            else
                blocker->SetSortOrder(blocker->oldSortLayer, blocker->oldSortOrder);
        }
        if (idx < _bgTiles.size() && _bgTiles[idx]) {
            host::Object& bg = _bgTiles[idx]->object();
            GameUtil::SetLayer(bg, bg.layer, isShow ? "OutUI" : "Bg", 0);
        }
    }
}

}  // namespace Tessel
