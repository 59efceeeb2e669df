/*
 * Runs the counters and buttons laid over the level map. Build assembles the object tree and fills
 * in the component fields, and the lifecycle methods then connect those components to the systems
 * that feed them. Lives and coins reach their bars through subscriptions and purchase events,
 * coins also through a message, while stars are recounted on a message or whenever the view
 * refreshes. Handlers are registered with the component itself as the key, and the teardown
 * methods use the same key to remove them. Most button presses push a context over the map and
 * leave the rest to the screen it opens.
 */
#include "screens/MapView.h"

#include "ads/AdTool.h"
#include "config/BrixelManager.h"
#include "config/LoginSystem.h"
#include "core/ItemType.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/Messages.h"
#include "core/MsgType.h"
#include "host/Pictures.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"
#include "player/LivesText.h"
#include "screens/EndScreens.h"
#include "screens/ItemWidgets.h"
#include "screens/RewardContexts.h"
#include "screens/RewardViews.h"
#include "screens/SettingContext.h"
#include "screens/TopUpContexts.h"
#include "ui/ContextManager.h"
#include "ui/DialogArt.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

// Null when there is no manager or it holds no lives system, so callers fetch and test it at each
// use instead of keeping it.
LivesSystem* Lives() {
    auto* m = Tessel::BrixelManager::Instance();
    return m ? m->livesSystem.Get() : nullptr;
}

CoinsSystem* Coins() {
    auto* m = Tessel::BrixelManager::Instance();
    return m ? m->coinsSystem.Get() : nullptr;
}

// Without a lives system the cap comes from default settings, so the bar can still tell a full
// stock from a partial one.
int MaxLives() {
    LivesSystem* lives = Lives();
    return lives ? lives->MaxCount() : LivesSettings{}.maxLives;
}

