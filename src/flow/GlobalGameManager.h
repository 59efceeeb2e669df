#pragma once
// The game flow between scenes, kept for the whole run: going home to the level map, the back key
// outside the board, pausing and resuming (with the resume advertisement) and saving on quit.
#include <chrono>
#include <string_view>

#include "host/Object.h"
#include "services/Singleton.h"

namespace brixel {

class GlobalGameManager : public host::Behaviour {
  public:
    // The one of the run (a persistent component); null once the application quits.
    static GlobalGameManager* Instance() { return PersistentSingleton<GlobalGameManager>::Instance(); }
    static constexpr float HOME_FADE = 0.5f;

    bool GotoNextLevel = false;  // the win popup's next button asks the map to open the next level
    std::chrono::system_clock::time_point pauseStartTime{};
    bool isStandardPause = false;

    // Leaves for the level map with the loading screen. `delay` is not used.
    static void ToHome(std::string_view source, float delay = 0);
    // From start-up to the level map, without the loading screen.
    static void LaunchToHome();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void OnPause();
    void OnResume();
};

}  // namespace brixel
