/*
 * Looks up text and templates by path through Resources and Assets, checking which file wins, what
 * a miss reports and when async results arrive. Each test gets its own temporary tree with a built
 * and a source root, and an engine with an empty scene. The roots are static state that outlives a
 * fixture, so it sets them before a test and clears them afterwards. The async tests step the
 * engine by hand, since results arrive during a step and not inside the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Resources.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

struct ResourcesFixture : ::testing::Test {
    // The process id and test name keep tests running side by side in separate processes out of
    // each other's files.
    fs::path dir =
        fs::temp_directory_path() / ("brixel_res_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine engine;

    ResourcesFixture() {
        fs::create_directories(dir / "built/Levels");
        fs::create_directories(dir / "src/Levels");
        Write("src/Levels/1.json", R"({"source":true})");
        // This copy has no extension while the source one has, and the differing texts show which
        // root answered.
        Write("built/Levels/1", R"({"built":true})");
        Write("src/Levels/2.json", "two");
        Assets::SetRoots({(dir / "built").string(), (dir / "src").string()});
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
    }
    ~ResourcesFixture() override {
        Assets::SetRoots({});
        fs::remove_all(dir);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // lookup on the next line sees it. The folder must exist already, as the stream creates none.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

}  // namespace

TEST_F(ResourcesFixture, EarlierRootShadowsLaterAndExtensionsAreTried) {
    EXPECT_EQ(Resources::LoadText("Levels/1"), R"({"built":true})");
    EXPECT_EQ(Resources::LoadText("Levels/2"), "two");
}

TEST_F(ResourcesFixture, ExistsFindsWhatLoadingWouldFindAndSaysNothing) {
    LogRecorder log;
    EXPECT_TRUE(Resources::Exists("Levels/1"));  // built, without an extension
    EXPECT_TRUE(Resources::Exists("Levels/2"));  // source, as .json
    EXPECT_FALSE(Resources::Exists("Levels/3"));
    EXPECT_FALSE(Resources::Exists("Levels"));  // a folder is no resource
    Write("secret.txt", "x");
    EXPECT_FALSE(Resources::Exists("../src/secret"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesFixture, MissingOrEscapingPathGivesNothingAndALogLine) {
    LogRecorder log;
    EXPECT_FALSE(Resources::LoadText("Levels/99"));
    EXPECT_TRUE(log.Contains("resource not found: Levels/99"));
    Write("secret.txt", "x");
    EXPECT_FALSE(Resources::LoadText("../src/secret"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
}

TEST_F(ResourcesFixture, FilesFoundOnceAreAskedAgainWhenTheRootsAreSet) {
    // What exists under the roots is remembered between asks; setting the roots looks again.
    EXPECT_FALSE(Resources::LoadText("Levels/3"));
    EXPECT_EQ(Resources::LoadText("Levels/2"), "two");
    Write("src/Levels/3.json", "three");
    Write("built/Levels/2", "two, built");
    // These are the same two roots as before: the call itself drops what was remembered, both the
    // miss for 3 and the source hit for 2.
    Assets::SetRoots({(dir / "built").string(), (dir / "src").string()});
    EXPECT_EQ(Resources::LoadText("Levels/3"), "three");
    EXPECT_EQ(Resources::LoadText("Levels/2"), "two, built");
    // Only .json is tried, so the built file without an extension is passed over although its root
    // comes first.
    EXPECT_EQ(Assets::Resolve("Levels/1", {".json"}), (dir / "src/Levels/1.json").string());
    // The ".." alone gets this refused, since the path would otherwise come down to Levels/1,
    // which exists.
    EXPECT_EQ(Assets::Resolve("Levels/../Levels/1", {".json"}), std::nullopt);
}

TEST_F(ResourcesFixture, TemplatesInstantiateByPathAndMissingOnesAreReported) {
    Resources::RegisterTemplate("Tiles/Block1",
                                [](Object* parent) { return CreateObject("Block1", parent); });
    Object* parent = CreateObject("pool");
    Object* made = Resources::Instantiate("Tiles/Block1", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    LogRecorder log;
    EXPECT_EQ(Resources::Instantiate("Popups/Nope"), nullptr);
    EXPECT_TRUE(log.Contains("template not found: Popups/Nope"));
}

TEST_F(ResourcesFixture, AsyncLoadsCompleteOnALaterFrame) {
    std::optional<std::string> text;
    bool called = false;
    Resources::LoadTextAsync("Levels/2", [&](std::optional<std::string> t) {
        called = true;
        text = std::move(t);
    });
    EXPECT_FALSE(called);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(called);
    EXPECT_EQ(text, "two");
}

TEST_F(ResourcesFixture, AsyncInstantiateUnderADestroyedParentGivesNull) {
    Resources::RegisterTemplate("View/Map", [](Object* parent) { return CreateObject("Map", parent); });
    Object* parent = CreateObject("root");
    // Starts as non-null, so the final check passes only if the callback ran and handed over null.
    Object* result = parent;
    Resources::InstantiateAsync("View/Map", parent, [&](Object* o) { result = o; });
    Destroy(parent);
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    EXPECT_EQ(result, nullptr);
}
