/*
 * Pins what the screens get from the AdTool facade: interstitials and videos are refused, banner
 * and card slots count as available but do not show, and hiding one asks for the next. For
 * interstitials the tests set the stored level and the unlock flag, then read the decision from
 * the refusal line in the log. For hides they put a failing module, or none, behind MopubWrapper
 * and count the request lines as frames pass.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdFixture.h"
#include "ads/AdTool.h"
#include "ads/AdWrappers.h"
#include "ads/MopubWrapper.h"
#include "host/Prefs.h"
#include "player/PrefsManager.h"
#include "screens/UGUINativeAdUI.h"

namespace brixel {
namespace {

using IntType = AdTool::IntType;

// A module whose hide calls fail and which remembers which hide was asked for.
class FailingHides : public DefaultWrapper {
  public:
    // Points at a vector owned by the test, because the module itself is handed over to the
    // bridge. It must be set before the first hide, which writes through it.
    std::vector<std::string>* calls = nullptr;
    // Notes the call before throwing, so a hide that failed can be told from one that never came.
    void HideBanner(const std::string& key) override {
        calls->push_back("HideBanner " + key);
        throw std::runtime_error("banner view gone");
    }
    void HideNativeCard(const std::string& key) override {
        calls->push_back("HideNativeCard " + key);
        throw std::runtime_error("card view gone");
    }
    // These two do not fail; they make a hide that was routed to the wrong kind visible in
    // `calls`.
    void HideNativeBanner(const std::string& key) override { calls->push_back("HideNativeBanner " + key); }
    void HideNativeFull(const std::string& key) override { calls->push_back("HideNativeFull " + key); }
};

struct AdToolTest : testing::AdFixture {
    // ShowIntAd's level thresholds follow this stored value, so a test can pick a level without
    // playing up to it.
    void SetNextLevel(int level) { host::Prefs::SetInt("next_level", level); }

    // The refusal line of the last ShowIntAd with `source`.
    std::string RefusalLine(const std::string& source) const {
        // The loop runs to the end, so the last match wins, and an empty result means that no
        // refusal was logged. The space after the source keeps Type1_5 from matching a longer name
        // such as Type1_50.
        std::string found;
        for (const auto& line : log->Lines())
            if (line.find("AdTool Int refused , source:" + source + " ") != std::string::npos) found = line;
        return found;
    }
};

// The continuation may be left out; the request and the refusal are logged all the same.
TEST_F(AdToolTest, AnInterstitialWithoutContinuationLogsItsRequestAndTheRefusal) {
    AdTool::Instance().ShowIntAd(IntType::Type2, "MapSetting");
    EXPECT_TRUE(log->Contains("AdTool tag:Int Show , source:MapSetting."));
    EXPECT_FALSE(RefusalLine("MapSetting").empty());
}

// Covers 7 levels x 2 unlock states x 4 types, 56 combinations. The game goes on from this
// continuation, so a missing run would leave it stuck and a second one would advance it twice.
TEST_F(AdToolTest, TheContinuationRunsOnceBeforeShowIntAdReturnsWhateverTheLevelAndFlags) {
    for (int level : {1, 4, 5, 59, 60, 80, 450}) {
        for (bool unlocked : {false, true}) {
            // The cast value 7 is none of the three placements listed before it and must let the
            // game go on as well.
            for (IntType type : {IntType::Type1, IntType::Type2, IntType::Type3, static_cast<IntType>(7)}) {
                SetNextLevel(level);
                AdTool::Instance().isAdUnlock = unlocked;
                int runs = 0;
                AdTool::Instance().ShowIntAd(type, "GameWin", [&] { ++runs; });
                // Checked before a frame is stepped, so the run has to happen inside the call. The
                // message names the combination, since a bare count would not.
                EXPECT_EQ(runs, 1) << "level " << level << " type " << int(type) << " unlocked " << unlocked;
                Frames(2);  // nothing runs it a second time later
                EXPECT_EQ(runs, 1);
            }
        }
    }
}

// Tries each placement one level below its threshold and right at it: 5, 60 and 80. Below it
// timeLimit is True and intUnlock False; at it both flip.
TEST_F(AdToolTest, TheRefusalLineReportsTheIntervalAndUnlockAtEachPlacementsThreshold) {
    struct Case {
        IntType type;
        int level;
        const char* timeLimit;
        const char* unlock;
    };
    const Case cases[] = {
        {IntType::Type1, 4, "True", "False"},  {IntType::Type1, 5, "False", "True"},
        {IntType::Type2, 59, "True", "False"}, {IntType::Type2, 60, "False", "True"},
        {IntType::Type3, 79, "True", "False"}, {IntType::Type3, 80, "False", "True"},
    };
    for (const Case& c : cases) {
        SetNextLevel(c.level);
        // A source of its own for each case keeps RefusalLine from returning another case's line,
        // and names the case when a check fails.
        const std::string source = fmt::format("Type{}_{}", int(c.type) + 1, c.level);
        AdTool::Instance().ShowIntAd(c.type, source, [] {});
        // Compares the whole line, so its spacing before the commas is pinned too.
        EXPECT_EQ(RefusalLine(source),
                  fmt::format("AdTool Int refused , source:{} , noAdUnlock:True , timeLimit:{} "
                              ", intUnlock:{}.",
                              source, c.timeLimit, c.unlock));
    }
}

// The logged flag is the reverse of the stored one: with nothing stored, noAdUnlock reads True.
TEST_F(AdToolTest, OnAFreshInstallTheRefusalLineReportsTheAdUnlockFlagUnset) {
    // With a key already stored, the test would say nothing about a fresh install.
    ASSERT_FALSE(PrefsManager::HasKey("app_is_ad_unlock"));
    AdTool::Instance().ShowIntAd(IntType::Type1, "Fresh");
    EXPECT_NE(RefusalLine("Fresh").find("noAdUnlock:True"), std::string::npos) << RefusalLine("Fresh");
}

// The facade is initialised before the store is open, so the stored flag comes in with the
// ConnectPlayerData call at the end of the start-up.
TEST_F(AdToolTest, AFlagStoredByAnEarlierRunIsReadOnceTheStoreIsOpen) {
    PrefsManager::SetBool("app_is_ad_unlock", true);
    // The next run can only find what was saved, so a failed save ends the test here.
    ASSERT_TRUE(PrefsManager::ManualySave());
    Fresh();  // the next run, on the same device
    StartUpInOrder();
    AdTool::Instance().ShowIntAd(IntType::Type1, "Unlocked");
    EXPECT_NE(RefusalLine("Unlocked").find("noAdUnlock:False"), std::string::npos) << RefusalLine("Unlocked");
}

// Unlike a refused interstitial, a refused video calls nothing back; the caller has to go by the
// false that ShowVideo returns.
TEST_F(AdToolTest, ARewardedVideoIsRefusedAndRunsNoCallback) {
    int runs = 0;
    // One counter serves all four callbacks, so a total of 0 proves that none of them ran.
    auto count = [&] { ++runs; };
    EXPECT_FALSE(AdTool::Instance().ShowVideo("BUY_Hammer_SHOP", count, count, count, count, true));
    // Half a second, to catch a callback that was merely delayed.
    Frames(30);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log->Contains("AdTool tag:RewardVideo Show , source:BUY_Hammer_SHOP."));
    EXPECT_FALSE(AdTool::Instance().IsRewardAvaiable(false));
}

// A true from the availability queries does not promise an ad: the show that follows still answers
// false and runs no close continuation.
TEST_F(AdToolTest, BannerAndCardSlotsCountAsAvailableButNeverShow) {
    host::Object* o = host::CreateObject("slot");
    auto* slot = o->AddComponent<UGUINativeAdUI>();
    int closes = 0;
    EXPECT_TRUE(AdTool::Instance().IsBannerAvaiable());
    EXPECT_TRUE(AdTool::Instance().IsNativeAvaiable());
    EXPECT_FALSE(AdTool::Instance().ShowBannerDefault(slot->Slot(), "MapView"));
    EXPECT_FALSE(AdTool::Instance().ShowNativeDefault(slot->Slot(), "WinView", [&] { ++closes; }));
    Frames(10);
    EXPECT_EQ(closes, 0);
    // The queries name no placement, so the source in their line stays empty.
    EXPECT_TRUE(log->Contains("AdTool tag:Banner IsAvaiable  , source:."));
    EXPECT_TRUE(log->Contains("AdTool tag:NativeDefault IsAvaiable , source:."));
    EXPECT_TRUE(log->Contains("AdTool tag:Banner Show , source:MapView."));
    EXPECT_TRUE(log->Contains("AdTool tag:NativeDefault Show , source:WinView."));
}

// A hide that throws in the module must neither reach the screen nor cancel the request that
// follows it.
TEST_F(AdToolTest, HidingWithAFailingModuleIsLoggedAndAsksAgainATenthOfASecondLaterOnTheMainThread) {
    std::vector<std::string> calls;
    auto module = std::make_unique<FailingHides>();
    module->calls = &calls;
    MopubWrapper::Instance().Init(std::move(module), "key", "app");

    // The member pointer lets the banner and the card go through the same checks.
    struct Hide {
        void (AdTool::*hide)(std::string_view);
        // Compared as a prefix, so the banner's row can leave its unit out.
        const char* moduleCall;
        const char* error;
        const char* request;
    };
    const Hide hides[] = {
        {&AdTool::HideBannerDefault, "HideBanner ", "banner view gone",
         "AdTool tag:Banner Request , source:GameView."},
        {&AdTool::HideNativeDefault, "HideNativeCard AD_UNIT_NATIVE_CARD", "card view gone",
         "AdTool tag:NativeDefault Request , source:GameView."},
    };
    for (const Hide& h : hides) {
        calls.clear();
        EXPECT_NO_THROW((AdTool::Instance().*h.hide)("GameView"));
        // Exactly one call shows that the hide was neither repeated nor sent to another kind as
        // well. The next check reads calls[0], so an empty list has to stop the test here.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind(h.moduleCall, 0), 0u) << calls[0];
        EXPECT_TRUE(
            log->Contains(fmt::format("TryCatchAction Exception (callback)  , error : {} , stackTrace: "
                                      "std::runtime_error .",
                                      h.error)));
        EXPECT_EQ(Count(h.request), 0);  // not from inside the call
        Frames(5);                       // 0.083 s
        EXPECT_EQ(Count(h.request), 0);
        // Seven frames in all: the first takes the delay up, and the six after it make 6 / 60 =
        // 0.1 s.
        Frames(2);  // 0.1 s after the frame that took it up
        EXPECT_EQ(Count(h.request), 1);
        // A further second shows that the request is made once and does not repeat.
        Frames(60);
        EXPECT_EQ(Count(h.request), 1);
    }
}

// The request that follows a hide does not depend on the hide having reached a module.
TEST_F(AdToolTest, HidingWithoutAModuleStillAsksAgainAndLogsNoFailure) {
    AdTool::Instance().HideBannerDefault("MapView");
    AdTool::Instance().HideNativeDefault("WinView");
    // 10 / 60 = 0.167 s, past the 0.1 s delay of both requests.
    Frames(10);
    EXPECT_EQ(Count("AdTool tag:Banner Request , source:MapView."), 1);
    EXPECT_EQ(Count("AdTool tag:NativeDefault Request , source:WinView."), 1);
    EXPECT_TRUE(log->Contains("MopubWrapper HideBanner"));
    EXPECT_TRUE(
        log->Contains("MopubWrapper HideNative AD_UNIT_NATIVE_CARD: the ad module is not initialised"));
    EXPECT_FALSE(log->Contains("TryCatchAction Exception"));
}

}  // namespace
}  // namespace brixel
