/*
 * Builds the booster offer and the coin shop and carries out what they sell. The builders at the
 * end make the object trees, fill the popups' fields and connect the buttons to the handlers. The
 * booster popup needs SetBooster before it can sell: until then Button() is null and the handlers
 * return early. A coin purchase closes the popup, spends, plays the burst and grants; short of
 * coins, it opens the shop and asks the board host for the same offer again when the shop closes.
 * A video goes through OnAdReward, which pays out in either popup.
 */
#include "screens/BoosterPopups.h"

#include <fmt/format.h>

#include <memory>

#include "board/BaseScene.h"
#include "board/GameScene.h"
#include "board/IBoardHost.h"
#include "board/JsonFileLoader.h"
#include "boosters/InGameBoosters.h"
#include "core/LangProxy.h"
#include "host/Animator.h"
#include "host/EnumTable.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Services.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/ItemIcons.h"
#include "player/LivesSystem.h"
#include "screens/EndScreens.h"
#include "screens/ItemWidgets.h"
#include "screens/VideoOffer.h"
#include "services/ServiceSlot.h"
#include "ui/AudioManager.h"
#include "ui/DialogArt.h"
#include "ui/LocalizedLabel.h"
#include "ui/ScreenArt.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

// Silent when there is no audio manager, so callers need no check of their own.
void Play(std::string_view id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(id);
}

// The coin system is looked up again at each call, so no popup holds a pointer to it. The result
// is null when the manager object or the component is absent, and callers have to test for that.
CoinsSystem* Coins() {
    Object* manager = Object::Find("BrixelManager");
    return manager ? manager->GetComponent<CoinsSystem>() : nullptr;
}

// Uses find rather than operator[], so asking for an unknown kind adds nothing to the table. The
// caller chooses the value for a missing entry: 0 for amounts, but -1 for prices, because a price
// of 0 would count as affordable.
int Lookup(const std::map<Tessel::BoosterType, int>& table, Tessel::BoosterType kind, int missing) {
    auto it = table.find(kind);
    return it == table.end() ? missing : it->second;
}

}  // namespace

const Tessel::GameConfiguration& ScreensConfig() {
    auto* const slot = &ServiceValue<std::unique_ptr<Tessel::GameConfiguration>, struct ScreensConfigTag>();
    // A default configuration goes into the slot before the load is tried. If the load throws, the
    // assignment never happens, so the defaults stay, and later calls find the slot filled and do
    // not try the file again.
    if (!*slot) {
        *slot = std::make_unique<Tessel::GameConfiguration>();
        try {
            Tessel::RegisterLevelTypes();
            **slot = Tessel::JsonFileLoader(Tessel::BoardDecryptor())
                         .LoadJsonFile<Tessel::GameConfiguration>("game_configuration");
        } catch (const std::exception& e) {
            Log::Error("ScreensConfig: {}", e.what());
        }
    }
    return **slot;
}

void PlayCoinBurst(CoinBurst* burst) {
    // A burst that is already playing is neither moved nor restarted.
    if (!burst || burst->playing()) return;
    // The popup is about to shrink away; the burst plays on the canvas above it.
    Object& o = burst->object();
    if (Canvas* canvas = o.GetComponentInParent<Canvas>()) {
        Object& top = canvas->rootCanvas().object();
        // The offset is read before the move and written back after it, with the anchors set to
        // the centre. The bursts are built with centre anchors on a centred card, so {-210, -240}
        // from the card's middle becomes {-210, -240} from the canvas's middle and the burst stays
        // in place.
        const Vec2 at = RectOf(o).anchoredPosition;
        o.transform().SetParent(&top.transform(), false);
        RectTransform& rt = RectOf(o);
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.anchoredPosition = at;
    }
    // Burst() leaves the object inactive; it is switched on after the move, just before it plays.
    o.SetActive(true);
    burst->Play();
}

// ---------------------------------------------------------------------------------------------

void BuyBoostersPopup::Start() {
    Popup::Start();
    CoinsSystem* coins = Coins();
    if (coinsText) coinsText->text = ThousandsSeparated(coins ? coins->CurCount() : 0);
}

