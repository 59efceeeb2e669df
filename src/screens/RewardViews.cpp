/*
 * Runs the reward popup, the star box screen and the map's box button. A press on a full box
 * pushes a RewardBoxContext; RewardBoxView reads the contents from it on entry, shakes the chest,
 * turns to the second page and grants the contents in Collect. Collect then sends
 * ON_STAR_REWARD_BOX, which makes the map button read the star state again. RewardView has no part
 * in granting: it shows what its context holds and calls the context's onClose on the way out. The
 * views set their state anew in OnEnter, so one instance can serve several rewards in turn.
 */
#include "screens/RewardViews.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "config/RewardRules.h"
#include "config/ZorvoConfig.h"
#include "core/BoardTypes.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/ItemIcons.h"
#include "screens/RewardContexts.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/ScreenArt.h"

namespace brixel {

using host::Vec2;
using host::Vec3;

namespace {

constexpr float ENTER_SECONDS = 0.2f;

// Like Show below, it passes over an empty Ref, so a template may leave a part out.
void Enable(const host::Ref<host::ui::Button>& button, bool on) {
    if (button) button->interactable = on;
}

void Show(const host::Ref<host::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

// Screens grow in from a little smaller, so a popup reads as arriving.
void GrowIn(host::Object* panel) {
    if (panel == nullptr) return;
    // Set back on every entry, because an earlier one left the panel at full scale. OutBack runs
    // slightly past 1 before it settles.
    panel->transform().localScale = Vec3{0.6f, 0.6f, 1};
    host::Tweens::Scale(panel->transform(), 1.0f, ENTER_SECONDS).SetEase(host::Ease::OutBack);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Item slot

void RewardBoxItem::Create(ItemType itemType, int value) {
    // Holds the kind as drawn: a red packet disguised by the other overload is recorded here as
    // UnkonwRedPack.
    shown = itemType;
    if (icon) {
        icon->picture = host::LoadPicture(ItemIcons::Path(itemType));
        // With no picture for the kind the icon is switched off instead of drawing an empty image.
        icon->SetEnabled(icon->picture != nullptr);
    }
    // The unknown red packet keeps its amount a surprise.
    if (txt)
        txt->SetText(itemType == ItemType::UnkonwRedPack ? ""
                                                         : ItemIcons::GetItemFormatString(itemType, value));
}

// Swaps the kind first and leaves the rest to the other overload, which drops the amount for the
// unknown packet. Without the flag a red packet keeps its own icon and amount.
void RewardBoxItem::Create(int itemType, int value, bool isRedPack) {
    if (isRedPack && IsRedPack(itemType)) itemType = static_cast<int>(ItemType::UnkonwRedPack);
    Create(static_cast<ItemType>(itemType), value);
}

RewardBoxItem* RewardBoxItem::Make(host::Object* parent, Vec2 size, Vec2 pos) {
    host::Object* o = host::ui::CreateUiObject("RewardItem", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    auto* item = o->AddComponent<RewardBoxItem>();
    // The icon gets at most the upper 72% of the height and the amount the lower 28%, so they do
    // not overlap. A 340 x 420 slot has an icon of 302.4 and a text strip of 117.6.
    const float side = std::min(size.x, size.y * 0.72f);
    item->icon = art::Picture(o, "Icon", nullptr, {0.5f, 1}, {side, side}, {0, -side / 2});
    item->txt = art::Label(o, "Amount", "", size.y * 0.2f, art::TEXT_LIGHT, {0, 0}, {1, 0},
                           {0, size.y * 0.28f}, {0, size.y * 0.14f});
    return item;
}

// ---------------------------------------------------------------------------------------------
// Reward popup

void RewardView::OnInit() {
    BaseView::OnInit();
    // The button does no more than pop the view. The closing work sits in OnExit, so it is also
    // done when the view leaves in another way.
    if (okBtn) okBtn->onClick.Add([this] { UIPopSelf(); });
}

// Fills the row for a change of several items, or the single slot for a plain gain. With a context
// of another type the panel still appears, but nothing is filled in.
void RewardView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    GrowIn(panel.Get());
    auto reward = std::dynamic_pointer_cast<RewardContext>(context);
    if (!reward) return;
    if (!reward->items.empty()) {
        Show(multiRoot, true);
        if (oneItemPool) oneItemPool->object().SetActive(false);
        host::Transform& row = multiRoot->transform();
        // Slots from an earlier reward stay in the row for reuse. They are hidden first, so three
        // items after five do not leave two old ones showing.
        for (int i = 0; i < row.childCount(); ++i) row.GetChild(i).object().SetActive(false);
        int used = 0;
        for (const ItemChange& change : reward->items) {
            RewardBoxItem* item = nullptr;
            // Takes the slot at this index or makes a new one, which joins the row at its end. A
            // row of two slots that gets three items therefore grows by one and keeps it for
            // later.
            if (used < row.childCount()) item = row.GetChild(used).object().GetComponent<RewardBoxItem>();
            if (item == nullptr) item = RewardBoxItem::Make(multiRoot.Get(), {200, 260});
            ++used;
            item->Create(change.itemType, GrantAmount(change.addValue));
            item->object().SetActive(true);
        }
    } else {
        Show(multiRoot, false);
        if (oneItemPool) {
            oneItemPool->object().SetActive(true);
            oneItemPool->Create(reward->itemType, GrantAmount(reward->addValue));
        }
    }
}

void RewardView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    // Hidden first: the next queued gain may open this same view from onClose.
    SetActive(false);
    if (auto reward = std::dynamic_pointer_cast<RewardContext>(context)) {
        // The callback is taken out of the context before it is called, so a second exit with the
        // same context cannot report the closing twice. The reward queue counts on a single call.
        if (auto onClose = std::exchange(reward->onClose, nullptr)) onClose();
    }
    // Sent after onClose, so the next reward may already be open when listeners hear of this
    // closing.
    Message::Send(MsgType::CLOSE_UI, &UIType::RewardView);
}

// ---------------------------------------------------------------------------------------------
// Star reward box screen

void RewardBoxView::OnInit() {
    BaseView::OnInit();
    if (openBtn) openBtn->onClick.Add([this] { OnOpen(); });
    if (getBtn) getBtn->onClick.Add([this] { Collect(); });
    if (closeBtn) closeBtn->onClick.Add([this] { OnClose(); });
    // Read once, before a reveal has moved the root. OnOpen starts the root at zero and needs this
    // value to bring it back.
    if (rewardRoot) rewardRootPos_ = host::ui::RectOf(*rewardRoot).anchoredPosition;
}

// The three buttons go off together during the shake, so a press cannot collect or close before
// the contents are on screen.
void RewardBoxView::SetButtons(bool enabled) {
    Enable(openBtn, enabled);
    Enable(getBtn, enabled);
    Enable(closeBtn, enabled);
}

void RewardBoxView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    // A shake left over from the last box would otherwise finish here and turn the new box to its
    // second page.
    shake_.Kill();
    isOpen = false;
    collected_ = false;
    Show(page1, true);
    Show(page2, false);
    SetButtons(true);
    for (auto& slot : rewardItems)
        if (slot) slot->object().SetActive(false);
    // Emptied before the early returns, so a wrong context or a broken box cannot leave the last
    // box's contents to be granted.
    rewardDic.clear();
    auto boxContext = std::dynamic_pointer_cast<RewardBoxContext>(context);
    if (!boxContext) return;
    try {
        // The contents are settled on entry and not on opening. The slots and Collect read the
        // same map, so the player gets what the screen shows.
        rewardDic = zorvo::ZorvoConfig::GetRewardDic(boxContext->config);
    } catch (const std::exception& e) {
        // A broken box cannot be opened; the player keeps the stars for it.
        host::Log::Error("RewardBoxView: box {} cannot be opened: {}", boxContext->config.uid(), e.what());
        // Closing stays possible: isOpen is still false, so OnClose pops the view without
        // collecting.
        Enable(openBtn, false);
        return;
    }
    if (rewardDic.size() > rewardItems.size())
        host::Log::Warn("RewardBoxView: box {} holds {} kinds, the screen shows {}", boxContext->config.uid(),
                        rewardDic.size(), rewardItems.size());
    // Kinds come in the order of their ItemType values. With five kinds and four slots the first
    // four are shown, while Collect still grants all five.
    size_t slot = 0;
    for (const auto& [kind, amount] : rewardDic) {
        if (slot >= rewardItems.size()) break;
        if (RewardBoxItem* item = rewardItems[slot++].Get()) {
            item->Create(kind, GrantAmount(amount));
            item->object().SetActive(true);
        }
    }
}

void RewardBoxView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    // The completion handler works on this view, so the shake must not run on once the view has
    // left.
    shake_.Kill();
    SetActive(false);
}

void RewardBoxView::OnOpen() {
    // Without the chest there is no shake, and with it no completion that would bring up page 2,
    // so the view stays on page 1.
    if (isOpen || !box) return;
    SetButtons(false);
    // Set when the shake starts, not when it ends. From here on closing means collecting, and the
    // disabled buttons cover the two seconds between.
    isOpen = true;
    host::ShakeSettings settings{.vibrato = 20, .randomness = 90, .snapping = false, .fadeOut = true};
    shake_ = host::Tweens::ShakePosition(box->transform(), SHAKE_SECONDS, {50, 10, 0}, settings)
                 .OnComplete([this] {
                     Show(page1, false);
                     Show(page2, true);
                     SetButtons(true);
                     if (host::Object* root = rewardRoot.Get()) {
                         // The rewards grow from nothing at the page's centre while they move to
                         // their resting place, both within REVEAL_SECONDS.
                         root->transform().localScale = Vec3{0, 0, 1};
                         host::Tweens::Scale(root->transform(), 1.0f, REVEAL_SECONDS);
                         auto& rect = host::ui::RectOf(*root);
                         rect.anchoredPosition = {};
                         // The tween's getter and setter hold a Ref because the root may be
                         // destroyed before the reveal ends.
                         host::Ref<host::Object> ref(root);
                         host::Tweens::To(
                             [ref] { return ref ? Vec3(host::ui::RectOf(*ref).anchoredPosition) : Vec3{}; },
                             [ref](Vec3 v) {
                                 if (ref) host::ui::RectOf(*ref).anchoredPosition = {v.x, v.y};
                             },
                             Vec3(rewardRootPos_), REVEAL_SECONDS, root);
                     }
                 });
}

void RewardBoxView::Collect() {
    auto boxContext = std::dynamic_pointer_cast<RewardBoxContext>(mContext);
    // Grants at most once per entry, and not before the box is open. Both the collect button and
    // the close button lead here.
    if (collected_ || !boxContext || !isOpen) return;
    collected_ = true;
    std::vector<std::pair<ItemType, float>> items(rewardDic.begin(), rewardDic.end());
    GameData::ChangeItemCnt(items, false);
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("chest_collect");
    // Recorded before the message below goes out, because the map button answers that message by
    // reading the star state again.
    GameData::SetRewardBox(boxContext->targetStar);
    UIPopSelf();
    Message::Send(MsgType::ON_STAR_REWARD_BOX);
}

void RewardBoxView::OnClose() {
    // An opened box is collected even when the player closes it. An unopened one is left as it was
    // and can be opened later.
    if (isOpen) {
        Collect();
        return;
    }
    UIPopSelf();
}

// ---------------------------------------------------------------------------------------------
// The map's box button

std::string RewardBoxContentsText(const zorvo::GameConfigRewardBox& box) {
    auto& lang = LangProxy::Instance();
    std::vector<std::string> parts;
    if (box.rewardcoin() > 0)
        parts.push_back(lang.getText("LB_REWARD_ITEM_COIN", {{"cnt", std::to_string(box.rewardcoin())}}));
    // A random box gets one general phrase; its reward list is not read for the text.
    if (box.rewardtype() == zorvo::GameConfigRewardBox::RANDOM) {
        parts.push_back(lang.getText("LB_REWARD_RANDOM_BOOSTER"));
    } else {
        for (const zorvo::GameConfigReward& r : box.rewards()) {
            const auto kind = static_cast<Tessel::BoosterType>(r.rewardboostertype());
            // The text key is built from the enumerator's name: one called Abc would look up
            // LB_BUY_ABC_TITLE. Renaming an enumerator therefore needs its text key renamed too.
            std::string name = host::EnumName(kind);
            // The characters pass through unsigned char because std::toupper is undefined for
            // negative values.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            parts.push_back(
                lang.getText("LB_REWARD_ITEM", {{"name", lang.getText("LB_BUY_" + name + "_TITLE")},
                                                {"cnt", std::to_string(r.rewardvalue())}}));
        }
    }
    std::string text;
    const std::string separator = lang.getText("LB_LIST_SEPARATOR");
    // The separator goes before every part but the first. A box with no parts gives an empty text.
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
    return text;
}

