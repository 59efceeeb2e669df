#pragma once
// The launch screen: the game's picture and a percentage that counts up as start-up goes along.
#include <string_view>

#include "host/Object.h"
#include "host/Tween.h"

namespace host::ui {
class Text;
}

namespace brixel {

class LocalizedLabel;

class LaunchView : public host::Behaviour {
  public:
    // The key of the line over the percentage; it shows once the texts have loaded.
    static constexpr const char* LOADING_LABEL = "LB_LOADING";

    // The one launch screen, while there is one.
    static LaunchView* view();

    host::Ref<host::ui::Text> contextTxt;
    host::Ref<LocalizedLabel> contextLabel;
    host::Ref<host::ui::Text> progressTxt;
    int curProgress = 0;
    host::TweenRef tween;

    // Counts the percentage from the one shown to `progress` in 1 s; a count still running is
    // replaced from where it stands. The label argument is not shown: the line over the figure is
    // LOADING_LABEL's text once the texts have loaded. Nothing without a launch screen.
    static void SetProgress(std::string_view label, int progress);
    // false removes the launch screen; true does nothing.
    static void SetActive(bool value);

    void Awake() override;
    void OnDestroy() override;

    // The launch screen's objects, a root of the scene being built.
    static LaunchView* Build();

  private:
    void Animate(int progress);
};

}  // namespace brixel
