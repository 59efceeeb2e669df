#pragma once
// The start screen of a level (StartGameView): it hosts the puzzle popup "Popups/StartGamePopup"
// with the level's number, the stars already earned, its goals, Play and Close. Play picks the
// level and switches to the board. Also the map's alert popup ("Popups/AlertPopup").
#include <memory>
#include <string_view>

#include "board/Popup.h"
#include "host/Object.h"
#include "ui/BaseContext.h"
#include "ui/BaseView.h"

namespace host::ui {
class Image;
class Text;
}  // namespace host::ui
namespace Tessel {
class BaseScene;
}

namespace brixel {

struct StartGameContext : BaseContext {
    explicit StartGameContext(int level) : BaseContext(UIType::StartGameView), numLevel(level) {}
    int numLevel;
};

class StartGamePopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> levelText, goalCaption, scoreCaption, scoreAmount;
    host::Ref<host::ui::Image> stars[3];
    host::Ref<host::Object> goalGroup;
    int numLevel = 0;
    int shownStars = 0;
    int goalCount = 0;

    // Fills the popup from "Levels/" + level; false (the popup stays empty) when it cannot be read.
    bool LoadLevelData(int level);
    void OnPlay();
    void OnCloseClick();
};

class StartGameView : public BaseView {
  public:
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
};

class AlertPopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> titleText, contentText;
};

// Opens "Popups/AlertPopup" on a scene's popup stack with the texts of two keys.
void OpenAlert(Tessel::BaseScene& scene, std::string_view titleKey, std::string_view contentKey);

// Registers the map's, the launcher's and the loading screen's templates.
void RegisterFlowScreens();

}  // namespace brixel
