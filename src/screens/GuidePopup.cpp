/*
 * Builds the guide popup's object tree, then fits it to the live board on each Update. SetGame
 * hands over the scene and level that Check, the hole search and the hand read, so it has to come
 * before them. An update advances one clock, moves the overlays onto their panels, collects the
 * rectangles to keep open in holes_, covers the remaining area with shade images and puts the hand
 * where the guide's model points. Positions pass from world or screen through ToCanvas into the
 * popup's own units. Closing hides the parts at once, while the goal highlight is switched off in
 * OnDestroy.
 */
#include "screens/GuidePopup.h"

#include <algorithm>
#include <cmath>

#include "board/TileEntity.h"
#include "core/LangProxy.h"
#include "host/Animator.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Resources.h"
#include "host/Time.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/ScreenArt.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

constexpr float TIP_WIDTH = 940;
// 100 units narrower than the box, which leaves 50 on either side of the text.
constexpr float TIP_TEXT_WIDTH = 840;
constexpr float HAND_SIZE = 210;
// The fingertip in the hand picture, as a pivot (x from the left, y from the bottom).
constexpr Vec2 FINGERTIP{0.21f, 0.90f};
constexpr float ARROW_BOB = 18;  // canvas units the overlay arrows move up and down
// They bob a few times, then rest in the middle for a while, so a board left alone goes still.
constexpr float PI_F = 3.14159265f;
// About 1.05 seconds a bob, so the sine in PlaceOverlays runs at 6 radians a second and four bobs
// take about 4.2 seconds.
constexpr float ARROW_PERIOD = 2 * PI_F / 6;
constexpr int ARROW_BOBS = 4;
constexpr float ARROW_REST = 4;

// Depth first, the root included: the first match in child order wins, so a name used twice under
// the root finds the earlier one. It doesn't look at whether an object is active.
Object* FindInChildren(Object& root, std::string_view name) {
    if (root.name == name) return &root;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (Object* found = FindInChildren(root.transform().GetChild(i).object(), name)) return found;
    return nullptr;
}

// A rectangle with its corner and size in canvas units, under a parent that fills the canvas.
void PlaceAt(Object& o, const Rect& r) {
    RectTransform& rect = RectOf(o);
    // With both anchors and the pivot on the bottom left corner, the position is the rectangle's
    // own corner and sizeDelta its full size. Stretched anchors would add the parent's size to it.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.w, r.h};
}

// The part of `whole` that no hole covers, as rectangles: one band between each pair of hole
// edges, cut at the holes that cross it.
std::vector<Rect> Uncovered(const Rect& whole, const std::vector<Rect>& holes) {
    // Example: a 100 by 100 whole with a hole at (20, 30) sized 40 by 20 has the edges 0, 30, 50
    // and 100. The bands 0-30 and 50-100 stay full width, and 30-50 splits into x 0-20 and 60-100:
    // four rectangles.
    std::vector<float> ys{whole.y, whole.y + whole.h};
    for (const Rect& h : holes) {
        // Clamped, so a hole partly or wholly outside adds no band beyond the whole; its edges
        // fall on the border and go as duplicates below.
        ys.push_back(std::clamp(h.y, whole.y, whole.y + whole.h));
        ys.push_back(std::clamp(h.y + h.h, whole.y, whole.y + whole.h));
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> out;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const float y0 = ys[i], y1 = ys[i + 1];
        if (y1 - y0 <= 0) continue;
        std::vector<std::pair<float, float>> cuts;
        // Strict comparisons: a hole that only touches the band's edge doesn't cut it. No hole
        // edge lies inside a band, so a hole that passes here spans the band's full height.
        for (const Rect& h : holes)
            if (h.y < y1 && h.y + h.h > y0) cuts.emplace_back(h.x, h.x + h.w);
        std::sort(cuts.begin(), cuts.end());
        float x = whole.x;
        // x is the right end of what is handled so far. The cuts are sorted by their left edge, so
        // one sweep finds the gaps, and the max keeps a hole nested in a wider one from pulling x
        // back: after 10-50, a cut of 20-30 leaves x at 50.
        for (const auto& [a, b] : cuts) {
            if (a > x) out.push_back({x, y0, std::min(a, whole.x + whole.w) - x, y1 - y0});
            x = std::max(x, b);
        }
        if (x < whole.x + whole.w) out.push_back({x, y0, whole.x + whole.w - x, y1 - y0});
    }
    // Holes beyond the right edge can leave x past it, and a further one then adds a strip of
    // negative width, which is dropped here.
    std::erase_if(out, [](const Rect& r) { return r.w <= 0 || r.h <= 0; });
    return out;
}

