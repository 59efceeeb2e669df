/*
 * Runs the way into a level, from the start popup to the switch to the game scene, and also builds
 * a general alert popup. StartGameView takes the level number from its context and opens the start
 * popup, whose LoadLevelData reads the level's data and shows the stars and goals. OnPlay leaves
 * the chosen level in BrixelManager before it switches scenes. RegisterFlowScreens ties the paths
 * used for opening to their builders, so it has to run before any of these screens is opened.
 */
#include "screens/StartGameView.h"

#include <fmt/format.h>
#include <exception>

#include "board/BaseScene.h"
#include "board/GameUi.h"
#include "board/JsonFileLoader.h"
#include "board/Level.h"
#include "config/BrixelManager.h"
#include "core/LangProxy.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "host/Animator.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/EndScreens.h"
#include "screens/GameView.h"
#include "screens/LaunchView.h"
#include "screens/LoadingView.h"
#include "screens/MapView.h"
#include "ui/ScreenArt.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

// The "Close" clip shrinks the whole root, card and all, from full size to 0.01 in 0.2 seconds.
void AddCloseAnimation(Object& root) {
    auto* animator = root.AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}, false));
    animator->AddState("Close", AnimationClip::Keyframed(
                                    "Close", 0.2f, {AnimationTrack::Scale({{0, 1}, {0.2f, 0.01f}})}, false));
}

Object* Card(Object& root, Vec2 size, Vec2 pos = {}) {
    return &art::Panel(&root, "Card", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos)->object();
}

// Hangs the title bar on the card's top edge, raised by 14, and returns its empty label for the
// caller to fill later.
Text* Ribbon(Object* card, Vec2 size, float fontSize) {
    Object* ribbon = &art::Panel(card, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, size, {0, 14})->object();
    return art::Label(ribbon, "Title", "", fontSize, art::TEXT_GOLD);
}

Button* CloseButton(Object* card) {
    Text* label = nullptr;
    // MakeButton hands its label back through the last argument, so the font size can be set once
    // the button exists.
    auto* close = art::MakeButton(card, "CloseBtn", "×", art::ButtonStyle::Orange, {1, 1}, {92, 88},
                                  {-16, -16}, &label);
    label->fontSize = 56;
    return close;
}

void Backdrop(Object& root, float alpha) {
    Object* o = CreateUiObject("Mask", &root, {0, 0}, {1, 1}, {0, 0});
    auto* img = o->AddComponent<Image>();
    img->picture = art::PanelPicture("Shade");
    // White keeps the picture's own colours, so only the opacity changes with alpha.
    img->color = Color::White().WithAlpha(alpha);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The start popup

bool StartGamePopup::LoadLevelData(int level) {
    // The number and the stars are set before the level is read, so they show even when the read
    // fails and the method returns false.
    numLevel = level;
    auto& lang = LangProxy::Instance();
    if (levelText) levelText->text = lang.getText("LB_GAME_LEVEL", {{"level", std::to_string(level)}});
    shownStars = GameData::GetStarCount(level);
    // The first shownStars pictures are full and the rest empty: with 2 stars, k = 0 and 1 are
    // full and k = 2 is empty.
    for (int k = 0; k < 3; ++k)
        if (stars[k]) stars[k]->picture = art::StarPicture(k < shownStars);
    Tessel::Level data;
    try {
        // The types are registered before the loader runs, and inside the try, so a failure in
        // either step ends in the same handler.
        Tessel::RegisterLevelTypes();
        data = Tessel::JsonFileLoader(Tessel::BoardDecryptor())
                   .LoadJsonFile<Tessel::Level>("Levels/" + std::to_string(level));
    } catch (const std::exception& e) {
        Log::Error("StartGamePopup: {}", e.what());
        // With no goals to show, both captions and the amount are hidden, and the icon row gets
        // nothing because the loop below is not reached.
        if (goalCaption) goalCaption->object().SetActive(false);
        if (scoreCaption) scoreCaption->object().SetActive(false);
        if (scoreAmount) scoreAmount->object().SetActive(false);
        return false;
    }
    // Points into data.goals, which lives until the method returns, so it must not be kept in a
    // member. If a level has several score goals, the last one is shown.
    const Tessel::ReachScoreGoal* scoreGoal = nullptr;
    goalCount = 0;
    for (const auto& goal : data.goals) {
        if (!goal) continue;
        // A score goal is shown as a number, not as an icon, and is not counted in goalCount.
        if (auto* s = dynamic_cast<const Tessel::ReachScoreGoal*>(goal.get())) {
            scoreGoal = s;
            continue;
        }
        // The element takes what is to be shown from the goal, and the icon is made under
        // goalGroup, whose layout places it in the row.
        Tessel::GoalUiElement element;
        element.Fill(*goal);
        GoalIcon icon = MakeGoalIcon(goalGroup.Get(), 112);
        ShowGoal(icon, element);
        ++goalCount;
    }
    // Both captions occupy the same place on the panel, so exactly one is switched on: the score
    // caption if there is a score goal, otherwise the general one.
    if (goalCaption) goalCaption->object().SetActive(!scoreGoal);
    if (scoreCaption) scoreCaption->object().SetActive(scoreGoal != nullptr);
    if (scoreAmount) {
        scoreAmount->object().SetActive(scoreGoal != nullptr);
        if (scoreGoal) scoreAmount->text = ThousandsSeparated(scoreGoal->score);
    }
    return true;
}

void StartGamePopup::OnPlay() {
    // A second press while the popup closes is ignored, so the scene is not switched twice.
    if (isClosing()) return;
    Close();
    // Set before the switch, so the chosen level is in place when the game scene starts. Without a
    // manager the scene is switched all the same.
    if (auto* manager = Tessel::BrixelManager::Instance()) manager->lastSelectedLevel = numLevel;
    Navigation::Instance().SwitchScene(GAME_SCENE);
}

void StartGamePopup::OnCloseClick() {
    if (!isClosing()) Close();
}

// ---------------------------------------------------------------------------------------------
// The start screen

void StartGameView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    auto start = std::dynamic_pointer_cast<StartGameContext>(context);
    // A null context or one of another type gives null here; the screen is then active but opens
    // no popup.
    if (!start) return;
    const int level = start->numLevel;
    // The level is captured by value, so the callback depends on neither the context nor this
    // view, whenever it runs.
    OpenPopup("Popups/StartGamePopup", [level](Tessel::Popup* p) {
        if (auto* popup = dynamic_cast<StartGamePopup*>(p)) popup->LoadLevelData(level);
    });
}