// 0 when the board is gone or the table has no entry for the kind.
int BuyBoostersPopup::Amount() const {
    const Tessel::BuyBoosterButton* button = Button();
    if (!button) return 0;
    return Lookup(gameScene->gameConfig.ingameBoosterAmount, button->boosterType, 0);
}

// Also -1 when the board is gone. Test for a negative cost before comparing it with the wallet:
// any balance, even 0, is at least -1.
int BuyBoostersPopup::Cost() const {
    const Tessel::BuyBoosterButton* button = Button();
    if (!button) return -1;
    return Lookup(gameScene->gameConfig.ingameBoosterCost, button->boosterType, -1);
}

// The button and its scene are stored first because Amount() and Cost() read through Button(),
// which gives null while gameScene is empty. A missing price is logged and shown as "-"; the popup
// still opens, since the video button needs no price.
void BuyBoostersPopup::SetBooster(Tessel::BuyBoosterButton& button) {
    buyButton = &button;
    gameScene = button.gameScene;
    if (itemBooster) itemBooster->Init(button.boosterType);
    if (boosterAmountText) boosterAmountText->text = fmt::format("x{}", Amount());
    const int cost = Cost();
    if (cost < 0) Log::Error("BuyBoostersPopup: no price for {}", EnumName(button.boosterType));
    if (boosterCostText) boosterCostText->text = cost < 0 ? "-" : ThousandsSeparated(cost);
}

// Adds the booster without asking whether it was paid for; the callers see to that. Both call it
// after Close(), so it depends on buyButton and gameScene still being set while the popup closes.
void BuyBoostersPopup::Grant() {
    Tessel::BuyBoosterButton* button = Button();
    if (!button) return;
    const Tessel::BoosterType kind = button->boosterType;
    // Adds to what the player holds: 2 in stock and an amount of 3 store 5.
    GameData::SetItemCnt(kind, GameData::GetItemCnt(kind) + Amount());
    // The board button shows the host's count when there is a host, else the saved one. It is read
    // after the save so that it can include the new items.
    Tessel::IBoardHost* host = gameScene->host;
    button->UpdateAmount(host ? host->GetItemCnt(kind) : GameData::GetItemCnt(kind));
}

void BuyBoostersPopup::OnBuyButtonPressed() {
    Tessel::BuyBoosterButton* button = Button();
    // A closing popup stays around for its shrink animation, so a second press could still arrive;
    // this keeps one offer from being paid for twice.
    if (isClosing() || !button) return;
    const int cost = Cost();
    if (cost < 0) {
        // Without a price nothing can be sold; the popup stays for the other buttons.
        Play("Button");
        return;
    }
    // Closing comes before both outcomes, so the popup is already on its way out when coins are
    // spent or the shop opens.
    Close();
    CoinsSystem* coins = Coins();
    // The exact price is enough: 100 coins buy an offer of 100. Without a coin system the shop
    // branch is taken.
    if (coins && coins->CurCount() >= cost) {
        coins->SpendCoins(cost);
        PlayCoinBurst(coinParticles.Get());
        Play("CoinsPopButton");
        Grant();
        return;
    }
    Play("Button");
    Tessel::BaseScene* stack = parentScene.Get();
    if (!stack) return;
    // Back to this offer once the shop is closed (not when the board goes away under it).
    Ref<Tessel::GameScene> scene = gameScene;
    // This popup is closing, so the callbacks capture the scene and the button instead of it. The
    // button is a bare pointer into the board and may be used only after the scene reference has
    // proved non-null.
    stack->OpenPopup("Popups/BuyCoinsPopup", [scene, button](Tessel::Popup* shop) {
        if (!shop) return;
        // The hook does not ask whether coins were earned; the reopened offer checks the wallet
        // again at the next press.
        shop->onClose.Add([scene, button] {
            if (scene && scene->host) scene->host->OpenBuyBoostersPopup(*scene, *button);
        });
    });
}

void BuyBoostersPopup::OnAdBuy() {
    const Tessel::BuyBoosterButton* button = Button();
    if (isClosing() || !button) return;
    const std::string source = fmt::format("BUY_{0}_SHOP", EnumName(button->boosterType));
    // The video's callback may come after the popup is gone. The reference is then empty and the
    // call is dropped, where a bare this would dangle.
    Ref<BuyBoostersPopup> self(this);
    ShowVideoOrTip(source, [self] {
        if (self) self->OnAdReward();
    });
}

