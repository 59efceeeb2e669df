/*
 * Builds the game screen in code and keeps it in step with the board. Build creates the panels
 * once and stores references to them, OnEnter ties the view to a board, and Update then copies
 * that board's gameUi into texts, stars and goal icons and fits the camera to the room between the
 * panels. Data also flows back: Update writes the world points of the goals and of the limit text
 * into gameUi. Tips share one tween id and one hiding task, both cancelled by SetTip before a
 * change. While another screen covers this one, the board's popup canvases are switched off and
 * remembered, to be switched on again later.
 */
#include "screens/GameView.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/AdTool.h"
#include "board/BaseScene.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "core/Navigation.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Tween.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/LivesSystem.h"
#include "screens/GameBoardHost.h"
#include "screens/GameContexts.h"
#include "screens/GoalAnimations.h"
#include "screens/InGamePopups.h"
#include "screens/ScoreTextLabels.h"
#include "ui/ContextManager.h"
#include "ui/DialogArt.h"
#include "ui/DialogContext.h"
#include "ui/ScreenArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

constexpr float GOAL_ICON = 88;
// The length of the fill, not of the track: the track is 20 wider, which leaves 10 at each end.
// Star marks are placed by the same length.
constexpr float BAR_WIDTH = 860;
// Shared by the showing and the hiding tween, so one Kill stops whichever is running.
constexpr int TIP_TWEEN_ID = 0x7195;

}  // namespace

// The root is larger than the icon to make room for the amount: at size 88 it is 104 by 144, with
// the icon 4 below the top edge and the amount along the bottom.
GoalIcon MakeGoalIcon(Object* parent, float size) {
    GoalIcon w;
    w.root = CreateUiObject("GoalElement", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {size + 16, size + 56});
    w.icon = art::Picture(w.root, "Image", nullptr, {0.5f, 1}, {size, size}, {0, -size / 2 - 4});
    w.tick = art::Picture(w.root, "Tick", art::TickPicture(), {0.5f, 0}, {size * 0.5f, size * 0.5f},
                          {size * 0.3f, size * 0.35f});
    w.amount =
        art::Label(w.root, "Amount", "", size * 0.42f, art::TEXT_LIGHT, {0, 0}, {1, 0}, {0, 52}, {0, 24});
    // Comes last because it is handed the finished set of parts.
    AddGoalAnimations(w);
    return w;
}

void ShowGoal(GoalIcon& w, const Tessel::GoalUiElement& e) {
    w.icon->picture = e.picture;
    w.amount->text = e.amountText;
    // A met goal shows its tick in place of the amount, so the tick wins even when the amount is
    // marked visible.
    w.amount->object().SetActive(e.amountTextVisible && !e.tickImage);
    w.tick->object().SetActive(e.tickImage);
    PlayGoalAnimations(w, e);
}

