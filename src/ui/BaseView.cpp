/*
 * Wires up a view's buttons and advertisement slots when it wakes, shows and hides the slots as
 * the view enters and exits, and hosts at most one popup. Closing goes through the UIPopSelf
 * overloads to the context stack. A popup is loaded by a task started in OpenPopup; its
 * destruction calls OnPopupDestory, which pops the view. ForgetPopup cuts that link and has to run
 * before the view itself removes the popup.
 */
#include "ui/BaseView.h"

#include "board/Popup.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "services/AnalyticsDefine.h"
#include "services/ServiceSlot.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel {
namespace {

struct NativeAdFactoryTag;
// Views read this once, in OnInit, so a factory set later does not reach views that are already
// awake.
BaseView::NativeAdFactory& Factory() {
    return ServiceValue<BaseView::NativeAdFactory, NativeAdFactoryTag>();
}

// Cuts the first marker only: "ShopView(Clone)" becomes "ShopView".
std::string WithoutClone(std::string name) {
    constexpr std::string_view CLONE = "(Clone)";
    if (auto at = name.find(CLONE); at != std::string::npos) name.erase(at, CLONE.size());
    return name;
}

}  // namespace

void BaseView::SetNativeAdFactory(NativeAdFactory factory) {
    Factory() = std::move(factory);
}

void BaseView::OnInit() {
    if (auto* mask = mMaskBtn.Get()) mask->onClick.Add([this] { UIPopSelf(); });
    if (auto* close = mCloseBtn.Get()) close->onClick.Add([this] { UIPopSelf(); });
    source = WithoutClone(object().name);

    btns.clear();
    // Covers the buttons present at this moment; ones instantiated later are neither listed nor
    // reported.
    for (auto* button : object().GetComponentsInChildren<host::ui::Button>(true)) {
        btns.emplace_back(button);
        host::Ref<host::ui::Button> ref(button);
        button->onClick.Add([this, ref] {
            if (!ref) return;
            // Alternating keys and values: the page is this view's object name, the source is the
            // button's.
            const std::string params[] = {AnalyticsDefine::Page, object().name, AnalyticsDefine::source,
                                          ref->object().name};
            SendAnalytics(AnalyticsDefine::Button_Click, params);
        });
    }

    if (!adParent) adParent = &object();
    nativeAdUIs.clear();
    if (const auto& factory = Factory()) {
        // A type for which the factory returns null gets no entry, and the show and hide methods
        // then ignore it.
        for (NativeAdType type : nativeAdTypes)
            if (host::Object* slot = factory(type, *adParent)) nativeAdUIs[type] = slot;
    }
}

void BaseView::OnDestroy() {
    // The hosted popup goes with the view; it must not pop a view that is being destroyed.
    ForgetPopup();
}

void BaseView::OnEnter(std::shared_ptr<BaseContext>) {
    for (auto& [type, slot] : nativeAdUIs)
        if (slot) slot->SetActive(true);
}

void BaseView::OnExit(std::shared_ptr<BaseContext>) {
    for (auto& [type, slot] : nativeAdUIs)
        if (slot) slot->SetActive(false);
    if (Tessel::Popup* popup = _popup.Get()) {
        // The view is already off the stack: forget the popup first, or its destruction would pop
        // the view a second time and resume the view below twice.
        ForgetPopup();
        host::Destroy(&popup->object());
    }
}

void BaseView::OnPause(std::shared_ptr<BaseContext>) {}
void BaseView::OnResume(std::shared_ptr<BaseContext>) {}

void BaseView::UIPopSelf(const UIType& viewType) {
    SetActive(false);
    ContextManager::Instance().Pop(viewType, true);
}

void BaseView::UIPopSelf(bool needResume) {
    // Needs mContext, which this class leaves to derived views to set, as AnimateView does on
    // enter and resume. Without a context nothing is popped.
    if (mContext) ContextManager::Instance().Pop(*mContext->ViewType, needResume);
}

void BaseView::OnPopupDestory() {
    // Forgotten before the pop, so that the OnExit that follows finds no popup to destroy again.
    ForgetPopup();
    if (object().destroyPending()) return;
    UIPopSelf();
}

