/*
 * Tests the bridge between the game and the ad module in both directions. Inwards, Receive takes a
 * method name and a JSON text, checks them and calls the listener of that ad kind; a Recorder set
 * for all four kinds writes down what arrives. Outwards, calls go to the module given to Init, or
 * are logged and dropped when there is none. The last tests go one layer down to AndroidWrapper,
 * which turns calls into class, method and argument texts and queues them for the main thread,
 * except for queries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdFixture.h"
#include "ads/AdWrappers.h"
#include "ads/MopubWrapper.h"

namespace brixel {
namespace {

// Writes down every callback as "<kind>.<event> <unit>[ <extra>]".
struct Recorder : IInterstitialListener, IRewardListener, IBannerListener, INativeListener {
    std::vector<std::string> seen;
    // One text per callback lets a test compare kind, event, unit, extra and order in one go.
    void Note(std::string s) { seen.push_back(std::move(s)); }

    void OnInterstitialLoad(const std::string& u) override { Note("int.load " + u); }
    void OnInterstitialFail(const std::string& u, const std::string& e) override {
        Note("int.fail " + u + " " + e);
    }
    void OnInterstitialImpression(const std::string& u) override { Note("int.impression " + u); }
    void OnInterstitialClick(const std::string& u) override { Note("int.click " + u); }
    void OnInterstitialClose(const std::string& u) override { Note("int.close " + u); }
    void OnRewardAdLoad(const std::string& u) override { Note("reward.load " + u); }
    void OnRewardAdFail(const std::string& u, const std::string& e) override {
        Note("reward.fail " + u + " " + e);
    }
    void OnRewardAdImpression(const std::string& u) override { Note("reward.impression " + u); }
    void OnRewardAdClick(const std::string& u) override { Note("reward.click " + u); }
    // The flag arrives here as a bool: the bridge has already decided what counts as true.
    void OnRewardAdClose(const std::string& u, bool r) override {
        Note("reward.close " + u + (r ? " rewarded" : " not"));
    }
    void OnBannerLoad(const std::string& u) override { Note("banner.load " + u); }
    void OnBannerFail(const std::string& u, const std::string& e) override {
        Note("banner.fail " + u + " " + e);
    }
    void OnBannerImpression(const std::string& u) override { Note("banner.impression " + u); }
    void OnBannerClick(const std::string& u) override { Note("banner.click " + u); }
    void OnBannerClose(const std::string& u) override { Note("banner.close " + u); }
    void OnNativeLoad(const std::string& u) override { Note("native.load " + u); }
    void OnNativeFail(const std::string& u, const std::string& e) override {
        Note("native.fail " + u + " " + e);
    }
    void OnNativeImpression(const std::string& u) override { Note("native.impression " + u); }
    void OnNativeClick(const std::string& u) override { Note("native.click " + u); }
    void OnNativeClose(const std::string& u) override { Note("native.close " + u); }
};

// One Recorder listens to all four kinds, so a callback sent to the wrong kind shows up under the
// wrong prefix.
struct MopubWrapperTest : testing::AdFixture {
    Recorder listener;
    static MopubWrapper& Bridge() { return MopubWrapper::Instance(); }

    void SetUp() override {
        testing::AdFixture::SetUp();
        Bridge().SetInterstitialListener(&listener);
        Bridge().SetRewardListener(&listener);
        Bridge().SetBannerListener(&listener);
        // The bridge keeps the first native listener it is given, so this takes effect only as
        // long as the base start-up has set none.
        Bridge().SetNativeListener(&listener);
    }
    // The bridge is reached through a singleton that outlives the test, while `listener` is a
    // member of the fixture. It has to be withdrawn before the fixture goes, or a later callback
    // would reach a destroyed object.
    void TearDown() override {
        Bridge().ForgetListener(&listener);
        testing::AdFixture::TearDown();
    }
};

// The method names are matched as the module spells them: the native ones begin with a small "on",
// the others with "On".
TEST_F(MopubWrapperTest, EachCallbackReachesTheListenerOfItsKind) {
    struct Case {
        const char* method;
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {"OnInterstitialLoad", R"({"unitId":"int1"})", "int.load int1"},
        {"OnInterstitialFail", R"({"unitId":"int1","errorMsg":"no fill"})", "int.fail int1 no fill"},
        {"OnInterstitialImpression", R"({"unitId":"int1"})", "int.impression int1"},
        {"OnInterstitialClick", R"({"unitId":"int1"})", "int.click int1"},
        {"OnInterstitialClose", R"({"unitId":"int1"})", "int.close int1"},
        {"OnRewardAdLoad", R"({"unitId":"rv"})", "reward.load rv"},
        {"OnRewardAdFail", R"({"unitId":"rv","errorMsg":"timeout"})", "reward.fail rv timeout"},
        {"OnRewardAdImpression", R"({"unitId":"rv"})", "reward.impression rv"},
        {"OnRewardAdClick", R"({"unitId":"rv"})", "reward.click rv"},
        {"OnRewardAdClose", R"({"unitId":"rv","isRewarded":"true"})", "reward.close rv rewarded"},
        {"OnRewardAdClose", R"({"unitId":"rv","isRewarded":"false"})", "reward.close rv not"},
        {"OnBannerLoad", R"({"unitId":"b"})", "banner.load b"},
        {"OnBannerFail", R"({"unitId":"b","errorMsg":"e"})", "banner.fail b e"},
        {"OnBannerImpression", R"({"unitId":"b"})", "banner.impression b"},
        {"OnBannerClick", R"({"unitId":"b"})", "banner.click b"},
        {"OnBannerClose", R"({"unitId":"b"})", "banner.close b"},
        {"onNativeLoad", R"({"unitId":"AD_UNIT_NATIVE_CARD"})", "native.load AD_UNIT_NATIVE_CARD"},
        {"onNativeFail", R"({"unitId":"n","errorMsg":"x"})", "native.fail n x"},
        {"onNativeImpression", R"({"unitId":"n"})", "native.impression n"},
        {"onNativeClick", R"({"unitId":"n"})", "native.click n"},
        {"onNativeClose", R"({"unitId":"n"})", "native.close n"},
    };
    for (const Case& c : cases) {
        listener.seen.clear();
        // True means that the text was understood. It does not promise that a listener took it, as
        // the test without listeners shows.
        EXPECT_TRUE(Bridge().Receive(c.method, c.json)) << c.method;
        // Comparing the whole list also catches a callback that is delivered twice.
        EXPECT_EQ(listener.seen, std::vector<std::string>{c.expected}) << c.method << " " << c.json;
    }
    // Differs from the callbacks above in carrying no unit: its text is the bare word true, and
    // the result is written to the log.
    EXPECT_TRUE(Bridge().Receive("OnInitFinish", "true"));
    EXPECT_TRUE(log->Contains("Mopub Init Result:true"));
}

// Covers broken JSON, JSON that is not an object, a unit that is missing, empty or of the wrong
// type, bytes that are not UTF-8, extreme nesting and unknown method names. Each must give false
// and a log line and reach no listener.
TEST_F(MopubWrapperTest, BadTextsFromTheModuleAreLoggedAndDropped) {
    struct Case {
        const char* method;
        // A std::string because one row is built at run time: 100000 opening brackets, which could
        // exhaust the stack of a parser that recurses for each level.
        std::string json;
    };
    const Case cases[] = {
        {"OnBannerLoad", ""},
        {"OnBannerLoad", "not json"},
        {"OnBannerLoad", R"({"unitId":"b")"},
        {"OnBannerLoad", R"(["b"])"},
        {"OnBannerLoad", "42"},
        {"OnBannerLoad", "null"},
        {"OnBannerLoad", "{}"},
        {"OnBannerLoad", R"({"unitId":""})"},
        {"OnBannerLoad", R"({"unitId":7})"},
        {"OnBannerLoad", R"({"unitId":null})"},
        {"OnBannerLoad", "{\"unitId\":\"\xff\xfe\"}"},
        {"OnBannerLoad", std::string(100000, '[')},
        {"OnBannerExplode", R"({"unitId":"b"})"},
        {"", R"({"unitId":"b"})"},
    };
    for (const Case& c : cases) {
        const size_t before = log->Lines().size();
        // The failure text is cut to 40 characters because of the row with 100000.
        EXPECT_FALSE(Bridge().Receive(c.method, c.json)) << c.method << " " << c.json.substr(0, 40);
        // Each row has to add to the log, so a dropped callback can still be traced.
        EXPECT_GT(log->Lines().size(), before) << "silently dropped: " << c.json.substr(0, 40);
    }
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(listener.seen.empty()) << listener.seen.front();
}

// Doubt counts as no reward: only the lower-case text true or the JSON value true grants it. A
// number, an object, another spelling or a missing field does not.
TEST_F(MopubWrapperTest, OnlyAPlainTrueGrantsAReward) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"unitId":"rv","isRewarded":"true"})", "reward.close rv rewarded"},
        {R"({"unitId":"rv","isRewarded":true})", "reward.close rv rewarded"},
        {R"({"unitId":"rv"})", "reward.close rv not"},
        {R"({"unitId":"rv","isRewarded":"TRUE"})", "reward.close rv not"},
        {R"({"unitId":"rv","isRewarded":"yes"})", "reward.close rv not"},
        {R"({"unitId":"rv","isRewarded":1})", "reward.close rv not"},
        {R"({"unitId":"rv","isRewarded":{"v":"true"}})", "reward.close rv not"},
    };
    for (const Case& c : cases) {
        listener.seen.clear();
        // A bad flag must not drop the callback itself, since the game still has to learn that the
        // video has closed.
        Bridge().Receive("OnRewardAdClose", c.json);
        EXPECT_EQ(listener.seen, std::vector<std::string>{c.expected}) << c.json;
    }
    // A text that is neither of the two words is logged as it came, so a change on the module's
    // side can be noticed.
    EXPECT_TRUE(log->Contains("isRewarded is neither true nor false: yes"));
}

// The unit has to be a text, but the error need not be: an object is handed on as its JSON and not
// refused.
TEST_F(MopubWrapperTest, AnErrorThatIsNotATextIsPassedOnAsWritten) {
    Bridge().Receive("OnInterstitialFail", R"({"unitId":"int1","errorMsg":{"code":3}})");
    EXPECT_EQ(listener.seen, std::vector<std::string>{R"(int.fail int1 {"code":3})"});
}

TEST_F(MopubWrapperTest, CallbacksWithoutAListenerAreDroppedAndTheFirstNativeListenerStays) {
    // The fixture has registered `listener` for all four kinds, so it is withdrawn first to leave
    // the bridge without one.
    Bridge().ForgetListener(&listener);
    EXPECT_TRUE(Bridge().Receive("OnBannerLoad", R"({"unitId":"b"})"));
    EXPECT_TRUE(log->Contains("MopubWrapper OnBannerLoad: no listener, dropped for unit b"));

    // Two recorders show which registration counts: had the second replaced the first, `first`
    // would stay empty.
    Recorder first, second;
    Bridge().SetNativeListener(&first);
    Bridge().SetNativeListener(&second);
    Bridge().Receive("onNativeLoad", R"({"unitId":"n"})");
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    // TearDown withdraws only `listener`, so this local has to be withdrawn before it goes out of
    // scope. `second` was not taken by the bridge.
    Bridge().ForgetListener(&first);
}

// Goes through the loads, shows, hides and queries of each ad kind, so that an entry point which
// fails without a module is noticed.
TEST_F(MopubWrapperTest, WithoutAModuleCallsDoNothingAndQueriesAnswerNotLoaded) {
    EXPECT_FALSE(Bridge().IsInited());
    Bridge().LoadInterstitial("int1");
    Bridge().ShowInterstitial("int1");
    Bridge().LoadBanner("b");
    Bridge().ShowBanner("b", {1, 2, 3, 4});
    Bridge().HideBanner("b");
    Bridge().LoadRewardVideo("rv");
    Bridge().ShowRewardVideo("rv");
    Bridge().LoadNative("AD_UNIT_NATIVE_CARD");
    Bridge().ShowNative("AD_UNIT_NATIVE_CARD", {});
    Bridge().HideNative("AD_UNIT_NATIVE_CARD");
    Bridge().SetMaxNativeFullClick(3);
    EXPECT_FALSE(Bridge().IsInterstitialLoaded("int1"));
    EXPECT_FALSE(Bridge().IsRewardVideoLoaded("rv"));
    EXPECT_FALSE(Bridge().IsBannerLoaded("b"));
    EXPECT_FALSE(Bridge().IsNativeLoaded("AD_UNIT_NATIVE_CARD"));
    // Gives a callback that was only queued the chance to show up before the list is checked.
    Frames(2);
    EXPECT_TRUE(listener.seen.empty());
    // Eleven calls and four queries, 11 + 4 = 15, one line for each.
    EXPECT_EQ(Count("the ad module is not initialised"), 15);
    EXPECT_TRUE(log->Contains("MopubWrapper ShowBanner b: the ad module is not initialised"));
}

// Records what the bridge asks of the module.
struct CallLog : DefaultWrapper {
    // Has to be set before the module is handed to the bridge, whose Init calls the module's Init
    // at once and so writes through this pointer.
    std::vector<std::string>* calls = nullptr;
    void Init(const std::string& k) override { calls->push_back("Init " + k); }
    void LoadNativeCard(const std::string& k) override { calls->push_back("LoadNativeCard " + k); }
    void LoadNativeFull(const std::string& k) override { calls->push_back("LoadNativeFull " + k); }
    void LoadNativeBanner(const std::string& k) override { calls->push_back("LoadNativeBanner " + k); }
    void ShowNativeCard(const std::string& k, const AdRect&) override {
        calls->push_back("ShowNativeCard " + k);
    }
    // Takes no rectangle, unlike the card and the banner, so the one given to ShowNative goes no
    // further for this kind.
    void ShowNativeFull(const std::string& k) override { calls->push_back("ShowNativeFull " + k); }
    void ShowNativeBanner(const std::string& k, const AdRect&) override {
        calls->push_back("ShowNativeBanner " + k);
    }
    void HideNativeCard(const std::string& k) override { calls->push_back("HideNativeCard " + k); }
    void HideNativeFull(const std::string& k) override { calls->push_back("HideNativeFull " + k); }
    void HideNativeBanner(const std::string& k) override { calls->push_back("HideNativeBanner " + k); }
};

// The bridge has one load, one show and one hide for native ads where the module has three of
// each; the unit's name picks between them. A name that matches none must not reach the module.
TEST_F(MopubWrapperTest, NativeUnitsAreRoutedByNameAndOtherNamesAreNeverLoaded) {
    std::vector<std::string> calls;
    auto module = std::make_unique<CallLog>();
    module->calls = &calls;
    Bridge().Init(std::move(module), "0123456789abcdef0123456789abcdef", "app-id-0123456");
    // The module's Init takes a single text, so the bridge joins the key and the app id with a
    // bar.
    EXPECT_EQ(calls, std::vector<std::string>{"Init 0123456789abcdef0123456789abcdef|app-id-0123456"});

    calls.clear();
    for (const char* unit :
         {"AD_UNIT_NATIVE_CARD", "AD_UNIT_NATIVE_FULL", "AD_UNIT_NATIVE_BANNER", "AD_UNIT_OTHER"}) {
        Bridge().LoadNative(unit);
        Bridge().ShowNative(unit, {});
        Bridge().HideNative(unit);
    }
    // Four units with three calls each would make twelve entries; nine are expected because the
    // unknown name leaves none.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "LoadNativeCard AD_UNIT_NATIVE_CARD", "ShowNativeCard AD_UNIT_NATIVE_CARD",
                         "HideNativeCard AD_UNIT_NATIVE_CARD", "LoadNativeFull AD_UNIT_NATIVE_FULL",
                         "ShowNativeFull AD_UNIT_NATIVE_FULL", "HideNativeFull AD_UNIT_NATIVE_FULL",
                         "LoadNativeBanner AD_UNIT_NATIVE_BANNER", "ShowNativeBanner AD_UNIT_NATIVE_BANNER",
                         "HideNativeBanner AD_UNIT_NATIVE_BANNER"}));
    // DefaultWrapper: the card is loaded, native banner and full are not, unknown names never.
    EXPECT_TRUE(Bridge().IsNativeLoaded("AD_UNIT_NATIVE_CARD"));
    EXPECT_FALSE(Bridge().IsNativeLoaded("AD_UNIT_NATIVE_FULL"));
    EXPECT_FALSE(Bridge().IsNativeLoaded("AD_UNIT_NATIVE_BANNER"));
    EXPECT_FALSE(Bridge().IsNativeLoaded("AD_UNIT_OTHER"));
}

// The default module answers from inside the calls, so no frame is stepped before the check.
TEST_F(MopubWrapperTest, TheDefaultModuleAnswersAsAWillingNetwork) {
    Bridge().Init(std::make_unique<DefaultWrapper>(), "k", "a");
    Bridge().LoadInterstitial("int1");
    Bridge().ShowInterstitial("int1");
    Bridge().LoadRewardVideo("rv");
    Bridge().ShowRewardVideo("rv");
    Bridge().LoadBanner("b");
    Bridge().ShowBanner("b", {});
    // The kinds differ: an interstitial reports impression and close, a video only its close with
    // the reward, and a banner nothing, even for its load.
    EXPECT_EQ(listener.seen,
              (std::vector<std::string>{"int.load int1", "int.impression int1", "int.close int1",
                                        "reward.load rv", "reward.close rv rewarded"}));
    EXPECT_TRUE(Bridge().IsInterstitialLoaded("int1"));
    EXPECT_TRUE(Bridge().IsRewardVideoLoaded("rv"));
    EXPECT_TRUE(Bridge().IsBannerLoaded("b"));
}

// A call as the platform side sees it, made of texts only. The defaulted comparison covers all
// three members, which lets whole lists be compared.
struct ModuleCall {
    std::string cls, method;
    std::vector<std::string> args;
    bool operator==(const ModuleCall&) const = default;
};

// Calls that need no answer are queued and later run in the order they were made. A query has to
// answer on the spot and so overtakes those still waiting.
TEST_F(MopubWrapperTest, ThePlatformWrapperCallsTheModuleFromTheMainThreadExceptForQueries) {
    std::vector<ModuleCall> calls;
    // AndroidWrapper reaches the platform through AdPlatform, so the recording function is
    // installed there and the bridge is not involved.
    AdPlatform::SetModule(
        [&](std::string_view cls, std::string_view method, const std::vector<std::string>& args) {
            calls.push_back({std::string(cls), std::string(method), args});
            // Only the banner b counts as loaded, so the two queries below show both a true and a
            // false being passed back.
            return method == "IsLoaded" && args.at(0) == "b";
        });
    AndroidWrapper android;
    android.ShowBanner("b", {12, 34, 540, 85});
    android.ShowNativeFull("AD_UNIT_NATIVE_FULL");
    android.ShowNativeCard("AD_UNIT_NATIVE_CARD", {0, 1, 2, 3});
    android.HideNativeCard("AD_UNIT_NATIVE_CARD");
    android.HideBanner("b");
    android.SetMaxNativeFullClick(2);
    EXPECT_TRUE(calls.empty());  // queued, not called from here
    EXPECT_TRUE(android.IsBannerLoaded("b"));
    EXPECT_FALSE(android.IsRewardVideoLoaded("rv"));
    ASSERT_EQ(calls.size(), 2u);  // the queries are answered at once
    // One step is enough for the whole queue of six calls.
    Frames(1);
    // The queries come first although they were made last. Rectangles travel as JSON with their
    // numbers as texts, so {12, 34, 540, 85} becomes posX, posY, sizeX and sizeY in that order.
    // Two entries break the pattern: the full-size show appends a bar and type1 to its unit, and
    // hiding a card goes to AdManager and not to NativeCardAd.
    const std::vector<ModuleCall> expected{
        {"BannerAD", "IsLoaded", {"b"}},
        {"RewardVideoAD", "IsLoaded", {"rv"}},
        {"BannerAD", "Show", {"b", R"({"posX":"12","posY":"34","sizeX":"540","sizeY":"85"})"}},
        {"NativeVideoAd", "Show", {"AD_UNIT_NATIVE_FULL|type1"}},
        {"NativeCardAd",
         "Show",
         {"AD_UNIT_NATIVE_CARD", R"({"posX":"0","posY":"1","sizeX":"2","sizeY":"3"})"}},
        {"AdManager", "HideNativeCard", {"AD_UNIT_NATIVE_CARD"}},
        {"BannerAD", "Hide", {"b"}},
        {"NativeVideoAd", "SetMaxClickCnt", {"2"}},
    };
    EXPECT_EQ(calls, expected);
}

// The missing module is noticed by AdPlatform here, one layer below the bridge, so the line names
// the platform class and method.
TEST_F(MopubWrapperTest, ThePlatformWrapperWithoutAModuleLogsEachCall) {
    // A function installed earlier would answer the calls, and the lines checked below would not
    // be written.
    ASSERT_FALSE(AdPlatform::HasModule());
    AndroidWrapper android;
    android.LoadInterstitial("int1");
    EXPECT_FALSE(android.IsInterstitialLoaded("int1"));
    // The load is only queued, so its line needs a frame; the query has already been answered.
    Frames(1);
    EXPECT_TRUE(log->Contains("AdPlatform InterstitialAD.Load: no ad module in this build"));
    EXPECT_TRUE(log->Contains("AdPlatform InterstitialAD.IsLoaded: no ad module in this build"));
}

}  // namespace
}  // namespace brixel