// Tests the board but not isClosing(), so a popup that began to close while the video ran still
// hands over its reward.
void BuyBoostersPopup::OnAdReward() {
    if (!Button()) return;
    Close();
    Grant();
}

// ---------------------------------------------------------------------------------------------

void BuyCoinsPopup::Start() {
    Popup::Start();
    // A positive amount set beforehand is kept; 0 or less takes the configured one. The label and
    // the reward both read this field, so the player gets the number shown.
    if (adGetCoin <= 0) adGetCoin = ScreensConfig().adGetCoin;
    if (amountText) amountText->text = "+" + ThousandsSeparated(adGetCoin);
    CoinsSystem* coins = Coins();
    if (coinsText) coinsText->text = ThousandsSeparated(coins ? coins->CurCount() : 0);
}

void BuyCoinsPopup::OnBuy() {
    if (isClosing()) return;
    Ref<BuyCoinsPopup> self(this);
    ShowVideoOrTip(object().name, [self] {
        if (self) self->OnAdReward();
    });
}

void BuyCoinsPopup::OnAdReward() {
    // Close() at the end makes this test refuse a second reward from the same popup.
    if (isClosing()) return;
    // The coins are credited first, so the text below reads the new total.
    GameData::ChangeItemCnt(ItemType::Coin, adGetCoin, true);
    if (coinsText) coinsText->text = ThousandsSeparated(GameData::GetItemCnt(ItemType::Coin));
    PlayCoinBurst(coinParticles.Get());
    Play("CoinsPopButton");
    Close();
}

// ---------------------------------------------------------------------------------------------

namespace {

// "Watch video" must fit its button in every language.
constexpr float VIDEO_LABEL_SIZE = 52;

void AddPopupAnimation(Object& root) {
    // Idle has no length and no tracks and leaves the popup at rest; Close scales it from 1 to
    // 0.01 in 0.2 seconds.
    auto* animator = root.AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}, false));
    animator->AddState("Close", AnimationClip::Keyframed(
                                    "Close", 0.2f, {AnimationTrack::Scale({{0, 1}, {0.2f, 0.01f}})}, false));
}

Object* PopupCard(Object& root, Vec2 size, std::string_view title) {
    Object* card = &art::Panel(&root, "Card", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, size)->object();
    // The card takes presses, so a tap on it never reaches the panel behind.
    card->GetComponent<Image>()->raycastTarget = true;
    Object* ribbon = &art::Panel(card, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, {640, 130}, {0, 10})->object();
    art::Label(ribbon, "Title", title, 64, art::TEXT_GOLD);
    return card;
}

// The player's coins in the card's top-right corner.
Text* Wallet(Object* card) {
    Object* wallet = &art::Panel(card, "Coins", "Bar", {1, 1}, {1, 1}, {260, 80}, {-190, -170})->object();
    art::Picture(wallet, "CoinIcon", ItemFactory().Get(ItemType::Coin), {0, 0.5f}, {64, 64}, {40, 0});
    // The label stretches over the bar, 70 narrower and shifted 30 to the right: of 260, 190
    // remain for the number beside the icon. "0" stands until the popup's Start writes the real
    // count.
    return art::Label(wallet, "NumCoins", "0", 40, art::TEXT_GOLD, {0, 0}, {1, 1}, {-70, 0}, {30, 0});
}

// Here at counts from the parent's centre, which PlayCoinBurst relies on when it moves the burst
// to the canvas.
CoinBurst* Burst(Object* parent, Vec2 at) {
    Object* o = CreateUiObject("CoinParticles", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, at);
    auto* burst = o->AddComponent<CoinBurst>();
    o->SetActive(false);
    return burst;
}