// An earlier pulse is killed and the scale put back to 1 first; otherwise a pulse cut off at, say,
// 1.1 would make the next one swing back to 1.1 and leave the text enlarged. The two yoyo loops go
// from 1 to 1.2 and back.
void Pulse(TweenRef& tween, Object& o) {
    tween.Kill();
    o.transform().localScale = Vec3::One();
    tween = Tweens::Scale(o.transform(), 1.2f, 0.12f).SetLoops(2, LoopType::Yoyo);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lives

void BarVit::Awake() {
    if (addBtn) addBtn->onClick.Add([this] { OnAddClick(); });
    if (LivesSystem* lives = Lives()) {
        lives->Subscribe(
            this, [this](std::chrono::seconds t, int n) { OnCountdownUpdated(t, n); },
            [this](int n) { OnCountdownFinished(n); });
        lives->onBuy.Add(this, [this](int n, int added) { OnBuy(n, added); });
        // Remembers that the handlers were really added, so OnDestroy removes nothing when there
        // was no lives system at Awake.
        subscribed_ = true;
    }
}

void BarVit::OnEnable() {
    LivesSystem* lives = Lives();
    // Runs before the stock is read below, so any change it makes to the lives is already in the
    // number drawn.
    if (lives && GameData::HasInit()) lives->CheckLives();
    OnCountdownUpdated(lives && lives->runningCountdown ? lives->timeSpan : std::chrono::seconds(0),
                       GameData::GetItemCnt(ItemType::Live));
}

void BarVit::OnDestroy() {
    pulse_.Kill();
    if (!subscribed_) return;
    if (LivesSystem* lives = Lives()) {
        lives->Unsubscribe(this);
        lives->onBuy.Remove(this);
    }
}

// Picks the timer text, then hands the count on to OnCountdownFinished to draw. With a cap of 5,
// both 5 and 6 lives show the full label, while 4 shows the time left.
void BarVit::OnCountdownUpdated(std::chrono::seconds timeSpan, int lives) {
    const int max = MaxLives();
    if (timerText)
        timerText->text = lives >= max ? LangProxy::Instance().getText("LB_FULL")
                                       : LivesText::BarTimer(timeSpan, lives, max);
    OnCountdownFinished(lives);
}

void BarVit::OnCountdownFinished(int lives) {
    // A refill, or the countdown's last life, ends at the cap with no tick after it.
    if (timerText && lives >= MaxLives()) timerText->text = LangProxy::Instance().getText("LB_FULL");
    // While a purchase is flying up, buying holds the old count back; the callback in OnBuy writes
    // the new one.
    if (!buying && livesText) livesText->text = std::to_string(lives);
}

void BarVit::OnBuy(int, int added) {
    // The count waits for the number flying up from it, then shows what there is now.
    Text* text = livesText.Get();
    if (!text) return;
    buying = true;
    // Reads the stock when it runs, not the count passed with the event, so lives gained or spent
    // during the flight are included. Clearing buying lets countdown updates write the count
    // again.
    auto show = [this] {
        buying = false;
        if (livesText) {
            livesText->text = std::to_string(GameData::GetItemCnt(ItemType::Live));
            Pulse(pulse_, livesText->object());
        }
    };
    // When Play returns false no callback can be counted on, so show is called directly; without
    // it buying would stay set and the count would stop changing.
    if (!FlyUpNumber::Play(text->object(), added, show)) show();
}

void BarVit::OnAddClick() {
    if (LivesText::CanTopUp(GameData::GetItemCnt(ItemType::Live), MaxLives()))
        ContextManager::PushContext(std::make_shared<AddVitContext>(), true);
}

// ---------------------------------------------------------------------------------------------
// Coins

void BarCoin::Awake() {
    if (addBtn)
        addBtn->onClick.Add([] { ContextManager::PushContext(std::make_shared<AddCoinContext>(), true); });
    if (CoinsSystem* coins = Coins()) {
        coins->Subscribe(this, [this](int n) { OnCoinUpdate(n); });
        coins->onCoinsBuy.Add(this, [this](int n, int added) { OnCoinBuy(n, added); });
        subscribed_ = true;
    }
    // Added whether or not a coins system exists, unlike the two handlers above, so it is not
    // covered by subscribed_.
    Message::AddListener<&BarCoin::OnCoinMessage>(ItemType::Coin, this);
}

void BarCoin::OnEnable() {
    // Sets the starting point for later counting as well as the text, so the first animated change
    // runs from the real stock and not from 0.
    shown_ = GameData::GetItemCnt(ItemType::Coin);
    if (coinText) coinText->text = ThousandsSeparated(shown_);
}

void BarCoin::OnDestroy() {
    // The delayed callback and the counting tween both write to this bar, so they are stopped
    // before anything else.
    delay_.Cancel();
    count_.Kill();
    // Has to come before the subscribed_ test, which returns early when there was no coins system.
    Message::RemoveListener<&BarCoin::OnCoinMessage>(ItemType::Coin, this);
    if (!subscribed_) return;
    if (CoinsSystem* coins = Coins()) {
        coins->Unsubscribe(this);
        coins->onCoinsBuy.Remove(this);
    }
}

// Jumps straight to the number. A count still running is killed first, since its next step would
// overwrite the new value.
void BarCoin::OnCoinUpdate(int coins) {
    count_.Kill();
    shown_ = coins;
    if (coinText) coinText->text = ThousandsSeparated(coins);
}

void BarCoin::OnCoinBuy(int coins, int added) {
    if (coinText) FlyUpNumber::Play(coinText->object(), added);
    CountTo(coins);
}

// Accepts an int or a float payload; a float is cut toward zero, so 2.9 becomes 2. Any other type
// leaves the added amount at 0, but the text still counts to the current stock.
void BarCoin::OnCoinMessage(const std::any& amount) {
    int added = 0;
    if (const int* i = std::any_cast<int>(&amount))
        added = *i;
    else if (const float* f = std::any_cast<float>(&amount))
        added = int(*f);
    // A message that arrives within the 0.2 second wait replaces the pending one. After 10 and
    // then 20 in quick succession only 20 flies up, yet the count still ends right because it goes
    // to the stock, not to a sum of messages.
    delay_.Cancel();
    delay_ = Timer::Register(
        0.2f,
        [this, added] {
            if (coinText) FlyUpNumber::Play(coinText->object(), added);
            CountTo(GameData::GetItemCnt(ItemType::Coin));
        },
        {}, false, false, this);
}

// Each step is stored back in shown_, so an interrupted count goes on from the number on screen:
// killed at 130 on its way from 100 to 160, the next count to 200 starts at 130.
void BarCoin::CountTo(int coins) {
    count_.Kill();
    count_ = Tweens::To([this] { return shown_; },
                        [this](int v) {
                            shown_ = v;
                            if (coinText) coinText->text = ThousandsSeparated(v);
                        },
                        coins, 0.6f, this);
}

// ---------------------------------------------------------------------------------------------
// Stars

void BarStar::Awake() {
    Message::AddListener<&BarStar::Refresh>(MsgType::ON_STAR_CHANGE, this);
    listening_ = true;
}

void BarStar::OnEnable() {
    Refresh();
}

void BarStar::OnDestroy() {
    if (listening_) Message::RemoveListener<&BarStar::Refresh>(MsgType::ON_STAR_CHANGE, this);
    listening_ = false;
}

// Leaves the text as it is until the game data is initialised. Called on enabling, on the star
// message and from MapView::Refresh.
void BarStar::Refresh() {
    if (starText && GameData::HasInit()) starText->text = std::to_string(GameData::GetAllStarCount());
}

// ---------------------------------------------------------------------------------------------
// The view

void MapView::OnInit() {
    BaseView::OnInit();
    if (localBtn)
        localBtn->onClick.Add([] {
            // The message object is shared, so both fields are written on each press; otherwise a
            // value left by an earlier sender would go out with this one.
            auto& msg = MsgMapLocal::Instance();
            msg.levelId = GameData::NextLevel();
            msg.autoStart = false;
            MsgMapLocal::Send(MsgType::MAP_LOCATE);
        });
    if (settingBtn) settingBtn->onClick.Add([this] { OnSettingClick(); });
    if (rewardLuckyBtn)
        rewardLuckyBtn->onClick.Add(
            [] { ContextManager::PushContext(std::make_shared<RewardLuckyContext>(), true); });
    if (freeRewardView)
        freeRewardView->onClick.Add(
            [] { ContextManager::PushContext(std::make_shared<FreeRewardContext>(), true); });
}

// The settings screen is pushed from the callback, so it opens when ShowIntAd calls back, not
// directly on the press.
void MapView::OnSettingClick() {
    AdTool::Instance().ShowIntAd(AdTool::IntType::Type2, "MapSetting", [] {
        ContextManager::PushContext(std::make_shared<SettingContext>(), true);
    });
}

void MapView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    if (bottomLayer) bottomLayer->SetActive(false);
    if (LoginSystem* login = LoginSystem::Instance()) login->RequestData();
    // The map's canvas is made anew with each visit to the map; so is its box button.
    auto map = std::dynamic_pointer_cast<MapContext>(context);
    // An existing button is kept, so entering again on the same canvas does not add a second one.
    // A context of another type, or one without a canvas, gives no button.
    if (!rewardBox && map && map->mapCanvas)
        rewardBox = ButtonRewardBox::Make(map->mapCanvas.Get(), {1, 1}, REWARD_BOX_POS);
    // The flag keeps a repeated enter without an exit between from adding the listener twice.
    if (!listening_) Message::AddListener<&MapView::OnItemChange>(MsgType::ITEM_CHANGE, this);
    listening_ = true;
    Refresh();
}