// An overlay: a frame round a panel of the game screen and an arrow under it pointing up.
void BuildOverlay(Object& root, const char* target) {
    auto* overlay = root.AddComponent<GuideOverlay>();
    overlay->target = target;
    auto* frame = CreateUiObject("Frame", &root, {0, 0}, {1, 1}, {0, 0})->AddComponent<Image>();
    frame->picture = LoadPicture("Guide/Frame");
    frame->type = ImageType::Sliced;
    frame->border = {40, 40, 40, 40};
    // Only the sliced border is drawn, so the panel inside the frame stays visible.
    frame->fillCenter = false;
    frame->raycastTarget = false;
    // PlaceOverlays looks this child up by its name and swings its y around the same -80, so both
    // places have to change together.
    Object* arrow = CreateUiObject("Arrow", &root, {0.5f, 0}, {0.5f, 0}, {130, 130}, {0, -80});
    auto* img = arrow->AddComponent<Image>();
    img->picture = LoadPicture("Guide/Arrow");
    img->preserveAspect = true;
    img->raycastTarget = false;
}

}  // namespace

void GuidePopup::Build(Object& root) {
    auto* popup = root.AddComponent<GuidePopup>();

    // Stretched over the whole popup with its origin at the bottom left, which is what PlaceAt
    // needs for the shades and overlays put under it.
    Object* maskObject = CreateUiObject("Mask", &root, {0, 0}, {1, 1}, {0, 0});
    popup->mask = maskObject->AddComponent<CanvasGroup>();

    // The hand goes over the mask and its overlays, the tip box over everything.
    Object* handObject = CreateUiObject("Hand", &root, {0, 0}, {0, 0}, {HAND_SIZE, HAND_SIZE});
    // With the pivot on the fingertip, the hand's position is the point it touches, and a change
    // of size leaves that point still.
    RectOf(*handObject).pivot = FINGERTIP;
    auto* handImage = handObject->AddComponent<Image>();
    handImage->picture = LoadPicture("Guide/Hand");
    handImage->preserveAspect = true;
    handImage->raycastTarget = false;
    handObject->SetActive(false);
    popup->hand = handImage;

    Object* tip = CreateUiObject("ContextRoot", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {TIP_WIDTH, 300});
    auto* tipCanvas = tip->AddComponent<Canvas>();
    tipCanvas->overrideSorting = true;
    tipCanvas->sortingLayerName = "ForwardEffect";
    tipCanvas->sortingOrder = 9999;
    popup->contextRoot = tip;
    // Centred in the tip, so a new height in SetContext grows it equally up and down.
    Image* box = art::Panel(tip, "ContextImg", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {TIP_WIDTH, 300});
    box->raycastTarget = false;
    popup->contextImg = box;
    Text* text = art::Label(&box->object(), "ContextTxt", "", 50, art::TEXT_DARK, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {TIP_TEXT_WIDTH, 150});
    popup->contextTxt = text;
    // Hangs on the box's bottom edge, so the button follows when the text changes the box's
    // height.
    Object* buttons = CreateUiObject("BtnRoot", &box->object(), {0.5f, 0}, {0.5f, 0}, {360, 130}, {0, -70});
    popup->btnRoot = buttons;
    popup->continueBtn =
        art::MakeButton(buttons, "ContinueBtn", LangProxy::Instance().getText("LB_GUIDE_CONTINUE"),
                        art::ButtonStyle::Green, {0.5f, 0.5f}, {340, 120}, {0, 0});

    // As it is created: no button, no mask, no tip.
    buttons->SetActive(false);
    // SetMask, SetContext and SetBtnAcitve turn these parts on one by one as a guide step asks for
    // them.
    popup->mask->alpha = 0;
    maskObject->SetActive(false);
    tip->SetActive(false);
}