void BaseView::ForgetPopup() {
    // The listener goes first: destroying the root below takes the popup with it, which would
    // otherwise call OnPopupDestory. With no popup hosted the whole method does nothing, so
    // repeated calls are fine.
    if (Tessel::Popup* popup = _popup.Get()) popup->onDestroy.Remove(popupDestroyHandler_);
    _popup.Reset();
    popupDestroyHandler_ = 0;
    if (popupRoot_ && !popupRoot_->destroyPending()) host::Destroy(popupRoot_.Get());
    popupRoot_.Reset();
}

void BaseView::SetActive(bool active) {
    if (object().activeSelf() != active) object().SetActive(active);
}

void BaseView::ShowNaitve(NativeAdType type) {
    if (auto it = nativeAdUIs.find(type); it != nativeAdUIs.end() && it->second) it->second->SetActive(true);
}

void BaseView::HideNative(NativeAdType type, bool) {
    if (auto it = nativeAdUIs.find(type); it != nativeAdUIs.end() && it->second) it->second->SetActive(false);
}

void BaseView::SetMusic(bool on) {
    if (auto* audio = AudioManager::Instance()) audio->SetMusicVolume(on);
}

host::Object* BaseView::Instantiate(std::string_view templatePath, host::Object* parent) {
    host::Object* o = host::Resources::Instantiate(templatePath, parent);
    if (o != nullptr) mCaches.emplace_back(o);
    return o;
}

host::Object* BaseView::Instantiate(const host::Object& original, host::Object* parent) {
    host::Object* o = host::Instantiate(original, parent);
    if (o != nullptr) mCaches.emplace_back(o);
    return o;
}

void BaseView::ClearCaches() {
    // Objects destroyed elsewhere in the meantime leave an empty reference and are skipped.
    for (auto& o : mCaches)
        if (o) host::Destroy(o.Get());
    mCaches.clear();
}

void BaseView::SendAnalytics(std::string_view name, std::span<const std::string> parameters) {
    UIManager::Instance().SendAnalytics(name, parameters);
}

void BaseView::SendAnalytics(std::string_view name, const AnalyticsParams& parameters) {
    UIManager::Instance().SendAnalytics(name, parameters);
}

void BaseView::OpenPopup(std::string popupName, std::function<void(Tessel::Popup*)> onOpened, bool zoom) {
    // A popup still loading counts as hosted: two quick calls must not open two.
    if (_popup || popupLoading_) {
        host::Log::Warn("Popup 不为空。 无法打开新的");
        return;
    }
    popupLoading_ = true;
    StartTask(LoadPopup(std::move(popupName), std::move(onOpened), zoom));
}

host::Task BaseView::LoadPopup(std::string popupName, std::function<void(Tessel::Popup*)> onOpened,
                               bool zoom) {
    co_await host::WaitFrames(1);
    // Cleared before the checks, so a failed load does not block the next OpenPopup. The task does
    // not wait again after this, and on success _popup takes over as the guard.
    popupLoading_ = false;
    if (!host::Resources::HasTemplate(popupName)) {
        host::Log::Error("OpenPopup: popup template not found: {}", popupName);
        co_return;
    }
    host::Object* root = host::ui::CreateUiObject(POPUP_ROOT, &object());
    if (auto* own = object().GetComponent<host::ui::RectTransform>()) {
        // The root gets the view's own size, so the popup is laid out in the same area; with zoom,
        // a root 1000 wide then appears 750 wide.
        host::ui::RectOf(*root).sizeDelta = own->Size();
    }
    if (zoom) root->transform().localScale = {POPUP_ZOOM, POPUP_ZOOM, 1};
    host::Object* instance = host::Resources::Instantiate(popupName, root);
    Tessel::Popup* popup = instance ? instance->GetComponent<Tessel::Popup>() : nullptr;
    if (popup == nullptr) {
        host::Log::Error("OpenPopup: {} is not a popup", popupName);
        // popupRoot_ is not set yet, so ForgetPopup could not remove this root later.
        host::Destroy(root);
        co_return;
    }
    popupRoot_ = root;
    _popup = popup;
    // The id is kept because ForgetPopup needs it to remove this listener.
    popupDestroyHandler_ = popup->onDestroy.Add([this] { OnPopupDestory(); });
    if (onOpened) {
        host::Ref<Tessel::Popup> ref(popup);
        // Holds a reference instead of the raw pointer, so the callback is skipped if the popup is
        // gone.
        popup->onOpen.Add([ref, onOpened] {
            if (ref) onOpened(ref.Get());
        });
    }
}

}  // namespace brixel
