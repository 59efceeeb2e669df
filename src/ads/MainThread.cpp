/*
 * Forwards an action to the running engine's dispatcher; an empty function is ignored silently,
 * while a missing engine costs a warning and the action.
 */
#include "ads/MainThread.h"

#include "host/Engine.h"
#include "host/Log.h"

namespace brixel::ads {

void OnMainThread(std::function<void()> action, float delaySeconds) {
    if (!action) return;
    host::Engine* engine = host::Engine::CurrentOrNull();
    if (engine == nullptr) {
        host::Log::Warn("ads: no engine running, a main-thread action is dropped");
        return;
    }
    engine->dispatcher().Enqueue(std::move(action), delaySeconds);
}

}  // namespace brixel::ads
