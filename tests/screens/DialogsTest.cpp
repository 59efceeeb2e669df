// The two-button dialog (when its actions run, the interstitial after it, its texts), the exit
// and quit confirmations, the tips, the level map's settings dialog and the item button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Input.h"
#include "host/Prefs.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "screens/BtnUseItem.h"
#include "screens/DialogScreens.h"
#include "screens/DialogView.h"
#include "screens/SettingContext.h"
#include "screens/SettingView.h"
#include "screens/TipView.h"
#include "services/ShakeUtils.h"
#include "ui/AudioManager.h"
#include "ui/DialogContext.h"
#include "ui/ViewFixture.h"

namespace brixel::testing {
namespace {

constexpr float EXIT_ANIMATION = 0.2f;  // the dialogs' "OnExit" clip

// Messages of one key, as they were sent.
template <class T>
struct Heard {
    // Registers this object's address, and the destructor takes it off again. A copy would not be
    // registered, so keep the object where it was built for as long as it has to listen.
    explicit Heard(MsgKey key) : key(key) { Message::AddListener<&Heard::On>(key, this); }
    ~Heard() { Message::RemoveListener<&Heard::On>(key, this); }
    // A message without a payload is noted as T{}, for example 0 for an int, so it still counts. A
    // payload of a type other than T makes any_cast throw.
    void On(const std::any& a) { values.push_back(a.has_value() ? std::any_cast<T>(a) : T{}); }
    MsgKey key;
    std::vector<T> values;
};

// Puts the real dialogs on the context stack and drives them through their buttons or through
// pointer input. The recorder keeps its lines for the length of a test, so a test that opens
// several dialogs compares counts from before and after.
class Dialogs : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        RegisterDialogScreens();  // the real screens over the probes
    }

    template <class V>
    V* View(const UIType& type) {
        // Null when the object has not been built or has no such component. Closing a dialog hides
        // its object, and the next push shows it again, so tests go on using a pointer fetched
        // before the close.
        host::Object* o = ViewObject(type);
        return o ? o->GetComponent<V>() : nullptr;
    }
    // Whether the object is switched on, which is a separate matter from OnStack: a closing tip
    // has left the stack while it is still visible.
    bool Showing(const UIType& type) {
        host::Object* o = ViewObject(type);
        return o && o->activeSelf();
    }
    // Types are compared by address, so a context has to point at the shared UIType object; an
    // equal copy would not match.
    bool OnStack(const UIType& type) const {
        for (const auto& c : Stack().contexts())
            if (c->ViewType == &type) return true;
        return false;
    }
    // Interstitial requests seen so far, by source.
    int Interstitials(std::string_view source) const {
        // The full stop belongs to the match: without it, a source would also count the lines of a
        // longer source that begins with the same name.
        const std::string line = "AdTool tag:Int Show , source:" + std::string(source) + ".";
        int n = 0;
        for (const auto& l : log.Lines()) n += l.find(line) != std::string::npos;
        return n;
    }
    // Pictures for a look at the screens: written only when BRIXEL_SCREENSHOT_DIR is set.
    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR");
        if (dir) {
            EXPECT_TRUE(engine->SaveScreenshot((std::filesystem::path(dir) / name).string()));
        }
    }
    // A press and release at a screen point, routed as the event system routes a frame's input.
    static void Click(host::Vec2 p) {
        // A new Input for each click, so no button state carries over from the click before. Press
        // and release fall into the same frame.
        host::Input input;
        input.BeginFrame();
        input.PointerPressed(p);
        input.PointerReleased(p);
        host::ui::EventSystem::Current().Process(input);
    }
    static host::Vec2 CentreOf(host::Object& o) { return host::ui::RectOf(o).ScreenRect().Center(); }
    // The handle moves with the value, so its place has to be asked for again before each tap.
    static host::Vec2 KnobOf(host::ui::Slider& s) { return CentreOf(s.handleRect->object()); }
    // A point on the switch's track, `t` of the way from its left to its right end.
    static host::Vec2 TrackAt(host::ui::Slider& s, float t) {
        // On a track that starts at x = 100 and is 200 wide, t = 0.95 gives x = 290, at half the
        // height.
        const host::Rect r = host::ui::RectOf(s.object()).ScreenRect();
        return {r.x + r.w * t, r.y + r.h / 2};
    }
    // Reads what the player sees, after translation, and not the key. The label must be set and
    // must have a Text on its own object, as neither is checked.
    static std::string TextOf(host::Ref<LocalizedLabel>& label) {
        return label->object().GetComponent<host::ui::Text>()->text;
    }

    host::LogRecorder log;
};

