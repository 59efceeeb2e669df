/*
 * Pins down that the number settings come from built-in values and not from assets, and that the
 * remote request step ends without calling back. The fixture resets the host services and sets the
 * asset roots before each test and undoes both after it, so a test may swap the roots as it likes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/NumberConfig.h"
#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Services.h"

namespace brixel {
namespace {

struct NumberConfigTest : ::testing::Test {
    void SetUp() override {
        host::Services::ResetAll();
        host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
    }
    void TearDown() override {
        host::Assets::SetRoots({});
        host::Services::ResetAll();
    }
};

TEST_F(NumberConfigTest, EveryRunUsesTheBuiltInNumbersWhateverTheAssetsHold) {
    // A resource under the name the numbers were once read from, first among the roots: not read.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brixel-numbers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Data");
    // Each of these numbers differs from the expected one (30 against 5, 9 against 0, 1 against
    // 5), so reading this resource would fail the checks below.
    std::ofstream(dir / "Data" / "NumberConfig")
        << R"({"APP_RESUME_TIME_AD": 30, "intAdTimeDt": 9, "adConfig": {"cdt123Level": 1}})";
    host::Assets::SetRoots({dir.string(), BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});

    NumberConfig& config = NumberConfig::Instance();
    EXPECT_FLOAT_EQ(config.APP_RESUME_TIME_AD, 5);
    EXPECT_EQ(config.intAdTimeDt, 0);
    EXPECT_EQ(config.blockAB, "bak");
    EXPECT_EQ(config.levelLimitFinishLevelRed, 50);
    EXPECT_FALSE(config.isInited);
    EXPECT_FALSE(config.adConfig);  // absent until first asked for
    // The first call brings the ad settings into being, which is why the member is tested both
    // before and after it.
    const AdConfig& ads = config.GetAdConfig();
    EXPECT_EQ(ads.cdt123Level, 5);
    EXPECT_EQ(ads.cdt45Level, 60);
    EXPECT_EQ(ads.cdt6Level, 80);
    EXPECT_TRUE(config.adConfig);
    EXPECT_EQ(&NumberConfig::Instance(), &config);
    std::filesystem::remove_all(dir);
}

TEST_F(NumberConfigTest, TheRemoteStepFinishesAtOnceWithoutTheCallback) {
    host::Engine engine;
    bool called = false;
    host::LogRecorder log;
    // The engine is not stepped in this test, so the task has to run to its end inside Start.
    auto id = engine.tasks().Start(NumberHelper::Instance().RequestRemoteConfig([&] { called = true; }));
    EXPECT_FALSE(engine.tasks().IsRunning(id));  // done before any frame
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(NumberHelper::Instance().isRequesting);
}

}  // namespace
}  // namespace brixel
