/*
 * Carries a finished board through its win, lose or out-of-moves screen and back into play or to
 * the map. A view's OnEnter checks the context and its scene, does the bookkeeping (stars for a
 * win, a life for a loss) and opens a popup, whose callback receives the scene and results. The
 * popup's buttons then restart, continue or leave the level, and they ignore presses once the
 * popup is closing. Leaving hands the result to the manager before the scene changes. The second
 * half builds the templates, which RegisterGameScreens must register before a path is opened.
 */
#include "screens/EndScreens.h"

#include <fmt/format.h>

#include "ads/AdTool.h"
#include "config/BrixelManager.h"
#include "core/LangProxy.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "host/Animator.h"
#include "host/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"
#include "screens/BoosterPopups.h"
#include "screens/DialogScreens.h"
#include "screens/GameContexts.h"
#include "screens/GameView.h"
#include "screens/GuidePopup.h"
#include "screens/SettingView.h"
#include "screens/TopUpContexts.h"
#include "screens/TopUpViews.h"
#include "screens/UGUINativeAdUI.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/ScreenArt.h"
#include "ui/ViewTemplate.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

constexpr const char* BRIXEL_MANAGER = "BrixelManager";

std::string T(std::string_view key) {
    return LangProxy::Instance().getText(key);
}

void Play(std::string_view id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(id);
}

// Looks the component up on the manager object at each call. Null means that the object or the
// component is absent, and the callers test for it.
template <class C>
C* Find() {
    Object* manager = Object::Find(BRIXEL_MANAGER);
    return manager ? manager->GetComponent<C>() : nullptr;
}

// A darkened full-screen backdrop that takes every press, so nothing reaches the board.
void Backdrop(Object& root, float alpha) {
    Object* o = CreateUiObject("Mask", &root, {0, 0}, {1, 1}, {0, 0});
    auto* img = o->AddComponent<Image>();
    img->picture = art::PanelPicture("Shade");
    img->color = Color::White().WithAlpha(alpha);
}

Object* Card(Object& root, Vec2 size, Vec2 pos = {}) {
    return &art::Panel(&root, "Card", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos)->object();
}

Object* GoalRow(Object* parent, float y) {
    // The row spans the card less 80: 820 wide on a card of 900, 780 on one of 860.
    Object* goals = CreateUiObject("GoalGroup", parent, {0, 0.5f}, {1, 0.5f}, {-80, 190}, {0, y});
    auto* row = goals->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 16;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the icons keep their own size and gather in the middle, however few
    // there are.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return goals;
}

Text* Headline(Object* card, std::string_view title) {
    Object* ribbon = &art::Panel(card, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, {640, 130}, {0, 10})->object();
    return art::Label(ribbon, "Title", title, 64, art::TEXT_GOLD);
}

}  // namespace