TEST_F(Dialogs, WhenTheChosenActionRunsAndTheInterstitialFollows) {
    struct Case {
        const char* what;
        bool isShowAD, isExitAnimCall, pressOk;
        bool runsAtPress;  // else only after the exit animation
    };
    // The two flags act independently: isExitAnimCall moves the action from the press to the end
    // of the exit animation, and isShowAD adds an interstitial request after that animation. The
    // last row sets both.
    const Case cases[] = {
        {"advertised dialog, OK", true, false, true, true},
        {"advertised dialog, second button", true, false, false, true},
        {"action after the animation, OK", false, true, true, false},
        {"advertised, action after the animation", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ok = 0, center = 0;
        auto dialog = std::make_shared<DialogContext>(
            UIType::DialogView, "LB_COMMONT_ALERT", "LB_NO_LEVEL", c.isShowAD, [&] { ++ok; },
            [&] { ++center; });
        dialog->isExitAnimCall = c.isExitAnimCall;
        ContextManager::PushContext(dialog);
        Frames(20);
        auto* view = View<DialogView>(UIType::DialogView);
        ASSERT_NE(view, nullptr);
        // The recorder still holds the requests of earlier rounds. The first two rounds make one
        // each, so the fourth starts at 2 and ends at 3.
        const int adsBefore = Interstitials("DialogView");

        (c.pressOk ? view->btnOk : view->btnCenter)->onClick();
        // A reference, so the checks after the animation see the counter as it is by then.
        const int& chosen = c.pressOk ? ok : center;
        EXPECT_EQ(chosen, c.runsAtPress ? 1 : 0);
        EXPECT_EQ(Interstitials("DialogView"), adsBefore);  // not before the exit animation
        EXPECT_TRUE(Showing(UIType::DialogView));           // it is playing
        RunFor(EXIT_ANIMATION + 0.05f);
        EXPECT_FALSE(Showing(UIType::DialogView));
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(ok + center, 1);  // the other action never runs
        EXPECT_EQ(Interstitials("DialogView"), adsBefore + (c.isShowAD ? 1 : 0));
        // A second press on the closing dialog changes nothing.
        view->btnOk->onClick();
        view->btnCenter->onClick();
        RunFor(0.5f);
        EXPECT_EQ(ok + center, 1);
        EXPECT_FALSE(OnStack(UIType::DialogView));
    }
}

TEST_F(Dialogs, PushDialogRunsItsOkActionAtOnceAndTheInterstitialAfterTheAnimation) {
    int ok = 0;
    // The same outcome as the first row of the table above, reached through the helper and with no
    // second action given.
    DialogContext::PushDialog(
        "LB_COMMONT_ALERT", "LB_NO_LEVEL", [&] { ++ok; }, nullptr, true);
    Frames(20);
    View<DialogView>(UIType::DialogView)->btnOk->onClick();
    EXPECT_EQ(ok, 1);
    // No other dialog has been open in this test, so the plain totals can be checked here.
    EXPECT_EQ(Interstitials("DialogView"), 0);
    RunFor(EXIT_ANIMATION + 0.05f);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Interstitials("DialogView"), 1);
}

