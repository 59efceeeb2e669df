/*
 * Runs two dialogs: one refills lives for coins or a video, the other offers coins for a video
 * next to the coin shop popup. The lives dialog subscribes to LivesSystem while it is open and
 * redraws its count, bar and timer from the callbacks; if the player is short of coins, it pushes
 * the coin dialog. In both, the video button goes through ShowVideoOrTip to OnAdReward, which
 * grants the reward and pops the dialog. The builders make the trees, and RegisterTopUpViews must
 * tie them to their paths before either dialog is opened.
 */
#include "screens/TopUpViews.h"
#include "screens/TopUpContexts.h"

#include <algorithm>

#include "board/Level.h"
#include "core/LangProxy.h"
#include "host/Animator.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/ItemIcons.h"
#include "player/LivesSystem.h"
#include "player/LivesText.h"
#include "screens/BoosterPopups.h"
#include "screens/EndScreens.h"
#include "screens/ItemWidgets.h"
#include "screens/VideoOffer.h"
#include "ui/ContextManager.h"
#include "ui/DialogArt.h"
#include "ui/ScreenArt.h"
#include "ui/UIType.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

// Looks the component up anew at each call and keeps no pointer. The result is null if the manager
// object or the component is absent, so callers have to test it.
template <class C>
C* FromManager() {
    Object* manager = Object::Find("BrixelManager");
    return manager ? manager->GetComponent<C>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

LivesSystem* AddVitView::Lives() const {
    return FromManager<LivesSystem>();
}

void AddVitView::OnInit() {
    AnimateView::OnInit();
    if (adBtn) adBtn->onClick.Add([this] { OnADClick(); });
    if (coinBtn) coinBtn->onClick.Add([this] { OnCoinClick(); });
}

void AddVitView::OnEnter(std::shared_ptr<BaseContext> context) {
    SetActive(true);
    AnimateView::OnEnter(context);
    LivesSystem* lives = Lives();
    if (!lives) {
        Log::Error("AddVitView: no lives system on BrixelManager");
        return;
    }
    // Dropping an earlier subscription first keeps a repeated entry from leaving two for this
    // view.
    lives->Unsubscribe(this);
    // The view is both the key of the subscription and the pointer held by the callbacks, so it
    // must unsubscribe before it goes away.
    lives->Subscribe(
        this, [this](std::chrono::seconds span, int n) { OnCountdownUpdated(span, n); },
        [this](int n) { OnCountdownFinished(n); });
    // Draws the present count at once with a time of zero, so the dialog does not wait for the
    // first callback to replace old text.
    OnCountdownUpdated(std::chrono::seconds(0), lives->CurCount());
    lives->CheckLives();
    if (coinText) coinText->text = ThousandsSeparated(lives->CoinRefillCost());
}

void AddVitView::OnExit(std::shared_ptr<BaseContext> context) {
    // Unsubscribes as the exit begins, so no more callbacks redraw the dialog while it closes.
    if (LivesSystem* lives = Lives()) lives->Unsubscribe(this);
    AnimateView::OnExit(context);
}

// Covers a view destroyed without an exit, whose callbacks would otherwise keep a pointer to a
// dead object.
void AddVitView::OnDestroy() {
    if (LivesSystem* lives = Lives()) lives->Unsubscribe(this);
    AnimateView::OnDestroy();
}

void AddVitView::OnExitAnimateEnd(std::shared_ptr<BaseContext>) {
    SetActive(false);
}

void AddVitView::OnCountdownUpdated(std::chrono::seconds timeSpan, int lives) {
    const LivesSystem* system = Lives();
    // Without a lives system the maximum falls back to the given count, so the texts can still be
    // made.
    const int maxLives = system ? system->MaxCount() : lives;
    if (timeText) timeText->text = LivesText::DialogTimer(timeSpan, lives, maxLives);
    // The count and the bar are drawn in one place, shared by the running countdown and its end.
    OnCountdownFinished(lives);
}

void AddVitView::OnCountdownFinished(int lives) {
    const LivesSystem* system = Lives();
    const int maxLives = system ? system->MaxCount() : lives;
    if (countText) countText->text = LivesText::Count(lives, maxLives);
    // The cap holds the bar at full when the count is above the maximum.
    if (progress) progress->fillAmount = std::min(1.0f, LivesText::Progress(lives, maxLives));
}

// Tells whether the dialog is still open in the sense of the context stack. It turns false at the
// pop, while the view stays active until its closing clip ends.
bool AddVitView::OnStack() const {
    const auto& stack = ContextManager::Instance().contexts();
    return mContext && std::find(stack.begin(), stack.end(), mContext) != stack.end();
}

void AddVitView::OnCoinClick() {
    // The buttons still take presses while the dialog plays its closing: a refill then would
    // charge again for lives already full.
    if (!OnStack()) return;
    LivesSystem* lives = Lives();
    // The test is strict: at a cost of 900, a player with 899 coins is sent to the shop and one
    // with exactly 900 gets the refill.
    if (lives && GameData::GetItemCnt(ItemType::Coin) < lives->CoinRefillCost()) {
        // Short of coins: the coin shop opens over the dialog, which waits for the player's return.
        ContextManager::PushContext(std::make_shared<AddCoinContext>(), true);
        return;
    }
    // Nothing is deducted here; the price is left to RefillLives. With no lives system the button
    // just closes the dialog.
    if (lives) lives->RefillLives();
    UIPopSelf();
}

void AddVitView::OnADClick() {
    // The video may finish after the view is destroyed. The Ref then tests false and the reward
    // call is skipped, where a captured this would dangle.
    Ref<AddVitView> self(this);
    ShowVideoOrTip(source, [self] {
        if (self) self->OnAdReward();
    });
}

void AddVitView::OnAdReward() {
    // Grants just the missing lives: with 3 of 5 it asks for 2. The lower bound of 0 covers a
    // count that has grown past the maximum by the time the video ends.
    if (LivesSystem* lives = Lives()) lives->BuyVit(std::max(0, lives->MaxCount() - lives->CurCount()));
    UIPopSelf();
}

// ---------------------------------------------------------------------------------------------

void AddCoinView::OnInit() {
    AnimateView::OnInit();
    if (adBtn) adBtn->onClick.Add([this] { OnADClick(); });
}

void AddCoinView::OnEnter(std::shared_ptr<BaseContext> context) {
    SetActive(true);
    AnimateView::OnEnter(context);
    // Read once per opening and kept, so the sum shown on the strip is the sum that OnAdReward
    // grants.
    adGetCoin = ScreensConfig().adGetCoin;
    if (adCoinText) adCoinText->text = "+" + ThousandsSeparated(adGetCoin);
    // The shop itself is a popup opened over this view at each entry; the view's own part is the
    // video offer.
    OpenPopup("Popups/BuyCoinsPopup");
}

void AddCoinView::OnExitAnimateEnd(std::shared_ptr<BaseContext>) {
    SetActive(false);
}

void AddCoinView::OnADClick() {
    // Guards the callback against a destroyed view, as in the lives dialog.
    Ref<AddCoinView> self(this);
    ShowVideoOrTip(source, [self] {
        if (self) self->OnAdReward();
    });
}

void AddCoinView::OnAdReward() {
    if (auto* coins = FromManager<CoinsSystem>()) coins->BuyCoins(adGetCoin);
    UIPopSelf();
}

// ---------------------------------------------------------------------------------------------

namespace {

// "Watch video" must fit its button in every language.
constexpr float VIDEO_LABEL_SIZE = 52;

// Dialogs pop in and shrink away.
void AddDialogAnimation(Object& root, Object& card) {
    auto* animator = root.AddComponent<Animator>();
    // The clips find the object to scale by its name, so only the card moves and the shade behind
    // it keeps its size.
    const std::string path = card.name;
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}, false));
    // The card grows from 0.6 to slightly over full size, 1.06, at 0.18 seconds and settles at 1
    // by 0.25.
    animator->AddState(
        "OnEnter",
        AnimationClip::Keyframed(
            "OnEnter", 0.25f, {AnimationTrack::Scale({{0, 0.6f}, {0.18f, 1.06f}, {0.25f, 1}}, path)}, false));
    animator->AddState(
        "OnExit", AnimationClip::Keyframed("OnExit", 0.2f,
                                           {AnimationTrack::Scale({{0, 1}, {0.2f, 0.01f}}, path)}, false));
}