void MapView::OnResume(std::shared_ptr<BaseContext> context) {
    BaseView::OnResume(context);
    Refresh();
}

void MapView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    if (listening_) Message::RemoveListener<&MapView::OnItemChange>(MsgType::ITEM_CHANGE, this);
    listening_ = false;
    SetActive(false);
}

// Covers a view destroyed without having been exited; after a normal exit listening_ is already
// false and nothing is removed twice.
void MapView::OnDestroy() {
    if (listening_) Message::RemoveListener<&MapView::OnItemChange>(MsgType::ITEM_CHANGE, this);
    listening_ = false;
    BaseView::OnDestroy();
}

void MapView::Refresh() {
    // The counters follow the stock themselves.
    for (auto* bar : object().GetComponentsInChildren<BarStar>()) bar->Refresh();
    // The initialisation test comes first so that the spin count is not asked for before there is
    // data; until then the dot stays hidden.
    if (rewardLuckyRed) rewardLuckyRed->SetActive(GameData::HasInit() && GameData::TodayLuckyCount() > 0);
}

void MapView::OnItemChange(const std::any&) {
    Refresh();
}

namespace {

// A dark plate whose icon sticks out over its left end; `left` is where the plate starts.
Object* CounterPlate(Object& root, std::string name, Vec2 anchor, float left, float width, const char* icon,
                     Text** text) {
    // The position is the plate's centre, hence left plus half the width: 74 and 290 give 219, so
    // the plate spans 74 to 364. A plate anchored at the right uses a negative left, as with -340
    // and 170, which span -340 to -170.
    Object* plate =
        &art::Panel(&root, std::move(name), "Bar", anchor, anchor, {width, 92}, {left + width / 2, -96})
             ->object();
    art::Picture(plate, "Icon", LoadPicture(icon), {0, 0.5f}, {112, 112}, {0, 2});
    *text = art::Label(plate, "Count", "", 48, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-150, 0}, {0, 2});
    return plate;
}

