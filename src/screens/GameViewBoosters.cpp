// The game screen's in-game booster parts: the four buttons with their badges, the booster-mode
// overlay, and drawing through the board's camera.
#include <fmt/format.h>

#include "host/Layers.h"
#include "host/Pictures.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "screens/GameView.h"
#include "screens/ItemWidgets.h"
#include "ui/ScreenArt.h"
#include "ui/UIManager.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

// Indexed by the same slot number as BOOSTER_KINDS, so both lists must keep the same order and
// have an entry for each of the four slots BuildBoosters makes.
constexpr const char* BOOSTER_ICONS[] = {"Boosters/HorizontalBomb", "Boosters/VerticalBomb",
                                         "Boosters/Dynamite", "Boosters/ColorBomb"};

constexpr float BOOSTER_BUTTON = 180;
// Distance between button centres: with buttons 180 wide it leaves a gap of 35.
constexpr float BOOSTER_PITCH = 215;
constexpr Tessel::BoosterType BOOSTER_KINDS[] = {
    Tessel::BoosterType::HorizontalBomb, Tessel::BoosterType::VerticalBomb, Tessel::BoosterType::Dynamite,
    Tessel::BoosterType::ColorBomb};
// Builds slot i (0 to 3) at the bottom centre of the parent. Subtracting 1.5 centres a row of
// four: the x offsets are -322.5, -107.5, 107.5 and 322.5. The view gets no board here;
// SyncBoosters hands it over, and until then Model() returns null and a press does nothing.
BuyBoosterButtonView* BoosterSlot(Object* parent, int i) {
    Object* o = CreateUiObject(fmt::format("BuyBooster{}Button", i + 1), parent, {0.5f, 0}, {0.5f, 0},
                               {BOOSTER_BUTTON, BOOSTER_BUTTON}, {(float(i) - 1.5f) * BOOSTER_PITCH, 108});
    auto* img = o->AddComponent<Image>();
    img->picture = LoadPicture("UI/BoosterSlot");
    img->type = ImageType::Sliced;
    img->border = {48, 48, 48, 48};
    auto* button = o->AddComponent<Button>();
    button->transition = Transition::Scale;
    art::Picture(o, "Icon", LoadPicture(BOOSTER_ICONS[i]), {0.5f, 0.5f}, {122, 122}, {0, -2});

    auto* view = o->AddComponent<BuyBoosterButtonView>();
    view->boosterType = BOOSTER_KINDS[i];
    view->button = button;
    // The badges sit on the button's top-right corner.
    Object* amount = CreateUiObject("AmountGroup", o, {1, 1}, {1, 1}, {124, 66}, {-28, -6});
    auto* amountImg = amount->AddComponent<Image>();
    amountImg->picture = LoadPicture("UI/BoosterBadge");
    amountImg->type = ImageType::Sliced;
    amountImg->border = {30, 30, 30, 30};
    // The badge takes no pointer hits itself, so it does not compete with the button beneath it.
    amountImg->raycastTarget = false;
    view->amountGroup = amount;
    view->amountText =
        art::Label(amount, "AmountText", "", 38, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-12, 0}, {0, 2});
    Object* more = CreateUiObject("MoreGroup", o, {1, 1}, {1, 1}, {124, 66}, {-28, -6});
    auto* moreImg = more->AddComponent<Image>();
    moreImg->picture = LoadPicture("UI/BoosterMore");
    moreImg->type = ImageType::Sliced;
    moreImg->border = {30, 30, 30, 30};
    moreImg->raycastTarget = false;
    view->moreGroup = more;
    art::Picture(more, "Plus", LoadPicture("UI/PlusSign"), {0, 0.5f}, {46, 46}, {34, 1});
    view->moreText =
        art::Label(more, "MoreText", "0", 38, art::TEXT_LIGHT, {0.5f, 0}, {1, 1}, {-8, 0}, {-2, 2});
    // Only the amount badge starts visible; from the first Sync that finds a visible model, the
    // model decides about both.
    more->SetActive(false);
    // Switched on for the picked kind in booster mode: the button then sorts with the lifted board,
    // over the overlay, and shows which booster the next tap places.
    auto* lift = o->AddComponent<Canvas>();
    lift->overrideSorting = true;
    lift->sortingLayerName = "ForwardEffect";
    lift->SetEnabled(false);
    view->lift = lift;
    // The callback keeps a plain pointer to the view, which works because button and view sit on
    // the same object; removing the view alone would leave it dangling.
    button->onClick.Add([view] { view->OnClick(); });
    return view;
}

}  // namespace

// Looked up afresh on each call, so a changed gameScene takes effect at once.
Tessel::BuyBoosterButton* BuyBoosterButtonView::Model() const {
    Tessel::GameScene* scene = gameScene.Get();
    return scene ? scene->BoosterButton(boosterType) : nullptr;
}

