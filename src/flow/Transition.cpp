#include "flow/Transition.h"

#include <algorithm>

#include "ads/AdTool.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/SceneMemory.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "screens/LoadingView.h"
#include "services/ServiceSlot.h"
#include "ui/ContextManager.h"
#include "ui/ScreenArt.h"
#include "ui/UIType.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

struct TransitionState {
    Ref<Object> canvas;
    int running = 0;
};

TransitionState& State() {
    return ServiceValue<TransitionState>();
}

// The next frame, asked for at once: the screen stays the same until then, so it need not wait
// for the frame rate's next tick.
detail::WaitAwaiter NextFrameAtOnce() {
    Engine::Current().RequestFrameAtOnce();
    return WaitFrames(1);
}

}  // namespace

Ref<Object>& Transition::canvasObject() {
    return State().canvas;
}

bool Transition::IsRunning() {
    return State().running > 0;
}

bool Transition::LoadingScreenUp() {
    for (const auto& c : ContextManager::Instance().contexts())
        if (c && c->ViewType == &UIType::SceneLoadingView) return true;
    return false;
}

void Transition::LoadLevel(std::string sceneName, float duration, Color fadeColor, bool showLoading,
                           std::function<void()> onComplete) {
    if (IsRunning()) {
        // Two switches at once would each remove the other's canvas and load twice.
        Log::Warn("Transition: a switch is under way; {} is not loaded", sceneName);
        return;
    }
    Object* o = CreateObject("Transition");
    auto* transition = o->AddComponent<Transition>();
    o->transform().SetParent(&canvasObject()->transform(), false);
    o->transform().SetAsLastSibling();
    transition->StartTask(
        transition->Fade(std::move(sceneName), duration, fadeColor, showLoading, std::move(onComplete)));
}

void Transition::Awake() {
    Object* canvasObj = CreateObject(CANVAS_NAME);
    canvasObj->AddComponent<RectTransform>();
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    // Over the scenes' own popups, under every overlay view (the loading screen among them).
    canvas->sortingLayerName = "ForwardUI";
    canvas->sortingOrder = FADE_ORDER;
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    DontDestroyOnLoad(canvasObj);
    canvasObject() = canvasObj;
    ++State().running;
    counted_ = true;
}

void Transition::OnDestroy() {
    if (counted_ && State().running > 0) --State().running;
    counted_ = false;
}

Task Transition::Fade(std::string sceneName, float duration, Color fadeColor, bool showLoading,
                      std::function<void()> onComplete) {
    Object* canvasObj = canvasObject().Get();
    Object* fadeObj = CreateUiObject("Fade", canvasObj, {0, 0}, {1, 1}, {0, 0});
    fadeObj->transform().SetAsFirstSibling();
    Ref<Image> fade = fadeObj->AddComponent<Image>();
    fade->color = fadeColor.WithAlpha(0);  // no picture: the plain colour
    auto loading = showLoading ? std::make_shared<SceneLoadingContext>() : nullptr;
    if (loading) ContextManager::PushContext(loading, true);

    // Each fade counts the frames after the one it begins in: that frame's time went by before
    // it (a still screen may have slept half a second), and counted, it would skip the fade.
    const float half = duration / 2;
    Engine& engine = Engine::Current();
    // Frames that only wait for the next one on a screen that stays the same (the fade's first
    // frame still at opacity 0, the black screen between the scenes, the last frame at
    // opacity 0) do not wait for the frame rate's next tick as well; and a fade or wait that ends
    // before the next tick has its last frame when it ends, not up to a frame later.
    const auto frameBy = [&engine](double gameSeconds) {
        constexpr double OVER = 0.0005;  // just past the end, so that the frame does end it
        if (Time::TimeScale() > 0) engine.RequestFrameWithin(gameSeconds / Time::TimeScale() + OVER);
    };
    engine.RequestFrameAtOnce();
    for (float t = 0; t < half; frameBy(half - t)) {
        co_await WaitFrames(1);
        t += Time::DeltaTime();
        if (fade) fade->color.a = std::clamp(half > 0 ? t / half : 1.0f, 0.0f, 1.0f);
    }
    if (fade) fade->color.a = 1;
    Log::Mark("faded in");
    co_await NextFrameAtOnce();

    Resources::UnloadUnusedAssets();
    co_await NextFrameAtOnce();

    Log::Mark("loading {}", sceneName);
    auto op = Engine::Current().scenes().LoadSceneAsync(sceneName);
    op->allowSceneActivation = false;
    float w = showLoading ? 0 : MIN_LOADING_SECONDS;
    while (!(op->progress >= 0.9f && w > MIN_LOADING_SECONDS)) {
        if (op->isDone) break;  // an unregistered scene: nothing will ever load
        w += Time::DeltaTime();
        if (showLoading) Message::Send(MsgType::LOADING_PROCESS, w / MIN_LOADING_SECONDS);
        frameBy(std::max(0.0f, MIN_LOADING_SECONDS - w));
        co_await WaitFrames(1);
    }
    Log::Mark("activating {}", sceneName);
    op->allowSceneActivation = true;
    BeginSceneMemory();
    // As a wait of ACTIVATION_WAIT seconds would, with its last frame when it ends.
    const double activatedAt = Time::GameTime() + ACTIVATION_WAIT;
    do {
        frameBy(activatedAt - Time::GameTime());
        co_await WaitFrames(1);
    } while (Time::GameTime() + 1e-7 < activatedAt);

    Log::Mark("activated");
    if (onComplete) onComplete();
    // The loading screen covered the fade colour the whole time: the next scene shows straight
    // after it, not out of a black screen.
    const float from = showLoading ? 0.0f : 1.0f;
    if (loading) {
        loading->leaving = true;
        co_await WaitFrames(HANDOVER_FRAMES);
        if (fade) fade->color.a = 0;
        if (LoadingScreenUp()) ContextManager::Instance().Pop(UIType::SceneLoadingView, true);
    }
    Log::Mark("fading out");

    engine.RequestFrameAtOnce();
    for (float t = 0; t < half; frameBy(half - t)) {
        co_await WaitFrames(1);
        t += Time::DeltaTime();
        if (fade) fade->color.a = from * std::clamp(half > 0 ? 1 - t / half : 0.0f, 0.0f, 1.0f);
    }
    if (fade) fade->color.a = 0;
    Log::Mark("faded out");
    co_await NextFrameAtOnce();

    // The old scene is gone and the new one has been drawn: what only the old one drew goes.
    ReleaseSceneLeftovers();
    if (canvasObject()) Destroy(canvasObject().Get());
    engine.RequestFrameAtOnce();  // whatever waits for the switch's end looks at once
}

void SceneTransition::PerformTransition() {
    Perform(sceneName, duration, color);
}

void SceneTransition::Perform(const std::string& sceneName, float duration, host::Color color) {
    // Refused before anything is closed or asked for: the running switch goes on undisturbed.
    if (Transition::IsRunning()) {
        Log::Warn("SceneTransition: a switch is under way; {} is not loaded", sceneName);
        return;
    }
    ContextManager::Instance().PopAll();
    Transition::LoadLevel(sceneName, duration, color, true);
    AdTool::Instance().RequestDefault("Load_" + sceneName);
}

}  // namespace brixel
