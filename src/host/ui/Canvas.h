#pragma once
// A UI canvas: the root of a tree of graphics drawn together in hierarchy order, scaled from a
// reference resolution to the screen. A nested canvas with override sorting is sorted on its
// own; one without is drawn as part of the canvas above it.
#include <functional>
#include <string>
#include <vector>

#include "host/Camera.h"
#include "host/Drawable.h"
#include "host/ui/RectTransform.h"

namespace host::ui {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Drawable {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // A screen-space camera canvas is drawn into this camera's viewport (without one it is an
    // overlay); a world canvas takes the pointer through it (the main camera when null) and is
    // drawn by every camera that shows its layer.
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Used when the canvas has no CanvasScaler.
    float scaleFactor = 1;

    void OnEnable() override;
    void OnDisable() override;

    int SortingLayerRank() const override;
    int SortingOrder() const override;
    bool IsOverlay() const override;
    void Draw(Graphics& graphics, const Camera* camera) override;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // Sorted on its own: a root canvas, or a nested one with override sorting.
    bool SortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    RenderMode EffectiveRenderMode() const { return rootCanvas().renderMode; }

    // Output size in pixels: the frame being drawn, else the window's, else the headless size.
    static Vec2 ScreenSize();
    // Canvas units to screen pixels, from the root canvas's scaler.
    float EffectiveScaleFactor() const;
    // The screen area the canvas covers: the whole output, or the camera's viewport.
    Rect PixelRect() const;
    Rect CanvasToScreen(const Rect& canvasRect) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;

    // Canvas units to pixels, worked out once for a whole walk of the canvas.
    struct ScreenMapping {
        bool valid = true;                 // false: a world canvas with no camera to see it through
        float scale = 1;                   // pixels per canvas unit
        Rect viewport;                     // screen modes: the pixels the canvas covers
        const Transform* world = nullptr;  // world canvases: placed by this transform
        const Camera* camera = nullptr;    // and seen through this camera
        Vec2 origin;                       // the canvas point at the transform's position
        Vec2 ToScreen(Vec2 canvasPoint) const;
        Rect ToScreen(const Rect& r) const;
        Vec2 ToCanvas(Vec2 screenPoint) const;
    };
    // World canvases map through `camera` when given, else through EventCamera().
    ScreenMapping Mapping(const Camera* camera = nullptr) const;
    // The camera of a camera-mode canvas; for a world canvas its own or else the main camera.
    const Camera* EventCamera() const;

    // Sizes the root rectangle to the screen and runs layout groups and size fitters.
    void UpdateLayout();

    // Canvases that are enabled now, in no particular order.
    static std::vector<Canvas*> All();
};

// One graphic met while walking a canvas, with what its ancestors say about it.
struct GraphicVisit {
    Graphic* graphic;
    Rect screenRect;      // the graphic's rectangle in output pixels
    Vec2 scale;           // localScales multiplied from the canvas down
    float alpha;          // canvas groups multiplied down
    bool interactable;    // no canvas group above forbids interaction
    bool blocksRaycasts;  // no canvas group above lets the pointer through
    bool clipped;         // a mask above clips it
    Rect clip;            // screen pixels, the intersection of the masks above
};

// Walks the graphics a canvas draws itself, in hierarchy order (nested canvases that sort on
// their own are left out). Masks are reported around the subtree they clip.
struct CanvasWalker {
    std::function<void(const GraphicVisit&)> onGraphic;
    std::function<void(const Rect&)> onPushClip;
    std::function<void()> onPopClip;
    // `camera`: the camera drawing a world canvas (null: its event camera).
    void Walk(Canvas& canvas, const Camera* camera = nullptr);
};

// Canvases that sort on their own, in the order they are drawn (the last is on top).
std::vector<Canvas*> CanvasesInDrawOrder();

}  // namespace host::ui