TEST_F(Dialogs, TheQuitDialogQuitsOnlyAfterItsExitAnimationInEitherLanguage) {
    // The quit dialog and the exit confirmation share the ExitAffirmView type; they differ in
    // their texts, in whether the close button shows, and in what OK does.
    DialogContext::PushQuitAffirm();
    Frames(20);
    auto* view = View<DialogView>(UIType::ExitAffirmView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->txtTitle), "退出游戏");
    EXPECT_EQ(TextOf(view->txtContent), "确定退出游戏吗？");
    EXPECT_EQ(TextOf(view->txtCenter), "继续游戏");
    EXPECT_TRUE(view->btnClose->object().activeSelf());
    Screenshot("quit_dialog.png");
    // The dialog stays open during the switch: labels already on the screen have to change their
    // texts in place.
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(TextOf(view->txtTitle), "Quit Game");
    EXPECT_EQ(TextOf(view->txtOk), "Quit Game");

    view->btnOk->onClick();
    EXPECT_FALSE(engine->quitRequested());
    // Halfway, at 0.1 s of 0.2 s, the quit must still be waiting. The second half with its margin
    // brings the total to 0.25 s.
    RunFor(EXIT_ANIMATION / 2);
    EXPECT_FALSE(engine->quitRequested());
    RunFor(EXIT_ANIMATION / 2 + 0.05f);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(Interstitials("ExitAffirmView"), 0);
}

TEST_F(Dialogs, ClosingTheQuitDialogWithItsCloseButtonDoesNotQuit) {
    DialogContext::PushQuitAffirm();
    Frames(20);
    View<DialogView>(UIType::ExitAffirmView)->btnClose->onClick();
    // Five times the length of the exit clip, so a quit that was merely delayed would have come
    // through by now.
    RunFor(1);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_FALSE(Showing(UIType::ExitAffirmView));
}

TEST_F(Dialogs, TheExitConfirmationPausesAndResumesOnKeepPlaying) {
    // Must listen before the push, or the pause sent when the dialog opens would be missed.
    Heard<MsgSubType> playState(MsgType::GAME_PLAY_STATE);
    DialogContext::PushExitAffirm("GAME_HOME");
    // True straight after the push, before a single frame has run.
    EXPECT_TRUE(DialogContext::isOpenExit());
    Frames(20);
    auto* view = View<DialogView>(UIType::ExitAffirmView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->txtTitle), "离开关卡");
    EXPECT_EQ(TextOf(view->txtOk), "离开");
    EXPECT_EQ(TextOf(view->txtCenter), "继续玩");
    // Without a close button the choice is between leaving and playing on. The quit dialog does
    // show one.
    EXPECT_FALSE(view->btnClose->object().activeSelf());

    // Playing on hides the dialog and clears the open flag within the press itself, unlike the
    // plain dialogs above, which stay visible until their clip has ended.
    view->btnCenter->onClick();
    EXPECT_FALSE(DialogContext::isOpenExit());
    // Hidden at once, the interstitial still waits for the exit animation.
    EXPECT_FALSE(Showing(UIType::ExitAffirmView));
    EXPECT_EQ(Interstitials("ExitAffirmView"), 0);
    RunFor(EXIT_ANIMATION + 0.05f);
    EXPECT_EQ(Interstitials("ExitAffirmView"), 1);
    // One pause and one resume, in that order; a repeated message would fail this comparison too.
    EXPECT_EQ(playState.values, (std::vector<MsgSubType>{MsgSubType::GAME_PAUSE, MsgSubType::GAME_RESUME}));
}

TEST_F(Dialogs, AnExitConfirmationClearedOffTheStackLeavesTheBackKeyWorking) {
    DialogContext::PushExitAffirm("GAME_HOME");
    Frames(5);
    // No button is pressed here, so the flag has to be cleared by the dialog's removal from the
    // stack. If it were cleared by the buttons alone, it would stay set into the next scene.
    Stack().PopAll();  // a scene change
    EXPECT_FALSE(DialogContext::isOpenExit());
}

