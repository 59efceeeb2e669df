#pragma once
// The puzzle layer's base scene (the map and board scenes derive from it) with its popup stack: each
// popup opens over a darkening panel of its own, on the scene's interface canvas, and closes from the
// top.
#include <functional>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Task.h"

namespace host::ui {
class Canvas;
class Image;
}  // namespace host::ui

namespace Tessel {

class Popup;

class BaseScene : public host::Behaviour {
  public:
    static constexpr float PANEL_ALPHA = 0.859375f;
    static constexpr float PANEL_FADE_TIME = 0.2f;
    static constexpr const char* PANEL_NAME = "Panel";

    host::Ref<host::ui::Canvas> canvas;
    std::vector<host::Ref<host::Object>> currentPopups;
    std::vector<host::Ref<host::Object>> currentPanels;

    // Loads the template on a later frame, darkens the scene and shows the popup over it. A popup that
    // darkens the screen itself (the guide's mask with its holes) opens without the darkening. A
    // missing template opens nothing.
    virtual void OpenPopup(std::string name, std::function<void(Popup*)> onOpened = {},
                           bool darkenBackground = true);
    template <class T>
    void OpenPopup(std::string name, std::function<void(T*)> onOpened, bool darkenBackground = true) {
        OpenPopup(
            std::move(name),
            [onOpened = std::move(onOpened)](Popup* p) {
                if (onOpened) onOpened(dynamic_cast<T*>(p));
            },
            darkenBackground);
    }
    // Takes the top popup off the stack and fades its panel out.
    virtual void ClosePopup();
    // Takes this popup off the stack (wherever it is) with its own panel.
    void ClosePopup(Popup* popup);
    // Closes the top popup through its own Close.
    virtual void CloseCurrentPopup();

    // Popups on the stack that still exist.
    int OpenPopupCount() const;
    bool IsLoadingPopup() const { return loadingPopups_ > 0; }

  private:
    host::Task LoadPopup(std::string name, std::function<void(Popup*)> onOpened, bool darken);
    void FadeOutPanel(host::Ref<host::Object> panel);

    int loadingPopups_ = 0;
};

// Fades an image's opacity linearly from where it is to `alpha` over `seconds`, one step a frame.
host::Task FadeImage(host::Ref<host::ui::Image> image, float alpha, float seconds,
                     bool destroyObjectAfter = false);

}  // namespace Tessel
