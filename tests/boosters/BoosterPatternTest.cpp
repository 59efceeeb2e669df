// What each booster kind's blast lists, on small boards with edges, corners and big blocks.
#include "BoosterTestSupport.h"

namespace Tessel::testing {
namespace {

class BoosterPatternTest : public BoosterTest {};

TEST_F(BoosterPatternTest, HorizontalBombSkipsEmptyCellsEmptyBlocksAndCollectables) {
    StartRich(Pic("1 2 # _ H C 3 4 5 / 1 2 3 4 5 6 1 2 3"));
    auto* h = As<Booster>(4, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CellsOf(h->Resolve(&scene(), Idx(4, 0))),
              (std::vector<std::string>{"0,0", "1,0", "4,0", "6,0", "7,0", "8,0"}));
}

TEST_F(BoosterPatternTest, ABigBlockOnTheRowIsListedOnceInPlaceOfItsSpots) {
    // The 2 x 2 container's own cell is the lower-left one (0,1); its spots are (0,0), (1,0), (1,1).
    StartRich(Pic("BigSpot BigSpot 1 2 / BigBearPool BigSpot H 3 / 1 2 3 4"));
    auto* h = As<Booster>(2, 1);
    const auto list = h->Resolve(&scene(), Idx(2, 1));
    EXPECT_EQ(CellsOf(list), (std::vector<std::string>{"0,1", "2,1", "3,1"}));
    auto* v = Put(1, 2, BoosterType::VerticalBomb);
    // A vertical bomb under a spot lists the big block (from the spots above it) once.
    EXPECT_EQ(CellsOf(v->Resolve(&scene(), Idx(1, 2))), (std::vector<std::string>{"0,1", "1,2"}));
}

struct PatternCase {
    const char* name;
    const char* picture;
    int col, row;
    BoosterType type;
    size_t expected;
};

class PatternSizes : public BoosterPatternTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternSizes, ClippedAtEdgesAndCorners) {
    const PatternCase& c = GetParam();
    StartRich(Pic(c.picture));
    Booster* b = Put(c.col, c.row, c.type);
    const auto list = b->Resolve(&scene(), Idx(c.col, c.row));
    EXPECT_EQ(list.size(), c.expected);
    // The own cell is always in the pattern, and nothing is listed twice.
    EXPECT_NE(std::find(list.begin(), list.end(), b), list.end());
    std::vector<TileEntity*> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

constexpr const char* FULL_8 =
    "1 2 3 4 1 2 3 4 / 2 3 4 1 2 3 4 1 / 3 4 1 2 3 4 1 2 / 4 1 2 3 4 1 2 3 / 1 2 3 4 1 2 3 4 / "
    "2 3 4 1 2 3 4 1 / 3 4 1 2 3 4 1 2 / 4 1 2 3 4 1 2 3";

INSTANTIATE_TEST_SUITE_P(
    Kinds, PatternSizes,
    ::testing::Values(
        PatternCase{"DynamiteInCorner", FULL_8, 0, 0, BoosterType::Dynamite, 4},
        PatternCase{"DynamiteOnEdge", FULL_8, 3, 7, BoosterType::Dynamite, 6},
        PatternCase{"DynamiteInside", FULL_8, 3, 3, BoosterType::Dynamite, 9},
        PatternCase{"BigDynamiteInCorner", FULL_8, 7, 7, BoosterType::BigDynamite, 16},
        PatternCase{"BigDynamiteInside", FULL_8, 3, 3, BoosterType::BigDynamite, 49},
        // Two rows (its own and the one below) and three columns, shared cells once.
        PatternCase{"BigCrossOnTopRow", FULL_8, 3, 0, BoosterType::BigCrossDynamite, 8 * 2 + 8 * 3 - 2 * 3},
        PatternCase{"BigCrossInCorner", FULL_8, 0, 0, BoosterType::BigCrossDynamite, 8 * 2 + 8 * 2 - 2 * 2},
        PatternCase{"CrossBomb", FULL_8, 2, 5, BoosterType::CrossBomb, 15},
        PatternCase{"BigColorBombSkipsEmptyAndCollectables", "1 # C 2 / _ 3 C 4", 1, 1,
                    BoosterType::BigColorBomb, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoosterPatternTest, ColorBombListsItsColourRowByRowThenItself) {
    StartRich(Pic("2 1 3 / K2 2 Box2 / 4 2 1"));
    auto* k = As<ColorBomb>(0, 1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->colorType, BlockType::Block2);
    // Box2 is not of type Block2, so it is not listed.
    EXPECT_EQ(CellsOf(k->Resolve(&scene(), Idx(0, 1))),
              (std::vector<std::string>{"0,0", "1,1", "1,2", "0,1"}));
}

TEST_F(BoosterPatternTest, ColorBombOfAnAbsentColourListsItselfAndShowsForHalfASecond) {
    StartRich(Pic("K5 1 / 2 3"));
    Play();
    auto* k = As<ColorBomb>(0, 0);
    ASSERT_EQ(k->Resolve(&scene(), 0).size(), 1u);
    const double t0 = session->engine().gameTime();
    session->Tap(0, 0);
    // The blast comes at the end of the show: one laser of 0.1 s plus 0.4 s.
    while (Inside(scene()).FindTile(0) == k && session->engine().gameTime() - t0 < 3) session->Frame();
    EXPECT_NEAR(session->engine().gameTime() - t0, 0.5, 0.05);
}

}  // namespace
}  // namespace Tessel::testing