TEST_F(Dialogs, ADialogPushedWhileTheLastOneClosesStillGetsItsActionRunOnce) {
    int first = 0, second = 0;
    auto a = std::make_shared<DialogContext>(
        UIType::DialogView, "", "", false, [&] { ++first; }, nullptr);
    ContextManager::PushContext(a);
    Frames(20);
    auto* view = View<DialogView>(UIType::DialogView);
    view->btnOk->onClick();  // its action waits for the exit animation...
    EXPECT_EQ(first, 0);
    // ...which the next dialog cuts short.
    ContextManager::PushContext(std::make_shared<DialogContext>(
        UIType::DialogView, "", "", false, [&] { ++second; }, nullptr));
    // No frame has run since the push, so the push itself must have finished the old dialog and
    // run its waiting action.
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Showing(UIType::DialogView));
    // Both dialogs use the same object. The closing of the first, had it gone on, would hide the
    // second within this second.
    RunFor(1);
    EXPECT_TRUE(Showing(UIType::DialogView));
    // The same view now serves the second context: its press must raise second and leave first at
    // 1.
    view->btnOk->onClick();
    RunFor(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(Dialogs, EmptyKeysKeepTheTemplateTextsOfTheItemUseDialog) {
    // An empty key leaves a label with the text of its template, where a real key would replace
    // it. The last argument picks the view to open in place of the usual DialogView.
    DialogContext::PushDialog("", "", nullptr, nullptr, false, &UIType::ItemUseView);
    Frames(20);
    auto* view = View<DialogView>(UIType::ItemUseView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->txtTitle), "使用道具");
    EXPECT_EQ(TextOf(view->txtContent), "确定要使用这个道具吗？");
    EXPECT_EQ(TextOf(view->txtOk), "确定");
    EXPECT_EQ(TextOf(view->txtCenter), "取消");
    Screenshot("item_use_dialog.png");
}

TEST_F(Dialogs, TheItemButtonAsksWhileTheHintIsSetAndOkClearsItAndUsesTheItem) {
    Heard<int> used(MsgType::USE_ITEM);
    host::Object* o = host::CreateObject("ItemButton");
    auto* button = o->AddComponent<host::ui::Button>();
    auto* item = o->AddComponent<BtnUseItem>();
    item->btn = button;
    Frames(1);
    // A new player starts with the hint set; the first half of the test depends on it.
    ASSERT_TRUE(GameData::HasUseItemHint());

    button->onClick();
    // The press has opened the question instead of sending the message.
    EXPECT_TRUE(used.values.empty());
    Frames(20);
    auto* view = View<DialogView>(UIType::ItemUseView);
    ASSERT_NE(view, nullptr);
    view->btnCenter->onClick();  // no: nothing used, the hint stays
    RunFor(1);
    EXPECT_TRUE(used.values.empty());
    EXPECT_TRUE(GameData::HasUseItemHint());

    button->onClick();
    Frames(20);
    view->btnOk->onClick();
    EXPECT_FALSE(GameData::HasUseItemHint());
    // Sent at the press: the item does not wait for the exit animation.
    EXPECT_EQ(used.values.size(), 1u);
    // Lets the dialog leave the stack, so that the last check can tell that the next press did not
    // open another.
    RunFor(1);
    // Without the hint a press uses the item straight away.
    button->onClick();
    EXPECT_EQ(used.values.size(), 2u);
    EXPECT_FALSE(OnStack(UIType::ItemUseView));
}

// ---------------------------------------------------------------------------------------------
// Tips

TEST_F(Dialogs, ATipStartsClosingAfterItsDurationAndTheDelayAndHidesAfterItsExitAnimation) {
    Stack().PushTip("LB_FULL", 2);
    auto* view = View<TipView>(UIType::TipView);
    ASSERT_NE(view, nullptr);
    // Read before a frame has run: the push already sets the text.
    EXPECT_EQ(view->contextTxt->text, "已满");
    RunFor(0.5f);
    Screenshot("tip.png");
    // 0.5 + 1.6 makes 2.1 s. The duration of 2 s is over, but the delay of 0.15 s after it is not,
    // so the tip is still on the stack.
    RunFor(1.6f);
    EXPECT_TRUE(OnStack(UIType::TipView));
    RunFor(0.1f);  // 2.2 s: past 2.15
    EXPECT_FALSE(OnStack(UIType::TipView));
    EXPECT_TRUE(Showing(UIType::TipView));  // fading out
    RunFor(0.3f);
    EXPECT_FALSE(Showing(UIType::TipView));
}

