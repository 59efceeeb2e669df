/*
 * Runs two screens that draw a reward from the configuration table and grant it: a wheel, and a
 * box opened after a video. Each reads its table and builds a ticket list on entering. The wheel
 * draws its prize before the press, so the arrow knows where to stop, and draws the next one after
 * granting. The box draws when its first OK button is pressed. When a reward popup comes up, the
 * wheel closes itself and returns on the message that the popup has closed.
 */
#include "screens/LuckyViews.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "config/RewardRules.h"
#include "config/ZorvoConfig.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/RewardContexts.h"
#include "screens/RewardViews.h"
#include "screens/VideoOffer.h"
#include "ui/ContextManager.h"

namespace brixel {

using host::Vec3;

namespace {

constexpr float TIP_SECONDS = 2;

void Show(const host::Ref<host::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

void Enable(const host::Ref<host::ui::Button>& button, bool on) {
    if (button) button->interactable = on;
}

void GrowIn(host::Object* panel) {
    if (panel == nullptr) return;
    panel->transform().localScale = Vec3{0.6f, 0.6f, 1};
    host::Tweens::Scale(panel->transform(), 1.0f, 0.2f).SetEase(host::Ease::OutBack);
}

bool RewardPopupShown() {
    const auto& contexts = ContextManager::Instance().contexts();
    // View types are compared by address, so a context counts just when it points at this very
    // UIType object.
    return std::any_of(contexts.begin(), contexts.end(),
                       [](const auto& c) { return c->ViewType == &UIType::RewardView; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lucky wheel

void RewardLuckyView::OnInit() {
    BaseView::OnInit();
    if (startBtn) startBtn->onClick.Add([this] { OnStart(); });
    // Listening for the whole life of the view: a handler must not take itself off the bus
    // while the bus is calling it.
    Message::AddListener<&RewardLuckyView::OnCloseUI>(MsgType::CLOSE_UI, this);
}

void RewardLuckyView::OnDestroy() {
    Message::RemoveListener<&RewardLuckyView::OnCloseUI>(MsgType::CLOSE_UI, this);
    BaseView::OnDestroy();
}

void RewardLuckyView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    GrowIn(panel.Get());
    // The view can be entered again, so the earlier spin is ended and the arrow, flag and buttons
    // go back to their starting state before a new prize is drawn.
    spin_.Kill();
    spinning_ = false;
    SetButtons(true);
    if (arrowTf) arrowTf->transform().localRotation = 0;

    const zorvo::GameConfigAll* all = zorvo::ZorvoConfig::getConfig();
    configList = all ? ListOf(all->rewardluckys()) : std::vector<zorvo::GameConfigRewardLucky>{};
    // Drops the prize drawn from the earlier list; Prepare draws one from the new list at the end.
    config = nullptr;
    const std::vector<int> weights = WeightsOf(configList);
    indexList = BuildTicketList(weights, host::Random::Generator());

    const int n = int(configList.size());
    // Items are added but not removed. If eight exist and the table now has six segments, the loop
    // below hides the last two.
    while (wheel && int(itemPools.size()) < n)
        itemPools.emplace_back(RewardBoxItem::Make(wheel.Get(), {136, 156}));
    for (int i = 0; i < int(itemPools.size()); ++i) {
        RewardBoxItem* item = itemPools[size_t(i)].Get();
        if (item == nullptr) continue;
        if (i >= n) {
            item->object().SetActive(false);
            continue;
        }
        // Segment i + 1 sits where the arrow points at WheelAngle(i + 1): clockwise from the top.
        const float a = float(i) * 360.0f / float(n) * 3.14159265f / 180.0f;
        // Sine for x and cosine for y put angle 0 at the top and turn clockwise: with eight
        // segments, i = 2 gives 90 degrees and sits directly to the right of the centre.
        host::ui::RectOf(item->object()).anchoredPosition = {ITEM_RADIUS * std::sin(a),
                                                             ITEM_RADIUS * std::cos(a)};
        const auto& segment = configList[size_t(i)];
        item->Create(segment.rewardtypes(), GrantAmount(segment.value()), true);
        item->object().SetActive(true);
    }
    if (configList.empty()) host::Log::Warn("RewardLuckyView: the configuration table has no wheel");
    Refresh();
    Prepare();
}

void RewardLuckyView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    // Completing a spin grants the prize and touches the buttons, so the tween must not run on
    // after the exit.
    spin_.Kill();
    spinning_ = false;
    SetActive(false);
}

void RewardLuckyView::SetButtons(bool enabled) {
    Enable(startBtn, enabled);
    Enable(mCloseBtn, enabled);
}

void RewardLuckyView::Refresh() {
    const int max = MaxLuckyCount();
    if (countTxt) countTxt->SetText(fmt::format("{0}/{1}", GameData::TodayLuckyCount(), max));
    // Despite its name, true means that a free spin is waiting: OnStart then asks for no video,
    // and Grant sets it back to false.
    const bool free = GameData::HasFinishLucky();
    Show(adViewBtn, !free);
    Show(freeViewBtn, free);
}

void RewardLuckyView::Prepare() {
    config = DrawLucky(configList, indexList, GameData::HasFinishLucky(), host::Random::Generator());
    // Records whether there is a prize to spin for; an empty draw makes OnStart show a tip
    // instead.
    hasMsgBack = config != nullptr;
}

void RewardLuckyView::OnStart() {
    if (spinning_) return;
    // Without a prize the press shows the tip and draws again, so a later press can succeed.
    if (!hasMsgBack) {
        ContextManager::Instance().PushTip("LB_NETWORK_ERROR", TIP_SECONDS);
        Prepare();
        SetButtons(true);
        Refresh();
        return;
    }
    // Tested before the daily count, so a free spin works even when the count is 0.
    if (GameData::HasFinishLucky()) {
        Spin();
        return;
    }
    const int today = GameData::TodayLuckyCount();
    if (today <= 0) {
        ContextManager::Instance().PushTip("LB_TODAY_LUCKY_COUNT_OF_LESS", TIP_SECONDS);
        return;
    }
    // The video may outlast the view, so the callback holds a Ref and checks it before spinning.
    host::Ref<RewardLuckyView> self(this);
    ShowVideoOrTip(fmt::format("{0}_{1}", source, today), [self] {
        if (self) self->Spin();
    });
}

void RewardLuckyView::Spin() {
    if (config == nullptr || spinning_) return;
    host::Log::Info("config id {0}", config->uid());
    spinning_ = true;
    SetButtons(false);
    Refresh();
    // The angle comes from the prize's uid while the items are placed by their position in the
    // list. The uids therefore have to run 1, 2, 3 and so on in table order for the arrow to stop
    // at the item granted.
    const float target = WheelAngle(config->uid(), int(configList.size()));
    // With no arrow to turn, the prize is granted at once.
    if (!arrowTf) {
        spinning_ = false;
        SetButtons(true);
        Grant();
        Refresh();
        return;
    }
    // From wherever the last spin stopped, so every spin makes its full turns.
    host::Transform& arrow = arrowTf->transform();
    // Whole turns are dropped without moving the arrow visibly: 1125 degrees becomes 45.
    arrow.localRotation = std::fmod(arrow.localRotation, 360.0f);
    spin_ = host::Tweens::RotateLocal(arrow, target, SPIN_SECONDS, host::RotateMode::Beyond360)
                .SetEase(host::Ease::OutQuad)
                .OnComplete([this] {
                    spinning_ = false;
                    if (!hasMsgBack) return;
                    // Buttons come back before Grant, because Grant may close the view. Refresh
                    // follows it, since Grant changes the count and the free spin.
                    SetButtons(true);
                    Grant();
                    Refresh();
                });
}

void RewardLuckyView::Grant() {
    if (config == nullptr) return;
    // A copy, so the values stay put while config is replaced by Prepare or by a new OnEnter.
    const zorvo::GameConfigRewardLucky won = *config;
    // A free spin lowers the count as well. It stops at 0: 3 becomes 2, and 0 stays 0.
    GameData::SetTodayLuckyCount(std::max(0, GameData::TodayLuckyCount() - 1));
    GameData::SetHasFinishLucky(false);
    // The order matters: the popup can be looked for only after GrantItem has had the chance to
    // raise it.
    if (GrantItem(won.rewardtypes(), won.value()) && RewardPopupShown()) {
        // The reward popup shows the gain; the wheel comes back when it closes. Without a popup
        // (no reward queue in this scene) the wheel stays, or a later popup would bring it back.
        reopenAfterReward_ = true;
        UIPopSelf();
    }
    Prepare();
}

void RewardLuckyView::OnCloseUI(const std::any& argument) {
    // The cast succeeds just for a payload of exactly const UIType*; closing any other screen, or
    // a popup the wheel did not wait for, is ignored.
    const auto* type = std::any_cast<const UIType*>(&argument);
    if (!reopenAfterReward_ || type == nullptr || *type != &UIType::RewardView) return;
    // Cleared before the push, so the next reward popup to close does not open the wheel again.
    reopenAfterReward_ = false;
    ContextManager::PushContext(std::make_shared<RewardLuckyContext>());
}

// ---------------------------------------------------------------------------------------------
// Free reward

void FreeRewardView::OnInit() {
    BaseView::OnInit();
    if (adGet) adGet->onClick.Add([this] { OnAdGet(); });
    if (ok1) ok1->onClick.Add([this] { OnOk1(); });
    if (ok2) ok2->onClick.Add([this] { OnOk2(); });
}

void FreeRewardView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    GrowIn(panel.Get());
    shake_.Kill();
    hasMsgBack = true;
    curConfig = nullptr;
    const zorvo::GameConfigAll* all = zorvo::ZorvoConfig::getConfig();
    configList = all ? ListOf(all->freerewards()) : std::vector<zorvo::GameConfigFreeReward>{};
    const std::vector<int> weights = WeightsOf(configList);
    indexList = BuildTicketList(weights, host::Random::Generator());
    // Hidden until OnOk1 has filled it with the prize.
    if (itemPool) itemPool->object().SetActive(false);
    SwitchPage(0);
}

void FreeRewardView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    shake_.Kill();
    SetActive(false);
}

void FreeRewardView::SwitchPage(int k) {
    page = k;
    for (int i = 0; i < int(pages.size()); ++i) Show(pages[size_t(i)], i == k);
    // Just the button of the current page takes presses, so a step can't be started from another
    // page.
    Enable(adGet, k == 0);
    Enable(ok1, k == 1);
    Enable(ok2, k == 2);
}

void FreeRewardView::OnAdGet() {
    if (!hasMsgBack) {
        ContextManager::Instance().PushTip("LB_NETWORK_ERROR", TIP_SECONDS);
        return;
    }
    // Switched off before the video is asked for, so a second press can't ask again. It must come
    // first: the success callback changes the page and leaves this button off.
    Enable(adGet, false);
    host::Ref<FreeRewardView> self(this);
    // Refused, the button takes presses again.
    if (!ShowVideoOrTip(source, [self] {
            if (self) self->SwitchPage(1);
        }))
        Enable(adGet, true);
}

void FreeRewardView::Draw() {
    curConfig =
        DrawFreeReward(configList, indexList, GameData::HasFinishFreeReward(), host::Random::Generator());
    if (curConfig == nullptr) host::Log::Warn("FreeRewardView: there is no free reward to draw");
}

void FreeRewardView::OnOk1() {
    // The shake takes time, and a second press during it would draw another prize.
    Enable(ok1, false);
    Draw();
    if (curConfig == nullptr) {
        UIPopSelf();
        return;
    }
    if (itemPool) {
        // The prize is put in place before the box shakes, and it is granted when the shaking
        // ends. Without a box it is granted at once.
        itemPool->Create(curConfig->rewardtype(), GrantAmount(curConfig->value()), true);
        itemPool->object().SetActive(true);
    }
    if (!box) {
        Grant();
        UIPopSelf();
        return;
    }
    host::ShakeSettings settings{.vibrato = 20, .randomness = 90, .snapping = false, .fadeOut = true};
    shake_ = host::Tweens::ShakePosition(box->transform(), SHAKE_SECONDS, {50, 10, 0}, settings)
                 .OnComplete([this] {
                     Grant();
                     UIPopSelf();
                 });
}

void FreeRewardView::OnOk2() {
    Enable(ok2, false);
    // Keeps a prize that has already been drawn and draws just when there is none; if the draw
    // fails too, the screen closes without a reward.
    if (curConfig == nullptr) Draw();
    if (curConfig != nullptr) Grant();
    UIPopSelf();
}

void FreeRewardView::Grant() {
    if (curConfig == nullptr) return;
    // curConfig is not cleared here, so another call would grant the same prize again; callers
    // must grant once per draw.
    const zorvo::GameConfigFreeReward won = *curConfig;
    GameData::SetHasFinishFreeReward(false);
    GrantItem(won.rewardtype(), won.value());
}

}  // namespace brixel