// Siblings draw in the order they are created, so the order of the calls below decides what lies
// over what.
void GameView::Build(Object& root) {
    auto* view = root.AddComponent<GameView>();
    // The board sits between these two.
    Object* bottom = CreateUiObject("BottomPanel", &root, {0, 0}, {1, 0}, {0, 200});
    // The panel stands on the screen's bottom edge; a centred pivot would put 100 of its 200 units
    // below it. The top panel's pivot does the same at the other end.
    RectOf(*bottom).pivot = {0.5f, 0};
    view->bottomPanel = bottom;

    // Top: the level, then moves | goals | score, then the star bar.
    Object* top = CreateUiObject("TopPanel", &root, {0, 1}, {1, 1}, {0, 372});
    RectOf(*top).pivot = {0.5f, 1};
    view->topPanel = top;

    Object* levelPlate =
        &art::Panel(top, "LevelPlate", "Bar", {0.5f, 1}, {0.5f, 1}, {360, 74}, {0, -50})->object();
    view->levelText = art::Label(levelPlate, "LevelText", "", 46, art::TEXT_GOLD);

    Object* limitPanel =
        &art::Panel(top, "LimitPanel", "Bar", {0, 1}, {0, 1}, {250, 200}, {150, -200})->object();
    view->limitTitleText =
        art::Label(limitPanel, "LimitTitle", "", 40, art::TEXT_LIGHT, {0, 1}, {1, 1}, {0, 60}, {0, -40});
    view->limitText =
        art::Label(limitPanel, "LimitText", "", 90, art::TEXT_GOLD, {0, 0}, {1, 0}, {0, 120}, {0, 70});

    Object* goalPanel =
        &art::Panel(top, "GoalPanel", "Bar", {0.5f, 1}, {0.5f, 1}, {520, 200}, {0, -200})->object();
    view->goalHeadline = art::Label(goalPanel, "GoalHeadline", LangProxy::Instance().getText("LB_GAME_GOALS"),
                                    40, art::TEXT_LIGHT, {0, 1}, {1, 1}, {0, 50}, {0, -34});
    // A score goal has no icons under it, so its line takes the whole panel.
    view->scoreGoalHeadline = art::Label(goalPanel, "ScoreGoalHeadline", "", 56, art::TEXT_GOLD, {0, 0},
                                         {1, 1}, {-30, -20}, {0, 0});
    Object* goals = CreateUiObject("GoalUi", goalPanel, {0, 0}, {1, 0}, {-20, 140}, {0, 76});
    // Icons keep their own width and gather in the middle instead of spreading over the panel:
    // three of 104 with gaps of 6 take 324 of the row's 500.
    auto* row = goals->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    view->goalRoot = goals;

    Object* scorePanel =
        &art::Panel(top, "ScorePanel", "Bar", {1, 1}, {1, 1}, {250, 200}, {-150, -200})->object();
    art::Label(scorePanel, "ScoreTitle", LangProxy::Instance().getText("LB_GAME_SCORE"), 40, art::TEXT_LIGHT,
               {0, 1}, {1, 1}, {0, 60}, {0, -40});
    view->scoreText =
        art::Label(scorePanel, "ScoreText", "0", 60, art::TEXT_LIGHT, {0, 0}, {1, 0}, {0, 120}, {0, 70});

    Object* bar =
        &art::Panel(top, "ProgressBar", "Track", {0.5f, 1}, {0.5f, 1}, {BAR_WIDTH + 20, 56}, {0, -338})
             ->object();
    Object* fillObj = CreateUiObject("Fill", bar, {0, 0}, {1, 1}, {-20, -20});
    auto* fill = fillObj->AddComponent<Image>();
    fill->picture = art::BarFillPicture();
    // A filled image uncovers its picture from one side as fillAmount grows from 0 to 1, where
    // resizing it would squash the picture.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    view->progressBarImage = fill;
    view->barWidth = BAR_WIDTH;
    // All three start at the track's left end; Update moves them to the level's star positions.
    for (int k = 0; k < 3; ++k)
        view->starMarks[k] = art::Picture(bar, fmt::format("Star{}", k + 1), art::StarPicture(false),
                                          {0, 0.5f}, {76, 76}, {0, 0});

    // The settings button sits in the top-left corner; the booster buttons along the bottom.
    view->settingBtn = dialogart::IconButton(&root, "SettingBtn", "UI/Settings", art::ButtonStyle::Blue,
                                             {0, 1}, {110, 90}, {75, -52}, 0.8f);
    // A canvas of its own, which the settings popup turns on to lift it above the darkening
    // (InGamePopups.h); until then it draws with the screen.
    view->settingBtn->object().AddComponent<Canvas>()->overrideSorting = false;
    view->settingBtn->onClick.Add([view] { view->OnSettingBtnClick(); });
    view->homeBtn = dialogart::IconButton(&root, "HomeBtn", "UI/Home", art::ButtonStyle::Blue, {1, 1},
                                          {110, 90}, {-75, -52}, 0.8f);
    view->homeBtn->onClick.Add([view] { view->OnHomeBtnClick(); });

    // Over every other part, so booster mode can take their presses.
    view->BuildBoosters(root);

    // Tip bubble over the board's top edge, drawn at half scale so its text stays sharp.
    Object* tip = CreateUiObject("TipRoot", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 420});
    view->tipRoot = tip;
    view->tipBg = art::Panel(tip, "TipBg", "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {1400, 400});
    view->tipBg->border = {56, 56, 56, 56};
    view->tipTxt = art::Label(tip, "TipTxt", "", 96, art::TEXT_LIGHT, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {TIP_MAX_TEXT_WIDTH, 120});
    // Zero is also where the hiding tween ends, so a tip shown with a tween grows from nothing.
    tip->transform().localScale = {0, 0, 1};
    tip->SetActive(false);
}

