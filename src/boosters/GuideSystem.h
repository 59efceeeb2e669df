#pragma once
// The tutorial of the levels that carry guide steps: each step shows a tip, may point the hand at
// a cell and brings the cells the player may tap in front of the popup's mask. It runs once per
// level; the player data remembers that it was shown to the end.
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/ObjectPool.h"
#include "board/Popup.h"
#include "host/Math.h"
#include "host/Object.h"

namespace Tessel {

class GameScene;
class Popup;
class TileEntity;

// What the guide asks of its popup ("Popups/GuidePopup"); the game's GuidePopup draws it.
class IGuidePopup {
  public:
    virtual ~IGuidePopup() = default;
    // The board scene and the level the popup serves.
    virtual void SetGame(GameScene& scene, int levelId) = 0;
    virtual void SetBtnAcitve(bool active) = 0;
    // An empty key hides the tip.
    virtual void SetContext(const std::string& context, int tipY) = 0;
    virtual void SetMask(bool value) = 0;
    // The fixed extras of a step (GuideExtras below).
    virtual void Check(int setupIndex) = 0;
};

// What a guide step shows besides its own data: the overlays the popup loads by name and whether
// the goal display is brought in front of the mask.
struct GuideExtras {
    std::vector<std::string> overlays;
    bool highlightGoals = false;
};
GuideExtras GuideExtrasFor(int levelId, int setupIndex);

// The pointing hand: where it points (a world point) and its press, replayed from the start
// whenever it moves. The popup draws it over the mask.
class GuideHand : public host::Behaviour {
  public:
    static constexpr float PRESS_SECONDS = 1.0f;
    static constexpr int PRESSES = 4;  // a round of presses, then a rest
    static constexpr float REST_SECONDS = 4.0f;
    static constexpr float LIFTED = 0.9f;  // of a press: the pose it rests in
    float time = 0;

    void Update() override;
    void Restart() { time = 0; }
    // Offset of the fingertip towards the cell (world units) and the hand's scale at this moment.
    host::Vec2 PressOffset() const;
    float PressScale() const;
};

class GuideSystem : public host::Behaviour {
  public:
    GameScene* gameScene = nullptr;
    host::Ref<host::Object> guideHand;
    bool isGuide = false;
    int currentGuideSetupIndex = -1;
    LevelGuide currentGuideSetup;
    host::Ref<Popup> guidePopup;
    std::vector<PooledRef<TileEntity>> guideHightList;
    std::vector<PooledRef<TileEntity>> waitHightList;
    const Level* level = nullptr;

    void Awake() override;

    void Init(const Level& level);
    void OnLevelGoalsPopipClose();
    void StartGuide();
    void NextGuide();
    void DoneGuide();
    bool CheckGuideTile(const TileEntity* obj) const;
    void CheckCreateBooster(TileEntity* boosterObj);
    void CheckGuideEnd();
    void SetTileGuideHighLight(int index);
    void SetHand(bool value, int index);

    // A running guide whose popup is up: the popup stack then keeps the board's input open.
    bool IsShowing() const { return isGuide && guidePopup; }
    // Ends a running guide without recording it (the board is being built again).
    void Abort();

  private:
    IGuidePopup* PopupView() const;
    void OnPopupOpened(Tessel::Popup* popup);
    bool OnBoard(const TileEntity* t) const;
    void RestoreHighlights();
    // A tap step that highlights nothing, once the board has come to rest, can never be passed;
    // `ownSettles`: settle tasks of the caller itself.
    bool Stuck(int ownSettles) const;
    void EndStuckGuide();
    bool aborting_ = false;
    int attempt_ = 0;  // builds of the board so far
};

// A guide popup that only keeps what it was told: the recording host opens it for tests and tools.
class RecordingGuidePopup : public Popup, public IGuidePopup {
  public:
    host::Ref<GameScene> gameScene;
    int levelId = 0;
    bool buttonActive = false;
    bool maskOn = false;
    std::string tip;
    int tipY = 0;
    std::vector<std::string> overlays;  // created so far, each once

    void SetGame(GameScene& scene, int id) override;
    void SetBtnAcitve(bool active) override { buttonActive = active; }
    void SetContext(const std::string& context, int y) override { tip = context, tipY = y; }
    void SetMask(bool value) override { maskOn = value; }
    void Check(int setupIndex) override;
    void OnDestroy() override;
    // The continue button: closes the popup, which ends the guide.
    void OnContinueClick() { Close(); }
};

}  // namespace Tessel
