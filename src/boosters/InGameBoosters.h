#pragma once
// The in-game booster buttons and the booster-mode overlay as the board drives them. The board
// keeps what they show; the game screen draws them and forwards presses. Presses, badges and the
// overlay's fade live in boosters/GameSceneInGameBoosters.cpp.
#include <string>

#include "core/BoardTypes.h"

namespace Tessel {

class GameScene;

class BuyBoosterButton {
  public:
    BoosterType boosterType = BoosterType::None;
    bool visible = false;     // the level offers this kind
    bool amountGroup = true;  // the count badge ("free" or the stock)
    bool moreGroup = false;   // the badge that offers more once the stock is empty
    std::string amountText;   // what the count badge reads
    std::string moreText = "0";
    GameScene* gameScene = nullptr;

    // Refreshes the badges for a stock of `amount`.
    void UpdateAmount(int amount);
    void OnClick();
};

// The dark layer under the lifted board in booster mode, naming the picked booster.
struct InGameBoosterPanel {
    bool active = false;          // drawn at all
    float alpha = 0;              // the fade group's opacity
    bool blocksRaycasts = false;  // catches presses once faded in
    BoosterType boosterType = BoosterType::None;
};

}  // namespace Tessel
