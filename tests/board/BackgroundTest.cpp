// Background cells choose their pieces from the field's outline.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/BgTile.h"
#include "host/SpriteRenderer.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

int CountOn(const std::vector<host::Ref<host::Object>>& pieces) {
    int n = 0;
    for (const auto& p : pieces) n += p && p->activeSelf();
    return n;
}

}  // namespace

TEST_F(BoardTest, LonePlayingCellIsRoundedOnAllFourCorners) {
    GameScene& s = Start(Pic("# # # / # 1 # / # # #"));
    ASSERT_EQ(s._bgTiles.size(), 9u);
    BgTile& c = *s._bgTiles[4];
    EXPECT_EQ(CountOn(c.roundBgs), 4);
    EXPECT_EQ(CountOn(c.outConors), 4);
    EXPECT_EQ(CountOn(c.normalBgs), 0);
    EXPECT_EQ(CountOn(c.innerConors), 0);
    // Cells outside the field are clear.
    EXPECT_EQ(s._bgTiles[0]->_color.a, 0.0f);
    EXPECT_EQ(c._color.a, 1.0f);
}

TEST_F(BoardTest, FullFieldRoundsOnlyTheBoardCornersAndLeavesTheMiddlePlain) {
    GameScene& s = Start(Pic("1 2 3 / 4 1 2 / 3 4 1"));
    BgTile& corner = *s._bgTiles[0];
    EXPECT_EQ(CountOn(corner.roundBgs), 1);  // its top-left quadrant only
    EXPECT_TRUE(corner.roundBgs[0]->activeSelf());
    EXPECT_EQ(CountOn(corner.normalBgs), 3);
    BgTile& middle = *s._bgTiles[4];
    EXPECT_EQ(CountOn(middle.roundBgs), 0);
    EXPECT_EQ(CountOn(middle.normalBgs), 4);
    for (const auto& holder : middle.normalSides)
        for (int i = 0; i < holder->transform().childCount(); ++i)
            EXPECT_FALSE(holder->transform().GetChild(i).object().activeSelf());
    // Neighbouring cells alternate the two colours by cell index.
    EXPECT_EQ(s._bgTiles[0]->_color, s.backgroundColors[0]);
    EXPECT_EQ(s._bgTiles[1]->_color, s.backgroundColors[1]);
    EXPECT_EQ(s._bgTiles[0]->normalBgs[1]->GetComponent<host::SpriteRenderer>()->color,
              s.backgroundColors[0]);
}

TEST_F(BoardTest, EmptyCellInsideTheFieldClosesWithFourInnerCorners) {
    GameScene& s = Start(Pic("1 2 3 / 4 # 2 / 3 4 1"));
    BgTile& hole = *s._bgTiles[4];
    EXPECT_EQ(CountOn(hole.innerConors), 4);
    EXPECT_EQ(CountOn(hole.normalBgs) + CountOn(hole.roundBgs), 0);
    // The cell above the hole stays a plain square fill.
    BgTile& above = *s._bgTiles[1];
    EXPECT_EQ(CountOn(above.normalBgs), 4);
    EXPECT_EQ(CountOn(above.innerConors), 0);
}
