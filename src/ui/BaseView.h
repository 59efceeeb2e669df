#pragma once
// The behaviour on a view's root object. Views are built once per view type and shown only through
// the context stack, which calls OnEnter/OnExit on each push and pop and OnPause/OnResume when another
// context is pushed over it with pausing and popped again with resuming. OnInit runs once, when the
// view wakes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"
#include "host/Task.h"
#include "services/TalkingDataPlugin.h"
#include "ui/BaseContext.h"

namespace host::ui {
class Button;
}
namespace Tessel {
class Popup;
}

namespace brixel {

// The kinds of native advertisement slot are defined with the ad slots.
enum class NativeAdType : std::int32_t;

class BaseView : public host::Behaviour {
  public:
    // Makes the element of one native advertisement slot under `parent`; filled by the ad slots.
    // Without it a view has no native slots.
    using NativeAdFactory = std::function<host::Object*(NativeAdType, host::Object& parent)>;
    static void SetNativeAdFactory(NativeAdFactory factory);

    static constexpr const char* POPUP_ROOT = "Old Popup Root";
    static constexpr float POPUP_ZOOM = 0.75f;

    std::vector<NativeAdType> nativeAdTypes;
    std::map<NativeAdType, host::Ref<host::Object>> nativeAdUIs;
    host::Ref<host::Object> adParent;
    std::vector<host::Ref<host::Object>> mCaches;
    std::shared_ptr<BaseContext> mContext;
    std::vector<host::Ref<host::ui::Button>> btns;
    host::Ref<host::ui::Button> mMaskBtn;
    host::Ref<host::ui::Button> mCloseBtn;
    std::string source;
    host::Ref<Tessel::Popup> _popup;

    void Awake() final { OnInit(); }
    void OnDestroy() override;

    virtual void OnInit();
    virtual void OnEnter(std::shared_ptr<BaseContext> context);
    virtual void OnExit(std::shared_ptr<BaseContext> context);
    virtual void OnPause(std::shared_ptr<BaseContext> context);
    virtual void OnResume(std::shared_ptr<BaseContext> context);
    // Deactivates the view and pops that view type, resuming the view below.
    virtual void UIPopSelf(const UIType& viewType);
    void UIPopSelf() { UIPopSelf(true); }
    // Pops the view type of the context the view shows.
    virtual void UIPopSelf(bool needResume);
    virtual void OnPopupDestory();

    void SetActive(bool active);
    void ShowNaitve(NativeAdType type);
    void HideNative(NativeAdType type, bool needUnready = false);
    void SetMusic(bool on);

    // Instantiates a template (by path) or a copy of an object, and remembers it for ClearCaches.
    host::Object* Instantiate(std::string_view templatePath, host::Object* parent = nullptr);
    host::Object* Instantiate(const host::Object& original, host::Object* parent = nullptr);
    void ClearCaches();

    void SendAnalytics(std::string_view name, std::span<const std::string> parameters);
    void SendAnalytics(std::string_view name, const AnalyticsParams& parameters);

    // Hosts a puzzle popup inside the view, loaded on a later frame. When the popup is destroyed the
    // view pops itself. `onOpened` is called with the popup when it opens.
    void OpenPopup(std::string popupName, std::function<void(Tessel::Popup*)> onOpened = {},
                   bool zoom = false);
    bool IsLoadingPopup() const { return popupLoading_; }

  private:
    host::Task LoadPopup(std::string popupName, std::function<void(Tessel::Popup*)> onOpened, bool zoom);
    void ForgetPopup();

    bool popupLoading_ = false;
    int popupDestroyHandler_ = 0;
    host::Ref<host::Object> popupRoot_;
};

}  // namespace brixel