std::string ThousandsSeparated(int n) {
    // Widened to 64 bits before the sign is turned, because the lowest int has no positive
    // counterpart in int.
    const std::string digits = std::to_string(n < 0 ? -int64_t(n) : int64_t(n));
    std::string out = n < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the number of digits left is a multiple of three.
        // 1234567 gets one at i = 1 (6 left) and one at i = 4 (3 left), giving 1,234,567. The i >
        // 0 test keeps 123 from starting with a comma, and the sign is not counted.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Returns the stars to show for this play and the stars to save. The saved number does not drop
// below previous: with 3 saved, a score between score2 and score3 gives {2, 3}. The tests run from
// the top threshold down and expect score1 <= score2 <= score3.
std::pair<int, int> WinStars(const Tessel::Level& level, int score, int previous) {
    // A level with no3star set falls through to two stars, however high the score.
    if (score >= level.score3 && !level.no3star) return {3, 3};
    if (score >= level.score2) return {2, std::max(previous, 2)};
    // Below the first threshold no star is shown and the saved count stays as it was.
    if (score < level.score1) return {0, previous};
    return {1, std::max(previous, 1)};
}

// ---------------------------------------------------------------------------------------------
// Popups

void LevelGoalsPopup::Fill(const Tessel::GameScene& scene) {
    auto& lang = LangProxy::Instance();
    levelText->text = lang.getText("LB_GAME_LEVEL", {{"level", std::to_string(scene.level.id)}});
    const auto& ui = scene.gameUi;
    // A score goal puts its target into the headline; otherwise the line is a general one and the
    // icons below carry the goals.
    headline->text = ui.scoreGoalHeadline
                         ? lang.getText("LB_GAME_SCORE_GOAL", {{"score", ui.scoreGoalAmountText}})
                         : lang.getText("LB_GAME_GOALS");
    for (const auto& e : ui.goalUi.elements) {
        // Icons are added to the row without clearing it, so Fill is meant to run once per popup.
        GoalIcon icon = MakeGoalIcon(goalGroup.Get(), 130);
        ShowGoal(icon, e);
    }
    if (avatar)
        avatar->picture = LoadPicture(Prefs::GetInt(SettingView::AVATAR_SELECTED, 0) == 0 ? "UI/AvatarGirl"
                                                                                          : "UI/AvatarBoy");
}

void EndGamePopup::SetLevel(int level) {
    levelText->text = LangProxy::Instance().getText("LB_GAME_LEVEL", {{"level", std::to_string(level)}});
}

void EndGamePopup::SetScore(int score) {
    scoreText->text = LangProxy::Instance().getText("LB_END_SCORE", {{"score", std::to_string(score)}});
}

void EndGamePopup::CopyGoals(const Tessel::GameUi& gameUi) {
    for (const auto& e : gameUi.goalUi.elements) {
        GoalIcon icon = MakeGoalIcon(goalGroup.Get(), 110);
        // Works on a copy, so the changes to tick and amount do not reach the board's own goal
        // display.
        Tessel::GoalUiElement shown = e;
        // Met goals show their tick; open ones what was still to collect.
        shown.tickImage = e.isCompleted;
        shown.amountTextVisible = !e.isCompleted;
        ShowGoal(icon, shown);
    }
}

void EndGamePopup::OnReplay() {
    Tessel::GameScene* scene = gameScene.Get();
    if (!scene || isClosing()) return;
    auto* lives = Find<LivesSystem>();
    // Only checks that a life is left; LoseView took one when the level was lost. Without a lives
    // system the level simply restarts.
    if (lives && lives->CurCount() < 1) {
        // No life to play with: the lives dialog over this popup, which stays for another try.
        ContextManager::PushContext(std::make_shared<AddVitContext>(), true);
        return;
    }
    scene->RestartGame();
    Close();
}

void WinPopup::Start() {
    EndGamePopup::Start();
    // Without an animator the length is 0 and AfterOpening asks for the interstitial without
    // waiting, so the ad does not cut into an opening animation.
    const float opening = animator ? animator->GetClipLength("Open") : 0;
    StartTask(AfterOpening(opening));
}

host::Task WinPopup::AfterOpening(float seconds) {
    if (seconds > 0) co_await host::WaitSeconds(seconds);
    AdTool::Instance().ShowIntAd(AdTool::IntType::Type1, AD_SOURCE);
}

void WinPopup::SetStars(int count) {
    shownStars = count;
    // Fills from the left: a count of 2 gives full, full, empty.
    for (int k = 0; k < 3; ++k) stars[k]->picture = art::StarPicture(k < count);
}

void WinPopup::OnNext() {
    Tessel::GameScene* scene = gameScene.Get();
    Navigation& flow = Navigation::Instance();
    // This popup is not closed here, so Switching() is what stops a second press from handing over
    // the result again.
    if (!scene || isClosing() || flow.Switching()) return;
    // The manager takes the result while the scene still exists; the switch below replaces it. The
    // map is told to show the next level before the switch starts.
    if (auto* manager = Tessel::BrixelManager::Instance()) manager->TakeBoardResult(*scene);
    flow.ShowNextLevelOnMap();
    flow.SwitchScene(LEVEL_SCENE);
}

void LosePopup::OnMap() {
    Tessel::GameScene* scene = gameScene.Get();
    // As in OnNext, the running switch rather than isClosing() blocks a repeated press, and the
    // result is handed over before leaving.
    if (!scene || isClosing() || Navigation::Instance().Switching()) return;
    if (auto* manager = Tessel::BrixelManager::Instance()) manager->TakeBoardResult(*scene);
    Navigation::Instance().GoHome("GameLose");
}

void NoMovesOrTimePopup::Start() {
    Popup::Start();
    RefreshCoins();
}

// Kept apart from Start because NoMovesView calls it again after the coin shop has closed.
void NoMovesOrTimePopup::RefreshCoins() {
    auto* coins = Find<CoinsSystem>();
    numCoinsText->text = ThousandsSeparated(coins ? coins->CurCount() : 0);
}

// The scene is used without a null test, so the caller has to check it. The price is kept for
// OnPlay, which charges the amount shown on the button.
void NoMovesOrTimePopup::SetGameScene(Tessel::GameScene* scene, int price) {
    gameScene = scene;
    cost = price;
    auto& lang = LangProxy::Instance();
    const auto& config = scene->gameConfig;
    // Time levels word the offer in extra time; other limit types are treated as moves, where 5
    // extra moves read "+5".
    if (scene->level.limitType == Tessel::LimitType::Time) {
        title1Text->text = lang.getText("LB_NO_TIME_TITLE");
        title2Text->text = lang.getText("LB_NO_TIME_DESC", {{"time", std::to_string(config.numExtraTime)}});
        numExtraMovesText->text =
            lang.getText("LB_EXTRA_TIME", {{"time", std::to_string(config.numExtraTime)}});
    } else {
        title1Text->text = lang.getText("LB_NO_MOVES_TITLE");
        title2Text->text = lang.getText("LB_NO_MOVES_DESC", {{"cnt", std::to_string(config.numExtraMoves)}});
        numExtraMovesText->text = fmt::format("+{}", config.numExtraMoves);
    }
    costText->text = std::to_string(price);
}

void NoMovesOrTimePopup::OnPlay() {
    Tessel::GameScene* scene = gameScene.Get();
    if (!scene || isClosing()) return;
    auto* coins = Find<CoinsSystem>();
    // A wallet equal to the cost is enough. A missing coin system counts as being short of coins.
    if (!coins || coins->CurCount() < cost) {
        // Short of coins: the shop opens over the offer, which waits below it.
        Play("Button");
        ContextManager::PushContext(std::make_shared<AddCoinContext>(), true);
        return;
    }
    // Coins are spent and the popup closed before the board continues; from then on isClosing()
    // turns presses away, so one offer is charged once.
    coins->SpendCoins(cost);
    Play("CoinsPopButton");
    Close();
    scene->Continue();
}

void NoMovesOrTimePopup::OnExit() {
    Tessel::GameScene* scene = gameScene.Get();
    if (!scene || isClosing()) return;
    // Closed first, so a second press cannot open the lose popup again.
    Close();
    scene->OpenLosePopup();
}

// ---------------------------------------------------------------------------------------------
// Views

void WinView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    auto win = std::dynamic_pointer_cast<WinContext>(context);
    if (!win || !win->gameScene) return;
    Play("level_complete");
    // The result is kept before the board records its win event, which reports the stars.
    const int id = win->level->id;
    const int score = win->gameState->score;
    // The earlier star count is read before RecordWin writes, since WinStars needs it. A replay
    // worth 1 star over a saved 3 shows 1 and saves 3.
    const auto [shown, stored] = WinStars(*win->level, score, GameData::GetStarCount(id));
    storedStars = shown;
    // The board saved the win when it happened; the remaining moves paid out since may have
    // raised the score, and with it the stars.
    GameData::RecordWin(id, stored, score);
    // The callback shares ownership of the context, so the results live until the popup is there.
    // The star count is captured with an initializer because C++ before C++20 does not let a
    // lambda capture a structured binding by name.
    OpenPopup("Popups/WinPopup", [win, shown = shown](Tessel::Popup* p) {
        auto* popup = dynamic_cast<WinPopup*>(p);
        // The cast gives null both for a popup of another class and for a null pointer, so this
        // one test covers a popup that did not open.
        if (!popup) return;
        popup->gameScene = win->gameScene;
        popup->SetStars(shown);
        popup->SetLevel(win->level->id);
        popup->SetScore(win->gameState->score);
        popup->CopyGoals(*win->gameUi);
    });
}

