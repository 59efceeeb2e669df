#include "flow/Transition.h"

#include <algorithm>

#include "ads/AdTool.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/ContextManager.h"
#include "ui/LangProxy.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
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
    static auto* state = [] {
        auto* s = new TransitionState();
        Services::OnReset([s] { *s = TransitionState(); });
        return s;
    }();
    return *state;
}

// One picture per loading tip, in the order of the tips.
constexpr const char* TIP_ICONS[] = {"Tiles/Block1",      "Boosters/ColorBomb", "Boosters/CrossBomb",
                                     "Boosters/Dynamite", "prefabs/Items/Live", "prefabs/Items/Star"};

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
    if (showLoading) ContextManager::PushContext(std::make_shared<SceneLoadingContext>(), true);

    const float half = duration / 2;
    for (float t = 0; t < half;) {
        t += Time::DeltaTime();
        if (fade) fade->color.a = std::clamp(half > 0 ? t / half : 1.0f, 0.0f, 1.0f);
        co_await WaitFrames(1);
    }
    if (fade) fade->color.a = 1;
    co_await WaitFrames(1);

    Resources::UnloadUnusedAssets();
    co_await WaitFrames(1);

    auto op = Engine::Current().scenes().LoadSceneAsync(sceneName);
    op->allowSceneActivation = false;
    float w = showLoading ? 0 : MIN_LOADING_SECONDS;
    while (!(op->progress >= 0.9f && w > MIN_LOADING_SECONDS)) {
        if (op->isDone) break;  // an unregistered scene: nothing will ever load
        w += Time::DeltaTime();
        if (showLoading) Message::Send(MsgType::LOADING_PROCESS, w / MIN_LOADING_SECONDS);
        co_await WaitFrames(1);
    }
    op->allowSceneActivation = true;
    co_await WaitSeconds(ACTIVATION_WAIT);

    if (onComplete) onComplete();
    if (showLoading) ContextManager::Instance().Pop(UIType::SceneLoadingView, true);

    for (float t = 0; t < half;) {
        t += Time::DeltaTime();
        if (fade) fade->color.a = std::clamp(half > 0 ? 1 - t / half : 0.0f, 0.0f, 1.0f);
        co_await WaitFrames(1);
    }
    if (fade) fade->color.a = 0;
    co_await WaitFrames(1);

    if (canvasObject()) Destroy(canvasObject().Get());
}

void SceneTransition::PerformTransition() {
    ContextManager::Instance().PopAll();
    Transition::LoadLevel(sceneName, duration, color, true);
    AdTool::inst().RequestDefault("Load_" + sceneName);
}

// ---------------------------------------------------------------------------------------------
// The loading screen

SceneLoadingContext::SceneLoadingContext() : BaseContext(UIType::SceneLoadingView) {}

void SceneLoadingView::OnInit() {
    BaseView::OnInit();
    tips = LangProxy::GetSingleton().getTexts("LB_LOADING_TIPS");
    if (tipIcons.empty())
        for (const char* path : TIP_ICONS) tipIcons.push_back(LoadPicture(path));
}

void SceneLoadingView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    if (!listening_)
        Message::AddListener<&SceneLoadingView::OnLoadingProcess>(MsgType::LOADING_PROCESS, this);
    listening_ = true;
    ShowRandomTip();
    SetLoading(0);
}

void SceneLoadingView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    if (listening_)
        Message::RemoveListener<&SceneLoadingView::OnLoadingProcess>(MsgType::LOADING_PROCESS, this);
    listening_ = false;
    SetActive(false);
}

void SceneLoadingView::OnDestroy() {
    if (listening_)
        Message::RemoveListener<&SceneLoadingView::OnLoadingProcess>(MsgType::LOADING_PROCESS, this);
    listening_ = false;
    BaseView::OnDestroy();
}

void SceneLoadingView::ShowRandomTip() {
    const int count = int(tipIcons.size());
    const int index = count > 0 ? Random::Range(0, count) : 0;
    if (tipIcon) {
        const bool hasIcon = index < count && tipIcons[size_t(index)];
        tipIcon->object().SetActive(hasIcon);
        if (hasIcon) tipIcon->picture = tipIcons[size_t(index)];
    }
    if (tipText) tipText->text = index < int(tips.size()) ? tips[size_t(index)] : std::string();
}

void SceneLoadingView::SetLoading(float value) {
    barValue = value;
    if (barFill) barFill->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void SceneLoadingView::OnLoadingProcess(const std::any& value) {
    const float* v = std::any_cast<float>(&value);
    if (!v) return;
    Log::Info("SetLoading:{0}", *v);
    SetLoading(*v);
}

void SceneLoadingView::Build(Object& root) {
    Object* bg = CreateUiObject("Background", &root, {0, 0}, {1, 1}, {0, 0});
    auto* bgImage = bg->AddComponent<Image>();
    bgImage->picture = LoadPicture("Map/Splash");
    bgImage->color = Color::White();  // takes every press while the next scene loads

    Object* logo = CreateUiObject("Logo", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 520}, {0, 420});
    art::Picture(logo, "LogoArt", LoadPicture("Map/Logo"), {0.5f, 0.5f}, {760, 420}, {0, 0});
    art::Label(&root, "Title", "Brixel", 150, art::TEXT_GOLD, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200},
               {0, 120})
        ->outlineWidth = 7;

    Object* card = &art::Panel(&root, "TipCard", "Bar", {0.5f, 0}, {0.5f, 0}, {920, 260}, {0, 560})->object();
    auto* view = root.AddComponent<SceneLoadingView>();
    view->tipIcon = art::Picture(card, "TipIcon", nullptr, {0, 0.5f}, {170, 170}, {125, 0});
    view->tipText =
        art::Label(card, "TipText", "", 44, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-300, -40}, {100, 0});

    Object* track = &art::Panel(&root, "Bar", "Track", {0.5f, 0}, {0.5f, 0}, {820, 64}, {0, 330})->object();
    Object* fillObj = CreateUiObject("Fill", track, {0, 0}, {1, 1}, {-16, -16});
    auto* fill = fillObj->AddComponent<Image>();
    fill->picture = art::BarFillPicture();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    fill->fillAmount = 0;
    view->barFill = fill;
}

}  // namespace brixel
