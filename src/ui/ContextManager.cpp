/*
 * Keeps the stack that decides which screen, dialog or tip is on show. Push pauses the old top
 * when asked, stacks the new context, gets its view from UIManager and enters it; Pop takes a
 * context off, exits its view, resumes the new top and sends out that top's safe-area settings.
 * Both normally finish in RefreshLayer, which works out the layers from the stack as it then
 * stands. Contexts are matched by the address of their UIType, so an equal copy of one would not
 * be found. View callbacks may push or pop in turn, so the stack is changed before they run.
 */
#include "ui/ContextManager.h"

#include <algorithm>
#include <typeinfo>

#include "core/LangProxy.h"
#include "host/Engine.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/Services.h"
#include "host/ui/Canvas.h"
#include "services/AnalyticsDefine.h"
#include "services/ServiceSlot.h"
#include "ui/AnimateView.h"
#include "ui/BaseView.h"
#include "ui/EventManager.h"
#include "ui/HUIEventManager.h"
#include "ui/TipContext.h"
#include "ui/UIManager.h"

namespace brixel {
namespace {

std::unique_ptr<ContextManager>& Slot() {
    return ServiceValue<std::unique_ptr<ContextManager>>();
}

// Recurses through the children because each object carries its own layer; setting only the root
// would leave the rest of the view where it was.
void SetLayer(host::Object& o, int layer) {
    o.layer = layer;
    for (int i = 0; i < o.transform().childCount(); ++i) SetLayer(o.transform().GetChild(i).object(), layer);
}

BaseView* ViewBehaviour(host::Object* o) {
    return o ? o->GetComponent<BaseView>() : nullptr;
}

void SendPageEvent(const char* event, const UIType& type) {
    const std::string params[] = {AnalyticsDefine::Page, type.Name};
    UIManager::Instance().SendAnalytics(event, params);
}

void DispatchCutout(const CutoutConfig& config) {
    EventParams params;
    params.cutoutConfig_param1 = config;
    EventManager::Instance().DispatchUIEvent(EventID::UI_UPDATE_CUTOUT, params);
}

}  // namespace

ContextManager& ContextManager::Instance() {
    if (!Slot()) Create();
    return *Slot();
}

void ContextManager::Create() {
    // Replaces an existing manager, whose stack goes with it; references from Instance() dangle
    // after this or Reset.
    Slot().reset(new ContextManager());
}
void ContextManager::Reset() {
    Slot().reset();
}

ContextManager::ContextManager()
    : FORWARD_UI_LAYER(host::Layers::NameToLayer("ForwardUI")), OUTUI(host::Layers::NameToLayer("OutUI")) {}

ContextManager::~ContextManager() {
    if (host::Engine::CurrentOrNull()) _timer.Cancel();
}

void ContextManager::PushContext(std::shared_ptr<BaseContext> next, bool isCallPause) {
    Instance().Push(std::move(next), isCallPause);
}

BaseView* ContextManager::ViewOf(const BaseContext& context) {
    return ViewBehaviour(UIManager::Instance().FindBuiltUI(*context.ViewType));
}

std::shared_ptr<BaseContext> ContextManager::PeekOrNull() const {
    return _contextStack.empty() ? nullptr : _contextStack.back();
}

void ContextManager::Push(std::shared_ptr<BaseContext> next, bool isCallPause) {
    if (!next) return;
    // Sent before the same-screen test below, so entering a shown screen again is reported as
    // well.
    SendPageEvent(AnalyticsDefine::Page_Show, *next->ViewType);

    // The same screen again re-enters its view with the context it already shows. Two view types
    // may share a context class (the dialog context serves three), so the view type must match too.
    std::shared_ptr<BaseContext> top = PeekOrNull();
    // typeid gives the dynamic class only through a dereferenced object, and throws on a null one,
    // hence the null test first in the condition.
    const BaseContext* topContext = top.get();
    const BaseContext& nextContext = *next;
    if (topContext != nullptr && typeid(*topContext) == typeid(nextContext) &&
        top->ViewType == next->ViewType) {
        // `next` is dropped here and the stack does not grow, so one Pop still closes the screen.
        if (BaseView* view = ViewBehaviour(UIManager::Instance().GetSingleUI(*top->ViewType, true))) {
            view->mContext = top;
            view->OnEnter(top);
        }
        RefreshLayer();
        return;
    }

    if (top && isCallPause) {
        if (BaseView* view = ViewOf(*top)) view->OnPause(top);
    }
    // On the stack before its view is fetched: OnEnter already sees it as the top, and if no view
    // is found it stays there until it is popped.
    _contextStack.push_back(next);

    BaseView* view = ViewBehaviour(UIManager::Instance().GetSingleUI(*next->ViewType, true));
    if (view == nullptr) {
        host::Log::Error("Push: no view for {} (the template carries no BaseView)",
                         next->ViewType->ToString());
        return;
    }
    // Overlay screens draw after every camera, so a dialog opened over one (the lives dialog over
    // the lose screen) would lie under it: it draws as an overlay too while it stands over one.
    if (BaseView* below = top ? ViewOf(*top) : nullptr;
        below && below != view && next->ViewType->canvansConfig.cameraType == CameraType::Dialog) {
        auto* under = below->object().GetComponent<host::ui::Canvas>();
        auto* own = view->object().GetComponent<host::ui::Canvas>();
        if (under && own && under->renderMode == host::ui::RenderMode::ScreenSpaceOverlay)
            own->renderMode = host::ui::RenderMode::ScreenSpaceOverlay;
    }
    // Set before OnEnter, so the view can read its own context while entering.
    view->mContext = next;
    view->OnEnter(next);
    RefreshLayer();
}

void ContextManager::Pop(const UIType& viewType, bool needResume) {
    SendPageEvent(AnalyticsDefine::Page_Close, viewType);

    auto it = std::find_if(_contextStack.begin(), _contextStack.end(),
                           [&](const auto& c) { return c->ViewType == &viewType; });
    if (it != _contextStack.end()) {
        // This copy keeps the context alive through OnExit, after its stack entry is gone;
        // popPreContext then holds it until a later pop replaces it.
        std::shared_ptr<BaseContext> popped = *it;
        popPreContext = popped;
        // Erased before OnExit, because that call may change the stack and invalidate `it`.
        _contextStack.erase(it);
        if (BaseView* view = ViewOf(*popped)) {
            view->mContext = popped;
            view->OnExit(popped);
        }
    }

    // Reads the stack afresh after OnExit, so the context resumed is the one on top now, even if
    // the exit pushed or popped others.
    if (!_contextStack.empty()) {
        std::shared_ptr<BaseContext> last = _contextStack.back();
        if (BaseView* v = ViewOf(*last)) {
            v->mContext = last;
            if (needResume) {
                v->OnResume(last);
                if (last->ViewType->canvansConfig.cameraType == CameraType::Normal)
                    SetLayer(v->object(), FORWARD_UI_LAYER);
            }
            if (auto* animated = dynamic_cast<AnimateView*>(v)) {
                // The safe area follows once the popped view's exit animation has played.
                _timer.Cancel();
                // The lambda owns a copy of the config, so it does not depend on the context still
                // existing when the timer fires. Cancelling first leaves one pending refresh after
                // quick successive pops, the latest.
                _timer = host::Timer::Register(
                    animated->exitAnimationLength,
                    [config = last->ViewType->cutoutConfig] { DispatchCutout(config); });
            } else {
                // With no animation to wait for, the refresh goes out at once, through the manager
                // keyed by enUIEventID instead of EventManager.
                stUIEventParams params;
                params.cutoutConfig_param1 = last->ViewType->cutoutConfig;
                HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_UPDATE_CUTOUT, params);
            }
        }
    }
    RefreshLayer();
}