void ButtonRewardBox::Awake() {
    if (btn) btn->onClick.Add([this] { OnClick(); });
}

void ButtonRewardBox::OnEnable() {
    // The flag keeps the two listeners from being added twice and lets OnDisable remove them once.
    if (!listening_) {
        Message::AddListener<&ButtonRewardBox::OnStarMessage>(MsgType::ON_STAR_REWARD_BOX, this);
        Message::AddListener<&ButtonRewardBox::OnStarMessage>(MsgType::ON_STAR_CHANGE, this);
        listening_ = true;
    }
    // Messages sent while the button was disabled did not reach it, so it catches up here.
    Refresh();
}

void ButtonRewardBox::OnDisable() {
    if (listening_) {
        Message::RemoveListener<&ButtonRewardBox::OnStarMessage>(MsgType::ON_STAR_REWARD_BOX, this);
        Message::RemoveListener<&ButtonRewardBox::OnStarMessage>(MsgType::ON_STAR_CHANGE, this);
        listening_ = false;
    }
    shake_.Kill();
}

void ButtonRewardBox::OnStarMessage(const std::any&) {
    Refresh();
}

// Reads the whole state anew through CurrentStarBox, so it can be called at any time and needs
// nothing from the message. Without a current box the text and bar are empty, the red dot is
// hidden and a press does nothing.
void ButtonRewardBox::Refresh() {
    isReward = false;
    // Ends the shake at its final position. Stopped halfway, the box would stay off its place and
    // the next shake would start from there.
    shake_.Kill(true);
    const StarBoxState state = CurrentStarBox();
    curConfig = state.box;
    targetStar = state.targetStar;
    if (state.box != nullptr) {
        isReward = state.isReward;
        // Past the table's end the stars run on beyond the last box; the box shows it is full, no more.
        const int shown = std::min(state.progress, state.box->starcnt());
        // With 20 stars needed, a progress of 25 reads 20/20.
        if (progressTxt) progressTxt->SetText(fmt::format("{0}/{1}", shown, state.box->starcnt()));
    } else if (progressTxt) {
        progressTxt->SetText("");
    }
    if (progressImg) progressImg->fillAmount = state.box ? state.Fill() : 0;
    Show(redObj, isReward);
}

