/*
 * Builds the object trees of the reward screens in code and registers the builders under their
 * views' paths. A builder here lays down the backdrop first, then the panel or card with its
 * pictures, labels and buttons, and adds the view component last, handing it the objects it has to
 * drive. The views connect their buttons in OnInit to whatever those fields hold, so a builder has
 * to fill them before OnInit runs. Later siblings draw over earlier ones, which makes the order of
 * creation part of the look.
 */
#include "screens/RewardScreens.h"

#include <string>

#include "config/RewardRules.h"
#include "core/LangProxy.h"
#include "host/Graphics.h"
#include "host/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/LoginRewardView.h"
#include "screens/LuckyViews.h"
#include "screens/RewardViews.h"
#include "ui/DialogArt.h"
#include "ui/ScreenArt.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

// The text is looked up while a builder runs, so a label keeps the wording of that moment.
std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

// Both anchors sit at the parent's middle, so `pos` is an offset from its centre and the size does
// not follow the parent.
Object* Holder(Object* parent, std::string name, Vec2 size = {1080, 1920}, Vec2 pos = {}) {
    return CreateUiObject(std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
}

// The burst turns slowly for as long as it exists: two of its twelve rays' widths at a time, then
// it rests a while, so a popup left open is still between turns.
constexpr float BURST_TURN = 60;   // degrees
constexpr float BURST_SPEED = 30;  // degrees per second
constexpr float BURST_REST = 4;    // seconds

// Runs one turn and starts the next from its completion, so the endless motion is a chain of
// single tweens. The first turn comes without delay, the later ones after BURST_REST.
void TurnBurst(Transform& burst, float delay) {
    // 60 degrees at 30 per second take 2 seconds, so with the rest of 4 a new turn starts every 6
    // seconds. The turn is relative: an absolute target of 60 would leave the second turn nothing
    // to do.
    Tweens::RotateLocal(burst, BURST_TURN, BURST_TURN / BURST_SPEED, RotateMode::Beyond360)
        .SetEase(Ease::Linear)
        .SetRelative()
        .SetDelay(delay)
        .OnComplete([ref = Ref<Object>(&burst.object())] {
            // The burst may be destroyed during a turn or a rest; the Ref then tests false and the
            // chain ends.
            if (ref) TurnBurst(ref->transform(), BURST_REST);
        });
}

Image* Burst(Object* parent, Vec2 size, Vec2 pos) {
    Image* burst = art::Picture(parent, "Burst", LoadPicture("UI/Rewards/Burst"), {0.5f, 0.5f}, size, pos);
    TurnBurst(burst->transform(), 0);
    return burst;
}

void BuildRewardView(Object& root) {
    dialogart::Backdrop(root, 0.78f);
    Object* panel = Holder(&root, "Panel", {1000, 1200});
    Burst(panel, {860, 860}, {0, 60});
    art::Label(panel, "Title", T("LB_REWARD_TITLE"), 84, art::TEXT_GOLD, {0, 1}, {1, 1}, {0, 120}, {0, -110});
    // The single slot and the row below share the same centre. RewardView::OnEnter shows one of
    // them and hides the other.
    RewardBoxItem* one = RewardBoxItem::Make(panel, {340, 420}, {0, 40});
    Object* multi = Holder(panel, "MultiRoot", {1000, 320}, {0, 40});
    auto* row = multi->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 30;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the slots keep their own size and stay together in the middle: four
    // slots of 200 with gaps of 30 take 890 of the 1000 units.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    multi->SetActive(false);
    Button* ok = art::MakeButton(panel, "OkButton", T("LB_BTN_COLLECT"), art::ButtonStyle::Green, {0.5f, 0},
                                 {420, 150}, {0, 150});
    auto* view = root.AddComponent<RewardView>();
    view->okBtn = ok;
    view->oneItemPool = one;
    view->multiRoot = multi;
    view->panel = panel;
}

// The closed chest and the opened one are two pages over the same card. Page 2 starts hidden, and
// RewardBoxView swaps them when the shake ends.
void BuildRewardBoxView(Object& root) {
    dialogart::Backdrop(root);
    Object* card = dialogart::Card(root, {900, 1060});
    dialogart::Ribbon(*card, T("LB_REWARD_BOX_TITLE"));
    Button* close = dialogart::CloseButton(*card);

    // Anchors from corner to corner with a zero size make the page fill the card, so both pages
    // cover the same area.
    Object* page1 = CreateUiObject("Page1", card, {0, 0}, {1, 1}, {0, 0});
    Image* chest =
        art::Picture(page1, "Box", LoadPicture("UI/Rewards/Chest"), {0.5f, 0.5f}, {520, 520}, {0, 110});
    art::Label(page1, "Desc", T("LB_REWARD_BOX_DESC"), 46, art::TEXT_DARK, {0, 0}, {1, 0}, {-120, 140},
               {0, 330});
    Button* open = art::MakeButton(page1, "OpenButton", T("LB_BTN_OPEN"), art::ButtonStyle::Green, {0.5f, 0},
                                   {400, 150}, {0, 140});

    Object* page2 = CreateUiObject("Page2", card, {0, 0}, {1, 1}, {0, 0});
    Burst(page2, {700, 700}, {0, 200});
    art::Picture(page2, "OpenBox", LoadPicture("UI/Rewards/ChestOpen"), {0.5f, 0.5f}, {400, 400}, {0, 230});
    // The slots hang under one holder so that the reveal can scale and move them in one piece. The
    // position given here is the resting place the view remembers in OnInit.
    Object* rewardRoot = Holder(page2, "RewardRoot", {840, 260}, {0, -120});
    // The centres come out at -315, -105, 105 and 315. Slots 190 wide leave gaps of 20, so the row
    // takes 820 of the holder's 840 units.
    std::vector<Ref<RewardBoxItem>> slots;
    // One slot for the coins and three for boosters; the packer refuses boxes that need more.
    for (int k = 0; k < 4; ++k)
        slots.emplace_back(RewardBoxItem::Make(rewardRoot, {190, 240}, {-315.0f + 210.0f * float(k), 0}));
    Button* get = art::MakeButton(page2, "GetButton", T("LB_BTN_COLLECT"), art::ButtonStyle::Green, {0.5f, 0},
                                  {400, 150}, {0, 140});
    page2->SetActive(false);

    auto* view = root.AddComponent<RewardBoxView>();
    view->page1 = page1;
    view->page2 = page2;
    view->box = &chest->object();
    view->rewardRoot = rewardRoot;
    view->openBtn = open;
    view->getBtn = get;
    view->closeBtn = close;
    view->rewardItems = std::move(slots);
}

void BuildRewardLuckyView(Object& root) {
    dialogart::Backdrop(root, 0.75f);
    Object* panel = Holder(&root, "Panel", {1000, 1600});
    Object* title = &art::Panel(panel, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, {640, 130}, {0, -60})->object();
    art::Label(title, "Title", T("LB_LUCKY_TITLE"), 64, art::TEXT_GOLD);
    Button* close = dialogart::CloseButton(*panel);
    // This panel is no dialog card, so the close button gets an offset of its own.
    host::ui::RectOf(close->object()).anchoredPosition = {-40, -60};

    Object* wheelRoot = Holder(panel, "Wheel", {820, 820}, {0, 130});
    art::Picture(wheelRoot, "Disc", LoadPicture("UI/Rewards/Wheel"), {0.5f, 0.5f}, {820, 820});
    // Left empty here and handed to the view as its wheel. It comes after the disc and before the
    // arrow, so what is put into it draws between the two.
    Object* items = CreateUiObject("Items", wheelRoot, {0, 0}, {1, 1}, {0, 0});
    Image* arrow =
        art::Picture(wheelRoot, "Arrow", LoadPicture("UI/Rewards/WheelArrow"), {0.5f, 0.5f}, {820, 820});

    Object* counter =
        &art::Panel(panel, "Count", "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 96}, {0, -370})->object();
    // The caption takes the left 62% of the 520 wide bar, about 322 units, and the number the
    // rest.
    art::Label(counter, "CountLabel", T("LB_LUCKY_COUNT"), 42, art::TEXT_LIGHT, {0, 0}, {0.62f, 1}, {0, 0});
    Text* count = art::Label(counter, "CountText", "", 46, art::TEXT_GOLD, {0.62f, 0}, {1, 1}, {0, 0});

    Text* startLabel = nullptr;
    Button* start = art::MakeButton(panel, "StartButton", "", art::ButtonStyle::Green, {0.5f, 0.5f},
                                    {480, 160}, {0, -540}, &startLabel);
    // The free and the ad face both fill the start button and bring their own text, which is why
    // the button's own label is switched off below.
    Object* free = CreateUiObject("FreeView", &start->object(), {0, 0}, {1, 1}, {0, 0});
    art::Label(free, "Label", T("LB_LUCKY_FREE"), 60, art::TEXT_LIGHT, {0, 0}, {1, 1}, {0, -8}, {0, 4});
    Object* ad = CreateUiObject("AdView", &start->object(), {0, 0}, {1, 1}, {0, 0});
    art::Label(ad, "Label", T("LB_LUCKY_AD"), 56, art::TEXT_LIGHT, {0, 0}, {1, 1}, {0, -8}, {0, 4});
    startLabel->object().SetActive(false);

    auto* view = root.AddComponent<RewardLuckyView>();
    view->panel = panel;
    view->wheel = items;
    view->arrowTf = &arrow->object();
    view->startBtn = start;
    view->freeViewBtn = free;
    view->adViewBtn = ad;
    view->countTxt = count;
    view->mCloseBtn = close;
}

// The gift and the item slot belong to the card and not to a page, so switching pages leaves them
// as they are.
void BuildFreeRewardView(Object& root) {
    dialogart::Backdrop(root);
    Object* card = dialogart::Card(root, {880, 1000});
    dialogart::Ribbon(*card, T("LB_FREE_REWARD_TITLE"));
    Button* close = dialogart::CloseButton(*card);
    Image* gift =
        art::Picture(card, "Box", LoadPicture("UI/Rewards/Gift"), {0.5f, 0.5f}, {460, 460}, {0, 110});
    RewardBoxItem* item = RewardBoxItem::Make(card, {280, 340}, {0, 160});

    struct PageText {
        const char* desc;
        const char* button;
    };
    // The index ties page, texts and button together: 0 offers the ad, 1 opens the box, 2
    // collects. A change of order here must be matched where the buttons are assigned to adGet,
    // ok1 and ok2.
    const PageText texts[3] = {{"LB_FREE_REWARD_AD_DESC", "LB_FREE_REWARD_AD"},
                               {"LB_FREE_REWARD_OPEN_DESC", "LB_BTN_OPEN"},
                               {"LB_REWARD_TITLE", "LB_BTN_COLLECT"}};
    auto* view = root.AddComponent<FreeRewardView>();
    Button* buttons[3] = {};
    for (int k = 0; k < 3; ++k) {
        Object* page = CreateUiObject("Page" + std::to_string(k), card, {0, 0}, {1, 1}, {0, 0});
        // Stretched across the card with 120 units taken off, the text has 760 of the card's 880
        // units, 60 free on either side.
        art::Label(page, "Desc", T(texts[k].desc), 46, art::TEXT_DARK, {0, 0}, {1, 0}, {-120, 120}, {0, 300});
        buttons[k] = art::MakeButton(page, "Button", T(texts[k].button), art::ButtonStyle::Green, {0.5f, 0},
                                     {420, 150}, {0, 130});
        view->pages[size_t(k)] = page;
    }
    view->adGet = buttons[0];
    view->ok1 = buttons[1];
    view->ok2 = buttons[2];
    view->itemPool = item;
    view->box = &gift->object();
    view->panel = card;
    view->mCloseBtn = close;
}

}  // namespace

void RegisterRewardViews() {
    RegisterViewTemplate(UIType::RewardView.Path, BuildRewardView);
    RegisterViewTemplate(UIType::RewardBoxView.Path, BuildRewardBoxView);
    RegisterViewTemplate(UIType::RewardLuckyView.Path, BuildRewardLuckyView);
    RegisterViewTemplate(UIType::FreeRewardView.Path, BuildFreeRewardView);
    RegisterViewTemplate(UIType::LoginRewardView.Path, LoginRewardView::Build);
    // The daily spins come from the game configuration file.
    GameData::SetMaxLuckyCountSource(MaxLuckyCount);
}

}  // namespace brixel
