/*
 * Checks the view table and the manager that turns its entries into objects under one canvas root.
 * A view is built from its template on first request, cached, and given a canvas, scaler and layer
 * according to its entry. Showing it again moves it to the end of the root's children, and sorting
 * orders are handed out along that order in steps of 100. The rest covers preloading, analytics,
 * localised labels and typed resource loading. The manager and the language proxy are shared
 * instances, so a test that needs another starting point resets them itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "ViewFixture.h"
#include "core/LangTestSupport.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "ui/EventManager.h"
#include "ui/Res.h"
#include "ui/UIAutoLayer.h"

namespace brixel::testing {
namespace {

using UIManagerTest = ViewFixture;

TEST(ViewTable, EveryEntryHasItsPathNameAndCanvas) {
    constexpr CameraType N = CameraType::Normal, D = CameraType::Dialog, O = CameraType::Overlay;
    // The rows stand in the order of UIType::All, because row i is compared with entry i. A new
    // view type needs its row at the same position.
    struct Row {
        const UIType* type;
        const char* path;
        CameraType camera;
    } rows[] = {
        {&UIType::LauncherView, "View/LauncherView", N},
        {&UIType::SceneLoadingView, "View/SceneLoadingView", O},
        {&UIType::MapView, "View/MapView", N},
        {&UIType::SettingView, "View/Dialogs/SettingView", D},
        {&UIType::StartGameView, "View/Dialogs/StartGameView", D},
        {&UIType::AddVitView, "View/Dialogs/AddVitView", D},
        {&UIType::AddCoinView, "View/Dialogs/AddCoinView", D},
        {&UIType::RewardBoxView, "View/Dialogs/RewardBoxView", D},
        {&UIType::RewardLuckyView, "View/Dialogs/RewardLuckyView", D},
        {&UIType::LoginRewardView, "View/Dialogs/LoginRewardView", D},
        {&UIType::FreeRewardView, "View/Dialogs/FreeRewardView", D},
        {&UIType::ShareRedView, "View/Dialogs/ShareRedView", N},
        {&UIType::RewardView, "View/Dialogs/RewardView", O},
        {&UIType::HomeView, "View/HomeView", N},
        {&UIType::GameView, "View/GameView", N},
        {&UIType::GuideView, "View/GuideView", N},
        {&UIType::GameOverView, "View/GameOverView", D},
        {&UIType::TipView, "View/Dialogs/TipView", O},
        {&UIType::GameTipView, "View/Dialogs/GameTipView", O},
        {&UIType::DialogView, "View/Dialogs/DialogView", O},
        {&UIType::ExitAffirmView, "View/Dialogs/ExitAffirmView", O},
        {&UIType::CompetedNoticeView, "View/Dialogs/CompetedNoticeView", D},
        {&UIType::ContinueGameView, "View/Dialogs/ContinueGameView", D},
        {&UIType::CompetedMergeView, "View/Dialogs/CompetedMergeView", D},
        {&UIType::PauseView, "View/Dialogs/PauseView", D},
        {&UIType::HelpView, "View/Dialogs/HelpView", D},
        {&UIType::ResurrectionView, "View/Dialogs/ResurrectionView", D},
        {&UIType::ItemHintView, "View/Dialogs/ItemHintView", D},
        {&UIType::ItemUseView, "View/Dialogs/ItemUseView", D},
        {&UIType::NewRecordView, "View/Dialogs/NewRecordView", D},
        {&UIType::LaunchGuideView, "View/LaunchGuideView", D},
        {&UIType::DailyCompleteView, "View/Dialogs/DailyCompleteView", D},
        {&UIType::DailyGuideView, "View/Dialogs/DailyGuideView", D},
        {&UIType::DownloadView, "View/Dialogs/DownloadView", O},
        {&UIType::LoadingTipView, "View/Dialogs/LoadingTipView", O},
        {&UIType::LoadingGameView, "View/Dialogs/LoadingGameView", O},
        {&UIType::TimesUpView, "View/Dialogs/TimesUpView", O},
        {&UIType::NoMovesView, "View/Dialogs/NoMovesView", O},
        {&UIType::WinView, "View/Dialogs/WinView", O},
        {&UIType::LoseView, "View/Dialogs/LoseView", O},
    };
    // An assertion and not an expectation, since the loop would index past the end of a shorter
    // table.
    ASSERT_EQ(UIType::All().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.path);
        // Compared by address: contexts and the stack also refer to a view type by pointer, so an
        // equal copy would not do.
        EXPECT_EQ(UIType::All()[i], r.type);
        EXPECT_EQ(r.type->Path, r.path);
        EXPECT_EQ(r.type->canvansConfig.cameraType, r.camera);
        EXPECT_EQ(r.type->canvansConfig.screenMatchMode, 1);  // expand
        EXPECT_EQ(r.type->canvansConfig.matchWidthOrHeight, 1);
        EXPECT_EQ(r.type->cutoutConfig, CutoutConfig{});
        EXPECT_EQ(UIType::FindByPath(r.path), r.type);
    }
    // The name is the part of the path after the last slash, so View/Dialogs/WinView gives
    // WinView.
    EXPECT_EQ(UIType::WinView.Name, "WinView");
    EXPECT_EQ(UIType::LauncherView.Name, "LauncherView");
    EXPECT_EQ(UIType::WinView.ToString(), "path : View/Dialogs/WinView name : WinView");
    EXPECT_EQ(UIType::FindByPath("View/Nope"), nullptr);
}

// A type created outside the table starts with the Normal camera type and zeros, unlike the
// table's entries, which carry 1 for both scaling values.
TEST(ViewTable, DefaultsOfAConfigurationAndACutout) {
    const UIType custom("Shop/ShopView");
    EXPECT_EQ(custom.Name, "ShopView");
    EXPECT_EQ(custom.canvansConfig, (CanvansConfig{CameraType::Normal, 0, 0}));
    EXPECT_EQ(custom.cutoutConfig.imgCutout, "");
    EXPECT_EQ(custom.cutoutConfig.colorForCutout, CutoutConfig::normalColor);
    EXPECT_EQ(CutoutConfig::SHOP_CUTOUTCONFIG.imgCutout, "title-shop");
    EXPECT_EQ(CutoutConfig::BLACK_CUTOUTCONFIG.colorForCutout, CutoutConfig::grayClolor);
}

TEST_F(UIManagerTest, TheRootIsClearedAndTheCameraShowsOnlyTheVisibleInterface) {
    // Drops the existing manager but not its root, so that Create meets a root that already has a
    // child.
    UIManager::Reset();
    host::Object* root = host::Object::Find("CanvasRoot");
    ASSERT_NE(root, nullptr);
    host::Ref<host::Object> leftover = host::CreateObject("Leftover", root);
    UIManager::Create();
    // The leftover is gone after one frame, and its Ref turns false with it.
    Frames(1);
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_FALSE(leftover);

    host::Camera* camera = UIManager::Instance().GetUICamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->object().tag, "uiCamera");
    // Covered views are moved to OutUI, so hiding them depends on the camera leaving that layer
    // out.
    EXPECT_TRUE(camera->Shows(host::Layers::NameToLayer("ForwardUI")));
    EXPECT_FALSE(camera->Shows(host::Layers::NameToLayer("OutUI")));
    EXPECT_FALSE(camera->Shows(host::Layers::NameToLayer("Default")));
    EXPECT_EQ(UIManager::Instance().GetCanvasRoot(), &root->transform());
    UIManager::Instance().SetUICameraClearFlags(host::CameraClearFlags::Nothing);
    EXPECT_EQ(camera->clearFlags, host::CameraClearFlags::Nothing);

    // Both live across scene loads.
    engine->scenes().Register("Other", [](host::Scene&) {});
    // The new scene sets up nothing of its own, so a root or camera found afterwards must have
    // survived the load.
    engine->scenes().LoadScene("Other");
    Frames(1);
    EXPECT_EQ(host::Object::Find("CanvasRoot"), root);
    EXPECT_NE(host::Object::FindWithTag("uiCamera"), nullptr);
}

TEST_F(UIManagerTest, ABuiltViewIsCachedNamedAndSetUpForItsCanvasType) {
    UIManager& ui = UIManager::Instance();
    int cutouts = 0;
    struct Counter {
        int* n;
        // Counts just the events that carry a cut-out configuration.
        void On(const EventManager::Event& e) { *n += e.params.cutoutConfig_param1.has_value() ? 1 : 0; }
    } counter{&cutouts};
    EventManager::Instance().AddUIEventListener<&Counter::On>(EventID::UI_UPDATE_CUTOUT, &counter);

    host::Object* setting = ui.GetSingleUI(UIType::SettingView, true);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->name, "SettingView");
    EXPECT_EQ(setting->transform().parent(), ui.GetCanvasRoot());
    // The second request returns the cached object and does not build another.
    EXPECT_EQ(ui.GetSingleUI(UIType::SettingView, false), setting);
    EXPECT_EQ(cutouts, 1);  // only with the layer refresh

    auto* canvas = setting->GetComponent<host::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, host::ui::RenderMode::ScreenSpaceCamera);
    // SettingView is a Dialog in the table, so it is drawn through the shared UI camera.
    EXPECT_EQ(canvas->worldCamera, ui.GetUICamera());
    EXPECT_EQ(canvas->sortingLayerName, "ForwardUI");
    EXPECT_TRUE(canvas->overrideSorting);
    auto* scaler = setting->GetComponent<host::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, host::ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution.x, 1080);
    EXPECT_EQ(scaler->referenceResolution.y, 1920);
    // The table's value 1 arrives here as Expand.
    EXPECT_EQ(scaler->screenMatchMode, host::ui::ScreenMatchMode::Expand);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    EXPECT_EQ(setting->layer, host::Layers::NameToLayer("ForwardUI"));

    host::Object* tip = ui.GetSingleUI(UIType::TipView, true);
    // TipView is an Overlay in the table, so its canvas is drawn over the screen and not through
    // the UI camera.
    EXPECT_EQ(tip->GetComponent<host::ui::Canvas>()->renderMode, host::ui::RenderMode::ScreenSpaceOverlay);

    host::Ref<host::Object> old = setting;
    // The cache entry has to go together with the object, or the next request would return a
    // destroyed view.
    ui.DestroySingleUI(UIType::SettingView);
    Frames(1);
    EXPECT_FALSE(old);
    host::Object* rebuilt = ui.GetSingleUI(UIType::SettingView, true);
    ASSERT_NE(rebuilt, nullptr);
    // TipView and the rebuilt SettingView; the destroyed one no longer counts.
    EXPECT_EQ(ui.GetCanvasRoot()->childCount(), 2);
}

TEST_F(UIManagerTest, TheLatestShownViewSortsOnTopAndAReshownViewMovesUp) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SettingView));
    auto order = [](const UIType& t) {
        return ViewObject(t)->GetComponent<host::ui::Canvas>()->sortingOrder;
    };
    EXPECT_EQ(order(UIType::MapView), 100);
    EXPECT_EQ(order(UIType::SettingView), 200);

    // No time is stepped after this pop, so SettingView is still playing its exit animation. It
    // remains active and keeps a place in the order.
    Stack().Pop(UIType::SettingView, true);
    Stack().Push(Ctx(UIType::GameView));
    Stack().Push(Ctx(UIType::MapView));  // a different class: a new push, the cached map view
    // MapView moved from first to last, and the orders were handed out anew: SettingView fell from
    // 200 to 100, GameView took 200 and MapView 300.
    EXPECT_EQ(order(UIType::SettingView), 100);
    EXPECT_EQ(order(UIType::GameView), 200);
    EXPECT_EQ(order(UIType::MapView), 300);
    // Sorting follows the order of the root's children, so the topmost view is the third child.
    EXPECT_EQ(&ViewObject(UIType::MapView)->transform(), &UIManager::Instance().GetCanvasRoot()->GetChild(2));
    EXPECT_EQ(UIManager::Instance().GetLastLayerIndex(), 300);
    // All three count as active, the leaving SettingView included.
    EXPECT_EQ(UIManager::Instance().GetActiveView().size(), 3u);
}

TEST_F(UIManagerTest, TheLastLayerIndexIsZeroWithOnlyInactiveViews) {
    // Nothing has been built yet, which gives the same zero as having only inactive views.
    EXPECT_EQ(UIManager::Instance().GetLastLayerIndex(), 0);
    UIManager::Instance().GetSingleUI(UIType::MapView, true)->SetActive(false);
    UIManager::Instance().GetSingleUI(UIType::GameView, true)->SetActive(false);
    EXPECT_EQ(UIManager::Instance().GetLastLayerIndex(), 0);
    ViewObject(UIType::MapView)->SetActive(true);
    // GameView was built later but is inactive, so it does not raise the result to 200.
    EXPECT_EQ(UIManager::Instance().GetLastLayerIndex(), 100);
}

TEST_F(UIManagerTest, RenderersInAViewFollowItsCanvasOrder) {
    host::Object* map = UIManager::Instance().GetSingleUI(UIType::MapView, true);
    host::Object* effect = host::CreateObject("Effect", map);
    auto* layer = effect->AddComponent<UIAutoLayer>();
    auto* sprite = host::CreateObject("Glow", effect)->AddComponent<host::SpriteRenderer>();
    // The renderer's own order is an offset within the view: it is added to the order of the
    // canvas.
    sprite->sortingOrder = 5;
    UIManager::Instance().GetSingleUI(UIType::GameView, true);
    UIManager::Instance().GetSingleUI(UIType::MapView, true);  // re-shown: now second
    // MapView is now second and has order 200, so the sprite lands on 200 + 5.
    EXPECT_EQ(layer->order(), 200);
    EXPECT_EQ(sprite->sortingOrder, 205);
    EXPECT_EQ(sprite->sortingLayerName, "ForwardUI");
    UIManager::Instance().GetSingleUI(UIType::GameView, true);
    // MapView is first again, so the sprite gets 100 + 5. The sum starts from the original 5 each
    // time; adding to the last result would let the order drift upwards.
    EXPECT_EQ(sprite->sortingOrder, 105);
}

TEST_F(UIManagerTest, PreloadingFindsATemplateOnALaterFrameAndReportsAMissingOne) {
    UIManager& ui = UIManager::Instance();
    int done = 0;
    ui.PreloadObject(UIType::MapView, [&] { ++done; });
    // The call returns before the template is there; the callback marks the moment it is.
    EXPECT_FALSE(ui.IsLoaded(UIType::MapView));
    Frames(2);
    EXPECT_TRUE(ui.IsLoaded(UIType::MapView));
    EXPECT_EQ(done, 1);
    ui.PreloadObject(UIType::MapView, [&] { ++done; });  // already loaded: nothing happens
    Frames(2);
    // The callback is not run for a template that is already loaded, so code waiting for it has to
    // ask IsLoaded first.
    EXPECT_EQ(done, 1);

    host::LogRecorder log;
    bool finished = false;
    // The coroutine uses the lambda's captures after it is suspended, so the lambda is kept in a
    // variable that outlives the task and is not a temporary.
    auto task = [&]() -> host::Task {
        co_await ui.PreLoadObject(UIType::WinView);
        finished = true;
    };
    engine->tasks().Start(task());
    Frames(2);
    // The wait ends although the load failed. A missing template must not leave the task hanging.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log.Contains("Load ui asset object failure:View/Dialogs/WinView"));
    EXPECT_FALSE(ui.IsLoaded(UIType::WinView));
    EXPECT_EQ(ui.GetSingleUI(UIType::WinView, true), nullptr);
}

TEST_F(UIManagerTest, AnalyticsGoThroughTheFacade) {
    // A flat list read as name and value in turn: four strings become two parameters.
    const std::string pairs[] = {"Page", "MapView", "source", "BtnPlay"};
    UIManager::Instance().SendAnalytics("Button_Click", pairs);
    // The other overload takes the parameters as a finished map.
    UIManager::Instance().SendAnalytics("Level_Start", AnalyticsParams{{"level", "3"}});
    auto events = Analytics();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].second, (AnalyticsParams{{"Page", "MapView"}, {"source", "BtnPlay"}}));
    EXPECT_EQ(events[1].first, "Level_Start");
}

TEST_F(UIManagerTest, ALocalisedLabelMadeBeforeTheTableArrivesShowsItWhenItDoes) {
    // Starts again without a table, whatever was loaded before, so the label has to wait for the
    // delivery.
    LangProxy::Reset();
    langtest::DeferredLoader loader;
    LangProxy::Instance().loader = loader.Loader();
    LangProxy::Instance().Init({});

    host::Object* title = host::CreateObject("Title");
    auto* text = title->AddComponent<host::ui::Text>();
    text->SetText("template");
    auto* label = title->AddComponent<LocalizedLabel>();
    label->TextID("LB_FREE");
    // Setting the key has already replaced the text that was on the label.
    EXPECT_EQ(text->text, "LB_FREE");  // the key, until the table is there

    loader.Deliver(langtest::Pack(langtest::SmallTable()));
    EXPECT_EQ(text->text, "免费");
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(text->text, "Free");

    // A copy shows the same key on its own text.
    host::Object* copy = host::Instantiate(*title);
    EXPECT_EQ(copy->GetComponent<host::ui::Text>()->text, "Free");
    EXPECT_EQ(copy->GetComponent<LocalizedLabel>()->TextID(), "LB_FREE");
    // Switching back shows that the copy listens for itself and does not merely hold the text it
    // was copied with.
    LangProxy::Instance().ChangeLanguage("CHINESESIMPLIFIED");
    EXPECT_EQ(copy->GetComponent<host::ui::Text>()->text, "免费");

    // A destroyed label is no longer called.
    host::Destroy(title);
    // The destroyed object goes with this frame. The change that follows must reach the copy and
    // no longer call the original label.
    Frames(1);
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(copy->GetComponent<host::ui::Text>()->text, "Free");
}

TEST_F(UIManagerTest, ResLoadsByTypeAtOnceOrOnALaterFrame) {
    // The result type decides how a failure looks: an empty optional for values, null for a clip
    // pointer.
    EXPECT_TRUE(Res::Load<std::string>("game_configuration").has_value());
    EXPECT_NE(Res::Load<host::AudioClipPtr>("audio/UI/Button"), nullptr);
    EXPECT_FALSE(Res::Load<Res::Bytes>("Nope/Nothing").has_value());

    host::LogRecorder log;
    std::optional<std::string> text;
    // Starts as a real clip, so the null at the end proves that the callback assigned it.
    host::AudioClipPtr clip = std::make_shared<host::AudioClip>("x", "x", 1.0f);
    int calls = 0;
    Res* res = Res::Instance();
    ASSERT_NE(res, nullptr);
    res->LoadAsync<std::string>("game_configuration", Res::TXT_BYTES, [&](std::optional<std::string> t) {
        text = std::move(t);
        ++calls;
    });
    // A text asked for as a clip is of another type: the callback gets none.
    res->LoadAsync<host::AudioClipPtr>(
        "game_configuration", Res::AUDIO_AUTO,
        [&](host::AudioClipPtr c) {
            clip = std::move(c);
            ++calls;
        },
        Res::GROUP_AUDIO);
    EXPECT_TRUE(log.Contains("Load Start:game_configuration"));
    // The same text loads at once through Load, but asynchronous callbacks never run inside the
    // request.
    EXPECT_EQ(calls, 0);
    Frames(2);
    // Both callbacks run, the one without a result too, so a caller can count on an answer.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(text.has_value());
    EXPECT_EQ(clip, nullptr);
    EXPECT_TRUE(log.Contains("Load Success:game_configuration"));
    EXPECT_TRUE(log.Contains("Load CallBack:game_configuration"));
    EXPECT_TRUE(log.Contains("Load CallBack:null"));
}

}  // namespace
}  // namespace brixel::testing