void BuildBuyBoostersPopup(Object& root) {
    AddPopupAnimation(root);
    auto* popup = root.AddComponent<BuyBoostersPopup>();
    Object* card = PopupCard(root, {920, 900}, T("LB_BUY_BOOSTER"));
    popup->closeButton = dialogart::CloseButton(*card);
    popup->coinsText = Wallet(card);

    ItemBooster* booster = ItemBooster::Make(card, {820, 300}, {0, 70}, true);
    popup->itemBooster = booster;
    // The name and description texts belong to the ItemBooster; the popup refers to the same
    // components, not to copies.
    popup->boosterNameText = booster->titleTxt->object().GetComponent<Text>();
    popup->boosterDescriptionText = booster->descTxt->object().GetComponent<Text>();
    // The amount a purchase brings, on the icon's corner.
    Object* amount =
        &art::Panel(booster->iconRoot.Get(), "Amount", "Slot", {1, 0}, {1, 0}, {130, 76}, {-10, 20})
             ->object();
    popup->boosterAmountText = art::Label(amount, "AmountText", "", 50, art::TEXT_GOLD);

    // MakeButton hands the label back through the pointer. It starts empty because SetBooster
    // writes the price, and it is moved right to make room for the coin icon.
    Text* costLabel = nullptr;
    auto* buy = art::MakeButton(card, "BuyButton", "", art::ButtonStyle::Green, {0.5f, 0}, {400, 150},
                                {-210, 140}, &costLabel);
    art::Picture(&buy->object(), "CoinIcon", ItemFactory().Get(ItemType::Coin), {0, 0.5f}, {80, 80}, {70, 4});
    RectOf(costLabel->object()).anchoredPosition = {40, 4};
    popup->boosterCostText = costLabel;
    Text* adLabel = nullptr;
    auto* ad = art::MakeButton(card, "AdButton", T("LB_WATCH_VIDEO"), art::ButtonStyle::Blue, {0.5f, 0},
                               {400, 150}, {210, 140}, &adLabel);
    adLabel->fontSize = VIDEO_LABEL_SIZE;
    popup->coinParticles = Burst(card, {-210, -240});

    // The handlers capture the bare popup pointer; the buttons sit under the popup's own root and
    // go away with it.
    buy->onClick.Add([popup] { popup->OnBuyButtonPressed(); });
    ad->onClick.Add([popup] { popup->OnAdBuy(); });
    popup->closeButton->onClick.Add([popup] { popup->Close(); });
}

void BuildBuyCoinsPopup(Object& root) {
    AddPopupAnimation(root);
    auto* popup = root.AddComponent<BuyCoinsPopup>();
    Object* card = PopupCard(root, {880, 820}, T("LB_BUY_COINS"));
    popup->closeButton = dialogart::CloseButton(*card);
    popup->coinsText = Wallet(card);
    art::Label(card, "Desc", T("LB_BUY_COINS_DESC"), 46, art::TEXT_DARK, {0, 1}, {1, 1}, {-120, 120},
               {0, -290});
    Object* glow =
        &art::Picture(card, "Glow", LoadPicture("UI/IconGlow"), {0.5f, 0.5f}, {300, 300}, {0, -10})->object();
    art::Picture(glow, "CoinIcon", ItemFactory().Get(ItemType::Coin), {0.5f, 0.5f}, {200, 200});
    // Left empty here; Start fills it once the reward is known.
    popup->amountText = art::Label(card, "AmountText", "", 72, art::TEXT_GOLD, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {400, 90}, {0, -160});
    Text* buyLabel = nullptr;
    popup->buyButton = art::MakeButton(card, "BuyButton", T("LB_WATCH_VIDEO"), art::ButtonStyle::Green,
                                       {0.5f, 0}, {460, 150}, {0, 120}, &buyLabel);
    buyLabel->fontSize = VIDEO_LABEL_SIZE;
    // The burst has the same offset as the glow, so the coins spring from the big icon.
    popup->coinParticles = Burst(card, {0, -10});
    popup->buyButton->onClick.Add([popup] { popup->OnBuy(); });
    popup->closeButton->onClick.Add([popup] { popup->Close(); });
}

}  // namespace

// Popups are opened by these path strings. OnBuyButtonPressed opens "Popups/BuyCoinsPopup" by
// name, so a changed path has to change there too.
void RegisterBoosterPopups() {
    RegisterViewTemplate("Popups/BuyBoostersPopup", BuildBuyBoostersPopup);
    RegisterViewTemplate("Popups/BuyCoinsPopup", BuildBuyCoinsPopup);
}

}  // namespace brixel