// Driven by GameView::SyncBoosters and not by an update of its own, so a hidden button can still
// be switched back on. Past the early return the model is non-null, which also means gameScene is
// set; the reads of gameScene further down depend on that.
void BuyBoosterButtonView::Sync() {
    const Tessel::BuyBoosterButton* model = Model();
    const bool shown = model && model->visible;
    if (object().activeSelf() != shown) object().SetActive(shown);
    if (!shown) return;
    if (amountGroup && amountGroup->activeSelf() != model->amountGroup)
        amountGroup->SetActive(model->amountGroup);
    if (moreGroup && moreGroup->activeSelf() != model->moreGroup) moreGroup->SetActive(model->moreGroup);
    if (amountText) amountText->text = model->amountText;
    if (moreText) moreText->text = model->moreText;
    const Tessel::InGameBoosterPanel& panel = gameScene->ingameBoosterPanel;
    // The panel's kind counts only while booster mode is on and the panel is active, so a kind
    // left over in the panel does not lift a button.
    const bool picked = gameScene->boosterMode && panel.active && panel.boosterType == boosterType;
    if (Canvas* c = lift.Get(); c && c->enabled() != picked) c->SetEnabled(picked);
}

void BuyBoosterButtonView::OnClick() {
    if (Tessel::BuyBoosterButton* model = Model()) model->OnClick();
}

// The buttons are created before the overlay, so as earlier siblings they lie under it; the picked
// one comes out on top through its lift canvas.
void GameView::BuildBoosters(Object& root) {
    for (int i = 0; i < 4; ++i) buyBoosterButtons[size_t(i)] = BoosterSlot(&root, i);

    // Booster mode: a dark layer over the whole screen (the lifted board draws over it through the
    // board's sorting layers), naming the picked booster where the top panel is.
    Object* overlay = CreateUiObject("IngameBoosterPanel", &root, {0, 0}, {1, 1}, {0, 0});
    auto* shade = overlay->AddComponent<Image>();
    shade->picture = art::PanelPicture("Shade");
    shade->color = Color::White().WithAlpha(0.78f);
    auto* fade = overlay->AddComponent<CanvasGroup>();
    // Starts transparent, letting presses through, and inactive; SyncBoosters then copies the real
    // state from the board's panel.
    fade->alpha = 0;
    fade->blocksRaycasts = false;
    ingameBoosterPanel = fade;
    Object* info =
        &art::Panel(overlay, "BoosterInfo", "Bar", {0.5f, 1}, {0.5f, 1}, {1020, 300}, {0, -200})->object();
    ingameItemBooster = ItemBooster::Make(info, {980, 280});
    overlay->SetActive(false);
}

// Needs gameScene to be set, since the panel is read straight from it. The buttons take two passes
// because the row can be centred only once the number of visible ones is known.
void GameView::SyncBoosters() {
    Tessel::GameScene* scene = gameScene.Get();
    int shown = 0;
    for (auto& b : buyBoosterButtons) {
        if (!b) continue;
        b->gameScene = scene;
        b->Sync();
        if (b->object().activeSelf()) ++shown;
    }
    // The offered kinds stand centred, in their fixed order.
    int slot = 0;
    for (auto& b : buyBoosterButtons) {
        if (!b || !b->object().activeSelf()) continue;
        // Hidden buttons use up no slot. With three shown the x positions are -215, 0 and 215;
        // with two, -107.5 and 107.5; a single one stands at 0.
        RectOf(b->object()).anchoredPosition.x = (float(slot++) - float(shown - 1) / 2) * BOOSTER_PITCH;
    }
    const Tessel::InGameBoosterPanel& model = scene->ingameBoosterPanel;
    if (CanvasGroup* panel = ingameBoosterPanel.Get()) {
        Object& o = panel->object();
        if (o.activeSelf() != model.active) o.SetActive(model.active);
        panel->alpha = model.alpha;
        panel->blocksRaycasts = model.blocksRaycasts;
        panel->interactable = model.blocksRaycasts;
        // Init runs only when the picked kind changes, not on every call while the overlay is
        // open.
        if (model.active && ingameItemBooster && shownBooster_ != model.boosterType) {
            shownBooster_ = model.boosterType;
            ingameItemBooster->Init(model.boosterType);
        }
        // Forgetting the kind on closing makes the next opening run Init again, even for the same
        // booster.
        if (!model.active) shownBooster_ = Tessel::BoosterType::None;
    }
}

// Leaves a canvas in any other render mode untouched. Without a board, or off the FORWARD_UI
// layer, the canvas falls back to the interface camera, so this has to run again after the board
// or the layer changes.
void GameView::UseBoardCamera() {
    Canvas* canvas = object().GetComponent<Canvas>();
    Camera* board = gameScene ? gameScene->mainCamera : nullptr;
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceCamera) return;
    Camera* interfaceCamera = UIManager::Instance().GetUICamera();
    canvas->worldCamera = board && object().layer == Layers::FORWARD_UI ? board : interfaceCamera;
}

}  // namespace brixel
