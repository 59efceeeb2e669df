// The board's effect recipes: every effect a pool makes is dressed by one, and a name without
// one is reported. The block colours the effects share with the art.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardEffects.h"
#include "board/GamePools.h"
#include "board/ObjectPool.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Every line logged while it lives, with its level.
struct LevelRecorder {
    std::vector<std::pair<host::LogLevel, std::string>> lines;
    host::Log::Capture capture{
        [this](host::LogLevel level, std::string_view line) { lines.emplace_back(level, line); }};
};

}  // namespace

TEST_F(BoardTest, AnEffectNameWithoutARecipeIsLoggedAndItsTemplateIsLeftAsItIs) {
    Start(Pic("1 2"));
    host::Object* fx = host::CreateObject("Mystery");
    auto* sprite = fx->AddComponent<host::SpriteRenderer>();
    LevelRecorder log;
    DressEffect("Effects/Mystery", *fx);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, host::LogLevel::Warning);
    EXPECT_NE(log.lines[0].second.find("Effects/Mystery"), std::string::npos) << log.lines[0].second;
    EXPECT_FALSE(sprite->size);
    EXPECT_EQ(sprite->sortingLayerName, "Default");
    EXPECT_EQ(fx->transform().childCount(), 0);
    // Only the player that restarts it on each use, as every pooled effect has.
    EXPECT_EQ(fx->components().size(), 2u);  // the sprite and the player
    EXPECT_TRUE(fx->GetComponent<EffectPlayer>());
    host::Destroy(fx);
}

// The names come from the pools the board makes, so a new effect pool without a recipe, or a
// recipe no pool asks for, fails here.
TEST_F(BoardTest, EveryEffectPoolOfTheBoardHasARecipeAndEveryRecipeHasAPool) {
    GameScene& s = Start(Pic("1 2"));
    std::set<std::string> asked;
    host::Transform& pools = Inside(s).gamePools->transform();
    for (int i = 0; i < pools.childCount(); ++i)
        if (auto* pool = pools.GetChild(i).object().GetComponent<ObjectPool>())
            if (pool->prefabPath.starts_with("Effects/")) {
                LevelRecorder log;
                host::Object* fx = pool->CreateInstance();  // a new one, dressed now
                ASSERT_TRUE(fx) << pool->prefabPath;
                EXPECT_TRUE(HasEffectRecipe(pool->prefabPath)) << pool->prefabPath;
                EXPECT_TRUE(log.lines.empty()) << pool->prefabPath << ": " << log.lines.front().second;
                pool->ReturnObject(fx);
                asked.insert(pool->prefabPath.substr(std::string("Effects/").size()));
            }
    const std::vector<std::string> names = EffectRecipeNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), asked);
    EXPECT_FALSE(HasEffectRecipe("Effects/ScoreText"));  // made by its own pool, never dressed
}

// The game's block colours and the art's come from one palette: the sparks of a breaking block
// are the very colour its picture is drawn in.
TEST(BlockPalette, EachBlocksSparksAreTheColourItsPictureIsDrawnIn) {
    const auto& sparks = BlockSparkColors();
    ASSERT_EQ(sparks.size(), 6u);
    for (size_t k = 0; k < sparks.size(); ++k) {
        const std::string file =
            std::string(BRIXEL_ASSET_DIR) + "/Tiles/Block" + std::to_string(k + 1) + ".svg";
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto byte = [](float c) { return int(std::lround(c * 255)); };
        const std::string hex =
            fmt::format("#{:02x}{:02x}{:02x}", byte(sparks[k].r), byte(sparks[k].g), byte(sparks[k].b));
        EXPECT_NE(svg.find(hex), std::string::npos) << file << " is not drawn in " << hex;
    }
}
