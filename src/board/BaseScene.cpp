/*
 * Keeps a scene's popups as a stack, each with an optional darkening panel behind it. OpenPopup
 * starts a task that builds the panel and then the popup a frame later; closing drops the entry
 * and fades its panel out. currentPopups and currentPanels run in parallel, so one index means the
 * same popup in both, and a change to one list must be matched in the other. The ClosePopup
 * methods take entries off the lists but do not destroy the popup object.
 */
#include "board/BaseScene.h"

#include <algorithm>

#include "board/Popup.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace Tessel {

// Moves linearly from the alpha found at the start: from 0 to 0.8 over 0.5 seconds, it stands at
// 0.4 after 0.25. With zero seconds the loop is skipped and the target is set at once.
host::Task FadeImage(host::Ref<host::ui::Image> image, float alpha, float seconds, bool destroyObjectAfter) {
    if (!image) co_return;
    const float from = image->color.a;
    float t = 0;
    while (t < seconds) {
        co_await host::WaitFrames(1);
        // The image may have been destroyed during the wait.
        if (!image) co_return;
        t += host::Time::DeltaTime();
        image->color.a = from + (alpha - from) * std::min(1.0f, t / seconds);
    }
    image->color.a = alpha;
    if (destroyObjectAfter) host::Destroy(&image->object());
}

void BaseScene::OpenPopup(std::string name, std::function<void(Popup*)> onOpened, bool darkenBackground) {
    ++loadingPopups_;
    StartTask(LoadPopup(std::move(name), std::move(onOpened), darkenBackground));
}

host::Task BaseScene::LoadPopup(std::string name, std::function<void(Popup*)> onOpened, bool darken) {
    co_await host::WaitFrames(1);
    // Lowered before the early exits below, so a failed open does not leave the count raised.
    --loadingPopups_;
    // Checked before the panel goes up: a panel without a popup would darken the scene for good.
    if (!host::Resources::HasTemplate(name)) {
        host::Log::Error("OpenPopup: popup template not found: {}", name);
        co_return;
    }
    host::ui::Canvas* sceneCanvas = canvas.Get();
    if (sceneCanvas == nullptr) {
        host::Log::Error("OpenPopup: the scene has no canvas for {}", name);
        co_return;
    }
    host::Object& canvasObject = sceneCanvas->object();

    if (darken) {
        host::Object* panel = host::ui::CreateUiObject(PANEL_NAME, &canvasObject, {0, 0}, {1, 1}, {0, 0});
        panel->layer = host::Layers::UI;
        host::ui::RectOf(*panel).pivot = {0.5f, 0.5f};
        auto* image = panel->AddComponent<host::ui::Image>();
        image->color = {0, 0, 0, 0};
        currentPanels.emplace_back(panel);
        StartTask(FadeImage(image, PANEL_ALPHA, PANEL_FADE_TIME));
    } else {
        currentPanels.emplace_back(nullptr);  // keeps the panels in step with the popups
    }

    host::Object* instance = host::Resources::Instantiate(name, &canvasObject);
    Popup* popup = instance ? instance->GetComponent<Popup>() : nullptr;
    if (popup != nullptr) {
        popup->parentScene = this;
        if (onOpened) onOpened(popup);
    }
    currentPopups.emplace_back(instance);
}

// An empty reference is the entry of a popup opened without darkening, or a panel already gone.
void BaseScene::FadeOutPanel(host::Ref<host::Object> panel) {
    if (!panel) return;
    if (auto* image = panel->GetComponent<host::ui::Image>()) {
        StartTask(FadeImage(image, 0, PANEL_FADE_TIME, true));
    } else {
        host::Destroy(panel.Get());
    }
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    currentPopups.pop_back();
    if (currentPanels.empty()) return;
    host::Ref<host::Object> panel = currentPanels.back();
    currentPanels.pop_back();
    FadeOutPanel(panel);
}

void BaseScene::ClosePopup(Popup* popup) {
    if (popup == nullptr) return;
    auto it = std::find_if(currentPopups.begin(), currentPopups.end(),
                           [&](const host::Ref<host::Object>& o) { return o.Get() == &popup->object(); });
    if (it == currentPopups.end()) return;
    // Taken before the erase, which invalidates the iterator. Closing the middle of three popups
    // gives index 1 and removes panel 1, leaving the others paired.
    const auto index = std::size_t(it - currentPopups.begin());
    currentPopups.erase(it);
    if (index < currentPanels.size()) {
        host::Ref<host::Object> panel = currentPanels[index];
        currentPanels.erase(currentPanels.begin() + std::ptrdiff_t(index));
        FadeOutPanel(panel);
    }
}

void BaseScene::CloseCurrentPopup() {
    // A popup destroyed behind the stack's back (a scene change, a direct Destroy) is skipped.
    while (!currentPopups.empty() && !currentPopups.back()) {
        currentPopups.pop_back();
        if (!currentPanels.empty()) {
            FadeOutPanel(currentPanels.back());
            currentPanels.pop_back();
        }
    }
    if (currentPopups.empty()) return;
    if (Popup* popup = currentPopups.back()->GetComponent<Popup>()) {
        popup->Close();
    } else {
        ClosePopup();
    }
}

// Counts only popups that still exist; stale entries and popups still loading are left out.
int BaseScene::OpenPopupCount() const {
    return int(
        std::count_if(currentPopups.begin(), currentPopups.end(), [](const auto& o) { return bool(o); }));
}

}  // namespace Tessel
