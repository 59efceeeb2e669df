// Background cells choose their pieces from the field's outline.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "BoardTestSupport.h"
#include "board/BgTile.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/SpriteRenderer.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Adds a bool per piece, so the count is the number of pieces switched on. An empty Ref fails the
// first half of the && and counts as off without being dereferenced.
int CountOn(const std::vector<host::Ref<host::Object>>& pieces) {
    int n = 0;
    for (const auto& p : pieces) n += p && p->activeSelf();
    return n;
}

}  // namespace

TEST_F(BoardTest, LonePlayingCellIsRoundedOnAllFourCorners) {
    GameScene& s = Start(Pic("# # # / # 1 # / # # #"));
    ASSERT_EQ(Inside(s)._bgTiles.size(), 9u);
    // Cells are stored row by row with the # ones included, so the centre of this 3 x 3 picture is
    // 1 * 3 + 1 = 4.
    BgTile& c = *Inside(s)._bgTiles[4];
    EXPECT_EQ(CountOn(c.roundBgs), 4);
    EXPECT_EQ(CountOn(c.outConors), 4);
    EXPECT_EQ(CountOn(c.normalBgs), 0);
    EXPECT_EQ(CountOn(c.innerConors), 0);
    // Cells outside the field are clear.
    EXPECT_EQ(Inside(s)._bgTiles[0]->_color.a, 0.0f);
    EXPECT_EQ(c._color.a, 1.0f);
}

TEST_F(BoardTest, FullFieldRoundsOnlyTheBoardCornersAndLeavesTheMiddlePlain) {
    GameScene& s = Start(Pic("1 2 3 / 4 1 2 / 3 4 1"));
    BgTile& corner = *Inside(s)._bgTiles[0];
    EXPECT_EQ(CountOn(corner.roundBgs), 1);  // its top-left quadrant only
    EXPECT_TRUE(corner.roundBgs[0]->activeSelf());
    // The other three quadrants are plain: 1 rounded + 3 plain fill the cell.
    EXPECT_EQ(CountOn(corner.normalBgs), 3);
    BgTile& middle = *Inside(s)._bgTiles[4];
    EXPECT_EQ(CountOn(middle.roundBgs), 0);
    EXPECT_EQ(CountOn(middle.normalBgs), 4);
    // The middle cell has field on all sides, so no edge piece under any side holder may be on.
    for (const auto& holder : middle.normalSides)
        for (int i = 0; i < holder->transform().childCount(); ++i)
            EXPECT_FALSE(holder->transform().GetChild(i).object().activeSelf());
    // Neighbouring cells alternate the two colours by cell index.
    EXPECT_EQ(Inside(s)._bgTiles[0]->_color, Inside(s).backgroundColors[0]);
    EXPECT_EQ(Inside(s)._bgTiles[1]->_color, Inside(s).backgroundColors[1]);
    // The colour has to reach the sprites, not just the cell's field. Piece 1 is read because
    // quadrant 0 of this cell is the rounded one.
    EXPECT_EQ(Inside(s)._bgTiles[0]->normalBgs[1]->GetComponent<host::SpriteRenderer>()->color,
              Inside(s).backgroundColors[0]);
}

TEST_F(BoardTest, EmptyCellInsideTheFieldClosesWithFourInnerCorners) {
    GameScene& s = Start(Pic("1 2 3 / 4 # 2 / 3 4 1"));
    BgTile& hole = *Inside(s)._bgTiles[4];
    EXPECT_EQ(CountOn(hole.innerConors), 4);
    // Counts can't be negative, so a sum of 0 means that both sets are off.
    EXPECT_EQ(CountOn(hole.normalBgs) + CountOn(hole.roundBgs), 0);
    // The cell above the hole stays a plain square fill.
    BgTile& above = *Inside(s)._bgTiles[1];
    EXPECT_EQ(CountOn(above.normalBgs), 4);
    EXPECT_EQ(CountOn(above.innerConors), 0);
}

namespace {
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// Fails the test for a point off the frame and returns -1 channels, which no real pixel has.
// Without the explicit failure, a "differs from the backdrop" check would pass on such a point.
Rgb PixelAt(SDL_Surface* s, host::Vec3 screen) {
    const int x = int(screen.x), y = int(screen.y);
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is off the " << s->w << " x " << s->h << " frame";
        return {-1, -1, -1};
    }
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t v;
    // Copies exactly 4 bytes, so the surface must be 32-bit, as the frame made below is.
    std::memcpy(&v, row + x * 4, 4);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}
}  // namespace

TEST_F(BoardTest, ATileWaitingAboveTheBoardIsHiddenUntilItSlidesIn) {
    // Wide and flat, so the screen has room above the board.
    GameScene& s = Start(Pic("1 2 3 4 1 2 / 3 4 1 2 3 4"));
    Play();
    const host::Vec2 screenSize = host::Camera::ScreenSize();
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, int(screenSize.x), int(screenSize.y), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(frame, nullptr);
    TileEntity* top = At(0, 0);
    const host::Vec2 cell = s.tilePositions[0];
    const host::Vec3 onBoard = s.mainCamera->WorldToScreenPoint({cell.x, cell.y, 0});
    // The top row's upper edge is 0.5 pitch above its centre, so 1.5 pitches up is a whole pitch
    // clear of the board.
    const host::Vec3 above = s.mainCamera->WorldToScreenPoint({cell.x, cell.y + 1.5f * s.VerticalPitch(), 0});
    const host::Color bg = s.mainCamera->backgroundColor;
    const Rgb backdrop{int(std::lround(bg.r * 255)), int(std::lround(bg.g * 255)),
                       int(std::lround(bg.b * 255))};

    // The first frame is the control: it shows that tiles do draw and that the screen point is
    // right, so finding backdrop in the second frame means something.
    ASSERT_TRUE(session->engine().RenderFrameTo(frame));
    EXPECT_NE(PixelAt(frame, onBoard), backdrop);
    top->transform().SetPosition({cell.x, cell.y + 1.5f * s.VerticalPitch()});
    ASSERT_TRUE(session->engine().RenderFrameTo(frame));
    EXPECT_EQ(PixelAt(frame, above), backdrop);
    SDL_FreeSurface(frame);
}