void GameView::OnEnter(std::shared_ptr<BaseContext> context) {
    SetActive(true);
    BaseView::OnEnter(context);
    // A context of another type leaves the board reference as it was.
    if (auto game = std::dynamic_pointer_cast<GameContext>(context)) gameScene = game->gameScene;
    // A fresh board: nothing of the last one's stack is hidden any more.
    boardPopupsHidden_ = false;
    hiddenPopupCanvases_.clear();
    goals_.clear();
    // Counted down, so that removing a child cannot shift the ones still to be visited. With
    // goals_ empty as well, the Update below builds icons for the new board's goals.
    if (goalRoot)
        for (int i = goalRoot->transform().childCount() - 1; i >= 0; --i)
            Destroy(&goalRoot->transform().GetChild(i).object());
    // Without a tween, so a tip from the last board is not seen shrinking over the new one.
    SetTip(false, false);
    // Filled in at once, so the screen does not first appear with the last board's values.
    Update();
}

void GameView::OnExit(std::shared_ptr<BaseContext> context) {
    // Left with the settings popup open (the back key's confirmation): the popup never closed.
    LiftSettingButton(false);
    // Turns the popup canvases back on before the view lets go of the board, so the stack is not
    // left invisible.
    ShowBoardPopups(true);
    BaseView::OnExit(context);
    // From here Update stops early, before it reads the board or touches the camera.
    gameScene = nullptr;
    UseBoardCamera();
    SetActive(false);
}

// Another screen has come over this one: the board's popups are hidden and the pause is announced.
// OnResume undoes both.
void GameView::OnPause(std::shared_ptr<BaseContext> context) {
    BaseView::OnPause(context);
    ShowBoardPopups(false);
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
}

void GameView::OnResume(std::shared_ptr<BaseContext> context) {
    BaseView::OnResume(context);
    ShowBoardPopups(true);
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
}

void GameView::ShowBoardPopups(bool show) {
    // The board's popups sit on an overlay canvas, drawn after every screen; a dialog over the
    // game screen (the exit confirmation during the guide, say) would otherwise lie under them.
    // Popups with canvases of their own (the guide's tip box) are switched with the stack.
    boardPopupsHidden_ = !show;
    if (show) {
        // Just the canvases that were switched off here come back on; one that was already off for
        // its own reasons stays off.
        for (auto& c : hiddenPopupCanvases_)
            if (c) c->SetEnabled(true);
        hiddenPopupCanvases_.clear();
        return;
    }
    Tessel::GameScene* scene = gameScene.Get();
    // Popups can be hidden only when the board's host is the game's own, since that is where the
    // popup stack is reached.
    auto* host = scene ? dynamic_cast<GameBoardHost*>(scene->host) : nullptr;
    Tessel::BaseScene* stack = host ? host->popupScene() : nullptr;
    if (!stack) return;
    for (Canvas* c : stack->object().GetComponentsInChildren<Canvas>(true)) {
        // Update repeats this pass while the screen is covered, so canvases hidden earlier turn up
        // again. Skipping them keeps the list free of duplicates.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        hiddenPopupCanvases_.emplace_back(c);
    }
}

