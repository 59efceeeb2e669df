#include "host/platform/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "host/Engine.h"
#include "host/Log.h"

namespace host::web {
namespace {

struct LoopState {
    Engine* engine = nullptr;
    std::function<void()> afterFrame;
    double last = 0;  // ms, from emscripten_get_now
    bool hidden = false;
};
LoopState g_loop;

void Frame(void*) {
    Engine& engine = *g_loop.engine;
    const double now = emscripten_get_now();
    // A long stall (tab in the background, a slow first frame) must not make the game jump ahead.
    const double dt = std::clamp((now - g_loop.last) / 1000.0, 0.0, 0.1);
    g_loop.last = now;
    engine.Step(float(dt));
    if (g_loop.afterFrame) g_loop.afterFrame();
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
    g_loop.last = emscripten_get_now();
    return EM_FALSE;
}

}  // namespace

void RunInBrowser(Engine& engine, std::function<void()> afterFrame) {
    g_loop.engine = &engine;
    g_loop.afterFrame = std::move(afterFrame);
    g_loop.last = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0 frames per second: follow the browser's animation frames (the display's rate).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    __builtin_unreachable();
}

}  // namespace host::web