void ButtonRewardBox::Update() {
    if (!isReward || !box) return;
    // The timer starts at zero, so the first shake comes at once when a box is full. After that
    // one starts about every 5 seconds and lasts 1.
    tipTime -= host::Time::DeltaTime();
    if (tipTime > 0) {
        // A still map sleeps between frames: wake it for the next shake.
        if (host::Engine* engine = host::Engine::CurrentOrNull()) engine->RequestStepWithin(tipTime);
        return;
    }
    host::ShakeSettings settings{.vibrato = 10, .randomness = 90, .snapping = false, .fadeOut = true};
    shake_ =
        host::Tweens::ShakePosition(box->transform(), 1, {50, 5, 0}, settings).SetEase(host::Ease::Linear);
    tipTime = TIP_SECONDS;
}

void ButtonRewardBox::OnClick() {
    if (curConfig == nullptr) return;
    if (!isReward) {
        // Not full yet: what it will give and how far off it is.
        const int missing = std::max(0, curConfig->starcnt() - CurrentStarBox().progress);
        ContextManager::Instance().PushTip(
            LangProxy::Instance().getText(PREVIEW_TIP, {{"cnt", std::to_string(missing)},
                                                        {"items", RewardBoxContentsText(*curConfig)}}),
            PREVIEW_SECONDS);
        return;
    }
    ContextManager::PushContext(std::make_shared<RewardBoxContext>(*curConfig, curConfig->starcnt()));
}