void GuidePopup::Start() {
    Popup::Start();
    if (Button* b = continueBtn.Get()) {
        // The listener holds a reference it can test rather than a bare this, so a press that
        // comes when the popup is gone does nothing.
        Ref<GuidePopup> self(this);
        b->onClick.Add([self] {
            if (self) self->OnContinueClick();
        });
    }
}

void GuidePopup::SetGame(Tessel::GameScene& scene, int id) {
    gameScene = &scene;
    levelId = id;
}

void GuidePopup::SetBtnAcitve(bool active) {
    if (Object* o = btnRoot.Get()) o->SetActive(active);
}

// Both flags are needed: hiding the tip leaves the button's own active flag set, though the button
// sits inside the tip and can't be seen.
bool GuidePopup::ContinueShown() const {
    const Object* o = btnRoot.Get();
    const Object* tip = contextRoot.Get();
    return o && tip && o->activeSelf() && tip->activeSelf() && !isClosing();
}

void GuidePopup::SetContext(const std::string& context, int tipY) {
    Object* root = contextRoot.Get();
    if (!root) return;
    // An empty key hides the whole tip, the button with it, and leaves the old text and height in
    // place until the next key.
    if (context.empty()) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    Text* text = contextTxt.Get();
    Image* box = contextImg.Get();
    if (!text || !box) return;
    // The text has to be set before its height is asked for, as the box is sized from it.
    text->text = LangProxy::Instance().getText(context);
    // Whole steps of 4 units: a sliced box of a fractional height can show a seam between its slices.
    const float textHeight = std::ceil(text->PreferredHeight() / 4) * 4;
    // A preferred height of 130 becomes 33 steps, 132 units, and the box 132 + 150 = 282.
    RectOf(text->object()).sizeDelta.y = textHeight;
    RectOf(box->object()).sizeDelta.y = textHeight + TIP_MARGIN;
    // Measured from the middle of the screen, since the tip is anchored there; a positive value
    // moves it up.
    RectOf(*root).anchoredPosition.y = float(tipY);
}

void GuidePopup::SetMask(bool value) {
    CanvasGroup* group = mask.Get();
    if (!group) return;
    group->alpha = value ? 1.0f : 0.0f;
    // The overlays and shades are children of the mask, so they come and go with it. UpdateHoles
    // goes on measuring while it is off.
    group->object().SetActive(value);
}

void GuidePopup::Check(int setupIndex) {
    const Tessel::GuideExtras extras = Tessel::GuideExtrasFor(levelId, setupIndex);
    // Overlays add up over the steps: Create skips a name already there, and nothing here removes
    // those of an earlier step.
    for (const auto& name : extras.overlays) Create(name);
    if (Tessel::GameScene* scene = gameScene.Get(); scene && extras.highlightGoals)
        scene->gameUi.goalUi.SetHighLight(true);
}

void GuidePopup::Create(const std::string& name) {
    // An overlay whose object is gone fails the first test, so its name can be created again.
    for (const auto& o : overlays_)
        if (o && o->name == name) return;
    Object* parent = mask ? &mask->object() : &object();
    // The template is asked for first, so a name without one ends in the log line below, and the
    // guide goes on without that overlay.
    Object* instance = Resources::HasTemplate(OVERLAY_FOLDER + name)
                           ? Resources::Instantiate(OVERLAY_FOLDER + name, parent)
                           : nullptr;
    if (!instance) {
        Log::Error("not find {}", name);
        return;
    }
    // The bare name, without the folder, is what the duplicate check above compares.
    instance->name = name;
    overlays_.emplace_back(instance);
    // Placed at once, so it needn't wait for the next Update to sit round its panel.
    PlaceOverlays();
}

void GuidePopup::OnContinueClick() {
    Close();
}

void GuidePopup::Close() {
    // Several paths can ask for the close; only the first one hides the parts and passes it to the
    // base class.
    if (isClosing()) return;
    // The board is playable again at once; nothing of the guide lingers while the popup goes.
    SetMask(false);
    if (Object* o = contextRoot.Get()) o->SetActive(false);
    if (Object* o = hand ? &hand->object() : nullptr) o->SetActive(false);
    Popup::Close();
}

