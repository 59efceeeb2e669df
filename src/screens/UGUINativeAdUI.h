#pragma once
// Native ad slots: the areas some screens keep for an ad (a banner strip, a card on the
// level-complete screen). One root on its own overlay canvas owns one slot per kind; a view that
// lists a kind gets a small element under it that shows the shared slot while the view is
// entered and hides it when the view is left.
//
// A shown slot asks the advertising facade for its ad. No ad ever comes in this product, so the
// slot keeps its placeholder up and asks again about once a second until the view hides it. No
// part of a slot takes pointer presses: it never stands between the player and the screen.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ads/AdManager.h"
#include "host/EnumTable.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Ref.h"

namespace host::ui {
class CanvasScaler;
class RectTransform;
}  // namespace host::ui

namespace brixel {

class BaseView;

enum class NativeAdType : std::int32_t { None = 0, Banner = 1, LevelComplete = 2 };

inline const host::EnumTable<NativeAdType>& EnumTableOf(NativeAdType) {
    static const host::EnumTable<NativeAdType> table("NativeAdType",
                                                     {{NativeAdType::None, "None"},
                                                      {NativeAdType::Banner, "Banner"},
                                                      {NativeAdType::LevelComplete, "LevelComplete"}});
    return table;
}

// A view's bottom margin kept clear for a banner; the first one under a view is the one its banner
// slot sets.
class SafeArea : public host::Behaviour {
  public:
    float bottomOffset = 0;
};

class UGUINativeAdUI : public host::Behaviour {
  public:
    static constexpr float IntervalCheckTime = 1.0f;
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    host::Ref<host::Object> adbgRoot;
    host::Ref<host::Object> unReadyView;
    host::Ref<host::ui::RectTransform> bg;
    host::Ref<host::ui::RectTransform> root;
    NativeAdType nativeAdType = NativeAdType::None;
    bool isShow = false;
    float time = 0;
    std::string source;
    bool IsCheck = false;
    host::Ref<SafeArea> safeArea;
    bool isInitAd = false;
    host::Vec2 scale{1, 1};
    host::Vec2 rootPos;
    host::Vec2 rootSize;
    float height = 0;
    host::Rect viewRect;
    bool active = false;

    // The layout scale for a screen of `screen` pixels: the reference resolution stretched to it,
    // or, for the level-complete card, one uniform factor.
    static host::Vec2 LayoutScale(NativeAdType type, host::Vec2 screen);

    // Where the facade is to put this slot's ad.
    AdSlot Slot() { return {&object(), root, scale}; }

    void Show(BaseView* view);
    void Hide(BaseView* view, bool needUnReady = false);
    bool IsAdAvaiable() const;
    void SetAvaiable(bool value, bool isCheck, BaseView* view, std::string_view source);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void InitAd();
    void SetAvaiable(bool value);
    void OnOpenUI(const std::any&) {}
    void OnCloseUI(const std::any&) {}

    bool listening_ = false;
};

class UGUINativeAdRoot : public host::Behaviour {
  public:
    static constexpr const char* LAYOUT = "Prefabs/NativeAd";
    static constexpr int SORTING_ORDER = 30000;
    // A shown slot draws just over the screen it belongs to: above its backdrop and popup, under
    // every screen opened after it (views are a hundred orders apart).
    static constexpr int VIEW_ORDER_OFFSET = 50;

    // The root, or null before the first slot was asked for (or after it went).
    static UGUINativeAdRoot* Instance();

    std::map<NativeAdType, host::Ref<UGUINativeAdUI>> adDic;
    host::Ref<host::ui::CanvasScaler> scaler;
    bool isInit = false;

    // The slot of `type`, the root made from the packaged layout first if need be; null for None,
    // or (with a log line) when the layout cannot be made.
    static UGUINativeAdUI* Create(BaseView* view, host::Object* parent, NativeAdType type);
    void Init();
    // Draws the slots in the way and just above the order of `view`'s canvas.
    void DrawAbove(const BaseView& view);

    // Registers the packaged layout and gives every view built from now on its slot elements.
    static void Install();
};

// The element a view holds for one slot: shows the slot for the view while it is enabled.
class NativeAdElement : public host::Behaviour {
  public:
    host::Ref<UGUINativeAdUI> slot;
    host::Ref<BaseView> view;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brixel
