#pragma once
// The board's host in the game: sounds through the audio manager, the level-goals panel and the
// award banner on the board scene's popup stack, the end-of-level screens on the context stack,
// tips in the game screen's bubble, analytics through the analytics tool and stars from the player
// record. A second host may listen in on every call (the simulator records them).
#include <string>
#include <vector>

#include "board/IBoardHost.h"
#include "host/Object.h"

namespace Tessel {
class BaseScene;
}

namespace brixel {

class GameBoardHost : public Tessel::IBoardHost {
  public:
    explicit GameBoardHost(Tessel::BaseScene* popupScene);

    Tessel::IBoardHost* listener = nullptr;

    // A fresh board: whatever the previous one left on the context stack goes first (a loading
    // screen on its way out stays over it until the switch takes it down).
    void PushGameContext(Tessel::GameScene& scene) override;
    void PopGameContext() override;
    // The loading screen of a scene switch is up and not yet leaving.
    bool IsScreenCovered() const override;
    void PlaySound(std::string_view audioId) override;
    void OpenPopup(std::string_view name, Tessel::GameScene& scene) override;
    void ClosePopup(std::string_view name) override;
    // A popup on the scene's stack (or on its way), or a screen over the game screen.
    bool IsPopupOpen() const override;
    void PushWinContext(Tessel::GameScene& scene) override;
    void PushLoseContext(Tessel::GameScene& scene) override;
    void PushNoMovesContext(Tessel::GameScene& scene, int price) override;
    void ShowTip(std::string_view text, float seconds) override;
    void ShowAlert(std::string_view text) override;
    void TrackEvent(std::string_view name, const Tessel::EventParams& params) override;
    int StoredStars(int level) const override;
    int GetItemCnt(Tessel::BoosterType kind) const override;
    void ChangeItemCnt(Tessel::BoosterType kind, int delta) override;
    bool HasFinishUseItem(Tessel::BoosterType kind) const override;
    void SetFinishUseItem(Tessel::BoosterType kind, bool done) override;
    void OpenBuyBoostersPopup(Tessel::GameScene& scene, Tessel::BuyBoosterButton& button) override;
    bool HasDoneGuide(int level) const override;
    void SetDoneGuide(int level) override;
    void OpenGuidePopup(Tessel::GameScene& scene, std::function<void(Tessel::Popup*)> onOpened) override;

    // The board scene's popup stack (the game screen's settings button opens and closes on it).
    Tessel::BaseScene* popupScene() const { return popupScene_.Get(); }

  private:
    host::Ref<Tessel::BaseScene> popupScene_;
    // Popups asked to close before their template had loaded.
    std::vector<std::string> closeOnOpen_;
};

}  // namespace brixel
