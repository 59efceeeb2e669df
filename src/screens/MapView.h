#pragma once
// The level map's own screen (MapView over the scene's scrolling map): the lives, coins and stars
// counters along the top, the settings button, the button that scrolls back to the next level, the
// lucky wheel and free reward buttons, and the star box button, which it puts on the map's canvas.
#include <any>
#include <chrono>
#include <memory>

#include "host/Object.h"
#include "host/Timer.h"
#include "host/Tween.h"
#include "ui/BaseContext.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace brixel {

class ButtonLoginReward;
class ButtonRewardBox;

struct MapContext : BaseContext {
    MapContext() : BaseContext(UIType::MapView) {}
    // The scrolling map's canvas, where the star box button goes; none leaves the button out.
    host::Ref<host::Object> mapCanvas;
};

// Lives: the count, the time to the next life ("已满" at the cap) and a button for more.
class BarVit : public host::Behaviour {
  public:
    host::Ref<host::ui::Text> livesText, timerText;
    host::Ref<host::ui::Button> addBtn;
    bool buying = false;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCountdownUpdated(std::chrono::seconds timeSpan, int lives);
    void OnCountdownFinished(int lives);
    void OnBuy(int lives, int added);
    void OnAddClick();

  private:
    bool subscribed_ = false;
    host::TweenRef pulse_;
};

class BarCoin : public host::Behaviour {
  public:
    host::Ref<host::ui::Text> coinText;
    host::Ref<host::ui::Button> addBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCoinUpdate(int coins);
    void OnCoinBuy(int coins, int added);

  private:
    void OnCoinMessage(const std::any& amount);
    void CountTo(int coins);
    bool subscribed_ = false;
    host::Timer delay_;
    host::TweenRef count_;
    int shown_ = 0;
};

class BarStar : public host::Behaviour {
  public:
    host::Ref<host::ui::Text> starText;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();

  private:
    bool listening_ = false;
};

class MapView : public BaseView {
  public:
    // Where the star box button stands on the map's canvas (reference units from its top right).
    static constexpr host::Vec2 REWARD_BOX_POS{-150, -370};

    host::Ref<host::ui::Button> localBtn, settingBtn, rewardLuckyBtn, freeRewardView;
    host::Ref<host::Object> rewardLuckyRed;  // shown while the wheel has spins left today
    host::Ref<host::Object> bottomLayer;
    host::Ref<ButtonLoginReward> loginReward;  // invisible and inert while check-in is off
    host::Ref<ButtonRewardBox> rewardBox;      // on the map's canvas, gone with the map

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    // Back from a screen over the map (the wheel may have used the last spin on a red packet,
    // which changes no item).
    void OnResume(std::shared_ptr<BaseContext> context) override;
    void OnDestroy() override;
    void Refresh();
    void OnItemChange(const std::any& obj);
    void OnSettingClick();

    static void Build(host::Object& root);

  private:
    bool listening_ = false;
};

}  // namespace brixel