void WinView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    SetActive(false);
}

void LoseView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    auto lose = std::dynamic_pointer_cast<LoseContext>(context);
    if (!lose || !lose->gameScene) return;
    // The life goes before the popup opens, so the check behind its retry button sees what is
    // left: a player with 1 life is down to 0 and gets the lives dialog. An entry without a scene
    // has returned above and costs nothing.
    if (auto* lives = Find<LivesSystem>()) lives->RemoveLife();
    Play("level_failed");
    OpenPopup("Popups/LosePopup", [lose](Tessel::Popup* p) {
        auto* popup = dynamic_cast<LosePopup*>(p);
        if (!popup) return;
        popup->gameScene = lose->gameScene;
        popup->SetLevel(lose->level->id);
        popup->SetScore(lose->gameState->score);
        popup->CopyGoals(*lose->gameUi);
    });
}

void LoseView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    SetActive(false);
}

void NoMovesView::OnEnter(std::shared_ptr<BaseContext> context) {
    BaseView::OnEnter(context);
    SetActive(true);
    auto noMoves = std::dynamic_pointer_cast<NoMovesContext>(context);
    if (!noMoves || !noMoves->gameScene) return;
    Play("Fail");
    OpenPopup("Popups/NoMovesOrTimePopup", [noMoves](Tessel::Popup* p) {
        // The scene is tested again because the popup may arrive later than this call, and
        // SetGameScene uses the pointer unchecked.
        if (auto* popup = dynamic_cast<NoMovesOrTimePopup*>(p); popup && noMoves->gameScene)
            popup->SetGameScene(noMoves->gameScene.Get(), noMoves->price);
    });
}

