#pragma once
// Engines and input for UI tests. Pointer tests open a window on SDL's dummy video driver so
// presses travel the real path: SDL event, window, Input, event system, behaviours.
#include <SDL.h>

#include <memory>

#include "host/Engine.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/FakeGraphics.h"
#include "host/ui/RectTransform.h"

namespace host::test {

inline constexpr float UI_FRAME = 1.0f / 60.0f;

inline EngineOptions UiEngineOptions(int w, int h, bool windowed) {
    EngineOptions o;
    o.headless = !windowed;
    o.width = w;
    o.height = h;
    return o;
}

struct UiWorld {
    Engine engine;
    explicit UiWorld(int w = 540, int h = 960, bool windowed = false)
        : engine(UiEngineOptions(w, h, windowed)) {
        engine.scenes().Register("Ui", [](Scene&) {});
        engine.scenes().LoadScene("Ui");
        engine.Step(UI_FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(UI_FRAME);
    }
    // A screen-space overlay canvas scaled from the game's 1080 x 1920 reference.
    static ui::Canvas* MakeCanvas(std::string name = "Canvas", float match = 0,
                                  ui::ScreenMatchMode mode = ui::ScreenMatchMode::MatchWidthOrHeight) {
        Object* o = CreateObject(std::move(name));
        o->AddComponent<ui::RectTransform>();
        auto* c = o->AddComponent<ui::Canvas>();
        auto* s = o->AddComponent<ui::CanvasScaler>();
        s->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {1080, 1920};
        s->screenMatchMode = mode;
        s->matchWidthOrHeight = match;
        return c;
    }
};

inline void PushMouse(Uint32 type, Vec2 p) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = int(p.x);
        ev.motion.y = int(p.y);
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = int(p.x);
        ev.button.y = int(p.y);
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&ev);
}

// One frame each, like a finger would.
inline void Press(UiWorld& w, Vec2 p) {
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    w.engine.Step(UI_FRAME);
}
inline void Move(UiWorld& w, Vec2 p) {
    PushMouse(SDL_MOUSEMOTION, p);
    w.engine.Step(UI_FRAME);
}
inline void Release(UiWorld& w, Vec2 p) {
    PushMouse(SDL_MOUSEBUTTONUP, p);
    w.engine.Step(UI_FRAME);
}
inline void Tap(UiWorld& w, Vec2 p) {
    Press(w, p);
    Release(w, p);
}

}  // namespace host::test
