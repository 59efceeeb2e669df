#pragma once
// Scene switches. `Transition::LoadLevel` fades the screen to a colour, optionally shows the
// loading screen (SceneLoadingView) while the next scene loads, and fades back. The loading screen
// stays at least 1.5 s and is told how far along it is with LOADING_PROCESS (0 to 1); the view
// itself is screens/LoadingView.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Graphics.h"
#include "host/Object.h"
#include "host/Task.h"

namespace brixel {

class Transition : public host::Behaviour {
  public:
    static constexpr const char* CANVAS_NAME = "TransitionCanvas";
    static constexpr float MIN_LOADING_SECONDS = 1.5f;
    static constexpr float ACTIVATION_WAIT = 0.5f;
    static constexpr int FADE_ORDER = 99;
    // Frames the next scene has under the loading screen before it goes.
    static constexpr int HANDOVER_FRAMES = 2;

    // The newest transition's overlay canvas, kept across scene loads until its switch ends.
    static host::Ref<host::Object>& canvasObject();
    // A switch is under way; a second one asked for meanwhile is refused.
    static bool IsRunning();
    // The loading screen is on the context stack.
    static bool LoadingScreenUp();

    static void LoadLevel(std::string sceneName, float duration, host::Color fadeColor, bool showLoading,
                          std::function<void()> onComplete = {});

    void Awake() override;
    void OnDestroy() override;

  private:
    host::Task Fade(std::string sceneName, float duration, host::Color fadeColor, bool showLoading,
                    std::function<void()> onComplete);
    bool counted_ = false;
};

// A scene switch set up once (target scene, fade time and colour) and run on demand, always with
// the loading screen: the launcher's, the start popup's and the win popup's way onwards.
class SceneTransition : public host::Behaviour {
  public:
    std::string sceneName;
    float duration = 0.5f;
    host::Color color = host::Color::RGB8(0, 0, 0);

    // Closes every open view, starts the switch and asks for the "Load_" + scene advertisement.
    void PerformTransition();
    // The same for `sceneName` with the default fade.
    static void Perform(const std::string& sceneName, float duration = 0.5f,
                        host::Color color = host::Color::RGB8(0, 0, 0));
};

}  // namespace brixel
