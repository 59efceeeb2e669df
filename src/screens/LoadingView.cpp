/*
 * Runs the loading screen: a tip with its picture, and a bar driven by messages. OnInit fetches
 * the tips and pictures, OnEnter picks a tip, empties the bar and starts listening for
 * LOADING_PROCESS, and OnExit stops listening. From message to bar the value passes through
 * OnLoadingProcess, which checks its type, and SetLoading, which clamps it.
 */
#include "screens/LoadingView.h"

#include <algorithm>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/ScreenArt.h"
#include "ui/UIType.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

// One picture per loading tip, in the order of the tips.
constexpr const char* TIP_ICONS[] = {"Tiles/Block1",      "Boosters/ColorBomb", "Boosters/CrossBomb",
                                     "Boosters/Dynamite", "prefabs/Items/Live", "prefabs/Items/Star"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The loading screen

SceneLoadingContext::SceneLoadingContext() : BaseContext(UIType::SceneLoadingView) {}

void SceneLoadingView::OnInit() {
    BaseView::OnInit();
    // Read once here, so the tips keep the language that was set at this time.
    tips = LangProxy::Instance().getTexts("LB_LOADING_TIPS");
    if (tipIcons.empty())
        for (const char* path : TIP_ICONS) tipIcons.push_back(LoadPicture(path));
}

void SceneLoadingView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    // The flag pairs adding with removing: entering twice without an exit must not register a
    // second listener, or the bar would be set twice per message.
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
    // Covers a view destroyed without an exit; the message bus would otherwise keep calling a dead
    // object.
    if (listening_)
        Message::RemoveListener<&SceneLoadingView::OnLoadingProcess>(MsgType::LOADING_PROCESS, this);
    listening_ = false;
    BaseView::OnDestroy();
}

void SceneLoadingView::ShowRandomTip() {
    const int count = int(tipIcons.size());
    // The index is drawn from the number of pictures, and the tip with the same index goes with
    // it, so both lists must keep the same order. With four tips, index 5 shows its picture and a
    // blank text. Without pictures index 0 is used: the icon is hidden and the first tip, if there
    // is one, still shows.
    const int index = count > 0 ? Random::Range(0, count) : 0;
    if (tipIcon) {
        const bool hasIcon = index < count && tipIcons[size_t(index)];
        tipIcon->object().SetActive(hasIcon);
        if (hasIcon) tipIcon->picture = tipIcons[size_t(index)];
    }
    if (tipText) tipText->text = index < int(tips.size()) ? tips[size_t(index)] : std::string();
}

void SceneLoadingView::SetLoading(float value) {
    // barValue keeps the raw figure while the bar is clamped: 1.2 is stored as 1.2 and fills the
    // bar to 1.
    barValue = value;
    if (barFill) barFill->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void SceneLoadingView::OnLoadingProcess(const std::any& value) {
    // The pointer form of any_cast gives null for another type instead of throwing. The type must
    // match exactly, so a sender passing an int or a double moves nothing.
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
    // The icon spans 40 to 210 from the card's left edge. The text is 300 narrower than the card
    // and shifted right by 100, so it starts at 250 and ends 50 before the right edge.
    view->tipIcon = art::Picture(card, "TipIcon", nullptr, {0, 0.5f}, {170, 170}, {125, 0});
    view->tipText =
        art::Label(card, "TipText", "", 44, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-300, -40}, {100, 0});

    Object* track = &art::Panel(&root, "Bar", "Track", {0.5f, 0}, {0.5f, 0}, {820, 64}, {0, 330})->object();
    // Stretched with a margin of 8 on each side: 804 by 48 inside the 820 by 64 track.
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