void ContextManager::PopAll(std::span<const UIType* const> keep) {
    auto kept = [&](const UIType* t) { return std::find(keep.begin(), keep.end(), t) != keep.end(); };
    // Each pop may change the stack under us (a view's exit can push or pop), so look again each time.
    for (;;) {
        // The search runs from the top, but Pop removes the lowest context of the type found. With
        // nothing kept, [A, B, A] becomes [B, A], then [B], then empty.
        auto it = std::find_if(_contextStack.rbegin(), _contextStack.rend(),
                               [&](const auto& c) { return !kept(c->ViewType); });
        if (it == _contextStack.rend()) break;
        const std::size_t before = _contextStack.size();
        Pop(*(*it)->ViewType, true);
        // An exit that pushes a context cancels out the removal: 3 before and 3 after ends the
        // loop, even if contexts that are not kept remain.
        if (_contextStack.size() >= before) break;  // nothing came off: stop rather than loop forever
    }
}

void ContextManager::RefreshLayer() {
    if (_contextStack.empty()) return;
    BaseView* top = ViewOf(*_contextStack.back());
    if (top != nullptr) SetLayer(top->object(), FORWARD_UI_LAYER);
    const bool fullScreen = _contextStack.back()->ViewType->canvansConfig.cameraType == CameraType::Normal;
    // The test runs before the decrement, so the top is skipped and the unsigned index never wraps
    // inside the loop: a stack of 3 visits 1 and 0, a stack of 1 visits nothing.
    for (std::size_t i = _contextStack.size() - 1; i-- > 0;) {
        BaseView* view = ViewOf(*_contextStack[i]);
        // One view can show two contexts; the top one decides.
        if (view == nullptr || view == top) continue;
        SetLayer(view->object(), fullScreen ? OUTUI : FORWARD_UI_LAYER);
    }
}

void ContextManager::PushTipOf(const UIType& viewType, std::string_view text, float duration) {
    // Pop every tip of that type: one showing and perhaps one whose view never built.
    while (std::any_of(_contextStack.begin(), _contextStack.end(),
                       [&](const auto& c) { return c->ViewType == &viewType; })) {
        Pop(viewType, true);
    }
    // Pushed only once the old tips are gone; with one still on top, Push would re-enter it with
    // its old text.
    Push(std::make_shared<TipContext>(viewType, text, duration), false);
}

void ContextManager::PushTip(std::string_view text, float duration) {
    PushTipOf(UIType::TipView, text, duration);
}

void ContextManager::PushGameTip(std::string_view text, float duration) {
    PushTipOf(UIType::GameTipView, text, duration);
}

void ContextManager::HintNetError(std::string_view message) {
    std::string text = LangProxy::Instance().getText("网络异常");
    if (!message.empty()) text += ":" + std::string(message);
    PushTip(text, 2.0f);
}

}  // namespace brixel
