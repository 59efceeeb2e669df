/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen. The
 * conversions rest on pixelRect, which scales the camera's rect by ScreenSize, so a
 * ScreenSizeScope affects them while it lives. World and screen points are converted by way of the
 * viewport. OnEnable and OnDisable maintain the shared registry that main and AllCameras read.
 */
#include "host/Camera.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Services.h"
#include "host/Window.h"

namespace host {
namespace {

struct CameraRegistry {
    std::vector<Ref<Camera>> cameras;
    bool overridden = false;
    Vec2 overrideSize;
};

CameraRegistry& Reg() {
    // Never destroyed, so a camera disabled late in process exit still finds it. A reset drops the
    // cameras but leaves the size override to the scope that set it.
    static auto* reg = [] {
        auto* r = new CameraRegistry();
        Services::OnReset([r] { r->cameras.clear(); });
        return r;
    }();
    return *reg;
}

}  // namespace

void Camera::OnEnable() {
    auto& list = Reg().cameras;
    // Removing itself first prevents duplicates and moves a re-enabled camera to the end; dead
    // references go at the same time.
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Reg().cameras, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (auto& r : Reg().cameras)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    for (auto& r : Reg().cameras)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled() && c->object().tag == "MainCamera") return c;
    return nullptr;
}

Vec2 Camera::ScreenSize() {
    if (Reg().overridden) return Reg().overrideSize;
    if (auto* e = Engine::CurrentOrNull()) {
        if (auto* w = e->window()) return {float(w->width()), float(w->height())};
        return {float(e->options().width), float(e->options().height)};
    }
    return {540, 960};
}

// Saves the flag along with the size, so scopes can nest as long as they end in reverse order.
ScreenSizeScope::ScreenSizeScope(Vec2 size) : previous_(Reg().overrideSize), hadPrevious_(Reg().overridden) {
    Reg().overridden = true;
    Reg().overrideSize = size;
}

ScreenSizeScope::~ScreenSizeScope() {
    Reg().overridden = hadPrevious_;
    Reg().overrideSize = previous_;
}

Rect Camera::pixelRect() const {
    const Vec2 s = ScreenSize();
    return {rect.x * s.x, rect.y * s.y, rect.w * s.x, rect.h * s.y};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.0f;
}

float Camera::PixelsPerUnit() const {
    const Rect r = pixelRect();
    // An orthographicSize of 5 shows 10 units; on 960 pixels that is 96 pixels per unit.
    return orthographicSize > 0 ? r.h / (2 * orthographicSize) : 0.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With no visible area the division below would fail, so the point lands in the centre.
    if (halfH <= 0 || halfW <= 0) return {0.5f, 0.5f, world.z - c.z};
    // With the camera at y 0 and size 5, world y 2.5 gives 2.5 / 10 + 0.5 = 0.75.
    return {(world.x - c.x) / (2 * halfW) + 0.5f, (world.y - c.y) / (2 * halfH) + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec3 c = transform().position();
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    // Flips y: viewport 0.75 on a full 960-pixel rect is 240 from the top.
    return {r.x + v.x * r.w, r.y + (1 - v.y) * r.h, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect r = pixelRect();
    if (r.w <= 0 || r.h <= 0) return {0, 0, s.z};
    return {(s.x - r.x) / r.w, 1 - (s.y - r.y) / r.h, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace host
