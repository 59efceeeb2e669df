#pragma once
// The level map "LevelScene": a vertically scrolling path of numbered level buttons, one per
// shipped level file, with the player's avatar on the next level to play. Its own buttons (locate,
// settings, the counters) are on MapView.
#include <any>
#include <vector>

#include "board/BaseScene.h"
#include "host/Graphics.h"
#include "host/Object.h"
#include "host/Task.h"
#include "host/Tween.h"

namespace host {
class Camera;
class SceneManager;
}  // namespace host
namespace host::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace host::ui

namespace brixel {

class LevelButton : public host::Behaviour {
  public:
    int numLevel = 0;
    host::PicturePtr currentButtonSprite, playedButtonSprite, lockedButtonSprite, yellowStarSprite;
    host::Ref<host::ui::Image> buttonImage;
    host::Ref<host::ui::Text> numLevelText;
    host::Ref<host::ui::Image> star1, star2, star3;
    host::Ref<host::Object> shineAnimation;
    host::Ref<host::Object> lockIcon;

    void Start() override;
    // Shows the button for the stored next level and the stars earned on it.
    void Refresh();
    void OnButtonPressed();
    bool IsLocked() const;

  private:
    void Spin();
    host::TweenRef spin_;
};

// The player's marker: floats over its level and shows the avatar chosen in the settings.
class LevelAvatar : public host::Cloneable<LevelAvatar, host::Behaviour> {
  public:
    static constexpr float FLOAT_HEIGHT = 18;
    static constexpr float FLOAT_PERIOD = 0.9f;

    bool floating = false;
    host::Ref<host::ui::Image> face;  // the child "Face"
    void StartFloating();
    void StopFloating();
    void Awake() override;
    void OnDestroy() override;
    // 0 the girl, 1 the boy, as the settings store it.
    void ShowAvatar(int index);

  private:
    void Float(float base, float delay);
    void OnChangeAvatar(const std::any& avatar);
    host::TweenRef tween_;
    bool listening_ = false;
};

class LevelScene : public Tessel::BaseScene {
  public:
    static constexpr float LEVEL_STEP = 250;     // canvas units between two levels
    static constexpr float BOTTOM_MARGIN = 430;  // below level 1: room for the map's own buttons
    static constexpr float TOP_MARGIN = 900;     // above the last level: room for the sign over it
    // The sign past the last level: it stands above the last level's marker in the middle column,
    // clear of the top bar, the side buttons and the star box whichever way the map is scrolled.
    static constexpr float SIGN_X = 510, SIGN_ABOVE = 470;
    static constexpr float AVATAR_RISE = 128;  // the avatar stands this far above its button
    static constexpr float LOCATE_TIME = 0.5f;
    static constexpr float WALK_DELAY = 0.5f;
    static constexpr float WALK_TIME = 0.8f;

    // The map while it is the active scene.
    static LevelScene* Current();

    host::Ref<host::ui::Canvas> map;
    host::Ref<host::ui::ScrollRect> scrollRect;
    host::Ref<host::ui::RectTransform> scrollView;
    host::Ref<host::Object> avatarTemplate;
    std::vector<host::Ref<LevelButton>> levelButtons;
    host::Ref<host::Object> avatar;
    host::Ref<LevelButton> _currentButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void onMapLocate(const std::any& obj);
    void Locate2Level(int level, bool isSmooth, bool autoStart);
    void OpenStartGame();
    // Where a button's avatar stands, in the scrolled content.
    host::Vec2 AvatarSpot(const LevelButton& button) const;
    LevelButton* ButtonOf(int level) const;
    // The content's vertical position that brings `button` to the middle of the screen.
    float ContentYFor(const LevelButton& button) const;
    bool EnterDone() const { return enterDone_; }

    // The x of the path at level position `t` (1 for level 1, fractions between levels).
    static float PathX(float t);
    static float PathY(float t);

  private:
    host::Task Enter();
    host::TweenRef scrollTween_;
    bool listening_ = false;
    bool enterDone_ = false;
};

// The shipped levels: "Levels/1", "Levels/2", ... up to the first one missing.
int ShippedLevelCount();

// Registers LEVEL_SCENE.
void RegisterLevelScene(host::SceneManager& scenes);

}  // namespace brixel
