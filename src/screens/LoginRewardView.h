#pragma once
// The daily check-in screen: the login calendar of the configuration table, one DayItem per day.
// The check-in service is switched off in this product (LoginSystem), so nothing opens this
// screen from the map and no day can be claimed; it exists so the calendar is ready when the
// service is.
//
//   ContextManager::PushContext(std::make_shared<LoginRewardContext>(), true);
#include <string>
#include <vector>

#include "config/GameConfig.pb.h"
#include "host/Math.h"
#include "host/Object.h"
#include "ui/BaseContext.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace brixel {

class RewardBoxItem;

struct LoginRewardContext : BaseContext {
    LoginRewardContext() : BaseContext(UIType::LoginRewardView) {}
};

// One day of the calendar: its number, what it gives and the coins that come with it.
class DayItem : public host::Behaviour {
  public:
    // The day that could be claimed now, and the days still ahead.
    static constexpr host::Color colorCanCheckin = host::Color::RGB8(0xa8, 0x24, 0x00);
    static constexpr host::Color colorCanFuther = host::Color::RGB8(0x0e, 0x6a, 0xb0);

    zorvo::GameConfigLoginReward config;
    host::Ref<host::ui::Button> btn;
    host::Ref<host::ui::Text> dayText, coinText;
    host::Ref<RewardBoxItem> item;

    // Shows the day; the first call also hooks the button.
    void Init(const zorvo::GameConfigLoginReward& day);
    void OnClick();
    // Claiming and the claimed look belong to the check-in service, which is off.
    void Reward() {}
    void SetActive() {}

  private:
    bool hooked_ = false;
};

class LoginRewardView : public BaseView {
  public:
    std::vector<zorvo::GameConfigLoginReward> configList;
    std::vector<host::Ref<DayItem>> dayItems;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    // The service's history would mark the claimed days; it is off.
    void SyncConfigs() {}

    static void Build(host::Object& root);
};

}  // namespace brixel
