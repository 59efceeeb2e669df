/*
 * Builds views on demand and keeps one live object per view type. GetSingleUI is the main path: it
 * checks the template, instantiates it under the root, caches the object, then sets up button
 * audio, layer and canvas. Two maps keyed by the address of the UIType hold the state: known
 * template paths, and built views, which a destroy or a language change can drop while the path
 * stays. Sorting orders come from sibling positions, so a change in the order of the root's
 * children needs RefreshActiveOrdering. The root and the camera can be missing, so methods test
 * them before use.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <memory>

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Engine.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "services/AnalyticsTool.h"
#include "services/ServiceSlot.h"
#include "ui/ButtonAudio.h"
#include "ui/ContextManager.h"
#include "ui/EventManager.h"
#include "ui/UIAutoLayer.h"

namespace brixel {
namespace {

// The one owning pointer. The preload tasks also read it after their wait, as a test that a
// manager still exists.
std::unique_ptr<UIManager>& Slot() {
    return ServiceValue<std::unique_ptr<UIManager>>();
}

void SetLayerRecursive(host::Object& o, int layer) {
    o.layer = layer;
    for (int i = 0; i < o.transform().childCount(); ++i)
        SetLayerRecursive(o.transform().GetChild(i).object(), layer);
}

// Reuses a canvas the template brought along, so InitLayer and InitCanvas work on the same one
// however often the view is shown.
host::ui::Canvas& EnsureCanvas(host::Object& view) {
    if (auto* c = view.GetComponent<host::ui::Canvas>()) return *c;
    if (!view.GetComponent<host::ui::RectTransform>()) view.AddComponent<host::ui::RectTransform>();
    return *view.AddComponent<host::ui::Canvas>();
}

}  // namespace

UIManager& UIManager::Instance() {
    if (!Slot()) Create();
    return *Slot();
}

// The new manager is built before the old one is released, and the slot is filled only after the
// constructor ends. Constructor code must therefore not call Instance, which would find an empty
// slot and start a second Create.
void UIManager::Create() {
    Slot().reset(new UIManager());
}

void UIManager::Reset() {
    Slot().reset();
}

// Each half is made only when it is missing, so the constructor can call this again just to get a
// camera.
host::Object* UIManager::CreateInterfaceRoot() {
    host::Object* root = host::Object::Find(CANVAS_ROOT);
    if (root == nullptr) {
        root = host::CreateObject(std::string(CANVAS_ROOT));
        host::DontDestroyOnLoad(root);
    }
    if (host::Object::FindWithTag(UI_CAMERA_TAG) == nullptr) {
        host::Object* camObject = host::CreateObject("UICamera");
        camObject->tag = std::string(UI_CAMERA_TAG);
        auto* cam = camObject->AddComponent<host::Camera>();
        cam->cullingMask = host::Layers::Bit(host::Layers::FORWARD_UI);
        cam->clearFlags = host::CameraClearFlags::Depth;
        cam->depth = 10;  // over the scene's main camera
        host::DontDestroyOnLoad(camObject);
    }
    return root;
}

UIManager::UIManager() {
    _canvas = host::Object::Find(CANVAS_ROOT);
    if (!_canvas) {
        // Without the launcher scene (tools, tests, a scene started on its own) there would be
        // nowhere to build views.
        host::Log::Warn("UIManager: no {} in the scene, creating the interface root", CANVAS_ROOT);
        _canvas = CreateInterfaceRoot();
    }
    if (host::Object* cam = host::Object::FindWithTag(UI_CAMERA_TAG))
        _uiCamera = cam->GetComponent<host::Camera>();
    if (!_uiCamera) {
        CreateInterfaceRoot();
        if (host::Object* cam = host::Object::FindWithTag(UI_CAMERA_TAG))
            _uiCamera = cam->GetComponent<host::Camera>();
    }
    host::Transform& root = _canvas->transform();
    // Nothing in the new, empty _UIDict points to views already under the root, so they are
    // cleared. Counting down keeps the remaining indexes valid if a child leaves the list at once.
    for (int i = root.childCount() - 1; i >= 0; --i) host::Destroy(&root.GetChild(i).object());
    Message::AddListener<&UIManager::OnChangeLanguage>(MsgType::CHANGE_LANGUAGE, this);
}

// The listener was registered with this pointer, so it has to go before the object does.
UIManager::~UIManager() {
    Message::RemoveListener<&UIManager::OnChangeLanguage>(MsgType::CHANGE_LANGUAGE, this);
}

void UIManager::OnChangeLanguage() {
    const auto& stack = ContextManager::Instance().contexts();
    for (auto it = _UIDict.begin(); it != _UIDict.end();) {
        host::Object* view = it->second.Get();
        const UIType* type = it->first;
        // An inactive view can still belong to a context on the stack, which may show it again, so
        // it is kept too. Types are compared by address, as each has a single object.
        const bool inUse =
            std::any_of(stack.begin(), stack.end(), [type](const auto& c) { return c->ViewType == type; });
        if (view && (view->activeSelf() || inUse)) {
            ++it;
            continue;
        }
        if (view) host::Destroy(view);
        // Also drops entries whose view is already gone. The path stays in _Assets, so the next
        // GetSingleUI can build the view again without looking for its template.
        it = _UIDict.erase(it);
    }
}

host::Object* UIManager::Root() {
    if (!_canvas) _canvas = host::Object::Find(CANVAS_ROOT);
    return _canvas.Get();
}

// Unlike Root, this does not search for a lost root again; it returns null until some other call
// has found one.
host::Transform* UIManager::GetCanvasRoot() const {
    return _canvas ? &_canvas->transform() : nullptr;
}

// A view waiting for its destruction counts as not built, so GetSingleUI makes a new one and
// overwrites the entry.
host::Object* UIManager::FindBuiltUI(const UIType& type) const {
    auto it = _UIDict.find(&type);
    if (it == _UIDict.end() || !it->second || it->second->destroyPending()) return nullptr;
    return it->second.Get();
}

host::Object* UIManager::GetSingleUI(const UIType& type, bool refreshLayer) {
    host::Object* view = FindBuiltUI(type);
    if (view == nullptr) {
        // Only a template that was found is remembered; after a failure the next call looks again.
        if (!_Assets.contains(&type)) {
            if (!host::Resources::HasTemplate(type.Path)) {
                host::Log::Error("Load ui asset object failure:{}", type.Path);
                return nullptr;
            }
            _Assets[&type] = type.Path;
        }
        host::Object* root = Root();
        if (root == nullptr) {
            host::Log::Error("UIManager: the interface root {} is gone; cannot build {}", CANVAS_ROOT,
                             type.Name);
            return nullptr;
        }
        view = host::Resources::Instantiate(_Assets[&type], root);
        if (view == nullptr) {
            host::Log::Error("Load ui asset object failure:{}", type.Path);
            return nullptr;
        }
        // The factory decides where it attaches its object. The ordering counts direct children of
        // the root, so a view placed elsewhere is moved there.
        if (view->transform().parent() != &root->transform())
            view->transform().SetParent(&root->transform(), false);
        view->name = type.Name;
        _UIDict[&type] = view;
    }
    // Also on the first build: a view shown for the first time clicks like every later time.
    InitButtonAudio(*view);
    // Without refreshLayer a cached view keeps its sibling position and sorting order, and no
    // cutout event goes out.
    if (refreshLayer) {
        InitLayer(type, *view);
        InitCanvas(type, *view);
        EventParams params;
        params.cutoutConfig_param1 = type.cutoutConfig;
        EventManager::Instance().DispatchUIEvent(EventID::UI_UPDATE_CUTOUT, params);
    }
    return view;
}

// The entry goes at once, even if the object lingers until its destruction, so a following
// GetSingleUI builds a new view. The path stays known and IsLoaded still answers true.
void UIManager::DestroySingleUI(const UIType& type) {
    auto it = _UIDict.find(&type);
    if (it == _UIDict.end()) return;
    if (it->second) host::Destroy(it->second.Get());
    _UIDict.erase(it);
}

void UIManager::PreloadObject(const UIType& type, std::function<void()> onComplete) {
    if (_Assets.contains(&type)) return;
    auto* engine = host::Engine::CurrentOrNull();
    if (engine == nullptr) return;
    // Templates are factories: "loading" one asynchronously is finding it on a later frame.
    auto task = [](const UIType* t, std::function<void()> done) -> host::Task {
        co_await host::WaitFrames(1);
        if (!Slot()) co_return;  // the manager was reset while we waited
        if (host::Resources::HasTemplate(t->Path))
            Slot()->_Assets[t] = t->Path;
        else
            host::Log::Error("Load ui asset object failure:{}", t->Path);
        // Runs after a missing template as well, so it tells that the attempt is over, not that it
        // succeeded.
        if (done) done();
    };
    // The type and the callback are passed as parameters because the coroutine keeps its own
    // copies of those. Captures would live in the local lambda, which is gone once this method
    // returns.
    engine->tasks().Start(task(&type, std::move(onComplete)));
}

// The awaitable form of PreloadObject. The coroutine keeps only a reference to type, so the type
// must outlive the wait; the entries of the view table do.
host::Task UIManager::PreLoadObject(const UIType& type) {
    if (_Assets.contains(&type)) co_return;
    co_await host::WaitFrames(1);
    // This manager may have been reset during the wait, so from here on members are reached
    // through the slot and not through this.
    if (!Slot()) co_return;
    if (host::Resources::HasTemplate(type.Path))
        Slot()->_Assets[&type] = type.Path;
    else
        host::Log::Error("Load ui asset object failure:{}", type.Path);
}

// Buttons that already have the component are skipped, because GetSingleUI runs this each time,
// also on cached views.
void UIManager::InitButtonAudio(host::Object& root) {
    for (auto* button : root.GetComponentsInChildren<host::ui::Button>(true)) {
        host::Object& o = button->object();
        if (o.GetComponent<ButtonAudioIgnore>() || o.GetComponent<ButtonAudio>()) continue;
        o.AddComponent<ButtonAudio>();
    }
}

// The interface camera made here draws only the ForwardUI layer, so the whole tree must carry it.
// Children added later keep their own layer until this runs again.
void UIManager::InitLayer(const UIType&, host::Object& view) {
    SetLayerRecursive(view, host::Layers::FORWARD_UI);
    host::ui::Canvas& canvas = EnsureCanvas(view);
    canvas.overrideSorting = true;
    canvas.sortingLayerName = std::string(LAYER_FORWARD_UI);
    // The event system casts rays into every enabled canvas; there is no separate ray caster.
}

void UIManager::InitCanvas(const UIType& type, host::Object& view) {
    host::Object* root = Root();
    if (root == nullptr) return;
    // Must come before the ordering below, which reads sibling positions.
    view.transform().SetAsLastSibling();
    const int count = root->transform().childCount();

    host::ui::Canvas& canvas = EnsureCanvas(view);
    // Normal and Dialog are set up alike here; only Overlay bypasses the interface camera.
    if (type.canvansConfig.cameraType == CameraType::Overlay) {
        canvas.renderMode = host::ui::RenderMode::ScreenSpaceOverlay;
    } else {
        canvas.renderMode = host::ui::RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = _uiCamera.Get();
    }
    canvas.sortingLayerName = std::string(LAYER_FORWARD_UI);
    // With three children the shown view gets 300, the same value RefreshActiveOrdering gives
    // index 2.
    canvas.sortingOrder = SORTING_STEP * count;
    canvas.overrideSorting = true;

    auto* scaler = view.GetComponent<host::ui::CanvasScaler>();
    if (scaler == nullptr) scaler = view.AddComponent<host::ui::CanvasScaler>();
    scaler->uiScaleMode = host::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = static_cast<host::ui::ScreenMatchMode>(type.canvansConfig.screenMatchMode);
    scaler->matchWidthOrHeight = type.canvansConfig.matchWidthOrHeight;
    // Moving this view to the end shifted the ones after it down a place, so their orders are
    // worked out again.
    RefreshActiveOrdering();
}

// Children without a canvas still use up a step: canvases at indexes 0 and 2 get 100 and 300.
void UIManager::RefreshActiveOrdering() {
    host::Object* root = Root();
    if (root == nullptr) return;
    host::Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        host::Object& child = t.GetChild(i).object();
        if (auto* canvas = child.GetComponent<host::ui::Canvas>())
            SetCanvasSortingLayer(*canvas, SORTING_STEP * i + SORTING_STEP);
    }
}

// The UIAutoLayer parts inside the view hold an order of their own and have to follow each change.
void UIManager::SetCanvasSortingLayer(host::ui::Canvas& canvas, int order) {
    canvas.sortingOrder = order;
    for (auto* auto_ : canvas.object().GetComponentsInChildren<UIAutoLayer>(true)) auto_->SetOrder(order);
}

std::vector<host::ui::Canvas*> UIManager::GetActiveView() const {
    if (!_canvas) return {};
    return _canvas->GetComponentsInChildren<host::ui::Canvas>(true);
}

// Takes the last enabled canvas in hierarchy order, which may be nested in a view, not the one
// with the highest order. No root or no such canvas gives 0; an order of 0 or less is reported as
// 100.
int UIManager::GetLastLayerIndex() const {
    if (!_canvas) return 0;
    const host::ui::Canvas* last = nullptr;
    for (auto* c : _canvas->GetComponentsInChildren<host::ui::Canvas>(false))
        if (c->isActiveAndEnabled()) last = c;
    if (last == nullptr) return 0;
    return last->sortingOrder <= 0 ? SORTING_STEP : last->sortingOrder;
}

void UIManager::SetUICameraClearFlags(host::CameraClearFlags flags) {
    if (_uiCamera) _uiCamera->clearFlags = flags;
}

// Without an interface camera this and Screen2WorldPosition return their input unchanged.
host::Vec3 UIManager::World2ScreenPosition(host::Vec3 world) const {
    return _uiCamera ? _uiCamera->WorldToScreenPoint(world) : world;
}

host::Vec3 UIManager::Screen2WorldPosition(host::Vec3 screen) const {
    return _uiCamera ? _uiCamera->ScreenToWorldPoint(screen) : screen;
}

host::Vec3 UIManager::UI2WorldPosition(const host::ui::RectTransform& element) const {
    const auto corners = element.GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    host::Vec3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
    const host::ui::Canvas* canvas = element.canvas();
    if (canvas != nullptr && canvas->IsOverlay() && _uiCamera) {
        // Overlay corners are screen pixels with y up; the camera's screen has y down.
        const float height = host::Camera::ScreenSize().y;
        // With a screen height of 1920, corner heights of 400 and 600 give a centre at 500, which
        // becomes 1420 for the camera.
        host::Vec3 world = _uiCamera->ScreenToWorldPoint({centre.x, height - centre.y, 0});
        world.z = 0;
        return world;
    }
    return centre;
}

void UIManager::SendAnalytics(std::string_view name, std::span<const std::string> parameters) {
    AnalyticsTool::Instance().EventBuild(name, parameters);
}

void UIManager::SendAnalytics(std::string_view name, const AnalyticsParams& parameters) {
    AnalyticsTool::Instance().EventBuild(name, &parameters);
}

}  // namespace brixel