void GameView::SetTip(bool active, bool tween, std::string_view context) {
    // A hiding task left from the last tip would close the new one early: with a 3 second tip
    // replaced after 2, the new one would go after 1.
    if (tipTask_) Engine::Current().tasks().Stop(tipTask_);
    tipTask_ = 0;
    Object* tip = tipRoot.Get();
    if (!tip) return;
    // A hiding tween still running would shrink the new tip and then switch it off.
    Tweens::Kill(TIP_TWEEN_ID);
    Transform& t = tip->transform();
    if (active) {
        // The string passed in is a language key, not the finished text.
        if (tipTxt) tipTxt->text = LangProxy::Instance().getText(context);
        tip->SetActive(true);
        tip->transform().SetAsLastSibling();
        // Text sizes are known once the text has been laid out; the bubble follows a turn later.
        Ref<GameView> self(this);
        Engine::Current().dispatcher().Enqueue([self] {
            if (self) self->SizeTip();
        });
        if (tween) {
            Tweens::Scale(t, TIP_SCALE, TIP_TWEEN_SECONDS).SetEase(Ease::OutBack).SetId(TIP_TWEEN_ID);
        } else {
            t.localScale = {TIP_SCALE, TIP_SCALE, 1};
        }
        return;
    }
    // A tip that is already off has nothing to animate, so it takes the immediate path even when a
    // tween was asked for.
    if (!tween || !tip->activeSelf()) {
        t.localScale = {0, 0, 1};
        tip->SetActive(false);
        return;
    }
    Ref<Object> ref(tip);
    // The object stays active until the shrinking ends, or the tip would vanish at once.
    Tweens::Scale(t, 0.0f, TIP_TWEEN_SECONDS).SetId(TIP_TWEEN_ID).OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

// The width is set before the height is asked for, because the height depends on where the lines
// wrap at that width.
void GameView::SizeTip() {
    Text* text = tipTxt.Get();
    if (!text || !tipBg) return;
    RectTransform& textRect = text->rectTransform();
    const float width = std::min(text->PreferredWidth(), TIP_MAX_TEXT_WIDTH);
    textRect.sizeDelta = {width, textRect.sizeDelta.y};
    const float height = text->PreferredHeight();
    textRect.sizeDelta = {width, height};
    // The bubble leaves 350 at each side and 150 above and below: a text of 500 by 120 gets one of
    // 1200 by 420.
    tipBg->rectTransform().sizeDelta = {width + 700, height + 300};
}

void GameView::ShowTip(std::string_view context, float duration) {
    SetTip(true, true, context);
    // Started after SetTip, which stops the old task and clears tipTask_. A duration of zero or
    // less starts none, and the tip stays.
    if (duration > 0) tipTask_ = StartTask(HideTipLater(duration));
}

Task GameView::HideTipLater(float seconds) {
    co_await WaitSeconds(seconds);
    // Cleared first, because SetTip stops whatever task is stored here, and that would be the one
    // now running.
    tipTask_ = 0;
    SetTip(false, true);
}

// Finds the point in the board's world that appears on screen where the element's centre is, going
// from canvas to screen to world. Without a canvas or a world camera the centre is returned
// unconverted.
Vec3 GameView::WorldPointOf(const RectTransform& element, const Camera* worldCamera) {
    const auto c = element.GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre.
    Vec3 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
    const Canvas* canvas = element.canvas();
    if (!canvas || !worldCamera) return centre;
    Vec3 screen;
    if (canvas->IsOverlay()) {
        // Overlay corners count y upwards and screen points count it downwards: on a screen 1920
        // high, y 1800 becomes 120.
        screen = {centre.x, Camera::ScreenSize().y - centre.y, 0};
    } else if (const Camera* cam = canvas->EventCamera()) {
        screen = cam->WorldToScreenPoint(centre);
    } else {
        return centre;
    }
    Vec3 world = worldCamera->ScreenToWorldPoint(screen);
    // The depth that comes from the camera is dropped, leaving a point in the plane z = 0.
    world.z = 0;
    return world;
}

namespace {
// Screen pixels (y down) of an element's top and bottom edges.
std::pair<float, float> ScreenEdges(const RectTransform& element) {
    const auto c = element.GetWorldCorners();
    const Canvas* canvas = element.canvas();
    auto toScreen = [&](Vec3 p) -> float {
        if (!canvas || canvas->IsOverlay()) return Camera::ScreenSize().y - p.y;
        const Camera* cam = canvas->EventCamera();
        return cam ? cam->WorldToScreenPoint(p).y : p.y;
    };
    // Sorted, so the first value is the upper edge and the second the lower one whichever corner
    // comes first.
    const float a = toScreen(c[0]), b = toScreen(c[1]);
    return {std::min(a, b), std::max(a, b)};
}
}  // namespace

void GameView::FitBoard() {
    Tessel::GameScene* scene = gameScene.Get();
    Camera* cam = scene ? scene->mainCamera : nullptr;
    // With no tiles or panels yet there is nothing to measure, and the camera keeps its last
    // setting.
    if (!cam || scene->tilePositions.empty() || !topPanel || !bottomPanel) return;
    const Vec2 screen = Camera::ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    Vec2 lo = scene->tilePositions.front(), hi = lo;
    for (const Vec2& p : scene->tilePositions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Tile positions are centres, so one pitch is added to take in the outer halves of the edge
    // tiles, and 0.1 is left as a margin. Nine columns at pitch 1 span 8 between centres, which
    // gives 4.5 + 0.1 = 4.6.
    const float halfW = (hi.x - lo.x + scene->HorizontalPitch()) / 2 + 0.1f;
    const float halfH = (hi.y - lo.y + scene->VerticalPitch()) / 2 + 0.1f;
    // With y counted downwards, the free band runs from the top panel's lower edge to the bottom
    // panel's upper edge.
    const float bandTop = ScreenEdges(RectOf(*topPanel)).second;
    const float bandBottom = ScreenEdges(RectOf(*bottomPanel)).first;
    const float band = bandBottom - bandTop;
    // The panels meet or overlap, and the division below would give a useless size.
    if (band <= 0) return;
    // The board fills the room between the panels, whatever its shape.
    cam->orthographicSize = std::max(halfH * screen.y / band, halfW * screen.y / screen.x);
    // The orthographic size is half the view's height. On 1080 by 1920 with a band from 372 to
    // 1720 and both halves 4.6, height asks for about 6.55 and width for 8.18; the larger wins, so
    // a pixel is about 0.0085 units.
    const float worldPerPixel = 2 * cam->orthographicSize / screen.y;
    const float offset = (bandTop + bandBottom) / 2 - screen.y / 2;  // pixels below the screen's centre
    // Raising the camera lowers the board on screen. In that example the band's centre lies 86
    // pixels below the screen's, so the camera goes up by about 0.73. Its z is left alone.
    Vec3& p = cam->transform().localPosition;
    p.x = (lo.x + hi.x) / 2;
    p.y = (lo.y + hi.y) / 2 + offset * worldPerPixel;
}

// Icons are rebuilt only when the goals differ in number, order or identity, or an icon is gone;
// otherwise the same objects are updated, so their animations can run on. Needs a board, which
// Update checks first.
void GameView::SyncGoals() {
    auto& elements = gameScene->gameUi.goalUi.elements;
    bool same = elements.size() == goals_.size();
    for (size_t i = 0; same && i < elements.size(); ++i)
        same = goals_[i].goal == elements[i].CurrentGoal && goals_[i].root;
    if (!same) {
        for (auto& g : goals_)
            if (g.root) Destroy(g.root.Get());
        goals_.clear();
        for (const auto& e : elements) {
            GoalIcon icon = MakeGoalIcon(goalRoot.Get(), GOAL_ICON);
            goals_.push_back({icon.root, icon.icon, icon.tick, icon.amount, e.CurrentGoal});
        }
    }
    const Camera* cam = gameScene->mainCamera;
    for (size_t i = 0; i < elements.size(); ++i) {
        GoalIcon w{goals_[i].root.Get(), goals_[i].icon.Get(), goals_[i].tick.Get(), goals_[i].amount.Get()};
        ShowGoal(w, elements[i]);
        // Written back to the board's own element, so board code can find the icon in world space
        // without knowing this screen.
        elements[i].position = WorldPointOf(RectOf(w.icon->object()), cam);
    }
}

void GameView::OnSettingBtnClick() {
    auto* host = gameScene ? dynamic_cast<GameBoardHost*>(gameScene->host) : nullptr;
    Tessel::BaseScene* stack = host ? host->popupScene() : nullptr;
    if (!stack) return;
    // The button is a toggle: it opens the settings when the stack is empty and closes the top
    // popup otherwise. A popup still loading counts as open, so a quick second press does not open
    // another.
    if (stack->OpenPopupCount() == 0 && !stack->IsLoadingPopup()) {
        stack->OpenPopup(InGameSettingsPopup::PATH, {}, true);
        return;
    }
    // The closing waits for the ad call's callback, and the scene may be gone by then.
    Ref<Tessel::BaseScene> popups(stack);
    AdTool::Instance().ShowIntAd(AdTool::IntType::Type2, "PauseResume", [popups] {
        if (popups) popups->CloseCurrentPopup();
    });
}

void GameView::OnHomeBtnClick() {
    // The back key arrives here too, so a repeated press must not stack a second confirmation.
    if (DialogContext::isOpenExit()) return;
    // Leaving costs the life that the gear's leave, giving up and quitting cost: no way out of a
    // level is free.
    DialogContext::PushExitAffirm(ExitGamePopup::SOURCE, [] {
        // Looked up when the callback runs. A missing manager is logged and does not keep the
        // player in the level.
        Object* manager = Object::Find("BrixelManager");
        if (auto* lives = manager ? manager->GetComponent<LivesSystem>() : nullptr)
            lives->RemoveLife();
        else
            Log::Error("GameView: no lives on BrixelManager; leaving without taking one");
    });
}

void GameView::Update() {
    // A popup that opens while the game screen is covered (the guide, after the goals panel)
    // hides with the others.
    if (boardPopupsHidden_) ShowBoardPopups(false);
    Tessel::GameScene* scene = gameScene.Get();
    if (!scene) return;
    // Only while the game screen is on top: under the out-of-moves offer, say, the confirmation
    // would go home without the life that giving up costs.
    if (Engine::Current().input().BackPressed() && !Navigation::Instance().Switching()) {
        // The stack may be empty, so the top is tested before its type.
        auto top = ContextManager::Instance().PeekOrNull();
        if (top && dynamic_cast<GameContext*>(top.get())) OnHomeBtnClick();
    }
    const Tessel::GameUi& ui = scene->gameUi;
    auto& lang = LangProxy::Instance();
    levelText->text = lang.getText("LB_GAME_LEVEL", {{"level", std::to_string(scene->level.id)}});
    limitTitleText->text = ui.limitTitleText;
    limitText->text = ui.limitText;
    scoreText->text = ui.scoreText;
    goalHeadline->object().SetActive(ui.goalHeadline);
    scoreGoalHeadline->object().SetActive(ui.scoreGoalHeadline);
    // Alone it fills the panel; with goal icons it is their caption.
    {
        // The same label serves two layouts: stretched over the whole panel in large gold type, or
        // a strip 50 high at the top above the icons. Both are set in full each time because the
        // goals can change between boards.
        const bool alone = ui.goalUi.elements.empty();
        RectTransform& r = RectOf(scoreGoalHeadline->object());
        r.SetAnchors(alone ? Vec2{0, 0} : Vec2{0, 1}, {1, 1});
        r.sizeDelta = alone ? Vec2{-30, -20} : Vec2{0, 50};
        r.anchoredPosition = alone ? Vec2{0, 0} : Vec2{0, -34};
        scoreGoalHeadline->fontSize = alone ? 56 : 40;
        scoreGoalHeadline->color = alone ? art::TEXT_GOLD : art::TEXT_LIGHT;
    }
    scoreGoalHeadline->text = lang.getText("LB_GAME_SCORE_GOAL", {{"score", ui.scoreGoalAmountText}});
    progressBarImage->fillAmount = ui.progressBar.fillAmount;
    for (int k = 0; k < 3; ++k) {
        starMarks[k]->picture = art::StarPicture(ui.progressBar.starLit[k]);
        // Star positions are percentages of the fill, which starts 10 in from the track's edge: 50
        // gives 10 + 430 = 440, the middle of the 880 wide track.
        RectOf(starMarks[k]->object()).anchoredPosition = {
            10 + barWidth * ui.progressBar.starPosition[k] / 100, 0};
    }
    SyncGoals();
    SyncBoosters();
    SyncScoreTexts(object(), *scene);
    UseBoardCamera();
    FitBoard();
    // Must follow FitBoard: the world point depends on the camera size and position set there.
    scene->gameUi.limitTextPosition = WorldPointOf(RectOf(limitText->object()), scene->mainCamera);
    // The first goal's point, set by SyncGoals above, stands for the whole panel. A level without
    // goal icons leaves the old value.
    if (!ui.goalUi.elements.empty()) scene->gameUi.goalPanelPosition = ui.goalUi.elements.front().position;
}

}  // namespace brixel