void GuidePopup::OnDestroy() {
    if (Tessel::GameScene* scene = gameScene.Get()) scene->gameUi.goalUi.SetHighLight(false);
    Popup::OnDestroy();
}

void GuidePopup::Update() {
    time_ += Time::DeltaTime();
    float restLeft = 0;
    // Asks only for the rest still to come; PlaceOverlays repeats the call with the same numbers
    // to get the time to show.
    RestedTime(time_, ARROW_PERIOD, ARROW_BOBS, 0, ARROW_REST, &restLeft);
    // While the arrows rest, the engine is asked for a step by the time the rest ends; while they
    // bob, it is told of motion. Without overlays neither is needed.
    if (Engine* engine = Engine::CurrentOrNull(); engine && !overlays_.empty()) {
        if (restLeft > 0)
            engine->RequestStepWithin(restLeft);
        else
            engine->NoteMotion(object(), "guide arrows");
    }
    PlaceOverlays();
    UpdateHoles();
    UpdateHand();
}

Rect GuidePopup::ToCanvas(const Rect& screen) const {
    const Canvas* canvas = RectOf(const_cast<Object&>(object())).canvas();
    if (!canvas) return screen;
    // Screen y runs down and canvas y up, so the screen rectangle's bottom left corner (y + h)
    // gives the canvas corner with the smaller y. The min and fabs below keep the size positive
    // whichever way the axes run.
    const Vec2 a = canvas->ScreenToCanvas({screen.x, screen.y + screen.h});
    const Vec2 b = canvas->ScreenToCanvas({screen.x + screen.w, screen.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Object* GuidePopup::GameViewPart(const std::string& name) const {
    Object* view = UIManager::Instance().FindBuiltUI(UIType::GameView);
    // Null when the game screen isn't built or isn't showing, so callers skip their panel. The
    // part found may itself be inactive.
    return view && view->activeInHierarchy() ? FindInChildren(*view, name) : nullptr;
}

void GuidePopup::PlaceOverlays() {
    // At a quarter of a bob the sine is 1 and the arrow stands at -80 + 18 = -62, at three
    // quarters at -98.
    const float shown = RestedTime(time_, ARROW_PERIOD, ARROW_BOBS, 0, ARROW_REST);
    const float bob = ARROW_BOB * std::sin(2 * PI_F * shown / ARROW_PERIOD);
    for (const auto& ref : overlays_) {
        Object* o = ref.Get();
        auto* overlay = o ? o->GetComponent<GuideOverlay>() : nullptr;
        if (!overlay) continue;
        // Looked up anew each time, so the frame follows a panel that moves. If the panel can't be
        // found, the overlay keeps its last place.
        if (Object* target = GameViewPart(overlay->target)) {
            Rect r = ToCanvas(RectOf(*target).ScreenRect());
            const float p = overlay->padding;
            // The padding goes on all four sides: a 200 by 100 panel with 16 gives a frame of 232
            // by 132.
            PlaceAt(*o, {r.x - p, r.y - p, r.w + 2 * p, r.h + 2 * p});
        }
        if (Transform* arrow = o->transform().Find("Arrow"))
            RectOf(arrow->object()).anchoredPosition.y = -80 + bob;
    }
}

void GuidePopup::UpdateHoles() {
    holes_.clear();
    Tessel::GameScene* scene = gameScene.Get();
    Camera* cam = scene ? scene->mainCamera : nullptr;
    if (scene && cam && scene->guideSystem) {
        // Half a cell each way, so a hole covers the tile's whole pitch and the holes of
        // neighbouring tiles meet without a dark strip between them.
        const float hw = scene->HorizontalPitch() / 2, hh = scene->VerticalPitch() / 2;
        for (const auto& ref : scene->guideSystem->guideHightList) {
            const Tessel::TileEntity* tile = ref.Get();
            if (!tile || !tile->object().activeInHierarchy()) continue;
            const Vec3 c = tile->transform().position();
            const Vec3 a = cam->WorldToScreenPoint({c.x - hw, c.y + hh, 0});  // top left
            const Vec3 b = cam->WorldToScreenPoint({c.x + hw, c.y - hh, 0});  // bottom right
            holes_.push_back(ToCanvas(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}));
        }
        // The goal panel can get in twice, here and through an overlay that targets it; Uncovered
        // copes with holes that overlap.
        if (scene->gameUi.goalUi.highlighted)
            if (Object* panel = GameViewPart("GoalPanel"))
                holes_.push_back(ToCanvas(RectOf(*panel).ScreenRect()));
    }
    for (const auto& ref : overlays_) {
        auto* overlay = ref ? ref->GetComponent<GuideOverlay>() : nullptr;
        if (!overlay || !overlay->window) continue;
        if (Object* target = GameViewPart(overlay->target))
            holes_.push_back(ToCanvas(RectOf(*target).ScreenRect()));
    }

    CanvasGroup* group = mask.Get();
    if (!group) return;
    const Vec2 size = RectOf(object()).Size();
    const std::vector<Rect> dark = Uncovered({0, 0, size.x, size.y}, holes_);
    // The shades are a pool that only grows. Those not needed this time are switched off below and
    // used again when the holes split the dark area into more pieces.
    while (shades_.size() < dark.size()) {
        Object* o = CreateUiObject("Shade", &group->object(), {0, 0}, {0, 0}, {0, 0});
        o->transform().SetSiblingIndex(0);  // under the overlays
        auto* img = o->AddComponent<Image>();
        img->picture = art::PanelPicture("Shade");
        img->color = Color::White().WithAlpha(MASK_ALPHA);
        shades_.emplace_back(img);
    }
    for (size_t i = 0; i < shades_.size(); ++i) {
        Image* img = shades_[i].Get();
        if (!img) continue;
        img->object().SetActive(i < dark.size());
        if (i < dark.size()) PlaceAt(img->object(), dark[i]);
    }
}

void GuidePopup::UpdateHand() {
    Image* img = hand.Get();
    if (!img) return;
    Tessel::GameScene* scene = gameScene.Get();
    Tessel::GuideSystem* guide = scene ? scene->guideSystem : nullptr;
    Object* model = guide ? guide->guideHand.Get() : nullptr;
    // The order matters: a model implies a scene, so scene is tested before its camera is read.
    // The isClosing test keeps the hand hidden after Close has hidden it.
    const bool shown = model && model->activeSelf() && scene->mainCamera && !isClosing();
    img->object().SetActive(shown);
    if (!shown) return;
    auto* press = model->GetComponent<Tessel::GuideHand>();
    const Vec3 at = model->transform().position();
    const Vec2 offset = press ? press->PressOffset() : Vec2{};
    const Vec3 screen = scene->mainCamera->WorldToScreenPoint({at.x + offset.x, at.y + offset.y, 0});
    // A rectangle of no size, used to convert a single point.
    const Rect r = ToCanvas({screen.x, screen.y, 0, 0});
    const float k = press ? press->PressScale() : 1.0f;
    RectTransform& rect = RectOf(img->object());
    rect.SetAnchors({0, 0}, {0, 0});
    rect.pivot = FINGERTIP;
    rect.anchoredPosition = {r.x, r.y};
    // A model without a GuideHand keeps the full size; a press scale of 0.9 gives 189 units.
    rect.sizeDelta = {HAND_SIZE * k, HAND_SIZE * k};
}

void RegisterGuidePopup() {
    // Create builds its lookup from the same folder and name, so an overlay's name here has to
    // match the one GuideExtrasFor gives.
    RegisterViewTemplate("Popups/GuidePopup", GuidePopup::Build);
    // Level 1's second step: the goals; level 9: the clock.
    RegisterViewTemplate(std::string(GuidePopup::OVERLAY_FOLDER) + "0-1",
                         [](Object& root) { BuildOverlay(root, "GoalPanel"); });
    RegisterViewTemplate(std::string(GuidePopup::OVERLAY_FOLDER) + "9",
                         [](Object& root) { BuildOverlay(root, "LimitPanel"); });
}

}  // namespace brixel
