#pragma once
// The guide's popup ("Popups/GuidePopup") on the board scene's popup stack: a mask that darkens the
// screen everywhere but over the tiles the guide highlights (and the goal panel when it points at
// it), the tip box with its continue button, the pointing hand, and the overlays of a few levels
// ("GuideOverlays/<name>"). Presses on the dark part are taken by the mask; those over a highlight
// go through to the board.
#include <string>
#include <vector>

#include "board/GameScene.h"
#include "boosters/GuideSystem.h"
#include "host/Math.h"
#include "host/Object.h"

namespace host::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

// Placed on an overlay: keeps it round a panel of the game screen, found by name ("GoalPanel").
// A window shows the panel through the mask.
class GuideOverlay : public host::Behaviour {
  public:
    std::string target;
    float padding = 16;
    bool window = true;
};

class GuidePopup : public Tessel::Popup, public Tessel::IGuidePopup {
  public:
    static constexpr float MASK_ALPHA = 0.72f;
    static constexpr float TIP_MARGIN = 150;  // the tip box is the text's height and this
    static constexpr const char* OVERLAY_FOLDER = "GuideOverlays/";

    host::Ref<host::ui::CanvasGroup> mask;
    host::Ref<host::ui::Text> contextTxt;
    host::Ref<host::ui::Image> contextImg;
    host::Ref<host::Object> contextRoot;
    host::Ref<host::Object> btnRoot;
    host::Ref<host::ui::Button> continueBtn;
    host::Ref<host::ui::Image> hand;
    host::Ref<Tessel::GameScene> gameScene;
    int levelId = 0;

    static void Build(host::Object& root);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Close() override;

    void SetGame(Tessel::GameScene& scene, int id) override;
    void SetBtnAcitve(bool active) override;
    void SetContext(const std::string& context, int tipY) override;
    void SetMask(bool value) override;
    void Check(int setupIndex) override;
    // Loads an overlay and puts it under the mask; a name already shown is kept as it is.
    void Create(const std::string& name);
    void OnContinueClick();

    bool ContinueShown() const;
    // The screen rectangles the mask leaves open, in the popup's canvas units.
    const std::vector<host::Rect>& Holes() const { return holes_; }

  private:
    void UpdateHoles();
    void UpdateHand();
    void PlaceOverlays();
    host::Object* GameViewPart(const std::string& name) const;
    // A screen rectangle (pixels, y down) in canvas units.
    host::Rect ToCanvas(const host::Rect& screen) const;

    std::vector<host::Rect> holes_;
    std::vector<host::Ref<host::ui::Image>> shades_;
    std::vector<host::Ref<host::Object>> overlays_;
    float time_ = 0;
};

// The guide popup's and its overlays' templates.
void RegisterGuidePopup();

}  // namespace brixel
