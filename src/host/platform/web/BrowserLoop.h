#pragma once
// The browser owns the frame loop: the page calls back once per animation frame. This hands the
// engine to it; the call does not return, so the engine must outlive main's scope (a static).
#include <functional>

namespace host {

class Engine;

namespace web {

// `afterFrame` runs after each frame the engine steps.
[[noreturn]] void RunInBrowser(Engine& engine, std::function<void()> afterFrame = {});

}  // namespace web
}  // namespace host
