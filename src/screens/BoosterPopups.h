#pragma once
// The purchase popups of the board scene: more of an in-game booster for coins or a rewarded video
// ("Popups/BuyBoostersPopup"), and the coin shop ("Popups/BuyCoinsPopup"), which the coins dialog
// also hosts.
#include "board/Popup.h"
#include "core/BoardTypes.h"
#include "host/Object.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace Tessel {
class BuyBoosterButton;
class GameScene;
struct GameConfiguration;
}  // namespace Tessel

namespace brixel {

class CoinBurst;
class ItemBooster;

// The game configuration as the screens outside the board read it (coins per rewarded video),
// loaded once per run; the defaults when it cannot be read.
const Tessel::GameConfiguration& ScreensConfig();

class BuyBoostersPopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> boosterNameText, boosterDescriptionText, boosterAmountText, boosterCostText,
        coinsText;
    host::Ref<CoinBurst> coinParticles;
    host::Ref<ItemBooster> itemBooster;
    host::Ref<host::ui::Button> closeButton;
    // The button the popup was opened for; a field of the board, valid while gameScene is.
    Tessel::BuyBoosterButton* buyButton = nullptr;
    host::Ref<Tessel::GameScene> gameScene;

    void Start() override;
    void SetBooster(Tessel::BuyBoosterButton& button);
    // Closes; buys with coins when they suffice, else opens the coin shop and comes back after it.
    void OnBuyButtonPressed();
    void OnAdBuy();
    // The rewarded video's reward.
    void OnAdReward();

    int Amount() const;
    int Cost() const;  // -1 when the configuration has no price for the kind

  private:
    Tessel::BuyBoosterButton* Button() const { return gameScene ? buyButton : nullptr; }
    void Grant();
};

class BuyCoinsPopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> amountText, coinsText;
    host::Ref<CoinBurst> coinParticles;
    host::Ref<host::ui::Button> buyButton, closeButton;
    int adGetCoin = 0;

    void Start() override;
    // A rewarded video with the popup's object name as its source.
    void OnBuy();
    void OnAdReward();
};

// Plays a popup's coin burst on the popup's canvas, where it outlives the closing popup.
void PlayCoinBurst(CoinBurst* burst);

// Registers the two popups' templates.
void RegisterBoosterPopups();

}  // namespace brixel
