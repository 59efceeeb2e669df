#pragma once
// The lucky wheel (RewardLuckyView) and the free reward box (FreeRewardView), both opened from the
// map by pushing their contexts (RewardContexts.h). The first wheel spin of a player is free and
// stops on segment 1; later spins and the free box are paid for with a rewarded video, which this
// product does not show.
#include <any>
#include <array>
#include <memory>
#include <vector>

#include "config/GameConfig.pb.h"
#include "host/Object.h"
#include "host/Tween.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace brixel {

class RewardBoxItem;

class RewardLuckyView : public BaseView {
  public:
    static constexpr float SPIN_SECONDS = 4;
    static constexpr float ITEM_RADIUS = 268;  // reference units from the wheel's centre

    std::vector<zorvo::GameConfigRewardLucky> configList;
    std::vector<int> indexList;
    std::vector<host::Ref<RewardBoxItem>> itemPools;
    const zorvo::GameConfigRewardLucky* config = nullptr;  // into configList
    bool hasMsgBack = false;
    host::Ref<host::ui::Button> startBtn;
    host::Ref<host::Object> adViewBtn, freeViewBtn, arrowTf, wheel, panel;
    host::Ref<host::ui::Text> countTxt;

    void OnInit() override;
    void OnDestroy() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;

    void Refresh();
    void Prepare();
    void OnStart();
    void Spin();
    bool spinning() const { return spinning_; }

  private:
    void Grant();
    void SetButtons(bool enabled);
    void OnCloseUI(const std::any& argument);
    host::TweenRef spin_;
    bool spinning_ = false;
    bool reopenAfterReward_ = false;
};

class FreeRewardView : public BaseView {
  public:
    static constexpr float SHAKE_SECONDS = 2;

    std::vector<zorvo::GameConfigFreeReward> configList;
    std::vector<int> indexList;
    const zorvo::GameConfigFreeReward* curConfig = nullptr;  // into configList
    host::Ref<RewardBoxItem> itemPool;
    bool hasMsgBack = false;
    host::Ref<host::ui::Button> adGet, ok1, ok2;
    std::array<host::Ref<host::Object>, 3> pages;
    host::Ref<host::Object> box, panel;
    int page = 0;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void SwitchPage(int k);
    void OnAdGet();
    void OnOk1();
    void OnOk2();

  private:
    void Draw();
    void Grant();
    host::TweenRef shake_;
};

}  // namespace brixel
