#pragma once
// The star reward boxes and the reward popup. The map shows a ButtonRewardBox (made with
// ButtonRewardBox::Make) that opens RewardBoxView once the current box is full; the reward queue
// opens RewardView for every gain shown with its popup (OpenRewardView).
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfig.pb.h"
#include "core/ItemType.h"
#include "host/Object.h"
#include "host/Tween.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

// One item slot: its icon above its amount.
class RewardBoxItem : public host::Behaviour {
  public:
    host::Ref<host::ui::Image> icon;
    host::Ref<host::ui::Text> txt;
    ItemType shown = ItemType::NONE;

    void Create(ItemType itemType, int value);
    // With `isRedPack`, a red packet (-1) shows as the unknown red packet (-2), without amount.
    void Create(int itemType, int value, bool isRedPack);

    // A slot in a `size` box (reference units) under `parent`.
    static RewardBoxItem* Make(host::Object* parent, host::Vec2 size, host::Vec2 pos = {});
};

class RewardView : public BaseView {
  public:
    host::Ref<host::ui::Button> okBtn;
    host::Ref<RewardBoxItem> oneItemPool;
    host::Ref<host::Object> multiRoot;
    host::Ref<host::Object> panel;  // grows in on enter

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
};

class RewardBoxView : public BaseView {
  public:
    static constexpr float SHAKE_SECONDS = 2;
    static constexpr float REVEAL_SECONDS = 0.2f;

    host::Ref<host::Object> page1, page2, box, rewardRoot;
    host::Ref<host::ui::Button> openBtn, getBtn, closeBtn;
    std::vector<host::Ref<RewardBoxItem>> rewardItems;
    std::map<ItemType, float> rewardDic;
    bool isOpen = false;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnOpen();
    void Collect();
    void OnClose();

  private:
    void SetButtons(bool enabled);
    host::Vec2 rewardRootPos_;
    host::TweenRef shake_;
    bool collected_ = false;
};

// What a box holds, in words: "100 coins, 1 × Row Rocket".
std::string RewardBoxContentsText(const zorvo::GameConfigRewardBox& box);

// The map's box button: progress towards the current box, a red dot and a shake once it is full.
class ButtonRewardBox : public host::Behaviour {
  public:
    // A press before the box is full tells what it holds and how many stars are missing.
    static constexpr const char* PREVIEW_TIP = "LB_REWARD_BOX_PREVIEW";
    static constexpr float PREVIEW_SECONDS = 3.0f;

    static constexpr float TIP_SECONDS = 5;

    host::Ref<host::ui::Button> btn;
    host::Ref<host::ui::Image> progressImg;
    host::Ref<host::ui::Text> progressTxt;
    host::Ref<host::Object> redObj, box;
    const zorvo::GameConfigRewardBox* curConfig = nullptr;
    bool isReward = false;
    int targetStar = 0;
    float tipTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Refresh();
    void OnClick();

    // The button with its icon, bar, count and red dot, in a 260 x 300 box under `parent`.
    static ButtonRewardBox* Make(host::Object* parent, host::Vec2 anchor, host::Vec2 pos);

  private:
    void OnStarMessage(const std::any&);
    host::TweenRef shake_;
    bool listening_ = false;
};

}  // namespace brixel
