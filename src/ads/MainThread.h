#pragma once
// Hands an action to the engine's main-thread queue; the ad module may call from any thread.
#include <functional>

namespace brixel::ads {

// Runs `action` on a later frame, `delaySeconds` (real time) from now at the earliest. Without a
// running engine there is no frame to run it on: it is dropped with a log line.
void OnMainThread(std::function<void()> action, float delaySeconds = 0);

}  // namespace brixel::ads
