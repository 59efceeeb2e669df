/*
 * Checks how item kinds become icon paths, how pictures are loaded once and cached, and how
 * CreateItem builds an object that shows one. The fixture swaps the picture loader for one that
 * counts requests by path, so a test can tell a cache hit from a load. The last test uses the
 * engine's own loader on the shipped art instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/SpriteRenderer.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "player/ItemIcons.h"

namespace brixel {
namespace {

// A picture that only knows its path.
class FilePicture : public host::Picture {
  public:
    explicit FilePicture(std::string p) : path_(std::move(p)) {}
    const std::string& path() const override { return path_; }
    host::Vec2 size() const override { return {64, 64}; }

  private:
    std::string path_;
};

struct ItemIconsTest : ::testing::Test {
    host::Engine engine;
    ItemIcons icons;
    std::map<std::string, int> loads;

    ItemIconsTest() {
        engine.scenes().Register("S", [](host::Scene&) {});
        engine.scenes().LoadScene("S");
        // Lets the scene load, so that the objects created by the tests have a scene to live in.
        engine.Step(0);
        // The loader captures the fixture and writes to its map. One path answers null to stand
        // for missing art.
        icons.SetLoader([this](std::string_view path) -> host::PicturePtr {
            ++loads[std::string(path)];
            if (path == "prefabs/Items/RedPack") return nullptr;  // no picture for this one
            return std::make_shared<FilePicture>(std::string(path));
        });
    }
};

TEST_F(ItemIconsTest, IconsAreNamedAfterTheirKind) {
    EXPECT_EQ(ItemIcons::Path(ItemType::Coin), "prefabs/Items/Coin");
    EXPECT_EQ(ItemIcons::Path(ItemType::HorizontalBomb), "prefabs/Items/HorizontalBomb");
    EXPECT_EQ(ItemIcons::GetItemFormatString(ItemType::Live, 5), "x5");
    EXPECT_EQ(ItemIcons::GetItemFormatString(ItemType::Coin, 5), "x5");
}

TEST_F(ItemIconsTest, CommonIconsLoadOnALaterFrameAndAreCached) {
    host::Object* manager = host::CreateObject("BrixelManager");
    icons.PreloadAsync(manager);
    // Nothing is loaded inside the call itself; the work waits for the engine steps below.
    EXPECT_TRUE(loads.empty());
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_TRUE(icons.Preloaded());
    // The size is checked before any lookup, because operator[] on a map adds missing paths and
    // would change it.
    EXPECT_EQ(loads.size(), 6u);
    EXPECT_EQ(loads["prefabs/Items/Dynamite"], 1);

    EXPECT_EQ(icons.Get(ItemType::Dynamite)->path(), "prefabs/Items/Dynamite");
    EXPECT_EQ(loads["prefabs/Items/Dynamite"], 1);  // from the cache
    EXPECT_NE(icons.Get(ItemType::Star), nullptr);  // not preloaded: loaded now
    EXPECT_EQ(loads["prefabs/Items/Star"], 1);
    EXPECT_EQ(icons.Get(ItemType::RedPack), nullptr);
}

TEST_F(ItemIconsTest, CreateItemPutsTheIconUnderTheParent) {
    host::Object* parent = host::CreateObject("RewardView");
    host::Object* coin = icons.CreateItem(ItemType::Coin, parent);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "Coin");
    EXPECT_EQ(coin->transform().parent(), &parent->transform());
    auto* sprite = coin->GetComponent<host::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite->path(), "prefabs/Items/Coin");
    // Without a picture no object is made, so callers must check the result.
    EXPECT_EQ(icons.CreateItem(ItemType::RedPack, parent), nullptr);

    // The parent decides the component: under a plain object the icon gets a SpriteRenderer, under
    // a UI object an Image. The size of 64 x 64 comes from FilePicture.
    host::Object* view = host::ui::CreateUiObject("RewardView", nullptr);
    host::Object* bomb = icons.CreateItem(ItemType::Dynamite, view);
    ASSERT_NE(bomb, nullptr);
    auto* image = bomb->GetComponent<host::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture->path(), "prefabs/Items/Dynamite");
    EXPECT_EQ(host::ui::RectOf(*bomb).sizeDelta, (host::Vec2{64, 64}));  // the picture's size
    EXPECT_EQ(bomb->GetComponent<host::SpriteRenderer>(), nullptr);
}

TEST_F(ItemIconsTest, WithoutALoaderEveryIconIsMissing) {
    ItemIcons bare;
    // A new ItemIcons already has a loader, so it has to be taken away explicitly.
    bare.SetLoader(nullptr);
    EXPECT_EQ(bare.Get(ItemType::Coin), nullptr);
    EXPECT_EQ(bare.CreateItem(ItemType::Coin, nullptr), nullptr);
}

TEST_F(ItemIconsTest, TheShippedArtHasAnIconForEveryStockedKind) {
    host::Assets::SetRoots({BRIXEL_ASSET_DIR});
    ItemIcons shipped;  // the engine's picture loader
    for (ItemType kind : {ItemType::Coin, ItemType::Live, ItemType::Star, ItemType::HorizontalBomb,
                          ItemType::VerticalBomb, ItemType::Dynamite, ItemType::ColorBomb}) {
        const host::PicturePtr picture = shipped.Get(kind);
        ASSERT_NE(picture, nullptr) << ItemIcons::Path(kind);
        EXPECT_GT(picture->size().x, 0);
    }
    // The roots are global, so they are cleared for the tests that follow.
    host::Assets::SetRoots({});
}

}  // namespace
}  // namespace brixel
