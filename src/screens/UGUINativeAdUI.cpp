/*
 * Builds one shared canvas with a banner slot and a level-complete card, and lends those slots to
 * the views that ask for them. Install registers the layout and a factory; for each slot a view
 * wants, the factory calls Create, which makes the root on first use, and hangs an inactive
 * element under the view. Enabling that element calls Show, which moves the canvas over the view
 * and asks AdTool for an ad; disabling it calls Hide. Until an ad is up, Update repeats the
 * request. As slots are shared, source and safeArea describe the view that used them last.
 */
#include "screens/UGUINativeAdUI.h"

#include <algorithm>
#include <memory>

#include "ads/AdTool.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Device.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "services/GameUtil.h"
#include "services/ServiceSlot.h"
#include "ui/BaseView.h"
#include "ui/ScreenArt.h"
#include "ui/UIManager.h"

namespace brixel {
namespace {

// Create fills this reference in place; whenever it is empty, Create builds the layout again.
host::Ref<UGUINativeAdRoot>& RootSlot() {
    return ServiceValue<host::Ref<UGUINativeAdRoot>>();
}

void SetVisible(host::Object* o, bool visible) {
    if (o != nullptr && o->activeSelf() != visible) o->SetActive(visible);
}

void SetLayerRecursive(host::Object& o, int layer) {
    o.layer = layer;
    for (int i = 0; i < o.transform().childCount(); ++i)
        SetLayerRecursive(o.transform().GetChild(i).object(), layer);
}

// One slot of the packaged layout, in reference units on a canvas of whole pixels; the slot's own
// scale brings it to the screen when it is first laid out.
UGUINativeAdUI* MakeSlot(host::Object* parent, NativeAdType type, host::Vec2 anchor, host::Vec2 pivot,
                         host::Vec2 size, host::Vec2 rootPos) {
    host::Object* o =
        host::ui::CreateUiObject(std::string(host::EnumName(type)), parent, anchor, anchor, size);
    host::ui::RectOf(*o).pivot = pivot;
    // Enabling the slot runs InitAd, which works only once and reads nativeAdType, rootPos and
    // root, so they must all be set first.
    o->SetActive(false);  // wakes once fully built
    auto* slot = o->AddComponent<UGUINativeAdUI>();
    slot->nativeAdType = type;
    slot->rootPos = rootPos;

    const bool banner = type == NativeAdType::Banner;
    host::ui::Image* background = art::Panel(o, "AdBg", banner ? "Bar" : "Card", {0, 0}, {1, 1}, {0, 0});
    slot->adbgRoot = &background->object();
    host::ui::Image* frame = art::Panel(o, "Bg", "Slot", {0, 0}, {1, 1}, {-24, -24});
    slot->bg = &host::ui::RectOf(frame->object());
    // 48 less than the slot each way: 1032 x 122 for the banner, 912 x 292 for the card. InitAd
    // takes height and rootSize from this area.
    host::Object* area =
        host::ui::CreateUiObject("Root", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {size.x - 48, size.y - 48});
    slot->root = &host::ui::RectOf(*area);
    // Where an ad would be: a quiet well in the panel's colours with the game's mark, faint,
    // nothing to read or press.
    host::ui::Image* waiting = art::Panel(o, "UnReady", "Slot", {0, 0}, {1, 1}, {-48, -48});
    waiting->color.a = 0.3f;
    // The banner gives min(170 - 96, 200) = 74, the card min(340 - 96, 200) = 200; the marks are
    // then 133.2 and 360 wide.
    const float markHeight = std::min(size.y - 96, 200.0f);
    host::ui::Image* mark = art::Picture(&waiting->object(), "Mark", host::LoadPicture("Map/Logo"),
                                         {0.5f, 0.5f}, {markHeight * 1.8f, markHeight});
    mark->color.a = 0.5f;
    slot->unReadyView = &waiting->object();
    for (host::Object* part : {slot->adbgRoot.Get(), &frame->object(), slot->unReadyView.Get()})
        part->SetActive(false);
    o->SetActive(true);
    return slot;
}

host::Object* BuildLayout(host::Object* parent) {
    host::Object* o = host::ui::CreateUiObject("NativeAd", parent, {0, 0}, {1, 1}, {0, 0});
    o->SetActive(false);
    auto* canvas = o->AddComponent<host::ui::Canvas>();
    canvas->renderMode = host::ui::RenderMode::ScreenSpaceCamera;
    canvas->sortingLayerName = std::string(UIManager::LAYER_FORWARD_UI);
    canvas->sortingOrder = UGUINativeAdRoot::SORTING_ORDER;
    canvas->overrideSorting = true;
    auto* scaler = o->AddComponent<host::ui::CanvasScaler>();
    // The canvas does no fitting of its own, so the slot's scale from LayoutScale has to do all of
    // it.
    scaler->uiScaleMode = host::ui::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
    auto* root = o->AddComponent<UGUINativeAdRoot>();
    root->scaler = scaler;
    // The strip sits on the bottom edge; the card in the lower part, under a win screen's stars.
    MakeSlot(o, NativeAdType::Banner, {0.5f, 0}, {0.5f, 0}, {1080, 170}, {0, 0});
    MakeSlot(o, NativeAdType::LevelComplete, {0.5f, 0.12f}, {0.5f, 0.5f}, {960, 340}, {0, -730});
    // Reaches only children that already exist, so it has to follow both MakeSlot calls.
    SetLayerRecursive(*o, host::Layers::FORWARD_UI);
    o->SetActive(true);
    return o;
}

// The search starts at the parent itself and climbs, so with nested views the nearest one wins.
BaseView* OwningView(host::Object& parent) {
    for (host::Transform* t = &parent.transform(); t != nullptr; t = t->parent())
        if (auto* view = t->object().GetComponent<BaseView>()) return view;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Slot

host::Vec2 UGUINativeAdUI::LayoutScale(NativeAdType type, host::Vec2 screen) {
    // A screen with no size yet leaves the layout unscaled and keeps the divisions below away from
    // zero.
    if (screen.x <= 0 || screen.y <= 0) return {1, 1};
    if (type == NativeAdType::LevelComplete) {
        const float s =
            screen.x / screen.y >= 0.75f ? REFERENCE_HEIGHT / screen.y : screen.x / REFERENCE_WIDTH;
        return {s, s};
    }
    // A 1080 x 2400 screen gives {1, 1.25}: the strip keeps its width and grows in height.
    return {screen.x / REFERENCE_WIDTH, screen.y / REFERENCE_HEIGHT};
}

void UGUINativeAdUI::InitAd() {
    // The local scale below is multiplied in place, so a second pass would scale the slot twice.
    // OnEnable and SetAvaiable both call this; whichever comes first does the work.
    if (isInitAd) return;
    isInitAd = true;
    host::ui::RectTransform* area = root.Get();
    // Taken in reference units, before scaling: 122 for the banner. SetAvaiable uses it as the
    // view's bottom margin.
    height = area ? area->Size().y : 0;
    scale =
        LayoutScale(nativeAdType, {float(host::Device::ScreenWidth()), float(host::Device::ScreenHeight())});
    host::Vec3& own = object().transform().localScale;
    own.x *= scale.x;
    own.y *= scale.y;
    if (area != nullptr) {
        const host::Vec2 size = area->Size();
        rootSize = {size.x * scale.x, size.y * scale.y};
        if (nativeAdType == NativeAdType::Banner)
            area->anchoredPosition = {rootPos.x, GameUtil::GetSafeArea().y - rootPos.y};
    }
    viewRect = {rootPos.x, rootPos.y, rootSize.x, rootSize.y};
    IsCheck = false;
    SetVisible(unReadyView.Get(), false);
    SetVisible(adbgRoot.Get(), false);
}

void UGUINativeAdUI::OnEnable() {
    InitAd();
    // The flag keeps the two registrations paired with their removal in OnDisable, so enabling
    // twice cannot add the listeners twice.
    if (!listening_) {
        Message::AddListener<&UGUINativeAdUI::OnOpenUI>(MsgType::OPEN_UI, this);
        Message::AddListener<&UGUINativeAdUI::OnCloseUI>(MsgType::CLOSE_UI, this);
        listening_ = true;
    }
}

void UGUINativeAdUI::OnDisable() {
    if (listening_) {
        Message::RemoveListener<&UGUINativeAdUI::OnOpenUI>(MsgType::OPEN_UI, this);
        Message::RemoveListener<&UGUINativeAdUI::OnCloseUI>(MsgType::CLOSE_UI, this);
        listening_ = false;
    }
    SetAvaiable(false);
}

void UGUINativeAdUI::Update() {
    if (nativeAdType == NativeAdType::None || isShow || !IsCheck) return;
    // time starts at 0 and the test is strict, so the first frame only counts down and a later one
    // asks. Show does not reset it, so a new view inherits what is left of the interval.
    if (time < 0) {
        time = IntervalCheckTime;
        // This overload leaves source, safeArea and IsCheck as the last Show set them.
        SetAvaiable(true);
    } else {
        time -= host::Time::DeltaTime();
    }
}

void UGUINativeAdUI::Show(BaseView* view) {
    active = true;
    // Both slots live on this one canvas, so the banner and the card move together.
    if (UGUINativeAdRoot* r = UGUINativeAdRoot::Instance(); r && view) r->DrawAbove(*view);
    SetAvaiable(true, true, view, "");
}

void UGUINativeAdUI::Hide(BaseView* view, bool needUnReady) {
    active = false;
    SetAvaiable(false, false, view, "");
    // Has to follow SetAvaiable, which hides these same two parts; in the other order the
    // placeholder would vanish again at once.
    if (needUnReady) {
        SetVisible(unReadyView.Get(), true);
        SetVisible(adbgRoot.Get(), true);
    }
}

bool UGUINativeAdUI::IsAdAvaiable() const {
    switch (nativeAdType) {
        case NativeAdType::LevelComplete:
            return AdTool::Instance().IsNativeAvaiable();
        case NativeAdType::Banner:
            return AdTool::Instance().IsBannerAvaiable();
        case NativeAdType::None:
            break;
    }
    return false;
}

void UGUINativeAdUI::SetAvaiable(bool value, bool isCheck, BaseView* view, std::string_view) {
    host::Log::Info("SetAvaiable value:{0} , isCheck:{1} , view:{2} , type:{3} , source:{4}", value, isCheck,
                    view ? view->object().name : std::string("null"), host::EnumName(nativeAdType), source);
    // Without a view the earlier source and safe area stay in use. Both are set before the call
    // below, which passes source to the facade and writes the safe area's margin.
    if (view != nullptr) {
        safeArea = view->object().GetComponentInChildren<SafeArea>(true);
        source = view->source;
    }
    IsCheck = isCheck;
    SetAvaiable(value);
}

void UGUINativeAdUI::SetAvaiable(bool value) {
    if (nativeAdType == NativeAdType::None) return;
    InitAd();
    AdTool& ads = AdTool::Instance();
    const bool card = nativeAdType == NativeAdType::LevelComplete;
    if (value) {
        // A false answer brings up the placeholder and, while IsCheck holds, lets Update ask
        // again.
        isShow = card ? ads.ShowNativeDefault(Slot(), source, [] {}) : ads.ShowBannerDefault(Slot(), source);
    } else {
        if (card)
            ads.HideNativeDefault(source);
        else
            ads.HideBannerDefault(source);
        isShow = false;
    }
    // The margin is claimed only while a banner is really up: 122 then, 0 with the placeholder or
    // after hiding.
    if (nativeAdType == NativeAdType::Banner && safeArea)
        safeArea->bottomOffset = value && isShow ? height : 0;
    // Wanted but no ad: placeholder and background on, frame off. Ad up: background and frame on,
    // placeholder off. Not wanted: all three off.
    SetVisible(unReadyView.Get(), value && !isShow);
    SetVisible(adbgRoot.Get(), value);
    if (bg) SetVisible(&bg->object(), isShow);
}

// ---------------------------------------------------------------------------------------------
// Root

UGUINativeAdRoot* UGUINativeAdRoot::Instance() {
    return RootSlot().Get();
}

void UGUINativeAdRoot::Init() {
    if (isInit) return;
    isInit = true;
    adDic.clear();
    if (auto* canvas = object().GetComponent<host::ui::Canvas>()) {
        canvas->renderMode = host::ui::RenderMode::ScreenSpaceCamera;
        // This camera, layer and order hold only until the first DrawAbove replaces them with the
        // view's.
        canvas->worldCamera = UIManager::Instance().GetUICamera();
        canvas->sortingLayerName = std::string(UIManager::LAYER_FORWARD_UI);
        canvas->sortingOrder = SORTING_ORDER;
        canvas->overrideSorting = true;
    }
    host::Transform& t = object().transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* slot = t.GetChild(i).object().GetComponent<UGUINativeAdUI>();
        if (slot == nullptr) continue;
        if (slot->nativeAdType == NativeAdType::None) {
            host::Log::Error(" native ad type failed {0}", slot->object().name);
            continue;
        }
        // One slot per type: a later child of the same type replaces the earlier one.
        adDic[slot->nativeAdType] = slot;
    }
}

void UGUINativeAdRoot::DrawAbove(const BaseView& view) {
    auto* canvas = object().GetComponent<host::ui::Canvas>();
    const auto* own = view.object().GetComponent<host::ui::Canvas>();
    if (canvas == nullptr || own == nullptr) return;
    canvas->renderMode = own->renderMode;
    // An overlay canvas is drawn without a camera, so there is none to take over.
    if (own->renderMode != host::ui::RenderMode::ScreenSpaceOverlay) canvas->worldCamera = own->worldCamera;
    canvas->sortingLayerName = own->sortingLayerName;
    // A view at order 300 puts the slots at 350, still below a view at 400.
    canvas->sortingOrder = own->sortingOrder + VIEW_ORDER_OFFSET;
}

UGUINativeAdUI* UGUINativeAdRoot::Create(BaseView*, host::Object*, NativeAdType type) {
    if (type == NativeAdType::None) return nullptr;
    if (!RootSlot()) {
        // Shared by every screen, so it belongs to none of them and outlives scene changes.
        host::Object* layout = host::Resources::Instantiate(LAYOUT);
        auto* root = layout ? layout->GetComponent<UGUINativeAdRoot>() : nullptr;
        if (root == nullptr) {
            host::Log::Error("UGUINativeAdRoot: the layout {0} is missing or has no root", LAYOUT);
            if (layout) host::Destroy(layout);
            return nullptr;
        }
        host::DontDestroyOnLoad(layout);
        // Fills adDic before the root is stored, so the lookup below already finds the slots.
        root->Init();
        RootSlot() = root;
    }
    // A type the layout has no slot for gives null, and the factory then adds no element.
    const auto it = RootSlot()->adDic.find(type);
    return it == RootSlot()->adDic.end() ? nullptr : it->second.Get();
}

void UGUINativeAdRoot::Install() {
    host::Resources::RegisterTemplate(LAYOUT, [](host::Object* parent) { return BuildLayout(parent); });
    BaseView::SetNativeAdFactory([](NativeAdType type, host::Object& parent) -> host::Object* {
        BaseView* view = OwningView(parent);
        UGUINativeAdUI* slot = Create(view, &parent, type);
        if (slot == nullptr) return nullptr;
        // Made inactive: the view shows it when it is entered, not when it is built.
        host::Object* o =
            host::CreateObject(std::string("NativeAd_") + std::string(host::EnumName(type)), &parent);
        // Also keeps OnEnable from running before slot and view are set below.
        o->SetActive(false);
        auto* element = o->AddComponent<NativeAdElement>();
        element->slot = slot;
        element->view = view;
        return o;
    });
}

// ---------------------------------------------------------------------------------------------
// Element

void NativeAdElement::OnEnable() {
    // The slot belongs to the shared root, not to this element, so it can be gone before the view
    // is; then nothing happens.
    if (UGUINativeAdUI* s = slot.Get()) s->Show(view.Get());
}

void NativeAdElement::OnDisable() {
    if (UGUINativeAdUI* s = slot.Get()) s->Hide(view.Get());
}

}  // namespace brixel
