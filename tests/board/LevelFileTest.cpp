/*
 * Writes small JSON files, loads them through JsonFileLoader and checks the levels, goals and
 * configuration that come out, or the error text when loading must fail. The fixture gives each
 * test a folder of its own and makes it the asset root, so a file is written with its extension
 * and loaded by its name without one. Types are registered and roots set before the first load.
 * The last test leaves the fixture aside and reads the shipped assets instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "board/GameState.h"
#include "board/JsonFileLoader.h"
#include "board/Level.h"
#include "host/Assets.h"
#include "host/Engine.h"

using namespace Tessel;
namespace fs = std::filesystem;

namespace {

// A tiny stand-in cipher: the "encrypted" form is the JSON text behind a marker.
std::string FakeDecrypt(std::string_view text) {
    // rfind with position 0 can match only at the start, so this is a prefix test. Text without
    // the marker throws, as a cipher would on input it cannot decrypt.
    if (text.rfind("ENC:", 0) != 0) throw std::runtime_error("bad padding");
    return std::string(text.substr(4));
}

struct LevelFiles : ::testing::Test {
    // Named after the running test, so tests do not find each other's files. current_test_info()
    // is set only while a test runs, which holds here because the fixture is built inside its
    // test.
    fs::path dir =
        fs::temp_directory_path() /
        ("brixel_levels_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    host::Engine engine;
    JsonFileLoader loader{FakeDecrypt};

    // The members above are already built when this body runs, so the engine exists before types
    // are registered. Creating the nested Levels folder creates the test's own folder as well.
    LevelFiles() {
        RegisterLevelTypes();
        fs::create_directories(dir / "Levels");
        host::Assets::SetRoots({dir.string()});
    }
    // The roots are static and outlive the fixture, so they are cleared before the folder they
    // name is deleted. This runs even when an ASSERT has cut the test short.
    ~LevelFiles() override {
        host::Assets::SetRoots({});
        fs::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load that follows. An existing file is overwritten.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    Level LoadLevel(const std::string& json) {
        Write("Levels/1.json", json);
        return loader.LoadJsonFile<Level>("Levels/1");
    }
    // Returns the text so a test can search it for several fragments. Only JsonError is caught;
    // another exception escapes and fails the test. A load that succeeds gives "no error", which
    // then shows up in the failed check's message.
    std::string LoadError(const std::string& json) {
        try {
            LoadLevel(json);
        } catch (const host::JsonError& e) {
            return e.what();
        }
        return "no error";
    }
};

// Both cells describe an iced Block3, the first by names and the second by numbers: 2 is Block3
// and 1 is Ice. Only the second states its life.
constexpr const char* TWO_CELLS = R"({"id": 1, "width": 2, "height": 1, "tiles": [
    {"$type": "Tessel.Game.Common.BlockTile", "type": "Block3", "blockerType": "Ice"},
    {"$type": "Tessel.Game.Common.BlockTile", "type": 2, "blockerType": 1, "life": 1}],
  "goals": [{"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": "Block3", "amount": 0}]})";

}  // namespace

TEST_F(LevelFiles, EnumerationNamesAndNumbersDescribeTheSameCell) {
    Level level = LoadLevel(TWO_CELLS);
    // An ASSERT, because the indexing below would run off a shorter list.
    ASSERT_EQ(level.tiles.size(), 2u);
    auto* a = dynamic_cast<BlockTile*>(level.tiles[0].get());
    auto* b = dynamic_cast<BlockTile*>(level.tiles[1].get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->type, b->type);
    EXPECT_EQ(a->type, BlockType::Block3);
    EXPECT_EQ(a->blockerType, BlockerType::Ice);
    EXPECT_EQ(b->blockerType, BlockerType::Ice);
    EXPECT_EQ(a->life, 1);  // omitted: 1
}

TEST_F(LevelFiles, OmittedFieldsKeepTheirDefaults) {
    Level level =
        LoadLevel(R"({"width": 1, "height": 1, "tiles": [{"$type": "Tessel.Game.Common.BlockTile"}]})");
    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_TRUE(level.goals.empty());
    EXPECT_TRUE(level.availableBoosters.empty());
    auto* t = dynamic_cast<BlockTile*>(level.tiles[0].get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->blockerType, BlockerType::None);
    EXPECT_EQ(t->life, 1);
}

TEST_F(LevelFiles, TileWithoutTypeYieldsNoBlockButGoalWithoutTypeFails) {
    // The entry still takes its place in the list, so later cells would keep their index. Both
    // casts also give null for a null entry, so the test accepts either an empty pointer or some
    // plain tile.
    Level level = LoadLevel(R"({"width": 1, "height": 1, "tiles": [{"type": "Block1"}]})");
    ASSERT_EQ(level.tiles.size(), 1u);
    EXPECT_EQ(dynamic_cast<BlockTile*>(level.tiles[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<BoosterTile*>(level.tiles[0].get()), nullptr);

    // A goal has no such fallback: loading fails, and the message must name both the file and the
    // element's path within it.
    const std::string err = LoadError(R"({"goals": [{"score": 100}]})");
    EXPECT_NE(err.find("Levels/1"), std::string::npos) << err;
    EXPECT_NE(err.find("goals[0]"), std::string::npos) << err;
}

TEST_F(LevelFiles, BadNamesFailWithTheirTexts) {
    struct Case {
        const char* json;
        const char* text;
    };
    // The cases differ in what goes wrong: an unknown enum name, an unknown type, a known type
    // that is no goal, a word where a number belongs, and JSON that breaks off, where the file
    // name is what must be reported.
    const Case cases[] = {
        {R"({"tiles": [{"$type": "Tessel.Game.Common.BlockTile", "type": "Block9"}]})",
         "Cannot find enum name Block9 in BlockType"},
        {R"({"tiles": [{"$type": "Tessel.Game.Common.Rocket"}]})",
         "Unable to find type Tessel.Game.Common.Rocket"},
        {R"({"goals": [{"$type": "Tessel.Game.Common.BlockTile"}]})", "Ignoring type specifier"},
        {R"({"limitType": "Forever"})", "Cannot find enum name Forever in LimitType"},
        {R"({"width": "seven"})", "width"},
        {R"({"id": 1,)", "Levels/1"},
    };
    for (const auto& c : cases) {
        const std::string err = LoadError(c.json);
        EXPECT_NE(err.find(c.text), std::string::npos) << c.json << " -> " << err;
    }
}

TEST_F(LevelFiles, EncryptedTextIsDecryptedAndTextAroundJsonCountsAsEncrypted) {
    // Written without an extension, and no 1.json exists in this test's folder, so the loader has
    // to take the bare file.
    Write("Levels/1", std::string("ENC:") + TWO_CELLS);
    EXPECT_EQ(loader.LoadJsonFile<Level>("Levels/1").tiles.size(), 2u);

    // The JSON itself is intact, but the line before it sends the text to the cipher, which finds
    // no marker and throws. The caller must still see a JsonError, as it must for the absent file
    // below.
    Write("Levels/1", std::string("// note\n") + TWO_CELLS);
    EXPECT_THROW(loader.LoadJsonFile<Level>("Levels/1"), host::JsonError);

    EXPECT_THROW(loader.LoadJsonFile<Level>("Levels/404"), host::JsonError);
}

TEST_F(LevelFiles, GoalsTestTheAttemptState) {
    Level level = LoadLevel(R"({"goals": [
        {"$type": "Tessel.Game.Common.CollectBlockGoal", "blockType": "Block2", "amount": 0},
        {"$type": "Tessel.Game.Common.CollectBlockerGoal", "blockerType": "Bubble", "amount": 2},
        {"$type": "Tessel.Game.Common.ReachScoreGoal", "score": 500}]})");
    GameState state;
    EXPECT_TRUE(level.goals[0]->IsComplete(state));  // amount 0: complete from the start
    EXPECT_FALSE(level.goals[1]->IsComplete(state));
    state.collectedBlockers[BlockerType::Bubble] = 2;
    EXPECT_TRUE(level.goals[1]->IsComplete(state));
    // One point short, then exactly on the mark: reaching the score is enough, passing it is not
    // required.
    state.score = 499;
    EXPECT_FALSE(level.goals[2]->IsComplete(state));
    state.score = 500;
    EXPECT_TRUE(level.goals[2]->IsComplete(state));
    state.Reset();
    // Reset leaves the block counts with 37 entries rather than an empty table, and sets the
    // blocker count of 2 back to 0.
    EXPECT_EQ(state.collectedBlocks.size(), 37u);
    EXPECT_EQ(state.collectedBlockers[BlockerType::Bubble], 0);
}

TEST_F(LevelFiles, ColorBombCellLifeNamesItsColour) {
    // For a colour bomb, life carries the colour, counted from 1: life 4 gives Block4.
    Level level =
        LoadLevel(R"({"tiles": [{"$type": "Tessel.Game.Common.BoosterTile", "type": "ColorBomb", "life": 4},
                                         {"$type": "Tessel.Game.Common.BoosterTile", "type": "CrossBomb"}]})");
    auto* bomb = dynamic_cast<BoosterTile*>(level.tiles[0].get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->ColorBombTarget(), BlockType::Block4);
    EXPECT_TRUE(bomb->IsPlaceable());
    EXPECT_FALSE(dynamic_cast<BoosterTile*>(level.tiles[1].get())->IsPlaceable());
}

TEST_F(LevelFiles, ScoresAndZoomFollowTheFirstMatchingOverride) {
    // Stone is listed twice to show that the first entry wins, 40 and not 99. A type with no entry
    // falls back to the default of 10. The needed matches are written as a list of Key and Value
    // pairs but read back as a map.
    Write("game_configuration.json", R"({"defaultTileScore": 10, "defaultZoomLevel": 1.0,
        "defaultCanvasScalingMatch": 0.5,
        "tileScoreOverrides": [
          {"$type": "Tessel.Game.Common.BlockScore", "type": "Stone", "score": 40},
          {"$type": "Tessel.Game.Common.BlockScore", "type": "Stone", "score": 99},
          {"$type": "Tessel.Game.Common.BoosterScore", "type": "Dynamite", "score": 80},
          {"$type": "Tessel.Game.Common.BlockerScore", "type": "Ice", "score": 20}],
        "boosterNeededMatches": [{"Key": "Dynamite", "Value": 7}],
        "resolutionOverrides": [{"name": "tall", "width": 9, "height": 18, "zoomLevel": 1.2, "canvasScalingMatch": 0},
                                {"name": "taller", "width": 9, "height": 19.5, "zoomLevel": 1.4}]})");
    auto config = loader.LoadJsonFile<GameConfiguration>("game_configuration");
    EXPECT_EQ(config.GetBlockScore(BlockType::Stone), 40);
    EXPECT_EQ(config.GetBlockScore(BlockType::Block1), 10);
    EXPECT_EQ(config.GetBoosterScore(BoosterType::Dynamite), 80);
    EXPECT_EQ(config.GetBoosterScore(BoosterType::ColorBomb), 10);
    EXPECT_EQ(config.GetBlockerScore(BlockerType::Ice), 20);
    EXPECT_EQ(config.GetBlockerScore(BlockerType::Bubble), 10);
    EXPECT_EQ(config.boosterNeededMatches.at(BoosterType::Dynamite), 7);
    // Overrides match by aspect, not by pixel size: 1080 x 2160 is 9 : 18 times 120, so it takes
    // 1.2. 1080 x 1920 is 9 : 16, which no entry lists, so it gets the default 1.0.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 2160), 1.2f);
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 2340), 1.4f);  // 9 : 19.5 matches only its own aspect
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1920), 1.0f);
    // An override of 0 is a real value and must not be mistaken for an absent one, which would
    // give the default 0.5.
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1080, 2160), 0.0f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1080, 1920), 0.5f);
}

TEST(ShippedLevels, EveryLevelAndTheConfigurationLoad) {
    host::Engine engine;
    RegisterLevelTypes();
    host::Assets::SetRoots({BRIXEL_ASSET_DIR});
    // The fake cipher rejects text without its marker, so the shipped files have to load as plain
    // JSON.
    JsonFileLoader loader(FakeDecrypt);
    auto config = loader.LoadJsonFile<GameConfiguration>("game_configuration");
    EXPECT_GT(config.maxLives, 0);
    EXPECT_EQ(config.boosterNeededMatches.size(), 4u);
    int count = 0;
    // Stops at the first number without a file, so levels must be numbered from 1 without gaps to
    // be checked at all.
    for (int n = 1; fs::exists(fs::path(BRIXEL_ASSET_DIR) / "Levels" / (std::to_string(n) + ".json"));
         ++n, ++count) {
        auto level = loader.LoadJsonFile<Level>("Levels/" + std::to_string(n));
        EXPECT_EQ(level.id, n);
        EXPECT_EQ(int(level.tiles.size()), level.width * level.height) << n;
        EXPECT_FALSE(level.goals.empty()) << n;
        EXPECT_FALSE(level.availableColors.empty()) << n;
        for (auto b : {BoosterType::HorizontalBomb, BoosterType::VerticalBomb, BoosterType::Dynamite,
                       BoosterType::ColorBomb})
            EXPECT_TRUE(level.availableBoosters.contains(b)) << n;
    }
    // Keeps the loop from passing on an empty or misplaced folder, where it would check nothing.
    EXPECT_GE(count, 8);
    host::Assets::SetRoots({});
}