void StartGameView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Alerts

void OpenAlert(Tessel::BaseScene& scene, std::string_view titleKey, std::string_view contentKey) {
    // The texts are looked up now and captured as strings of their own. Capturing the string_view
    // keys would leave them dangling if the callback ran after the caller's text was gone.
    std::string title = T(titleKey), content = T(contentKey);
    scene.OpenPopup<AlertPopup>("Popups/AlertPopup", [title, content](AlertPopup* popup) {
        if (!popup) return;
        if (popup->titleText) popup->titleText->text = title;
        if (popup->contentText) popup->contentText->text = content;
    });
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

void BuildStartGamePopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<StartGamePopup>();

    Object* card = Card(root, {840, 890}, {0, 30});
    popup->levelText = Ribbon(card, {570, 128}, 64);
    for (int k = 0; k < 3; ++k) {
        // The middle star is larger, 172 against 142, and sits 22 higher than its neighbours; the
        // x positions come out as -188, 0 and 188.
        const float size = k == 1 ? 172 : 142;
        popup->stars[k] =
            art::Picture(card, fmt::format("Star{}", k + 1), art::StarPicture(false), {0.5f, 1}, {size, size},
                         {-188.0f + 188.0f * float(k), k == 1 ? -204.0f : -226.0f});
    }
    Object* goals =
        &art::Panel(card, "GoalPanel", "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {676, 300}, {0, -44})->object();
    popup->goalCaption = art::Label(goals, "GoalCaption", T("LB_GAME_GOALS"), 46, art::TEXT_GOLD, {0, 1},
                                    {1, 1}, {0, 68}, {0, -44});
    // Has the same box as the goal caption, so LoadLevelData must show only one of them.
    popup->scoreCaption = art::Label(goals, "ScoreCaption", T("LB_START_SCORE_GOAL"), 46, art::TEXT_GOLD,
                                     {0, 1}, {1, 1}, {0, 68}, {0, -44});
    popup->scoreAmount =
        art::Label(goals, "ScoreAmount", "", 84, art::TEXT_LIGHT, {0, 0}, {1, 1}, {0, -76}, {0, -30});
    // The icon row fills the panel below the caption, 676 - 44 = 632 wide and 300 - 90 = 210 high,
    // and shares that space with the score amount.
    Object* row = CreateUiObject("GoalGroup", goals, {0, 0}, {1, 1}, {-44, -90}, {0, -30});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    popup->goalGroup = row;

    auto* play = art::MakeButton(card, "PlayBtn", T("LB_BTN_PLAY"), art::ButtonStyle::Green, {0.5f, 0},
                                 {420, 142}, {0, 128});
    // The handler holds a plain pointer to the popup, which is a component on the root that the
    // button itself hangs under.
    play->onClick.Add([popup] { popup->OnPlay(); });
    CloseButton(card)->onClick.Add([popup] { popup->OnCloseClick(); });
}

void BuildAlertPopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<AlertPopup>();
    Object* card = Card(root, {860, 560}, {0, 40});
    popup->titleText = Ribbon(card, {560, 130}, 62);
    popup->contentText =
        art::Label(card, "Content", "", 50, art::TEXT_DARK, {0, 0}, {1, 1}, {-120, -260}, {0, 40});
    auto* ok = art::MakeButton(card, "OkBtn", T("LB_BTN_OK"), art::ButtonStyle::Green, {0.5f, 0}, {340, 140},
                               {0, 110});
    // AlertPopup has no handlers of its own, so the guard against a second press during the
    // closing stands here.
    ok->onClick.Add([popup] {
        if (!popup->isClosing()) popup->Close();
    });
}

}  // namespace

void RegisterFlowScreens() {
    RegisterViewTemplate(UIType::MapView.Path, MapView::Build);
    RegisterViewTemplate(UIType::SceneLoadingView.Path, SceneLoadingView::Build);
    // This screen is only a shade and the view component; the visible card belongs to the popup
    // that OnEnter opens.
    RegisterViewTemplate(UIType::StartGameView.Path, [](Object& root) {
        Backdrop(root, 0.6f);
        root.AddComponent<StartGameView>();
    });
    // The two popup paths must be the very strings that StartGameView::OnEnter and OpenAlert pass
    // when they open them.
    RegisterViewTemplate("Popups/StartGamePopup", BuildStartGamePopup);
    RegisterViewTemplate("Popups/AlertPopup", BuildAlertPopup);
}

}  // namespace brixel
