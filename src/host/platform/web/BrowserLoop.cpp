#include "host/platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/StillPacer.h"

namespace host::web {
namespace {

struct LoopState {
    Engine* engine = nullptr;
    std::function<void()> afterFrame;
    StillPacer pacer;  // seconds from emscripten_get_now
    bool hidden = false;
};
LoopState g_loop;

double Now() {
    return emscripten_get_now() / 1000.0;
}

void Frame(void*) {
    Engine& engine = *g_loop.engine;
    const double now = Now();
    // A still screen: nothing is stepped or drawn until input arrives or something falls due, as
    // the desktop's loop sleeps (the page's events wait in SDL's queue meanwhile).
    bool inputWaiting = false;
    if (g_loop.pacer.still()) {
        SDL_PumpEvents();
        inputWaiting = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    const double dt = g_loop.pacer.Begin(now, inputWaiting);
    if (dt < 0) return;
    engine.Step(float(dt));
    if (g_loop.afterFrame) g_loop.afterFrame();
    if (!engine.quitRequested()) g_loop.pacer.End(now, engine.frameDrawn(), engine.IdleSeconds());
    if (engine.quitRequested()) {
        emscripten_cancel_main_loop();
        Log::Info("the game has closed");
        EM_ASM(if (Module.brixelClosed) Module.brixelClosed(););
    }
}

// A hidden tab gets no animation frames; the game hears of it as an application pause, as it
// does of a phone app going to the background, and the clock skips the time away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    const bool hidden = e->hidden != 0;
    if (hidden == g_loop.hidden) return EM_FALSE;
    g_loop.hidden = hidden;
    g_loop.engine->SetApplicationPaused(hidden);
    g_loop.pacer.Restart(Now());  // the next frame steps: the game hears of its return at once
    return EM_FALSE;
}

// In a page the tab's visibility is the application's background (OnVisibility); the canvas
// losing the keyboard focus is not, and SDL would tell a hidden tab's focus changes only once the
// tab is back, pausing the game a second time after its return.
int DropFocusEvents(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

void RunInBrowser(Engine& engine, std::function<void()> afterFrame) {
    g_loop.engine = &engine;
    SDL_SetEventFilter(DropFocusEvents, nullptr);
    g_loop.afterFrame = std::move(afterFrame);
    g_loop.pacer.Restart(Now());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0 frames per second: follow the browser's animation frames (the display's rate).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    __builtin_unreachable();
}

}  // namespace host::web
