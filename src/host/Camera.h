#pragma once
// Orthographic cameras. A camera looks down its transform's position; `orthographicSize` is
// half the height it shows, in world units; the width follows the aspect of its pixel rect.
//
// Coordinate systems:
//   world    units, y up;
//   screen   output pixels, origin at the top left, y down (as pointer positions and drawing);
//   viewport 0..1 across the camera's rect, origin at the bottom left, y up (as the world).
// z passes through: a screen or viewport point's z is the distance in front of the camera.
#include <vector>

#include "host/Layers.h"
#include "host/Math.h"
#include "host/Object.h"

namespace host {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Cloneable<Camera, Behaviour> {
  public:
    float orthographicSize = 5;
    float depth = 0;  // cameras draw from low to high depth
    uint32_t cullingMask = Layers::EVERYTHING;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::RGB8(49, 77, 121);
    // Part of the screen the camera draws into, as fractions of it, origin at the top left.
    Rect rect{0, 0, 1, 1};

    void OnEnable() override;
    void OnDisable() override;

    // The camera tagged "MainCamera" (the first enabled one), or null.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    // Output size in pixels: the frame being drawn, else the window's, else the headless size.
    static Vec2 ScreenSize();

    Rect pixelRect() const;
    float aspect() const;
    // Output pixels per world unit.
    float PixelsPerUnit() const;
    bool Shows(int layer) const { return (cullingMask & Layers::Bit(layer)) != 0; }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

// While alive, `Camera::ScreenSize()` reports `size` (the renderer sets it for each frame).
class ScreenSizeScope {
  public:
    explicit ScreenSizeScope(Vec2 size);
    ~ScreenSizeScope();
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

  private:
    Vec2 previous_;
    bool hadPrevious_;
};

}  // namespace host