// A round map button: its picture over a dark name plate and, when asked for, a red dot at its top
// right (hidden).
Button* SideButton(Object& root, std::string name, Vec2 anchor, Vec2 pos, const char* picture,
                   std::string_view labelKey, Object** red = nullptr) {
    Object* o = CreateUiObject(std::move(name), &root, anchor, anchor, {200, 236}, pos);
    auto* hit = o->AddComponent<Image>();
    hit->color = Color::White().WithAlpha(0);  // the whole box takes the press
    auto* button = o->AddComponent<Button>();
    // The button's own image is fully transparent, so a press is shown by scaling the whole
    // object, picture and name plate included.
    button->transition = host::ui::Transition::Scale;
    art::Picture(o, "Icon", LoadPicture(picture), {0.5f, 1}, {176, 176}, {0, -90});
    Object* plate = &art::Panel(o, "Name", "Bar", {0.5f, 0}, {0.5f, 0}, {200, 60}, {0, 32})->object();
    dialogart::Localize(*art::Label(plate, "Text", "", 36, art::TEXT_LIGHT), labelKey);
    if (red) {
        Image* dot = art::Picture(o, "Red", LoadPicture("UI/Rewards/RedDot"), {1, 1}, {56, 56}, {-30, -30});
        // Starts hidden; whoever asked for the dot through the red argument switches it on.
        dot->object().SetActive(false);
        *red = &dot->object();
    }
    return button;
}

Button* PlusButton(Object* plate) {
    Text* label = nullptr;
    auto* plus =
        art::MakeButton(plate, "AddBtn", "+", art::ButtonStyle::Green, {1, 0.5f}, {72, 72}, {-42, 2}, &label);
    label->fontSize = 56;
    return plus;
}

}  // namespace

