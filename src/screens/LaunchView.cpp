/*
 * Builds the launch screen and counts its percentage up. The live screen is kept in a service slot
 * that Awake fills and OnDestroy empties; the static calls look it up there and do nothing when
 * the slot is empty, so start-up code needs no pointer to it.
 */
#include "screens/LaunchView.h"

#include <fmt/format.h>

#include "core/LangProxy.h"
#include "host/Pictures.h"
#include "host/Services.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "services/ServiceSlot.h"
#include "ui/LocalizedLabel.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

Ref<LaunchView>& Registered() {
    return ServiceValue<Ref<LaunchView>>();
}

}  // namespace

LaunchView* LaunchView::view() {
    return Registered().Get();
}

void LaunchView::Awake() {
    Registered() = this;
}

void LaunchView::OnDestroy() {
    tween.Kill();
    // The slot is cleared only if it still names this screen, so a late destruction can't drop a
    // newer one that has registered since.
    if (Registered().Get() == this) Registered() = nullptr;
}

void LaunchView::SetProgress(std::string_view, int progress) {
    if (LaunchView* v = view()) v->Animate(progress);
}

void LaunchView::SetActive(bool value) {
    if (value) return;
    if (LaunchView* v = view()) {
        // Emptied before the destruction, so that from here on progress calls find no screen,
        // whenever OnDestroy runs.
        Registered() = nullptr;
        Destroy(&v->object());
    }
}

void LaunchView::Animate(int progress) {
    // The line waits for the texts (they load while this screen shows) rather than show its key;
    // from then on it follows the language.
    if (LocalizedLabel* label = contextLabel.Get();
        label && label->TextID().empty() && LangProxy::Instance().isInited)
        label->TextID(LOADING_LABEL);
    // Two running counts would both write curProgress, so the old one goes first. The new one
    // starts from the figure reached: a call for 90 while the count stands at 47 runs from 47 to
    // 90 in one second.
    tween.Kill();
    const float seconds = progress == curProgress ? 0.0f : 1.0f;
    tween = Tweens::To([this] { return curProgress; },
                       [this](int v) {
                           curProgress = v;
                           if (progressTxt) progressTxt->text = fmt::format("{0}%", v);
                       },
                       progress, seconds, this)
                .SetEase(Ease::Linear)
                .OnComplete([this] { tween = {}; });
}

LaunchView* LaunchView::Build() {
    Object* root = CreateUiObject("LaunchView", nullptr, {0, 0}, {1, 1}, {0, 0});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = ScreenMatchMode::Expand;

    Object* bg = CreateUiObject("Background", root, {0, 0}, {1, 1}, {0, 0});
    bg->AddComponent<Image>()->picture = LoadPicture("Map/Splash");
    art::Picture(root, "Logo", LoadPicture("Map/Logo"), {0.5f, 0.5f}, {860, 480}, {0, 330});
    art::Label(root, "Title", "Brixel", 170, art::TEXT_GOLD, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 220}, {0, 20})
        ->outlineWidth = 8;

    // The references are filled in after AddComponent, so Awake must not rely on them; it touches
    // just the slot.
    auto* view = root->AddComponent<LaunchView>();
    view->contextTxt =
        art::Label(root, "ContextTxt", "", 46, art::TEXT_LIGHT, {0.5f, 0}, {0.5f, 0}, {800, 70}, {0, 420});
    // The label gets no key here, so the line stays blank until Animate sets one.
    view->contextLabel = view->contextTxt->object().AddComponent<LocalizedLabel>();
    view->progressTxt =
        art::Label(root, "ProgressTxt", "0%", 64, art::TEXT_GOLD, {0.5f, 0}, {0.5f, 0}, {400, 90}, {0, 330});
    return view;
}

}  // namespace brixel