// A tip too wide for one line wraps inside the screen (1080 canvas units wide) instead of running
// off both sides; a short one after it is one line again in a strip of its width.
TEST_F(Dialogs, ATipTooWideForTheScreenWrapsInsideIt) {
    struct Case {
        const char* key;
        bool wraps;
    };
    // The order counts: the short tip at the end shows that wrapping and the taller strip are
    // undone again. Each tip is pushed 0.3 s after the last, while that one is still up.
    for (const Case& c : {Case{"LB_FULL", false}, Case{"LB_SAVE_FAILED", true}, Case{"LB_NO_LIVES", false}}) {
        Stack().PushTip(c.key, 2);
        RunFor(0.3f);  // faded and scaled in, laid out
        auto* view = View<TipView>(UIType::TipView);
        ASSERT_NE(view, nullptr);
        const host::Rect strip = view->panel->GetComponent<host::ui::RectTransform>()->CanvasRect();
        const host::Rect line = view->contextTxt->rectTransform().CanvasRect();
        SCOPED_TRACE(c.key);
        EXPECT_EQ(view->contextTxt->wrap, c.wraps);
        // In canvas units, 1000 of the 1080 available, which leaves 40 on each side of a centred
        // strip.
        EXPECT_LE(strip.w, 1000);
        EXPECT_GE(strip.w, line.w);
        EXPECT_GE(strip.h, line.h);
        if (c.wraps) {
            Screenshot("tip_two_lines.png");
            EXPECT_GT(line.h, TipView::TEXT_HEIGHT);  // two lines
        } else {
            EXPECT_FLOAT_EQ(line.h, TipView::TEXT_HEIGHT);
            EXPECT_LT(strip.w, 900);  // the strip fits its one line
        }
    }
}

TEST_F(Dialogs, ANewTipReplacesTheVisibleOneAndStaysItsFullDuration) {
    Stack().PushTip("LB_FULL", 2);
    RunFor(1);
    Stack().PushTip("LB_NO_LIVES", 2);
    int tips = 0;
    // Counts contexts, so an old tip left on the stack beneath the new one would be noticed.
    for (const auto& c : Stack().contexts()) tips += c->ViewType == &UIType::TipView;
    EXPECT_EQ(tips, 1);
    auto* view = View<TipView>(UIType::TipView);
    EXPECT_EQ(view->contextTxt->text, "体力不足，稍后再来吧");
    // This is 3.1 s after the first push and 2.1 s after the second. The first tip's timer would
    // have run out at 2.15 s; the second tip starts closing at 3.15 s, and 0.6 s more are enough
    // for it to vanish.
    RunFor(2.1f);  // past the first tip's end: the second is still up
    EXPECT_TRUE(OnStack(UIType::TipView));
    EXPECT_TRUE(Showing(UIType::TipView));
    RunFor(0.6f);
    EXPECT_FALSE(Showing(UIType::TipView));
}

// ---------------------------------------------------------------------------------------------
// Settings dialog

