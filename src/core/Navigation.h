#pragma once
// What a screen may ask of the flow between scenes. Screens sit below the flow layer, so they ask
// through here and the flow fills it in (flow/GlobalGameManager.cpp). Until it has, a request is
// logged and dropped: a screen built on its own (a tool, a test) never reaches a missing flow.
#include <string>
#include <string_view>

namespace brixel {

class Navigation {
  public:
    virtual ~Navigation() = default;

    // Back to the level map after `delay` seconds; `source` names who asked, for analytics.
    virtual void GoHome(std::string_view source, float delay = 0) = 0;
    // Closes every open view and switches to `sceneName` through the loading screen.
    virtual void SwitchScene(const std::string& sceneName) = 0;
    // The next map entered walks its marker on to the next level and opens that level's start popup.
    virtual void ShowNextLevelOnMap() = 0;
    // A scene switch is under way (a second one asked for meanwhile is refused).
    virtual bool Switching() const = 0;

    // The installed navigation, or the stand-in that logs and does nothing.
    static Navigation& Instance();
    // `navigation` must outlive its use; null puts the stand-in back.
    static void Install(Navigation* navigation);
};

}  // namespace brixel