Button* Backdrop(Object& root) {
    Object* o = CreateUiObject("Mask", &root, {0, 0}, {1, 1}, {0, 0});
    auto* img = o->AddComponent<Image>();
    img->picture = art::PanelPicture("Shade");
    img->color = Color::White().WithAlpha(0.75f);
    auto* button = o->AddComponent<Button>();
    // The shade must not change its look when pressed.
    button->transition = Transition::None;
    return button;
}

Object* DialogCard(Object& root, Vec2 size, std::string_view title, Vec2 pos = {}) {
    Image* panel = art::Panel(&root, "Card", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    // Presses on the card stop at the card and do not fall through to the shade's button behind
    // it.
    panel->raycastTarget = true;
    Object* card = &panel->object();
    Object* ribbon = &art::Panel(card, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, {600, 130}, {0, 10})->object();
    art::Label(ribbon, "Title", title, 64, art::TEXT_GOLD);
    return card;
}

void BuildAddVitView(Object& root) {
    Backdrop(root);
    Object* card = DialogCard(root, {880, 900}, T("LB_ADD_VIT_TITLE"));
    AddDialogAnimation(root, *card);
    auto* view = root.AddComponent<AddVitView>();
    view->mCloseBtn = dialogart::CloseButton(*card);

    Object* glow =
        &art::Picture(card, "Glow", LoadPicture("UI/IconGlow"), {0.5f, 1}, {260, 260}, {0, -250})->object();
    art::Picture(glow, "Heart", ItemFactory().Get(ItemType::Live), {0.5f, 0.5f}, {170, 170});

    Object* bar =
        &art::Panel(card, "Progress", "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {620, 76}, {0, 20})->object();
    // Inset by 10 on each side, so the track shows as a rim: 620 - 20 = 600 wide and 76 - 20 = 56
    // high.
    Object* fillObj = CreateUiObject("Fill", bar, {0, 0}, {1, 1}, {-20, -20});
    auto* fill = fillObj->AddComponent<Image>();
    fill->picture = art::BarFillPicture();
    // With this type fillAmount reveals a part of the picture from the side, so
    // OnCountdownFinished can set the bar without resizing it.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    view->progress = fill;
    view->countText = art::Label(bar, "CountText", "", 48, art::TEXT_LIGHT);

    art::Label(card, "NextTitle", T("LB_ADD_VIT_NEXT"), 42, art::TEXT_DARK, {0.5f, 0.5f}, {0.5f, 0.5f},
               {600, 60}, {0, -60});
    view->timeText = art::Label(card, "TimeText", "", 56, art::TEXT_DARK, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {600, 70}, {0, -120});

    Text* costLabel = nullptr;
    // The two buttons are 380 wide with centres 400 apart, which leaves 20 between them. This one
    // starts without text: its label becomes coinText, and OnEnter writes the price there.
    view->coinBtn = art::MakeButton(card, "BtnCoin", "", art::ButtonStyle::Green, {0.5f, 0}, {380, 150},
                                    {-200, 120}, &costLabel);
    art::Picture(&view->coinBtn->object(), "CoinIcon", ItemFactory().Get(ItemType::Coin), {0, 0.5f}, {80, 80},
                 {66, 4});
    // Moved 40 to the right to make room for the coin at the button's left edge.
    RectOf(costLabel->object()).anchoredPosition = {40, 4};
    view->coinText = costLabel;
    Text* adLabel = nullptr;
    view->adBtn = art::MakeButton(card, "BtnAd", T("LB_WATCH_VIDEO"), art::ButtonStyle::Blue, {0.5f, 0},
                                  {380, 150}, {200, 120}, &adLabel);
    adLabel->fontSize = VIDEO_LABEL_SIZE;
}

void BuildAddCoinView(Object& root) {
    Backdrop(root);
    // The coin shop popup opens over the middle; the video offer sits under it.
    Object* strip =
        &art::Panel(&root, "AdStrip", "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {880, 190}, {0, -560})->object();
    // The strip plays the part of the card here, so it is the strip that pops in and shrinks away.
    AddDialogAnimation(root, *strip);
    auto* view = root.AddComponent<AddCoinView>();
    art::Picture(strip, "CoinIcon", ItemFactory().Get(ItemType::Coin), {0, 0.5f}, {110, 110}, {90, 0});
    // Stays empty until OnEnter writes the reward.
    view->adCoinText =
        art::Label(strip, "AdCoinText", "", 56, art::TEXT_GOLD, {0, 0.5f}, {0, 0.5f}, {220, 90}, {270, 0});
    Text* adLabel = nullptr;
    view->adBtn = art::MakeButton(strip, "BtnAd", T("LB_WATCH_VIDEO"), art::ButtonStyle::Blue, {1, 0.5f},
                                  {380, 140}, {-220, 0}, &adLabel);
    adLabel->fontSize = VIDEO_LABEL_SIZE;
}

}  // namespace

void RegisterTopUpViews() {
    RegisterViewTemplate(UIType::AddVitView.Path, BuildAddVitView);
    RegisterViewTemplate(UIType::AddCoinView.Path, BuildAddCoinView);
}

}  // namespace brixel