TEST_F(Dialogs, TheSettingsDialogShowsTheStoredAvatarAndStoresANewChoice) {
    Heard<MsgSubType> avatar(MsgType::CHANGE_AVATAR);
    // Stored before the push, because the dialog takes over the choice when it opens.
    host::Prefs::SetInt(SettingView::AVATAR_SELECTED, 1);
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    auto* view = View<SettingView>(UIType::SettingView);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->avatarToggles[0]->isOn());
    EXPECT_TRUE(view->avatarToggles[1]->isOn());
    EXPECT_TRUE(avatar.values.empty());  // showing the choice is not a choice
    Screenshot("setting_dialog.png");

    // Switching one avatar on switches the other off. That second change must not count as a
    // choice of its own: exactly one message is expected below.
    view->avatarToggles[0]->SetIsOn(true);
    EXPECT_FALSE(view->avatarToggles[1]->isOn());
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(host::Prefs::GetInt(SettingView::AVATAR_SELECTED, -1), 0);
    EXPECT_EQ(view->currentAvatar, 0);
    EXPECT_EQ(avatar.values, std::vector<MsgSubType>{MsgSubType::AvatarGirl});
}

TEST_F(Dialogs, TheSettingsSwitchesShowAndStoreTheSoundAndMusicMutes) {
    // The switches show the reverse of the mute: muted is 0 and audible is 1. One is set each way,
    // so a mix-up between sound and music would show.
    AudioManager::Instance()->SetIsSoundMuted(true);
    AudioManager::Instance()->SetIsMusicMuted(false);
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    auto* view = View<SettingView>(UIType::SettingView);
    EXPECT_EQ(view->soundSlider->value(), 0);
    EXPECT_EQ(view->musicSlider->value(), 1);

    view->soundSlider->SetValue(1);
    view->musicSlider->SetValue(0);
    EXPECT_EQ(view->currentSound, 1);
    EXPECT_EQ(view->currentMusic, 0);
    Restart();  // read back from the save file
    EXPECT_FALSE(AudioManager::Instance()->IsSoundMuted());
    EXPECT_TRUE(AudioManager::Instance()->IsMusicMuted());
}

TEST_F(Dialogs, ClosingTheSettingsDialogPlaysItsClosingThenResumesTheMap) {
    ContextManager::PushContext(Ctx(UIType::MapView));
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    // Drops the calls noted while the two screens were pushed, so that the comparison below sees
    // just what the closing causes.
    TakeCalls();
    auto* view = View<SettingView>(UIType::SettingView);
    view->closeBtn->onClick();
    // The second press falls into the closing animation. It must not close a second context or
    // resume the map twice.
    view->closeBtn->onClick();
    RunFor(0.1f);
    EXPECT_TRUE(Showing(UIType::SettingView));
    RunFor(0.2f);
    EXPECT_FALSE(Showing(UIType::SettingView));
    EXPECT_FALSE(OnStack(UIType::SettingView));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"MapView.OnResume"});

    // It opens again with the next push.
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    EXPECT_TRUE(Showing(UIType::SettingView));
}

TEST_F(Dialogs, TheSettingsSwitchesFlipOnATapAnywhereOnThemKnobIncluded) {
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    auto* view = View<SettingView>(UIType::SettingView);
    host::ui::Slider& sound = *view->soundSlider;
    AudioManager& audio = *AudioManager::Instance();
    ASSERT_EQ(sound.value(), 1);

    // The rows build on each other: each tap starts from the state the last one left, so the
    // switch goes off, on, off, on, off. A tap at 0.95 of an on switch still turns it off, so what
    // counts is the tap and not the value at that spot.
    const struct {
        const char* where;
        bool knob;
        float t;  // else this far along the track
        bool mutedAfter;
    } taps[] = {
        {"the knob of the on switch", true, 0, true},
        {"the knob of the off switch", true, 0, false},
        {"the on end of the on switch", false, 0.95f, true},
        {"the off end of the off switch", false, 0.05f, false},
        {"the middle", false, 0.5f, true},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.where);
        Click(t.knob ? KnobOf(sound) : TrackAt(sound, t.t));
        EXPECT_EQ(audio.IsSoundMuted(), t.mutedAfter);
        EXPECT_EQ(sound.value(), t.mutedAfter ? 0 : 1);
    }
    // The music switch beside it is untouched.
    EXPECT_FALSE(audio.IsMusicMuted());
    Click(KnobOf(*view->musicSlider));
    EXPECT_TRUE(audio.IsMusicMuted());
}

