#pragma once
// Pointer routing for UI canvases. Runs right after the frame's input is read, before any
// behaviour's Update: the topmost raycast target under the pointer takes the press, and a press
// the interface takes is claimed on Input so the board never sees it.
#include <vector>

#include "host/Input.h"
#include "host/Ref.h"
#include "host/ui/PointerEvents.h"

union SDL_Event;

namespace host {
class Engine;
class Object;
}  // namespace host

namespace host::ui {

class Canvas;
class Graphic;

struct RaycastHit {
    Object* object;
    Graphic* graphic;
    Canvas* canvas;
};

class EventSystem {
  public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current engine's event system, made on first use.
    static EventSystem& Current();
    // Engine hook: routes this frame's pointer input (no-op when no canvas exists).
    static void ProcessFrame(Engine& engine);

    // Drag starts once the pointer moves this far from the press, in pixels.
    float pixelDragThreshold = 10;

    void Process(Input& input);
    // Raycast targets under a screen point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;
    // Whether the pointer is over a raycast target now.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(Vec2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
    // A wheel step at a screen point, y up.
    void Scroll(Vec2 screenPoint, Vec2 delta);

    bool pressActive() const { return pressActive_; }

  private:
    PointerEventData data_;
    bool pressActive_ = false;
    Ref<Object> press_, click_, drag_;
    Vec2 lastPosition_;
    // Wheel steps seen since the last frame; Input has no wheel, so the event system listens
    // to SDL's queue for them.
    Vec2 pendingWheel_;
    bool watching_ = false;
    static int WatchWheel(void* self, SDL_Event* event);
};

// The nearest object from `from` upwards with an enabled handler of type T.
template <class T>
T* FindHandler(Object* from, Object** owner = nullptr);

}  // namespace host::ui

#include "host/Object.h"

namespace host::ui {

template <class T>
T* FindHandler(Object* from, Object** owner) {
    for (Object* o = from; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<T*>(c.get());
            if (!h) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            if (owner) *owner = o;
            return h;
        }
    }
    return nullptr;
}

}  // namespace host::ui
