/*
 * Drives the banner, interstitial, reward and native managers from both ends: a test calls Load or
 * Show as a screen would, then feeds the ad module's answer in as JSON through
 * MopubWrapper::Receive. The outcome is read from the continuations noted in `order`, from the
 * analytics events and from the log. Many continuations wait for the main thread, so tests step
 * frames between a callback and its checks. The last tests start AdManager itself and check how it
 * turns a slot's corner into screen pixels.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "AdFixture.h"
#include "ads/AdManager.h"
#include "ads/AdWrappers.h"
#include "ads/MopubWrapper.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "screens/UGUINativeAdUI.h"
#include "services/AppSettings.h"
#include "ui/UIManager.h"

namespace brixel {
namespace {

using Banner = AdManager::Banner;
using Interstitial = AdManager::Interstitial;
using Reward = AdManager::Reward;
using Native = AdManager::Native;

// Collects the continuations in one list, so a single comparison checks which ran, how often and
// in what sequence.
struct AdManagerTest : testing::AdFixture {
    static MopubWrapper& Bridge() { return MopubWrapper::Instance(); }
    std::vector<std::string> order;

    // The action holds its own copy of `what` and a pointer to the fixture, so it may run frames
    // after the call that received it. A continuation that runs twice leaves two entries.
    AdManager::Action Note(std::string what) {
        return [this, what] { order.push_back(what); };
    }
    // Each call makes a new object, so two calls give two slots a test can tell apart.
    UGUINativeAdUI& MakeSlot() { return *host::CreateObject("slot")->AddComponent<UGUINativeAdUI>(); }
    // For callbacks that carry neither an error nor a reward flag.
    static std::string Unit(std::string_view unit) { return MopubWrapper::CallbackJson(unit); }
};

// A banner load without a module is still reported to analytics, while the bridge logs that it
// could not pass it on. The queries must answer false instead of failing.
TEST_F(AdManagerTest, AgainstTheUninitialisedModuleRequestsAreReportedAndNothingLoads) {
    Banner& banner = Banner::Instance();
    // The unit comes from the app settings, so the checks below compare with banner.key and not
    // with a literal.
    EXPECT_EQ(banner.key, AppSettings::Instance().adBannerUnit);
    banner.Load("MapView");
    EXPECT_FALSE(banner.IsAvaiable());
    EXPECT_FALSE(Interstitial::Instance().isAvaiable("int1"));
    EXPECT_FALSE(Reward::Instance().isAvaiable());
    EXPECT_FALSE(Native::Instance().IsAvaiable("AD_UNIT_NATIVE_CARD"));
    EXPECT_FALSE(Native::Instance().IsShowing("AD_UNIT_NATIVE_CARD"));

    const auto requests = Events("AD_Request");
    // One Load gives one event; the availability queries must not count as requests.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["params"]["adunit"], banner.key);
    EXPECT_EQ(requests[0]["params"]["source"], "MapView");
    // Numbers reach analytics as text, so the comparison is with a string. A request carries this
    // negative value, while the responses tested further down give 0 or 1.5.
    EXPECT_EQ(requests[0]["params"]["loadTime"], "-0.001");
    EXPECT_EQ(requests[0]["params"]["msg"], "");
    EXPECT_TRUE(log->Contains("AD_LAB_MOPUB MopubAdManager Banner " + banner.key + " ,Load MapView"));
    EXPECT_TRUE(log->Contains("AD_LAB_MOPUB MopubAdManager Banner " + banner.key + " ,IsAvaiable false"));
    EXPECT_TRUE(
        log->Contains("MopubWrapper LoadBanner " + banner.key + ": the ad module is not initialised"));
    // A module that is absent is an expected state, so the line left by a throwing module must not
    // appear.
    EXPECT_FALSE(log->Contains("TryCatchAction"));
}

// Nothing can load here, yet the screens still have to hear about it: the message is sent once,
// from a later frame.
TEST_F(AdManagerTest, ARewardedLoadReportsTheVideoUnavailableOnTheMainThread) {
    // Registered before Load, so that a message sent from inside the call would be caught too.
    Listen state(MsgType::ADS_STATE_CHANGE);
    Reward::Instance().Load("AddCoins");
    // Load sets the manager up by itself; no Init call comes before it.
    EXPECT_TRUE(Reward::Instance().isInited);
    EXPECT_TRUE(state.seen.empty());  // never from inside the call
    Frames(2);
    ASSERT_EQ(state.seen.size(), 1u);
    EXPECT_FALSE(state.seen[0].has_value());  // the availability itself is not passed on
}

// The network may answer after the player has left the screen. isClosed remembers the hide, so the
// late impression leads to the close continuation, not the show one, and no AD_Show is reported.
TEST_F(AdManagerTest, ABannerThatArrivesAfterItWasHiddenIsClosedAgainAndNeverShown) {
    Banner& banner = Banner::Instance();
    banner.Load("GameView");
    UGUINativeAdUI& slot = MakeSlot();

    banner.Show(slot.Slot(), "GameView", Note("shown"), Note("closed"));
    EXPECT_FALSE(banner.isClosed);
    banner.HideBanner("GameView");
    EXPECT_TRUE(banner.isClosed);
    // isClosed is already true when this arrives, which is what selects the automatic close.
    Bridge().Receive("OnBannerImpression", Unit(banner.key));
    Frames(2);
    // One entry belongs to the hide and one to the automatic close, so a banner's close
    // continuation has to tolerate running twice.
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "closed"}));
    EXPECT_TRUE(log->Contains("Mopub HandleAdBanner auto close on impress !"));
    EXPECT_TRUE(Events("AD_Show").empty());

    // The next show clears the flag: its impression runs the show continuation at once.
    order.clear();
    banner.Show(slot.Slot(), "GameView", Note("shown again"), Note("closed again"));
    Bridge().Receive("OnBannerImpression", Unit(banner.key));
    // No frame is stepped before this check, unlike in the reward and interstitial tests, where
    // the list stays empty until one is.
    EXPECT_EQ(order, std::vector<std::string>{"shown again"});
    EXPECT_TRUE(log->Contains("Mopub HandleAdBanner on impress !"));
    const auto shows = Events("AD_Show");
    // One event for two impressions, since the one that came after the hide left none.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["params"]["source"], "GameView");
}

// The response is reported even when no request was recorded for its unit; only the time and the
// source fall back to fixed values.
TEST_F(AdManagerTest, AResponseForAUnitNeverLoadedTakesNoTimeAndHasNoSource) {
    // The bridge drops callbacks that have no listener, and this test never calls Load, so the
    // manager has to be set up by hand.
    Interstitial::Instance().Init();
    Bridge().Receive("OnInterstitialLoad", Unit("never-loaded"));
    Bridge().Receive("OnInterstitialFail", MopubWrapper::CallbackJson("never-loaded-2", "no fill"));
    const auto responses = Events("AD_Response");
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0]["params"]["loadTime"], "0");
    // Successes and failures share the AD_Response event. Its msg tells them apart: the word
    // success, or the module's error text.
    EXPECT_EQ(responses[0]["params"]["msg"], "success");
    EXPECT_EQ(responses[0]["params"]["source"], "null");
    EXPECT_EQ(responses[1]["params"]["msg"], "no fill");
    EXPECT_EQ(responses[1]["params"]["loadTime"], "0");
}

// The request's time is kept for its unit, and the response for the same unit reports the
// difference: 1500 ms becomes 1.5.
TEST_F(AdManagerTest, AResponseReportsTheSecondsSinceItsRequest) {
    Interstitial::Instance().Load("int1", "");  // an empty placement name
    // The expected text is exactly 1.5, so the clock has to move by exactly this much between the
    // request and the callback.
    Advance(std::chrono::milliseconds(1500));
    Bridge().Receive("OnInterstitialLoad", Unit("int1"));
    const auto requests = Events("AD_Request");
    ASSERT_EQ(requests.size(), 1u);
    // An empty source is reported with the same word as an unknown one.
    EXPECT_EQ(requests[0]["params"]["source"], "null");
    const auto responses = Events("AD_Response");
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0]["params"]["loadTime"], "1.5");
    EXPECT_EQ(responses[0]["params"]["source"], "null");
}

// A close without a reward still calls the reward continuation, with false, and runs the close
// continuation after it, so a screen knows the outcome before it moves on.
TEST_F(AdManagerTest, AnUnrewardedCloseRunsTheRewardAnswerThenTheCloseOnTheMainThread) {
    Listen watch(MsgType::ADS_WATCH_CHANGE);
    Reward& reward = Reward::Instance();
    reward.Load("AddLives");
    reward.Show(
        "AddLives", [this](bool rewarded) { order.push_back(rewarded ? "rewarded" : "not rewarded"); },
        Note("closed"), Note("shown"), Note("failed"));
    Bridge().Receive("OnRewardAdImpression", Unit(reward.key));
    // The error, the second argument, is left empty; the third becomes isRewarded.
    Bridge().Receive("OnRewardAdClose", MopubWrapper::CallbackJson(reward.key, {}, "false"));
    // Both callbacks are in by now, but the continuations wait for a frame, so game code does not
    // run inside a module callback.
    EXPECT_TRUE(order.empty());
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "not rewarded", "closed"}));
    ASSERT_EQ(watch.seen.size(), 2u);
    // any_cast throws unless the argument is exactly a bool, so this checks the type of the
    // message along with its value.
    EXPECT_TRUE(std::any_cast<bool>(watch.seen[0]));
    EXPECT_FALSE(std::any_cast<bool>(watch.seen[1]));
}

// The failure arrives after Show was called. Only the failure continuation may run, neither the
// shown nor the closed one.
TEST_F(AdManagerTest, AFailedVideoLoadRunsTheFailureContinuation) {
    Reward& reward = Reward::Instance();
    reward.Load("Wheel_2");
    // The reward continuation is null, so this path must not call it.
    reward.Show("Wheel_2", nullptr, Note("closed"), Note("shown"), Note("failed"));
    Bridge().Receive("OnRewardAdFail", MopubWrapper::CallbackJson(reward.key, "no fill"));
    Frames(2);
    EXPECT_EQ(order, std::vector<std::string>{"failed"});
}

// DefaultWrapper sends the load, impression and close callbacks by itself from inside Load and
// Show, so no Receive is needed.
TEST_F(AdManagerTest, WithTheDefaultModuleAnInterstitialShowsAndClosesThroughTheMainThread) {
    Bridge().Init(std::make_unique<DefaultWrapper>(), "k", "a");
    Listen watch(MsgType::ADS_WATCH_CHANGE);
    Interstitial& inter = Interstitial::Instance();
    inter.Load("int1", "GameWin");
    EXPECT_TRUE(inter.isAvaiable("int1"));
    inter.Show("int1", "GameWin", Note("closed"), Note("shown"));
    // The module has already reported both the impression and the close, yet the continuations
    // still wait for a frame.
    EXPECT_TRUE(order.empty());
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_TRUE(std::any_cast<bool>(watch.seen[0]));
    EXPECT_FALSE(std::any_cast<bool>(watch.seen[1]));
    EXPECT_EQ(Events("AD_Response").size(), 1u);
    EXPECT_EQ(Events("AD_Require").size(), 1u);
}

// Takes one native unit through a failed load, a good load, two shows that compete for it, a
// click, the close and a dispose.
TEST_F(AdManagerTest, ANativeAdKeepsItsSlotUntilItClosesAndAClickIsAnnounced) {
    Native& native = Native::Instance();
    std::vector<std::string> finished;
    // A failure does not use this continuation up: the later success for the same unit calls it
    // again with ok true. It refers to `finished`, which therefore has to outlive the frames
    // stepped below.
    native.Load("AD_UNIT_NATIVE_CARD", "WinView", [&](const std::string& unit, bool ok) {
        finished.push_back(unit + (ok ? " ok" : " failed"));
    });
    Bridge().Receive("onNativeFail", MopubWrapper::CallbackJson("AD_UNIT_NATIVE_CARD", "no fill"));
    Bridge().Receive("onNativeLoad", Unit("AD_UNIT_NATIVE_CARD"));
    Frames(2);
    EXPECT_EQ(finished, (std::vector<std::string>{"AD_UNIT_NATIVE_CARD failed", "AD_UNIT_NATIVE_CARD ok"}));

    UGUINativeAdUI& slot = MakeSlot();
    UGUINativeAdUI& other = MakeSlot();
    native.Show(slot.Slot(), "AD_UNIT_NATIVE_CARD", "WinView", Note("closed"));
    // Views are kept by unit, one for each, so a second show of a held unit must not move the ad
    // to the other slot.
    native.Show(other.Slot(), "AD_UNIT_NATIVE_CARD", "WinView", Note("closed"));
    EXPECT_TRUE(native.IsShowing("AD_UNIT_NATIVE_CARD"));
    EXPECT_EQ(native._nativeAdViews.at("AD_UNIT_NATIVE_CARD").Get(), &slot.object());  // the first slot stays

    Listen clicks(MsgType::AD_CLICK);
    Bridge().Receive("onNativeClick", Unit("AD_UNIT_NATIVE_CARD"));
    Bridge().Receive("onNativeClose", Unit("AD_UNIT_NATIVE_CARD"));
    // The slot is free as soon as the close callback returns, before a frame is stepped.
    EXPECT_FALSE(native.IsShowing("AD_UNIT_NATIVE_CARD"));
    Frames(2);
    ASSERT_EQ(clicks.seen.size(), 1u);
    EXPECT_EQ(std::any_cast<MsgSubType>(clicks.seen[0]), MsgSubType::AD_Native);
    // Both shows passed a close continuation, yet just one entry is expected.
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
    EXPECT_TRUE(log->Contains("Mopub HideNative--->"));

    native.Dispose("AD_UNIT_NATIVE_CARD");  // nothing left to forget
    EXPECT_TRUE(log->Contains("Mopub upArpuNativeAdView is null"));
}

// A screen can be destroyed without closing its ad. The dead slot must then free the unit, or no
// later screen could show it.
TEST_F(AdManagerTest, ASlotDestroyedWithItsScreenNoLongerHoldsTheAd) {
    Native& native = Native::Instance();
    UGUINativeAdUI& slot = MakeSlot();
    native.Show(slot.Slot(), "AD_UNIT_NATIVE_BANNER", "MapView", nullptr);
    ASSERT_TRUE(native.IsShowing("AD_UNIT_NATIVE_BANNER"));
    host::Destroy(&slot.object());
    // The query comes one frame after Destroy, so the test does not demand that the object be gone
    // within the call.
    Frames(1);
    EXPECT_FALSE(native.IsShowing("AD_UNIT_NATIVE_BANNER"));
    UGUINativeAdUI& next = MakeSlot();
    native.Show(next.Slot(), "AD_UNIT_NATIVE_BANNER", "MapView", nullptr);
    // Had the dead slot still counted as the holder, this show would have been ignored like the
    // second one in the test above.
    EXPECT_EQ(native._nativeAdViews.at("AD_UNIT_NATIVE_BANNER").Get(), &next.object());
}

// An exception from the module must not reach the game: a query turns into false, a plain call
// into nothing, and both leave a log line.
TEST_F(AdManagerTest, AFailingModuleQueryAnswersFalseAndIsLogged) {
    // One failing call returns a value and the other does not, because their log lines differ:
    // only the first names the result type.
    struct Broken : DefaultWrapper {
        bool IsInterstitialLoaded(const std::string&) override { throw std::runtime_error("jni detached"); }
        void LoadBanner(const std::string&) override { throw std::runtime_error("no activity"); }
    };
    Bridge().Init(std::make_unique<Broken>(), "k", "a");
    EXPECT_FALSE(Interstitial::Instance().isAvaiable("int1"));
    EXPECT_TRUE(
        log->Contains("TryCatchAction Exception <T: 'bool' >(callback)  , error : jni detached , stackTrace: "
                      "std::runtime_error ."));
    EXPECT_NO_THROW(Banner::Instance().Load("MapView"));
    EXPECT_TRUE(log->Contains("TryCatchAction Exception (callback)  , error : no activity"));
    EXPECT_EQ(Events("AD_Request").size(), 1u);  // reported before the module was asked
}

// Init is called twice, first without a platform module and then with one. The failed attempt must
// leave isInited false and must not block the second.
TEST_F(AdManagerTest, StartingWithoutAModuleInTheBuildFailsAndLeavesTheBridgeEmpty) {
    AdManager::Instance().Init("0123456789abcdef0123456789abcdef", "app-id-0123456");
    EXPECT_FALSE(AdManager::Instance().isInited);
    // A bridge left half started would pass later calls to a platform that is not there.
    EXPECT_FALSE(Bridge().IsInited());
    EXPECT_TRUE(log->Contains("Mopub init: Start"));
    EXPECT_TRUE(log->Contains("Mopub sdk init failed : no ad module in this build"));
    EXPECT_FALSE(log->Contains("Mopub sdk init success"));

    std::vector<std::string> calls;
    // Plays the platform side and writes each call down as class, method and first argument.
    AdPlatform::SetModule(
        [&](std::string_view cls, std::string_view method, const std::vector<std::string>& args) {
            calls.push_back(std::string(cls) + "." + std::string(method) + " " + args.at(0));
            return true;
        });
    AdManager::Instance().Init("0123456789abcdef0123456789abcdef", "app-id-0123456");
    EXPECT_TRUE(AdManager::Instance().isInited);
    EXPECT_TRUE(log->Contains("Mopub sdk init success ! "));
    // Platform calls are queued for the main thread, so the list is compared only after a frame,
    // although isInited is already true.
    Frames(1);
    // The key and the app id travel as one argument, joined by a bar.
    EXPECT_EQ(calls,
              std::vector<std::string>{"AdManager.Init 0123456789abcdef0123456789abcdef|app-id-0123456"});
}

// Interface coordinates count upwards from the bottom, the result counts downwards from the top,
// so the screen height enters the conversion.
TEST_F(AdManagerTest, TheTopLeftCornerOfASlotIsInScreenPixelsFromTheTop) {
    // A canvas of whole pixels seen through the interface camera on the 540 x 960 headless screen.
    host::Object* camera = UIManager::CreateInterfaceRoot() ? host::Object::FindWithTag("uiCamera") : nullptr;
    // Everything below needs the camera, so the test ends here if there is none.
    ASSERT_NE(camera, nullptr);
    host::Object* canvasObject = host::ui::CreateUiObject("canvas", nullptr, {0, 0}, {1, 1}, {0, 0});
    auto* canvas = canvasObject->AddComponent<host::ui::Canvas>();
    // In this mode the canvas is drawn through worldCamera, so both are set before a position is
    // asked for.
    canvas->renderMode = host::ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera->GetComponent<host::Camera>();
    // Both anchors lie at (0, 0), so the position counts from the canvas's bottom left corner: 200
    // x 100 around (150, 300).
    host::Object* area =
        host::ui::CreateUiObject("area", canvasObject, {0, 0}, {0, 0}, {200, 100}, {150, 300});

    const host::Vec2 corner = AdManager::Instance().GetLeftTopPos(host::ui::RectOf(*area), {1, 1});
    // Centre (150, 300) from the bottom left: left edge 50, top edge 350 up, so 610 from the top.
    EXPECT_NEAR(corner.x, 50, 0.01);
    EXPECT_NEAR(corner.y, 610, 0.01);

    // A slot scaled down to the screen: the corner follows what is drawn.
    host::Object* slot =
        host::ui::CreateUiObject("slot", canvasObject, {0, 0}, {0, 0}, {1080, 400}, {270, 100});
    // Half scale turns 1080 x 400 into 540 x 200, exactly the width of the screen.
    slot->transform().localScale = {0.5f, 0.5f, 1};
    host::Object* inner =
        host::ui::CreateUiObject("root", slot, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 300}, {0, 20});
    // An off-centre pivot catches a corner worked out from the middle. Of 1000 x 300, the left
    // edge lies 250 left of the pivot and the top edge 75 above it, which is 125 and 37.5 pixels
    // at half scale.
    host::ui::RectOf(*inner).pivot = {0.25f, 0.75f};
    // The scale passed in matches the slot's own 0.5, as {1, 1} matched the unscaled area above.
    const host::Vec2 scaled = AdManager::Instance().GetLeftTopPos(host::ui::RectOf(*inner), {0.5f, 0.5f});
    const host::Rect drawn = host::ui::RectOf(*inner).ScreenRect();
    EXPECT_NEAR(scaled.x, drawn.x, 0.01);
    EXPECT_NEAR(scaled.y, drawn.y, 0.01);
    // 1000 x 0.5. Without this check both results could ignore the scale and still agree with each
    // other.
    EXPECT_NEAR(drawn.w, 500, 0.01);
}

}  // namespace
}  // namespace brixel
