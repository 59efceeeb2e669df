/*
 * Sends analytics events through AnalyticsTool and then reads back the record file that
 * TalkingDataPlugin leaves in the data folder. Lines() parses that file and Events() narrows it to
 * the event records, so most tests first send, then compare ids, labels and parameters in sending
 * order. The back ends' log lines are checked through a LogRecorder, which has to exist before the
 * calls it watches. The fixture gives each test an empty data folder and a stopped clock, which is
 * why record counts and times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "host/Files.h"
#include "host/Log.h"
#include "services/AnalyticsDefine.h"
#include "services/AnalyticsPlace.h"
#include "services/AnalyticsTool.h"
#include "services/AppSettings.h"
#include "services/ThirdSDK.h"

namespace brixel {
namespace {

using nlohmann::json;

struct AnalyticsTest : testing::ServicesFixture {
    // Every line of the record, parsed (each line must be JSON by itself).
    std::vector<json> Lines() {
        // json::parse throws on a malformed line, which fails the calling test. A test that plants
        // a broken line therefore has to read the file by itself.
        std::vector<json> out;
        std::ifstream in(host::Files::DataPath(TalkingDataPlugin::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            out.push_back(json::parse(line));
        }
        return out;
    }
    std::vector<json> Events() {
        std::vector<json> out;
        // Session records share the file with events, so they are filtered out here and indexes
        // count events alone.
        for (auto& l : Lines())
            if (l["kind"] == "event") out.push_back(l);
        return out;
    }
};

TEST_F(AnalyticsTest, ASessionStartsWithTheConfiguredIdsAndStopsOnPause) {
    host::LogRecorder log;
    ThirdSdk::ThirdSDK::Instance().Init();
    ThirdSdk::ThirdSDK::Instance().OnPause();
    ThirdSdk::ThirdSDK::Instance().OnResume();
    EXPECT_TRUE(log.Contains("TKData Inited"));
    const auto lines = Lines();
    // Init, pause and resume leave one record apiece. The size is asserted first because the
    // checks below index up to 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "session_start");
    EXPECT_EQ(lines[0]["appId"], AppSettings::Instance().talkingDataAppId);
    EXPECT_EQ(lines[0]["channelId"], "guoneibao");
    EXPECT_EQ(lines[1]["kind"], "session_stop");
    EXPECT_EQ(lines[2]["kind"], "session_start");
    EXPECT_EQ(lines[0]["time"], 1767322800000);  // 2026-01-02 03:00 UTC
    EXPECT_EQ(AppSettings::Instance().talkingDataAppId.size(), 32u);
}

TEST_F(AnalyticsTest, PairArraysBecomeParameters) {
    auto& tool = AnalyticsTool::Instance();
    // Arrays are read as key, value, key, value. Three items leave "orphan" without a value, and
    // then the whole event is dropped, not just the last item.
    const std::vector<std::string> odd = {"level", "3", "orphan"};
    tool.EventBuild("Odd", odd);
    const std::vector<std::string> none;
    tool.EventBuild("Empty", none);
    const std::vector<std::string> pairs = {"Page", "MapView", "source", "BtnPlay"};
    tool.EventBuild(AnalyticsDefine::Button_Click, pairs);
    tool.EventBuild(AnalyticsDefine::APP_LOAD_FINISH);

    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);  // the odd array sent nothing
    EXPECT_EQ(events[0]["id"], "Empty");
    // An empty array still sends the event, with {} as its parameters. Sending with no array at
    // all records null instead, as the last event shows.
    EXPECT_EQ(events[0]["params"], json::object());
    EXPECT_EQ(events[1]["id"], "Button_Click");
    EXPECT_EQ(events[1]["label"], "Button_Click");
    EXPECT_EQ(events[1]["params"], (json{{"Page", "MapView"}, {"source", "BtnPlay"}}));
    EXPECT_TRUE(events[2]["params"].is_null());  // no map at all
}

TEST_F(AnalyticsTest, MapValuesAreSentAsText) {
    const int level = 12;
    // The level becomes part of the id, giving "Level_Finish_12", while the integer 3 in the map
    // is recorded as the text "3".
    AnalyticsTool::Instance().EventBuild(fmt::format("{}_{}", AnalyticsDefine::Level_Finish, level),
                                         std::map<std::string, int>{{AnalyticsDefine::star, 3}});
    AnalyticsTool::Instance().EventBuild("Load", std::map<std::string, double>{{"loadTime", 1.5}});
    AnalyticsTool::Instance().EventBuild("Null", nullptr);
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["id"], "Level_Finish_12");
    EXPECT_EQ(events[0]["params"], (json{{"star", "3"}}));
    EXPECT_EQ(events[1]["params"], (json{{"loadTime", "1.5"}}));
    // A null map passed explicitly is recorded as {}, unlike the overload without a map, which
    // records null.
    EXPECT_EQ(events[2]["params"], json::object());
}

TEST_F(AnalyticsTest, AdEventsNameTheirAdKind) {
    const AppSettings& s = AppSettings::Instance();
    struct Case {
        std::string name, unit, tracked;
    };
    // The kind found for the ad unit is appended to the event name: "AD_Show" with the reward unit
    // becomes "AD_ShowREWARD". The banner unit and an empty unit both give NONE. A name that is
    // not an ad event stays unchanged even when it carries an ad unit.
    const std::vector<Case> cases = {
        {"AD_Show", s.adRewardUnit, "AD_ShowREWARD"},
        {"AD_Request", s.adInterstitialUnit, "AD_RequestINT_NORMAL"},
        {"AD_Click", "AD_UNIT_NATIVE_BANNER", "AD_ClickNATIVE_BANNER"},
        {"AD_Response", "AD_UNIT_NATIVE_CARD", "AD_ResponseNATIVE_BIGCARD"},
        {"AD_Show", s.adBannerUnit, "AD_ShowNONE"},
        {"AD_Show", "", "AD_ShowNONE"},
        {"Page_Show", s.adRewardUnit, "Page_Show"},  // not an ad event
    };
    for (const Case& c : cases) {
        // The same map is handed out, emptied, in each round, so EventBuild must have taken what
        // it needs before the next round starts.
        auto& params = AnalyticsTool::Instance().GetTempDic();
        params[AnalyticsDefine::adunit] = c.unit;
        params[AnalyticsDefine::source] = "null";
        AnalyticsTool::Instance().EventBuild(c.name, &params);
    }
    AnalyticsTool::Instance().EventBuild("AD_Show", std::map<std::string, std::string>{{"source", "x"}});
    const auto events = Events();
    ASSERT_EQ(events.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i]["id"], cases[i].tracked);
        EXPECT_EQ(events[i]["label"], cases[i].tracked);
    }
    EXPECT_EQ(events.back()["id"], "AD_Show");  // no "adunit": the name stays
}

TEST_F(AnalyticsTest, EveryBackEndIsOfferedTheEventInOrder) {
    host::LogRecorder log;
    AnalyticsTool::Instance().EventBuild("Level_Start");
    // Further log lines may follow, so just a minimum is asserted, enough to index the first
    // three.
    ASSERT_GE(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], "AppsflyerSDK SendAnalyticsEvent: Level_Start");
    EXPECT_EQ(log.Lines()[1], "ReYunSDK SendAnalyticsEvent: Level_Start");
    EXPECT_EQ(log.Lines()[2], "TKData SendAnalyticsEvent: Level_Start");
}

TEST_F(AnalyticsTest, TheScratchMapIsClearedForEachCaller) {
    auto& first = AnalyticsTool::Instance().GetTempDic();
    first["a"] = "1";
    auto& second = AnalyticsTool::Instance().GetTempDic();
    // Both calls return the same object, so "a" is already gone from first as well. A caller must
    // finish with the map before anyone else asks for it.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.empty());
}

TEST_F(AnalyticsTest, ALineCutShortByACrashDoesNotSpoilTheNextOnes) {
    const auto path = host::Files::DataPath(TalkingDataPlugin::FILE_NAME);
    // The temporary stream closes at the end of this statement, so the fragment is on disk,
    // without a newline, before the event is appended.
    std::ofstream(path) << R"({"kind":"event","id":"Level_St)";
    AnalyticsTool::Instance().EventBuild("Level_Start");
    std::ifstream in(path);
    std::string cut, whole;
    std::getline(in, cut);
    std::getline(in, whole);
    // The fragment stays alone on its line, so the writer has to start a new line before its own
    // record. Otherwise the two would join into one line that cannot be parsed.
    EXPECT_EQ(cut, R"({"kind":"event","id":"Level_St)");
    EXPECT_EQ(json::parse(whole)["id"], "Level_Start");
}

TEST_F(AnalyticsTest, BytesThatAreNotTextAreRecordedSafely) {
    // None of these strings is valid UTF-8: 0xff and 0xfe cannot occur in it, and 0xc3 opens a
    // sequence that is not completed. The test asks for one parseable record and leaves open how
    // the bytes are replaced.
    AnalyticsTool::Instance().EventBuild("Bad\xff", std::map<std::string, std::string>{{"k\xfe", "v\xc3"}});
    ASSERT_EQ(Events().size(), 1u);
}

TEST_F(AnalyticsTest, PlacesAreNamedForAdSources) {
    EXPECT_EQ(host::EnumName(AnalyticsPlace::AppResume), "AppResume");
    // The numbers are pinned as well as the names, so inserting a place before these shifts them
    // and fails here.
    EXPECT_EQ(int(AnalyticsPlace::AppResume), 15);
    EXPECT_EQ(int(AnalyticsPlace::CheckUpdate), 18);
}

}  // namespace
}  // namespace brixel