TEST_F(Dialogs, TheVibrationSwitchShowsTheStoredSettingAndBuzzesWhenSwitchedOn) {
    int buzzes = 0;
    // Counts the buzzes instead of running a motor. The lambda refers to a local, so the hook has
    // to be taken out before the test ends.
    ShakeUtils::SetVibratorForTests([&] { ++buzzes; });
    host::Prefs::SetInt(ShakeUtils::KEY_SHAKE_SWITCH, 0);
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    auto* view = View<SettingView>(UIType::SettingView);
    // Checked first because the next line dereferences it.
    ASSERT_NE(view->shockSlider.Get(), nullptr);
    host::ui::Slider& shock = *view->shockSlider;
    EXPECT_EQ(shock.value(), 0);
    Screenshot("settings_switches.png");

    Click(KnobOf(shock));
    EXPECT_TRUE(ShakeUtils::Instance().IsEnable());
    EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 1);
    EXPECT_EQ(buzzes, 1);  // switching on buzzes once

    Click(KnobOf(shock));
    EXPECT_FALSE(ShakeUtils::Instance().IsEnable());
    EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 0);
    // A direct request while the switch is off: the counter must stay at 1.
    ShakeUtils::Instance().Vibrate();  // the game's buzzes obey it
    EXPECT_EQ(buzzes, 1);
    ShakeUtils::SetVibratorForTests(nullptr);
}

TEST_F(Dialogs, TheLanguageChoiceShowsTheCurrentOneAndSwitchesTheTextsAndIsStored) {
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    auto* view = View<SettingView>(UIType::SettingView);
    ASSERT_NE(view->languageToggles[1].Get(), nullptr);
    EXPECT_TRUE(view->languageToggles[0]->isOn());  // a Chinese system
    EXPECT_FALSE(view->languageToggles[1]->isOn());
    // Walks from the view through Panel and the row to its Caption at each call, so it returns the
    // text shown at that moment. The names must exist, since no step checks for null.
    auto caption = [&](const char* row) {
        return view->object()
            .transform()
            .Find("Panel")
            ->Find(row)
            ->Find("Caption")
            ->object()
            .GetComponent<host::ui::Text>()
            ->text;
    };
    EXPECT_EQ(caption("ShockRow"), "振动");

    Click(CentreOf(view->languageToggles[1]->object()));
    EXPECT_EQ(LangProxy::Instance().currentLang, "ENGLISH");
    EXPECT_TRUE(view->languageToggles[1]->isOn());
    EXPECT_FALSE(view->languageToggles[0]->isOn());
    // The captions change while the dialog is open, without a new push.
    EXPECT_EQ(caption("ShockRow"), "Vibration");
    EXPECT_EQ(caption("LanguageRow"), "Language");
    EXPECT_EQ(PrefsManager::GetString(GameData::KEY_LANG), "ENGLISH");
    Frames(5);
    Screenshot("settings_english.png");

    // Opened again, it shows the choice; a tap on the chosen one changes nothing.
    view->closeBtn->onClick();
    // Lets the closing finish, so that the next push is a real second opening. The view pointer
    // stays the same.
    RunFor(1);
    ContextManager::PushContext(std::make_shared<SettingContext>());
    Frames(20);
    EXPECT_TRUE(view->languageToggles[1]->isOn());
    // A tap on a toggle that is already on must not switch it off, which would leave no language
    // chosen.
    Click(CentreOf(view->languageToggles[1]->object()));
    EXPECT_EQ(LangProxy::Instance().currentLang, "ENGLISH");
    Click(CentreOf(view->languageToggles[0]->object()));
    EXPECT_EQ(caption("ShockRow"), "振动");
    // Going back is stored as well, under the language's name and not as the position of its
    // toggle.
    EXPECT_EQ(PrefsManager::GetString(GameData::KEY_LANG), "CHINESESIMPLIFIED");
}

}  // namespace
}  // namespace brixel::testing