ButtonRewardBox* ButtonRewardBox::Make(host::Object* parent, Vec2 anchor, Vec2 pos) {
    host::Object* o = host::ui::CreateUiObject("ButtonRewardBox", parent, anchor, anchor, {260, 300}, pos);
    auto* hit = o->AddComponent<host::ui::Image>();
    hit->color = host::Color::White().WithAlpha(0);  // the whole box takes the press
    auto* button = o->AddComponent<host::ui::Button>();
    button->transition = host::ui::Transition::Scale;
    auto* boxImage =
        art::Picture(o, "Box", host::LoadPicture("UI/Rewards/Chest"), {0.5f, 1}, {230, 230}, {0, -115});
    host::ui::Image* track = art::Panel(o, "Track", "Track", {0.5f, 0}, {0.5f, 0}, {240, 56}, {0, 40});
    // The negative size insets the fill by 6 units on each side: 228 x 44 within the 240 x 56
    // track.
    host::Object* fillObject = host::ui::CreateUiObject("Fill", &track->object(), {0, 0}, {1, 1}, {-12, -12});
    auto* fill = fillObject->AddComponent<host::ui::Image>();
    fill->picture = art::BarFillPicture();
    // A filled image is cut off at fillAmount, so Refresh can set the progress without resizing
    // the bar.
    fill->type = host::ui::ImageType::Filled;
    fill->fillMethod = host::ui::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* text = art::Label(&track->object(), "Progress", "", 36, art::TEXT_LIGHT);
    auto* dot = art::Picture(o, "Red", host::LoadPicture("UI/Rewards/RedDot"), {1, 1}, {60, 60}, {-40, -40});
    // Fields are set while the object is inactive, so Awake finds them when it activates.
    o->SetActive(false);
    auto* component = o->AddComponent<ButtonRewardBox>();
    component->btn = button;
    component->progressImg = fill;
    component->progressTxt = text;
    component->redObj = &dot->object();
    component->box = &boxImage->object();
    o->SetActive(true);
    return component;
}

}  // namespace brixel