void MapView::Build(Object& root) {
    auto* view = root.AddComponent<MapView>();

    Text* livesText = nullptr;
    Object* vit = CounterPlate(root, "BarVit", {0, 1}, 74, 290, "prefabs/Items/Live", &livesText);
    // The lives count sits on the heart; the timer takes the plate.
    RectTransform& livesRect = RectOf(livesText->object());
    // The label was made to stretch with the plate. Anchoring it to a single point turns sizeDelta
    // into a fixed size, here as wide as the 112 unit icon.
    livesRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    livesRect.sizeDelta = {112, 96};
    livesRect.anchoredPosition = {0, 4};
    livesText->fontSize = 46;
    // Stretched over the plate but 150 units narrower, which on a 290 wide plate leaves 140 for
    // the text between the heart and the plus button.
    Text* timer = art::Label(vit, "Timer", "", 40, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-150, 0}, {0, 2});
    Button* vitPlus = PlusButton(vit);
    // Awake hooks up the press only if addBtn is set by then, so these fields must be filled
    // before it runs.
    auto* barVit = vit->AddComponent<BarVit>();
    barVit->livesText = livesText;
    barVit->timerText = timer;
    barVit->addBtn = vitPlus;

    Text* coinText = nullptr;
    Object* coin = CounterPlate(root, "BarCoin", {0, 1}, 432, 262, "prefabs/Items/Coin", &coinText);
    Button* coinPlus = PlusButton(coin);
    auto* barCoin = coin->AddComponent<BarCoin>();
    barCoin->coinText = coinText;
    barCoin->addBtn = coinPlus;

    Text* starText = nullptr;
    Object* star = CounterPlate(root, "BarStar", {1, 1}, -340, 170, "prefabs/Items/Star", &starText);
    // There is no plus button here, so the text gets 100 of the plate's 170 units and is shifted
    // right, clear of the star.
    RectOf(starText->object()).sizeDelta = {-70, 0};
    RectOf(starText->object()).anchoredPosition = {28, 2};
    star->AddComponent<BarStar>()->starText = starText;

    // Only takes the label pointer that MakeButton hands back; the two buttons below have empty
    // labels and carry a picture instead.
    Text* unused = nullptr;
    view->settingBtn = art::MakeButton(&root, "SettingBtn", "", art::ButtonStyle::Blue, {1, 1}, {118, 110},
                                       {-88, -96}, &unused);
    art::Picture(&view->settingBtn->object(), "Gear", LoadPicture("Map/Settings"), {0.5f, 0.5f}, {76, 76},
                 {0, 4});
    view->localBtn = art::MakeButton(&root, "LocalBtn", "", art::ButtonStyle::Orange, {1, 0}, {150, 140},
                                     {-120, 170}, &unused);
    art::Picture(&view->localBtn->object(), "Target", LoadPicture("Map/Locate"), {0.5f, 0.5f}, {92, 92},
                 {0, 4});

    // The reward buttons down the left; the star box goes on the right under the settings button
    // (on the map's canvas), with the check-in button below it.
    Object* wheelRed = nullptr;
    view->rewardLuckyBtn =
        SideButton(root, "RewardLuckyBtn", {0, 1}, {120, -350}, "Map/Wheel", "LB_MAP_LUCKY", &wheelRed);
    view->rewardLuckyRed = wheelRed;
    view->freeRewardView =
        SideButton(root, "FreeRewardView", {0, 1}, {120, -610}, "UI/Rewards/Gift", "LB_MAP_FREE");

    Object* checkInRed = nullptr;
    Button* checkIn = SideButton(root, "ButtonLoginReward", {1, 1}, {-150, -660}, "Map/CheckIn",
                                 "LB_MAP_CHECKIN", &checkInRed);
    // Invisible and deaf from the first frame; the button itself keeps it so while check-in is off.
    auto* fade = checkIn->object().AddComponent<CanvasGroup>();
    fade->alpha = 0;
    fade->interactable = false;
    fade->blocksRaycasts = false;
    checkInRed->SetActive(true);  // the hint decides
    auto* hint = checkIn->object().AddComponent<RedDotHint>();
    hint->type = HintType::CheckIn;
    // The hint and the login button below hold the same dot object, so a change by either shows in
    // both.
    hint->red = checkInRed;
    auto* login = checkIn->object().AddComponent<ButtonLoginReward>();
    login->red = checkInRed;
    login->group = fade;
    view->loginReward = login;

    Object* bottom = CreateUiObject("BottomLayer", &root, {0, 0}, {1, 0}, {0, 200});
    // Spans the full width at the bottom, 200 units high; OnEnter hides it.
    view->bottomLayer = bottom;
}

}  // namespace brixel
