/*
 * Shows the login calendar: Build lays out seven day slots, and OnInit copies the days from the
 * configuration table and hands them to the slots in order. Entering and leaving merely show and
 * hide the screen, so the table is not read again on a later visit. A press on a day is logged and
 * plays a sound, but grants nothing.
 */
#include "screens/LoginRewardView.h"

#include <fmt/format.h>

#include "config/ZorvoConfig.h"
#include "core/LangProxy.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "screens/EndScreens.h"
#include "screens/RewardViews.h"
#include "ui/AudioManager.h"
#include "ui/DialogArt.h"
#include "ui/LocalizedLabel.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

void DayItem::Init(const zorvo::GameConfigLoginReward& day) {
    config = day;
    // Hooked once, since another Init would add a second handler and one press would then count
    // twice. The capture of `this` ties the handler to the life of this item.
    if (!hooked_ && btn) {
        btn->onClick.Add([this] { OnClick(); });
        hooked_ = true;
    }
    if (dayText) {
        dayText->SetText(LangProxy::Instance().getText("LB_LOGIN_DAY", {{"day", std::to_string(day.uid())}}));
        // Nothing can be claimed while the service is off: every day is still ahead.
        dayText->color = colorCanFuther;
    }
    if (RewardBoxItem* slot = item.Get()) slot->Create(day.rewardtype(), int(day.value()), true);
    // A day with 0 coins gets an empty text instead of "+0".
    if (coinText) coinText->SetText(day.coinreward() > 0 ? "+" + ThousandsSeparated(day.coinreward()) : "");
}

void DayItem::OnClick() {
    Log::Info("领取奖励 {}", config.uid());
    // There may be no audio manager, in which case the press stays silent.
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("chest_collect");
}

void LoginRewardView::OnInit() {
    BaseView::OnInit();
    if (const zorvo::GameConfigAll* all = zorvo::ZorvoConfig::getConfig())
        configList.assign(all->loginrewards().begin(), all->loginrewards().end());
    else
        Log::Error("LoginRewardView: no configuration table, the calendar is empty");
    // Slots and days are matched by index. With five days in the table the last two slots are
    // hidden; with ten the first seven are shown and the rest are reported below. Without a table
    // the list is empty and all slots are hidden.
    for (std::size_t i = 0; i < dayItems.size(); ++i) {
        DayItem* day = dayItems[i].Get();
        if (!day) continue;
        day->object().SetActive(i < configList.size());
        if (i < configList.size()) day->Init(configList[i]);
    }
    if (configList.size() > dayItems.size())
        Log::Warn("LoginRewardView: {} days in the table, {} shown", configList.size(), dayItems.size());
}

void LoginRewardView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
}

void LoginRewardView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    SetActive(false);
}

namespace {

// Build splits this number into rows of four and three, so its positions must change along with
// it.
constexpr int DAYS_SHOWN = 7;

// The day's name on the card above its slot, the slot holding the item and the coins.
DayItem* MakeDay(Object* parent, int k, Vec2 pos) {
    Object* o =
        CreateUiObject(fmt::format("Day{}", k + 1), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 350}, pos);
    auto* hit = o->AddComponent<Image>();
    hit->color = Color::White().WithAlpha(0);  // the whole day takes the press
    auto* button = o->AddComponent<Button>();
    button->transition = Transition::Scale;
    Text* day = art::Label(o, "Day", "", 44, DayItem::colorCanFuther, {0, 1}, {1, 1}, {0, 60}, {0, -30});
    // The name takes the upper 60 of the day's 350 units and the slot the lower 290, so the two
    // meet without overlapping.
    Object* slot = &art::Panel(o, "Slot", "Slot", {0.5f, 0}, {0.5f, 0}, {220, 290}, {0, 145})->object();
    RewardBoxItem* item = RewardBoxItem::Make(slot, {190, 210}, {0, 30});
    Object* coins = CreateUiObject("Coins", slot, {0.5f, 0}, {0.5f, 0}, {200, 60}, {0, 40});
    art::Picture(coins, "CoinIcon", LoadPicture("prefabs/Items/Coin"), {0, 0.5f}, {50, 50}, {30, 0});
    Text* amount = art::Label(coins, "Amount", "", 36, art::TEXT_GOLD, {0, 0}, {1, 1}, {-60, 0}, {30, 0});
    auto* component = o->AddComponent<DayItem>();
    // Init hooks the button and writes through these references, so they have to be set before the
    // view's OnInit runs.
    component->btn = button;
    component->dayText = day;
    component->coinText = amount;
    component->item = item;
    return component;
}

}  // namespace

void LoginRewardView::Build(Object& root) {
    dialogart::Backdrop(root);
    Object* card = dialogart::Card(root, {980, 1120});
    dialogart::Localize(*dialogart::Ribbon(*card, ""), "LB_LOGIN_TITLE");
    Button* close = dialogart::CloseButton(*card);
    Text* desc = art::Label(card, "Desc", "", 40, art::TEXT_DARK, {0, 1}, {1, 1}, {-90, 120}, {0, -160});
    desc->wrap = true;
    dialogart::Localize(*desc, "LB_LOGIN_DESC");

    auto* view = root.AddComponent<LoginRewardView>();
    // Four days over three, each row centred.
    for (int k = 0; k < DAYS_SHOWN; ++k) {
        const bool top = k < 4;
        // Slots are 220 wide and 230 apart, which leaves gaps of 10. The top row lands on -345,
        // -115, 115 and 345, the bottom one on -230, 0 and 230. The rows are 380 apart for a
        // height of 350, a gap of 30.
        const float x = top ? -345.0f + 230.0f * float(k) : -230.0f + 230.0f * float(k - 4);
        view->dayItems.emplace_back(MakeDay(card, k, {x, top ? 110.0f : -270.0f}));
    }
    view->mCloseBtn = close;
}

}  // namespace brixel
