#pragma once
// Process-wide services register how to forget themselves, so the engine's end (and every test)
// starts the next run from a clean slate. No function-local static outlives a test.
#include <functional>

namespace host {

class Services {
  public:
    static void OnReset(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace host
