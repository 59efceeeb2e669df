/*
 * Turns pointer and wheel input into calls on the handlers of UI objects. ProcessFrame passes the
 * engine's input to Process, which raycasts on a press, remembers the press, click and drag
 * targets, and works from those until the release. Wheel movement arrives separately through an
 * SDL event watch, adds up in pendingWheel_ and is spent at the end of Process. One system exists
 * at a time, tied to the current engine.
 */
#include "host/ui/EventSystem.h"

#include <SDL.h>

#include <memory>

#include "host/Engine.h"
#include "host/Services.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

namespace host::ui {
namespace {

struct Slot {
    std::unique_ptr<EventSystem> system;
    // Only compared with the current engine, never followed.
    const Engine* engine = nullptr;
};

Slot& TheSlot() {
    static Slot slot;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Services::OnReset([] {
            TheSlot().system.reset();
            TheSlot().engine = nullptr;
        });
    }
    return slot;
}

// The target is looked up again at each send, so an object that went away during the press is
// skipped.
template <class T, class F>
void Send(const Ref<Object>& target, F&& call) {
    if (Object* o = target.Get())
        if (T* h = FindHandler<T>(o)) call(*h);
}

}  // namespace

EventSystem::EventSystem() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // SDL keeps this pointer, so the object must stay at one address until the destructor
        // removes the watch.
        SDL_AddEventWatch(&EventSystem::WatchWheel, this);
        watching_ = true;
    }
}

EventSystem::~EventSystem() {
    if (watching_ && SDL_WasInit(SDL_INIT_EVENTS)) SDL_DelEventWatch(&EventSystem::WatchWheel, this);
}

int EventSystem::WatchWheel(void* self, SDL_Event* ev) {
    if (ev->type == SDL_MOUSEWHEEL) {
        // A flipped wheel reports its values with the opposite sign; this turns them back. Several
        // events between two frames add up.
        const float flip = ev->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        static_cast<EventSystem*>(self)->pendingWheel_ += Vec2{float(ev->wheel.x), float(ev->wheel.y)} * flip;
    }
    return 0;
}

EventSystem& EventSystem::Current() {
    Slot& s = TheSlot();
    const Engine* e = Engine::CurrentOrNull();
    // A new engine gets a new system, so a press or wheel movement left from the old one is
    // dropped. References from earlier calls die with it.
    if (!s.system || s.engine != e) {
        s.system = std::make_unique<EventSystem>();
        s.engine = e;
    }
    return *s.system;
}

void EventSystem::ProcessFrame(Engine& engine) {
    EventSystem& es = Current();
    // A press in progress is still processed after the last canvas has gone, so that its release
    // clears the state. Otherwise the wheel is emptied, or it would scroll a canvas that appears
    // later.
    if (Canvas::All().empty() && !es.pressActive_) {
        es.pendingWheel_ = {};
        return;
    }
    es.Process(engine.input());
}

