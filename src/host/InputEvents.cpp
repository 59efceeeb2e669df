/*
 * Routes SDL events to the engine or its Input, converting positions to drawable pixels on the
 * way. Mouse coordinates are scaled by the ratio of drawable to window size and touch fractions by
 * the drawable size, so Input gets one coordinate space from both. Quit, pause and resume go
 * straight to the engine; event types without a case are dropped.
 */
#include "host/InputEvents.h"

#include <SDL.h>

#include "host/Engine.h"
#include "host/Window.h"

namespace host {
namespace {

// The drawable size: touches arrive as fractions of it.
Vec2 DrawableSize(const Engine& engine) {
    // Without a window, the size from the engine's options stands in, so touch fractions still map
    // to pixels.
    if (const Window* w = engine.window()) return {float(w->width()), float(w->height())};
    return {float(engine.options().width), float(engine.options().height)};
}

// Mouse events come in window coordinates, which differ from drawable pixels on high-DPI screens.
Vec2 MousePixels(const Engine& engine, int x, int y) {
    if (const Window* w = engine.window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w->sdlWindow(), &ww, &wh);
        // A window 800 wide with 1600 drawable pixels turns x = 100 into 100 * 1600 / 800 = 200.
        // The check keeps an empty or unreported window size from dividing by zero.
        if (ww > 0 && wh > 0) return {x * float(w->width()) / ww, y * float(w->height()) / wh};
    }
    return {float(x), float(y)};
}

Vec2 TouchPixels(const Engine& engine, const SDL_TouchFingerEvent& f) {
    const Vec2 size = DrawableSize(engine);
    // An f.x of 0.5 on a drawable 1080 wide gives 540.
    return {f.x * size.x, f.y * size.y};
}

}  // namespace

void TranslateEvent(const SDL_Event& ev, Engine& engine) {
    Input& in = engine.input();
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SetApplicationPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetApplicationPaused(false);
            break;
        case SDL_KEYDOWN:
            // A held key repeats; the back key means one press.
            if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
                in.PressBack();
            break;
        // SDL mirrors touches as mouse events and the mouse as touches; each is read once, as itself.
        case SDL_MOUSEBUTTONDOWN:
            // Press and release filter on the same button, so letting go of the right one cannot
            // end a left-button hold.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                in.PointerPressed(MousePixels(engine, ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                in.PointerReleased(MousePixels(engine, ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Moves count with no button held too, so the position also follows a hovering mouse.
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                in.PointerMoved(MousePixels(engine, ev.motion.x, ev.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                in.TouchBegan(ev.tfinger.fingerId, TouchPixels(engine, ev.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                in.TouchMoved(ev.tfinger.fingerId, TouchPixels(engine, ev.tfinger));
            break;
        case SDL_FINGERUP:
            if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                in.TouchEnded(ev.tfinger.fingerId, TouchPixels(engine, ev.tfinger));
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Minimizing can also take the focus away, so the engine may be told to pause
                    // twice in a row.
                    engine.SetApplicationPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    engine.SetApplicationPaused(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace host