void NoMovesView::OnPause(std::shared_ptr<BaseContext> context) {
    BaseView::OnPause(context);
    // The coin shop opens over the offer. This screen draws over every camera, the shop does not:
    // the offer steps aside until the shop has gone.
    SetActive(false);
}

void NoMovesView::OnResume(std::shared_ptr<BaseContext> context) {
    BaseView::OnResume(context);
    // Back from the coin shop.
    SetActive(true);
    // The wallet may have grown in the shop, and the offer would otherwise still show the old
    // number.
    if (auto* popup = dynamic_cast<NoMovesOrTimePopup*>(_popup.Get())) popup->RefreshCoins();
}

void NoMovesView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

// Popups shrink away when closed, in the half second before they go.
void AddCloseAnimation(Object& root) {
    auto* animator = root.AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}, false));
    // At 0.2 seconds the shrink ends well within that half second.
    animator->AddState("Close", AnimationClip::Keyframed(
                                    "Close", 0.2f, {AnimationTrack::Scale({{0, 1}, {0.2f, 0.01f}})}, false));
}

// Builds what the win and lose popups share. P needs the fields levelText, scoreText and
// goalGroup. The texts stay empty until the view's callback calls SetLevel and SetScore.
template <class P>
void EndPopupCommon(Object& root, P* popup, std::string_view title, float cardHeight) {
    Object* card = Card(root, {900, cardHeight});
    Headline(card, title);
    popup->levelText =
        art::Label(card, "LevelText", "", 52, art::TEXT_DARK, {0, 1}, {1, 1}, {0, 70}, {0, -130});
    popup->scoreText =
        art::Label(card, "ScoreText", "", 56, art::TEXT_DARK, {0, 0.5f}, {1, 0.5f}, {0, 80}, {0, 10});
    popup->goalGroup = GoalRow(card, -150);
}

void BuildWinPopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<WinPopup>();
    EndPopupCommon(root, popup, T("LB_WIN_TITLE"), 1000);
    // EndPopupCommon names the card "Card", and this lookup is used unchecked, so the two names
    // must stay the same.
    Object* card = &root.transform().Find("Card")->object();
    for (int k = 0; k < 3; ++k) {
        // The stars stand at x = -230, 0 and 230. The middle one is larger (230 against 180) and
        // 30 higher. They start empty, and SetStars fills them from the view's callback.
        const float x = -230.0f + 230.0f * float(k);
        const float size = k == 1 ? 230 : 180;
        popup->stars[k] = art::Picture(card, fmt::format("Star{}", k + 1), art::StarPicture(false),
                                       {0.5f, 0.5f}, {size, size}, {x, k == 1 ? 205.0f : 175.0f});
    }
    // Both end popups keep the green button on the right: next after a win, retry after a loss.
    auto* replay = art::MakeButton(card, "ReplayButton", T("LB_BTN_REPLAY"), art::ButtonStyle::Blue,
                                   {0.5f, 0}, {340, 140}, {-190, 120});
    auto* next = art::MakeButton(card, "NextButton", T("LB_BTN_NEXT"), art::ButtonStyle::Green, {0.5f, 0},
                                 {340, 140}, {190, 120});
    replay->onClick.Add([popup] { popup->OnReplay(); });
    next->onClick.Add([popup] { popup->OnNext(); });
}

void BuildLosePopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<LosePopup>();
    EndPopupCommon(root, popup, T("LB_LOSE_TITLE"), 1000);
    Object* card = &root.transform().Find("Card")->object();
    art::Label(card, "LoseDesc", T("LB_LOSE_DESC"), 44, art::TEXT_DARK, {0, 1}, {1, 1}, {-80, 70}, {0, -215});
    // The stars the level was played for, none of them earned, between the words and the score.
    for (int k = 0; k < 3; ++k) {
        // The same arrangement as on the win popup, but smaller and closer, at x = -170, 0 and
        // 170.
        const float size = k == 1 ? 150 : 120;
        popup->stars[k] =
            art::Picture(card, fmt::format("Star{}", k + 1), art::StarPicture(false), {0.5f, 0.5f},
                         {size, size}, {-170.0f + 170.0f * float(k), k == 1 ? 160.0f : 145.0f});
    }
    auto* retry = art::MakeButton(card, "ReplayButton", T("LB_BTN_RETRY"), art::ButtonStyle::Green, {0.5f, 0},
                                  {340, 140}, {190, 120});
    auto* map = art::MakeButton(card, "MapButton", T("LB_BTN_MAP"), art::ButtonStyle::Blue, {0.5f, 0},
                                {340, 140}, {-190, 120});
    retry->onClick.Add([popup] { popup->OnReplay(); });
    map->onClick.Add([popup] { popup->OnMap(); });
}

void BuildNoMovesPopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<NoMovesOrTimePopup>();
    Object* card = Card(root, {900, 860});
    // The titles, the amount and the price start empty because their wording depends on the
    // level's limit type; SetGameScene writes them.
    popup->title1Text = Headline(card, "");
    popup->title2Text =
        art::Label(card, "Title2", "", 48, art::TEXT_DARK, {0, 1}, {1, 1}, {-80, 120}, {0, -170});
    Object* amount =
        &art::Panel(card, "Amount", "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 180}, {0, 40})->object();
    popup->numExtraMovesText = art::Label(amount, "NumExtra", "", 100, art::TEXT_GOLD);
    Object* wallet = &art::Panel(card, "Coins", "Bar", {1, 1}, {1, 1}, {260, 80}, {-170, -300})->object();
    art::Picture(wallet, "CoinIcon", LoadPicture("prefabs/Items/Coin"), {0, 0.5f}, {64, 64}, {40, 0});
    popup->numCoinsText =
        art::Label(wallet, "NumCoins", "0", 40, art::TEXT_GOLD, {0, 0}, {1, 1}, {-70, 0}, {30, 0});
    Text* playLabel = nullptr;
    auto* play = art::MakeButton(card, "PlayButton", "", art::ButtonStyle::Green, {0.5f, 0}, {420, 150},
                                 {150, 130}, &playLabel);
    art::Picture(&play->object(), "CoinIcon", LoadPicture("prefabs/Items/Coin"), {0, 0.5f}, {80, 80},
                 {70, 4});
    // Moves the price right of the button's centre to clear the coin icon on the left.
    playLabel->object().transform().localPosition = {40, 4, 0};
    popup->costText = playLabel;
    auto* exit = art::MakeButton(card, "ExitButton", T("LB_BTN_GIVE_UP"), art::ButtonStyle::Orange, {0.5f, 0},
                                 {300, 150}, {-230, 130});
    play->onClick.Add([popup] { popup->OnPlay(); });
    exit->onClick.Add([popup] { popup->OnExit(); });
}

void BuildLevelGoalsPopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<LevelGoalsPopup>();
    Object* card = Card(root, {860, 640}, {0, 60});
    // Here the level number is the ribbon's title, while the headline field is the goal line
    // beneath it.
    popup->levelText = Headline(card, "");
    popup->headline =
        art::Label(card, "Headline", "", 56, art::TEXT_DARK, {0, 1}, {1, 1}, {0, 80}, {0, -150});
    popup->goalGroup = GoalRow(card, -60);
    // Made without a picture; Fill chooses it from the player's setting.
    popup->avatar = art::Picture(card, "Avatar", nullptr, {0, 1}, {170, 170}, {90, -90});
}

void BuildBoosterAwardPopup(Object& root) {
    AddCloseAnimation(root);
    auto* popup = root.AddComponent<BoosterAwardPopup>();
    // Anchored from the left edge to the right with no extra width, so the banner spans the screen
    // at any size and is 260 high.
    Object* plate = &art::Panel(&root, "Banner", "Bar", {0, 0.5f}, {1, 0.5f}, {0, 260}, {0, 0})->object();
    popup->titleText = art::Label(plate, "Title", T("LB_BOOSTER_AWARD"), 80, art::TEXT_GOLD);
}

// Adds the dark backdrop and the view component. It serves directly as the builder of the lose and
// out-of-moves views, while BuildWinView uses the returned pointer to set the ad type.
template <class V>
V* EndView(Object& root) {
    Backdrop(root, 0.75f);
    return root.AddComponent<V>();
}

// The level-complete screen keeps the card slot under its popup.
void BuildWinView(Object& root) {
    EndView<WinView>(root)->nativeAdTypes = {NativeAdType::LevelComplete};
}

}  // namespace

// One call covers the game's screens, as it also runs the registrations for booster, top-up, guide
// and dialog templates. The popup paths must match the strings that the views pass to OpenPopup.
void RegisterGameScreens() {
    RegisterViewTemplate(UIType::GameView.Path, [](Object& root) { GameView::Build(root); });
    RegisterViewTemplate(UIType::WinView.Path, BuildWinView);
    RegisterViewTemplate(UIType::LoseView.Path, EndView<LoseView>);
    RegisterViewTemplate(UIType::NoMovesView.Path, EndView<NoMovesView>);
    RegisterViewTemplate("Popups/WinPopup", BuildWinPopup);
    RegisterViewTemplate("Popups/LosePopup", BuildLosePopup);
    RegisterViewTemplate("Popups/NoMovesOrTimePopup", BuildNoMovesPopup);
    RegisterViewTemplate("Popups/LevelGoalsPopup", BuildLevelGoalsPopup);
    RegisterViewTemplate("Popups/BoosterAwardPopup", BuildBoosterAwardPopup);
    RegisterBoosterPopups();
    RegisterTopUpViews();
    RegisterGuidePopup();
    RegisterDialogScreens();
}

}  // namespace brixel