// Returns hits from the topmost down: canvases are taken in reverse draw order, and the hits
// within each are reversed too. All layouts run before the first walk.
std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 point) const {
    std::vector<RaycastHit> hits;
    const auto canvases = CanvasesInDrawOrder();
    for (Canvas* c : canvases) c->UpdateLayout();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<RaycastHit> inCanvas;
        CanvasWalker w;
        w.onGraphic = [&](const GraphicVisit& v) {
            // `interactable` isn't tested, so a graphic in a disabled group still takes the hit
            // and covers what lies behind it.
            if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
            if (v.clipped && !v.clip.Contains(point)) return;
            if (!v.graphic->HitTest(point, v.screenRect)) return;
            inCanvas.push_back({&v.graphic->object(), v.graphic, canvas});
        };
        w.Walk(*canvas);
        // Later in the hierarchy is drawn later, so it is on top.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

bool EventSystem::IsPointerOverUI() const {
    auto* e = Engine::CurrentOrNull();
    if (!e) return false;
    return IsPointerOverUI(e->input().PointerPosition());
}

void EventSystem::Process(Input& input) {
    // Input reports drawable pixels, the same pixels the canvases are drawn in.
    const Vec2 pos = input.PointerPosition();
    data_.delta = pos - lastPosition_;
    data_.position = pos;

    if (input.GetPointerDown()) {
        const auto hits = RaycastAll(pos);
        // A press that hits no UI leaves pressActive_ false, so the pointer isn't claimed for it.
        if (!hits.empty()) {
            pressActive_ = true;
            Object* hit = hits.front().object;
            data_.pressPosition = pos;
            // The pointer may have jumped here since the last frame; that distance is no part of
            // the drag.
            data_.delta = {};
            data_.pointerPressRaycast = hit;
            data_.pointerCurrentRaycast = hit;
            data_.eligibleForClick = true;
            data_.dragging = false;
            Object* owner = nullptr;
            if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
                press_ = owner;
                h->OnPointerDown(data_);
            } else {
                press_ = nullptr;
            }
            // The three targets are searched separately and may differ: for a button in a scroll
            // area, press and click can be the button and drag the area.
            owner = nullptr;
            click_ = FindHandler<IPointerClickHandler>(hit, &owner) ? owner : nullptr;
            owner = nullptr;
            drag_ = FindHandler<IDragHandler>(hit, &owner) ? owner : nullptr;
        }
    }

    if (pressActive_) {
        input.ClaimPointer();
        // Measured from where the press began, not from the last frame, so a slow drag gets there
        // too.
        if (drag_ && !data_.dragging && Vec2::Distance(pos, data_.pressPosition) >= pixelDragThreshold) {
            data_.dragging = true;
            Send<IBeginDragHandler>(drag_, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
            // Dragging something else (a scroll area under a button) cancels the press.
            if (press_.Get() != drag_.Get()) {
                Send<IPointerUpHandler>(press_, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
                press_ = nullptr;
            }
            // When one object takes both click and drag, the click survives the drag.
            if (click_.Get() != drag_.Get()) {
                data_.eligibleForClick = false;
                click_ = nullptr;
            }
        }
        if (data_.dragging && (data_.delta.x != 0 || data_.delta.y != 0))
            Send<IDragHandler>(drag_, [&](IDragHandler& h) { h.OnDrag(data_); });

        // The second test ends a press whose release was not reported. A press and release in one
        // frame pass through both blocks, so a quick tap still clicks.
        if (input.GetPointerUp() || !input.GetPointer()) {
            Send<IPointerUpHandler>(press_, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            // Cast again after OnPointerUp, which may have changed the UI.
            const auto hits = RaycastAll(pos);
            Object* under = hits.empty() ? nullptr : hits.front().object;
            data_.pointerCurrentRaycast = under;
            Object* clickUnder = nullptr;
            if (under) FindHandler<IPointerClickHandler>(under, &clickUnder);
            // click_ is tested first because two nulls would compare equal.
            if (data_.eligibleForClick && click_ && clickUnder == click_.Get())
                Send<IPointerClickHandler>(click_, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
            if (data_.dragging) Send<IEndDragHandler>(drag_, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
            pressActive_ = false;
            data_.dragging = false;
            data_.eligibleForClick = false;
            press_ = click_ = drag_ = nullptr;
        }
    }
    if (pendingWheel_ != Vec2{}) {
        Scroll(pos, pendingWheel_);
        pendingWheel_ = {};
    }
    lastPosition_ = pos;
}

void EventSystem::Scroll(Vec2 point, Vec2 delta) {
    const auto hits = RaycastAll(point);
    if (hits.empty()) return;
    // Fresh event data, so scrolling during a press leaves data_ alone.
    PointerEventData d;
    d.position = point;
    d.scrollDelta = delta;
    d.pointerCurrentRaycast = hits.front().object;
    // Only the topmost hit is asked; if no handler is found from it, the movement is dropped and
    // not offered to the hits behind.
    if (auto* h = FindHandler<IScrollHandler>(hits.front().object)) h->OnScroll(d);
}

}  // namespace host::ui
