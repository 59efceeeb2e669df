// The configuration table at start-up: loaded before the texts, by the launcher and by the runs that
// skip it, and a missing table costs the reward tables, never the start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "config/ZorvoConfig.h"
#include "core/LangProxy.h"
#include "flow/FlowFixture.h"
#include "flow/GameSceneSetup.h"
#include "flow/LevelScene.h"
#include "host/Assets.h"
#include "host/Prefs.h"

namespace brixel::testing {
namespace {

enum class Run { Launcher, Booted };

struct Case {
    Run run;
    bool withTable;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.run == Run::Launcher ? "the launcher" : "booted") << (c.withTable ? " with" : " without")
         << " the table";
}

class StartUpConfig : public FlowFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        if (!GetParam().withTable) HideTable();
        // What the texts' loader saw of the table when it ran.
        LangProxy& lang = LangProxy::Instance();
        lang.loader = [this](std::string_view path, LangProxy::LoadDone done) {
            ++textLoads;
            tableWhenTexts = zorvo::ZorvoConfig::getConfig() != nullptr;
            LangProxy::LoadResource(path, std::move(done));
        };
    }
    // The build's compiled assets without the packed table, over the source assets.
    void HideTable() {
        const std::filesystem::path from = BRIXEL_BUILD_ASSET_DIR;
        const std::filesystem::path to = dir / "assets";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file()) continue;
            const auto rel = std::filesystem::relative(entry.path(), from);
            if (rel == std::filesystem::path(zorvo::ZorvoConfig::RESOURCE)) continue;
            std::filesystem::create_directories((to / rel).parent_path());
            std::filesystem::copy_file(entry.path(), to / rel);
        }
        host::Assets::SetRoots({to.string(), BRIXEL_ASSET_DIR});
    }
    int textLoads = 0;
    bool tableWhenTexts = false;
};

TEST_P(StartUpConfig, TheTableLoadsBeforeTheTextsAndTheMapOpensEitherWay) {
    const Case c = GetParam();
    host::Prefs::SetInt("next_level", 2);
    if (c.run == Run::Launcher) {
        engine->scenes().LoadScene(LAUNCH_SCENE);
    } else {
        BootGameServices();
        // Nothing waits for a later frame here: the table and the texts are there at once.
        EXPECT_EQ(textLoads, 1);
        engine->scenes().LoadScene(LEVEL_SCENE);
    }
    ASSERT_TRUE(RunUntil([&] { return Active() == LEVEL_SCENE && Top() == &UIType::MapView; }, 15));
    RunFor(0.5f);
    EXPECT_TRUE(zorvo::ZorvoConfig::Instance().IsLoaded());
    EXPECT_EQ(zorvo::ZorvoConfig::getConfig() != nullptr, c.withTable);
    EXPECT_EQ(textLoads, 1);
    EXPECT_EQ(tableWhenTexts, c.withTable);
    EXPECT_TRUE(LangProxy::Instance().isInited);
    EXPECT_NE(LevelScene::Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, StartUpConfig,
                         ::testing::Values(Case{Run::Launcher, true}, Case{Run::Launcher, false},
                                           Case{Run::Booted, true}, Case{Run::Booted, false}),
                         [](const auto& info) {
                             return std::string(info.param.run == Run::Launcher ? "Launcher" : "Booted") +
                                    (info.param.withTable ? "WithTheTable" : "WithoutTheTable");
                         });

}  // namespace
}  // namespace brixel::testing
