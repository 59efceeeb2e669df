#pragma once
// Turns one SDL event into what the engine reads: pointer and touch, the back key, application
// pause and resume, and the quit request. The window calls it for every event it polls.
union SDL_Event;

namespace host {

class Engine;

void TranslateEvent(const SDL_Event& event, Engine& engine);

}  // namespace host
