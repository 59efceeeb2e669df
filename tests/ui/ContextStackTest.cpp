/*
 * Checks the context stack from the outside: it pushes and pops contexts, then looks at which
 * contexts remain, which view callbacks ran and in what order, and what was logged, played or sent
 * to analytics. View callbacks land in one list that TakeCalls hands over and empties, so a test
 * compares just what happened since its last take, and a bare TakeCalls drops the set-up calls.
 * Animations, delayed pops and loading are stepped with RunFor, in seconds, and Frames, so many
 * checks sit in pairs just before and just after a deadline.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "services/AnalyticsDefine.h"
#include "ui/EventManager.h"
#include "ui/HUIEventManager.h"

namespace brixel::testing {
namespace {

using ContextStack = ViewFixture;
using Calls = std::vector<std::string>;

// A second context of the class and view type already on top is dropped. The stack keeps the first
// object and enters its view again with it, so the level stays 1 and the 2 is lost.
TEST_F(ContextStack, SameClassPushReentersTheTopViewWithTheOldContext) {
    auto first = std::make_shared<MapContext>(1);
    Stack().Push(first);
    Stack().Push(std::make_shared<MapContext>(2));

    ASSERT_EQ(Stack().contexts().size(), 1u);
    EXPECT_EQ(Stack().PeekOrNull(), first);
    auto* view = ViewObject(UIType::MapView)->GetComponent<PlainView>();
    EXPECT_EQ(view->mContext, first);
    EXPECT_EQ(view->entered, first);
    EXPECT_EQ(std::static_pointer_cast<MapContext>(view->mContext)->level, 1);
    // Two enters with no pause between them, because the top does not change.
    EXPECT_EQ(TakeCalls(), (Calls{"MapView.OnEnter", "MapView.OnEnter"}));
}

// Sharing a class is not enough to count as a repeated push; the view type has to match as well.
TEST_F(ContextStack, OneContextClassForTwoViewTypesPushesBoth) {
    // Simple screens share a context class; the second one must still open.
    Stack().Push(Ctx(UIType::SettingView));
    // Push without a second argument pauses the old top, which is why OnPause stands between the
    // two enters.
    Stack().Push(Ctx(UIType::GameView));
    ASSERT_EQ(Stack().contexts().size(), 2u);
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::GameView);
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnEnter", "SettingView.OnPause", "GameView.OnEnter"}));
}

// The second argument of Push decides whether the old top is paused, that of Pop whether the new
// top is resumed. The two are independent, so a view can be resumed without having been paused.
TEST_F(ContextStack, PushPausesTheTopOnlyWhenAskedAndPopResumesTheNewTop) {
    Stack().Push(std::make_shared<MapContext>(1));
    // MapView is not told that it is covered: the list goes from its enter straight to the enter
    // of SettingView.
    Stack().Push(Ctx(UIType::SettingView), false);
    Stack().Push(Ctx(UIType::GameView), true);
    EXPECT_EQ(TakeCalls(),
              (Calls{"MapView.OnEnter", "SettingView.OnEnter", "SettingView.OnPause", "GameView.OnEnter"}));

    Stack().Pop(UIType::GameView, true);
    // Popped without resuming: MapView becomes the top again, but gets no OnResume.
    Stack().Pop(UIType::SettingView, false);
    EXPECT_EQ(TakeCalls(), (Calls{"GameView.OnExit", "SettingView.OnResume", "SettingView.OnExit"}));
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::MapView);
}

// Popping a view type that lies below the top takes out that one context and keeps the order of
// the others. The resume still goes to the top, here GameView, which was on top all along.
TEST_F(ContextStack, ABuriedPopRemovesItsContextAndResumesTheTop) {
    Stack().Push(std::make_shared<MapContext>(1));
    auto setting = Ctx(UIType::SettingView);
    Stack().Push(setting);
    Stack().Push(Ctx(UIType::GameView));
    TakeCalls();

    Stack().Pop(UIType::SettingView, true);
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnExit", "GameView.OnResume"}));
    ASSERT_EQ(Stack().contexts().size(), 2u);
    EXPECT_EQ(Stack().contexts()[0]->ViewType, &UIType::MapView);
    EXPECT_EQ(Stack().contexts()[1]->ViewType, &UIType::GameView);
    // The removed context stays reachable here after it has left the stack.
    EXPECT_EQ(Stack().popPreContext, setting);

    // A type that is not on the stack still resumes the top.
    Stack().Pop(UIType::WinView, true);
    // There is no OnExit in the list, because nothing was removed.
    EXPECT_EQ(TakeCalls(), (Calls{"GameView.OnResume"}));
    EXPECT_EQ(Stack().contexts().size(), 2u);
}

// A view is hidden by moving it to the OutUI layer, which the UI camera does not show, and brought
// back by moving it to ForwardUI. It is not deactivated for this. Whether a new top hides the
// views below depends on its camera type in the view table.
TEST_F(ContextStack, AFullScreenTopHidesTheViewsBelowAndAnOverlayOrDialogDoesNot) {
    const int forward = host::Layers::NameToLayer("ForwardUI");
    const int out = host::Layers::NameToLayer("OutUI");
    // mapLayer is the layer MapView must be on while top lies over it.
    struct Case {
        const UIType* top;
        int mapLayer;
    } cases[] = {
        {&UIType::GameView, out},              // Normal
        {&UIType::SettingView, forward},       // Dialog
        {&UIType::SceneLoadingView, forward},  // Overlay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top->Name);
        Stack().Push(std::make_shared<MapContext>(1));
        Stack().Push(Ctx(*c.top));
        EXPECT_EQ(LayerOf(*c.top), forward);
        EXPECT_EQ(LayerOf(UIType::MapView), c.mapLayer);
        // Children follow their view.
        host::Object* map = ViewObject(UIType::MapView);
        // Each object carries its own layer, so moving the view alone would leave its children
        // visible.
        for (int i = 0; i < map->transform().childCount(); ++i)
            EXPECT_EQ(map->transform().GetChild(i).object().layer, c.mapLayer);

        Stack().Pop(*c.top, true);
        // Holds for all three cases: the map has either come back to ForwardUI or never left it.
        EXPECT_EQ(LayerOf(UIType::MapView), forward);
        // Without an empty stack the next round would find the old MapContext on top and re-enter
        // it instead of pushing a new one.
        Stack().PopAll();
    }
}

TEST_F(ContextStack, PopAllKeepsOnlyTheListedViewTypes) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SceneLoadingView));
    Stack().Push(Ctx(UIType::SettingView));
    Stack().Push(Ctx(UIType::GameView));
    TakeCalls();

    // The list names the view types to spare. Three of the four contexts go, and SceneLoadingView
    // is resumed twice: once when SettingView above it leaves and it becomes the top, and once
    // when MapView is popped from beneath it.
    Stack().PopAll({&UIType::SceneLoadingView});
    ASSERT_EQ(Stack().contexts().size(), 1u);
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::SceneLoadingView);
    // From the top down, each pop resuming the new top.
    EXPECT_EQ(TakeCalls(),
              (Calls{"GameView.OnExit", "SettingView.OnResume", "SettingView.OnExit",
                     "SceneLoadingView.OnResume", "MapView.OnExit", "SceneLoadingView.OnResume"}));

    // With no list nothing is spared, and an empty stack gives null.
    Stack().PopAll();
    EXPECT_EQ(Stack().PeekOrNull(), nullptr);
}

// A context goes on the stack even when its view cannot be built, so the stack can hold entries
// without a view. Later pushes and pops have to cope with them.
TEST_F(ContextStack, AMissingTemplateOrViewBehaviourLeavesTheContextWithoutAView) {
    host::LogRecorder log;
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::HomeView));  // no template
    // A missing template is logged twice, once by the load and once by the push.
    EXPECT_TRUE(log.Contains("Load ui asset object failure:View/HomeView"));
    EXPECT_TRUE(log.Contains("Push: no view for path : View/HomeView name : HomeView"));
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::HomeView);
    EXPECT_EQ(UIManager::Instance().FindBuiltUI(UIType::HomeView), nullptr);
    EXPECT_FALSE(UIManager::Instance().IsLoaded(UIType::HomeView));

    Stack().Push(Ctx(UIType::GuideView));  // a template without a view behaviour
    EXPECT_TRUE(log.Contains("Push: no view for path : View/GuideView name : GuideView"));
    EXPECT_EQ(Stack().contexts().size(), 3u);

    // Popping views that never showed works and resumes what is below.
    TakeCalls();
    // This pop makes HomeView the top, which has no view to resume. The one call in the list comes
    // from the second pop, when MapView is on top again.
    Stack().Pop(UIType::GuideView, true);
    Stack().Pop(UIType::HomeView, true);
    EXPECT_EQ(TakeCalls(), (Calls{"MapView.OnResume"}));
    Frames(2);

    // Nothing was cached: a template registered later is found.
    RegisterProbe(UIType::HomeView, Probe::Plain);
    Stack().Push(Ctx(UIType::HomeView));
    EXPECT_NE(ViewObject(UIType::HomeView), nullptr);
}

TEST_F(ContextStack, PushesAndPopsAreRecordedAsPageEvents) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SettingView));
    Stack().Pop(UIType::SettingView, true);
    auto events = Analytics();
    // Three events, not four: MapView returning to the top after the pop does not send another
    // Page_Show.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (std::pair<std::string, AnalyticsParams>{"Page_Show", {{"Page", "MapView"}}}));
    EXPECT_EQ(events[1], (std::pair<std::string, AnalyticsParams>{"Page_Show", {{"Page", "SettingView"}}}));
    EXPECT_EQ(events[2], (std::pair<std::string, AnalyticsParams>{"Page_Close", {{"Page", "SettingView"}}}));
}

// Takes one animated view through enter, pause, resume and exit. Each state starts with its
// callback at once and reports its end with a separate one when the clip is over.
TEST_F(ContextStack, AnimatedViewPlaysItsStatesAndEndsEachAfterItsClip) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SettingView));
    auto* view = ViewObject(UIType::SettingView)->GetComponent<AnimateView>();
    host::Animator* animator = view->_animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(view->exitAnimationLength, 0.4f);
    EXPECT_TRUE(animator->IsInState("OnEnter"));
    // The enter clip is still running after 0.25 s and has ended by 0.35 s, so its end callback
    // falls between the two takes.
    RunFor(0.25f);
    EXPECT_EQ(TakeCalls(), (Calls{"MapView.OnEnter", "MapView.OnPause", "SettingView.OnEnter"}));
    RunFor(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnEnterAnimateEnd"}));

    // Pushing over it with pausing plays "OnPause"; popping that with resuming plays "OnResume".
    Stack().Push(Ctx(UIType::GameView), true);
    EXPECT_TRUE(animator->IsInState("OnPause"));
    RunFor(0.25f);
    EXPECT_EQ(TakeCalls(),
              (Calls{"SettingView.OnPause", "GameView.OnEnter", "SettingView.OnPauseAnimateEnd"}));
    Stack().Pop(UIType::GameView, true);
    EXPECT_TRUE(animator->IsInState("OnResume"));
    RunFor(0.3f);
    EXPECT_EQ(TakeCalls(),
              (Calls{"GameView.OnExit", "SettingView.OnResume", "SettingView.OnResumeAnimateEnd"}));

    // A pop keeps the view up while its exit animation plays.
    Stack().Pop(UIType::SettingView, true);
    EXPECT_TRUE(animator->IsInState("OnExit"));
    // The exit clip lasts 0.4 s: at 0.35 s the view is still active, at 0.45 s it is not. It is
    // deactivated and not destroyed, which is why the view pointer can still be used below.
    RunFor(0.35f);
    EXPECT_TRUE(view->object().activeSelf());
    RunFor(0.1f);
    EXPECT_FALSE(view->object().activeSelf());

    // A new state cancels the running one's end.
    view->SetAnimatorState(nullptr, "OnEnter");
    view->SetAnimatorState(nullptr, "OnPause");
    // Drops the calls made by the pop, so that only animation ends remain to be compared.
    TakeCalls();
    // Half a second is enough for both clips. If the first state's end were still pending, the
    // list would also hold OnEnterAnimateEnd.
    RunFor(0.5f);
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnPauseAnimateEnd"}));
}

// With no clip to wait for, the end callback follows its state's callback within the same Push or
// Pop. No frame is stepped here, and the popped view is already inactive.
TEST_F(ContextStack, AStateWithoutAClipEndsAtOnceAndAnUnknownNameIsLogged) {
    Stack().Push(Ctx(UIType::PauseView));  // an animated view without an animator
    EXPECT_EQ(TakeCalls(), (Calls{"PauseView.OnEnter", "PauseView.OnEnterAnimateEnd"}));
    Stack().Pop(UIType::PauseView, true);
    EXPECT_EQ(TakeCalls(), (Calls{"PauseView.OnExit", "PauseView.OnExitAnimateEnd"}));
    EXPECT_FALSE(ViewObject(UIType::PauseView)->activeSelf());
    host::LogRecorder log;
    // An unknown state name leads to a log line and not to an exception.
    ViewObject(UIType::PauseView)->GetComponent<AnimateView>()->SetAnimatorState(nullptr, "Wobble");
    EXPECT_TRUE(log.Contains("SetAnimatorState failured:0 Wobble"));
}

TEST_F(ContextStack, ABreathingObjectSwellsToElevenTenthsAndBackEachSecond) {
    Stack().Push(Ctx(UIType::SettingView));
    auto* view = ViewObject(UIType::SettingView)->GetComponent<AnimateView>();
    host::Object* icon = host::CreateObject("Icon", &view->object());
    host::TweenHandle breath = view->PlayBreathAnim(icon, 2);  // twice as fast
    // At speed 2 a full breath takes one second: 0.25 s is on the way up, 0.5 s the peak of 1.1,
    // 1.0 s back at 1.0 and 1.5 s the peak again. The checks at these moments fix both the period
    // and the repetition.
    RunFor(0.25f);
    EXPECT_GT(icon->transform().localScale.x, 1.0f);
    EXPECT_LT(icon->transform().localScale.x, 1.1f);
    RunFor(0.25f);
    EXPECT_NEAR(icon->transform().localScale.x, 1.1f, 0.005f);
    RunFor(0.5f);
    EXPECT_NEAR(icon->transform().localScale.y, 1.0f, 0.005f);
    RunFor(0.5f);
    EXPECT_NEAR(icon->transform().localScale.x, 1.1f, 0.005f);
    EXPECT_TRUE(breath.IsActive());  // for ever

    host::LogRecorder log;
    // A null object gives a handle that is not active, plus a log line.
    EXPECT_FALSE(view->PlayBreathAnim(nullptr).IsActive());
    EXPECT_TRUE(log.Contains("PlayBreathAnim error: ,rootTf is null"));
}

TEST_F(ContextStack, AnimatedViewsPlayTheFlyInAtOnceAndTheFlyOutLater) {
    Stack().Push(Ctx(UIType::SettingView));
    EXPECT_EQ(PlayedClips().back(), "audio/UI/audio_pause_in");
    Stack().Pop(UIType::SettingView, true);
    // Still the entry sound: the exit sound has been started by the pop but waits its 0.1 s.
    EXPECT_EQ(PlayedClips().back(), "audio/UI/audio_pause_in");
    RunFor(0.1f);
    EXPECT_EQ(PlayedClips().back(), "audio/UI/audio_pause_out");
}

TEST_F(ContextStack, SafeAreaFollowsAPopAtOnceOrAfterTheAnimatedExit) {
    int first = 0, second = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } a{&first}, b{&second};
    // One listener for each manager on the event of the same name, so the two counts tell which
    // manager sent it.
    EventManager::Instance().AddUIEventListener<&Counter::On>(EventID::UI_UPDATE_CUTOUT, &a);
    HUIEventManager::Instance().AddUIEventListener<&Counter::On>(enUIEventID::UI_UPDATE_CUTOUT, &b);

    // Under a plain view: the second manager at once.
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::GameView));
    // Showing views can raise the event too, so the counts restart here and measure the pop alone.
    first = second = 0;
    Stack().Pop(UIType::GameView, true);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    // Under an animated view: the first manager, once its exit animation has had time.
    Stack().Push(Ctx(UIType::SettingView));
    Stack().Push(Ctx(UIType::GameView));
    first = second = 0;
    Stack().Pop(UIType::GameView, true);
    // The wait follows the 0.4 s exit length of SettingView, although it is GameView that leaves:
    // nothing at 0.35 s, one event at 0.45 s.
    RunFor(0.35f);
    EXPECT_EQ(first, 0);
    RunFor(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(ContextStack, ATipReplacesTheShownTipWithoutPausingAndLeavesAfterItsDuration) {
    Stack().Push(std::make_shared<MapContext>(1));
    TakeCalls();
    Stack().PushTip("网络异常", 2);
    Stack().PushTip("LB_NOT_A_KEY", 2);  // the first is popped at once
    // MapView and one tip, not two tips: the second PushTip removed the first before adding its
    // own.
    ASSERT_EQ(Stack().contexts().size(), 2u);
    auto tip = std::dynamic_pointer_cast<TipContext>(Stack().PeekOrNull());
    ASSERT_NE(tip, nullptr);
    // The content has the form of a language key, yet it reaches the label unchanged.
    EXPECT_EQ(tip->content, "LB_NOT_A_KEY");
    host::Object* view = ViewObject(UIType::TipView);
    EXPECT_EQ(view->transform().Find("Content")->object().GetComponent<host::ui::Text>()->text,
              "LB_NOT_A_KEY");
    // Tips never pause the view below; popping the first resumed it.
    EXPECT_EQ(TakeCalls(), (Calls{"MapView.OnResume"}));

    // Just past the two seconds, the tip has popped itself.
    RunFor(2.05f);
    EXPECT_EQ(Stack().contexts().size(), 1u);

    // The message is appended to a fixed text and a colon, and shown as an ordinary tip for two
    // seconds.
    Stack().HintNetError("timeout");
    tip = std::dynamic_pointer_cast<TipContext>(Stack().PeekOrNull());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->content, "网络异常:timeout");
    EXPECT_FLOAT_EQ(tip->duraction, 2);
}

TEST_F(ContextStack, ADialogShowsItsLocalisedTitleAndItsButtonsPopItWithClickAndSound) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::DialogView));
    host::Object* dialog = ViewObject(UIType::DialogView);
    EXPECT_EQ(dialog->transform().Find("Title")->object().GetComponent<host::ui::Text>()->text, "离开关卡");

    auto* ok = dialog->transform().Find("BtnOk")->object().GetComponent<host::ui::Button>();
    // The click handler is called directly, so no pointer input is needed. The pop happens inside
    // this call.
    ok->onClick();
    EXPECT_TRUE(dialog->GetComponent<SimpleDialogView>()->isOk);
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::MapView);
    EXPECT_EQ(PlayedClips().back(), "audio/UI/audio_btn");  // before the fly-out, which waits 0.1 s
    bool clicked = false;
    // Page events are recorded in the same list, so the click is searched for and not expected at
    // a fixed place.
    for (const auto& [id, params] : Analytics())
        if (id == "Button_Click") {
            clicked = true;
            // Page is the name of the view and source the name of the button's object.
            EXPECT_EQ(params, (AnalyticsParams{{"Page", "DialogView"}, {"source", "BtnOk"}}));
        }
    EXPECT_TRUE(clicked);

    // The close button pops it too; the cached view comes back.
    Stack().Push(Ctx(UIType::DialogView));
    EXPECT_EQ(ViewObject(UIType::DialogView), dialog);
    dialog->transform().Find("BtnClose")->object().GetComponent<host::ui::Button>()->onClick();
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::MapView);
}

// Follows a popup from its request to the end of its host. A view holds one popup at a time, under
// a root object that exists only while the popup does, and closing the popup also takes the view
// off the stack.
TEST_F(ContextStack, ClosingAPopupHostedInAViewPopsTheViewHalfASecondLater) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SettingView));
    auto* view = ViewObject(UIType::SettingView)->GetComponent<BaseView>();
    Tessel::Popup* opened = nullptr;
    view->OpenPopup(
        "Popups/TestPopup", [&](Tessel::Popup* p) { opened = p; }, true);
    host::LogRecorder log;
    // The place counts as taken from the first request on, before there is a popup to point to.
    view->OpenPopup("Popups/TestPopup");  // still loading: refused
    EXPECT_TRUE(log.Contains("Popup 不为空。 无法打开新的"));
    // Loading finishes on a later frame; by then the popup is attached and the callback has
    // received it.
    Frames(2);

    ASSERT_NE(view->_popup.Get(), nullptr);
    EXPECT_EQ(opened, view->_popup.Get());
    host::Transform* root = view->object().transform().Find(BaseView::POPUP_ROOT);
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->localScale.x, 0.75f);
    EXPECT_EQ(opened->transform().parent(), root);

    RunFor(0.3f);  // the view's entry animation has ended
    TakeCalls();
    opened->Close();
    EXPECT_TRUE(opened->animator->IsInState("Close"));
    // The pop comes half a second after Close: not yet at 0.45 s, done at 0.55 s.
    RunFor(0.45f);
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::SettingView);
    RunFor(0.1f);
    EXPECT_EQ(Stack().PeekOrNull()->ViewType, &UIType::MapView);
    // No OnExitAnimateEnd yet, as the view's 0.4 s exit clip has only just begun.
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnExit", "MapView.OnResume"}));
    EXPECT_EQ(view->_popup.Get(), nullptr);
    // The reference to the popup is already null, but its root needs another frame to disappear.
    Frames(1);
    EXPECT_EQ(view->object().transform().Find(BaseView::POPUP_ROOT), nullptr);
}

TEST_F(ContextStack, PoppingAViewDestroysItsPopupWithoutASecondPop) {
    Stack().Push(std::make_shared<MapContext>(1));
    Stack().Push(Ctx(UIType::SettingView));
    auto* view = ViewObject(UIType::SettingView)->GetComponent<BaseView>();
    view->OpenPopup("Popups/TestPopup");
    Frames(2);
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, where
    // a raw pointer would dangle.
    host::Ref<Tessel::Popup> popup = view->_popup;
    ASSERT_TRUE(popup);
    TakeCalls();

    Stack().Pop(UIType::SettingView, true);
    Frames(2);
    EXPECT_FALSE(popup);
    // One exit and one resume, so the loss of the popup has not popped MapView as well.
    // OnExitAnimateEnd is missing, which shows that the popup does not wait for the view's exit
    // animation.
    EXPECT_EQ(TakeCalls(), (Calls{"SettingView.OnExit", "MapView.OnResume"}));
    EXPECT_EQ(Stack().contexts().size(), 1u);
}

TEST_F(ContextStack, AMissingPopupTemplateHostsNothing) {
    Stack().Push(Ctx(UIType::SettingView));
    auto* view = ViewObject(UIType::SettingView)->GetComponent<BaseView>();
    host::LogRecorder log;
    // The failure shows only in the log. Neither a popup nor an empty root may stay behind in the
    // view.
    view->OpenPopup("Popups/Nope");
    Frames(2);
    EXPECT_TRUE(log.Contains("Popups/Nope"));
    EXPECT_EQ(view->_popup.Get(), nullptr);
    EXPECT_EQ(view->object().transform().Find(BaseView::POPUP_ROOT), nullptr);
    view->OpenPopup("Popups/TestPopup");  // the failed load does not block the next
    Frames(2);
    EXPECT_NE(view->_popup.Get(), nullptr);
}

}  // namespace
}  // namespace brixel::testing
