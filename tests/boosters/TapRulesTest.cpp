// Which tiles take a tap: colour blocks form groups, boosters go off, and nothing else answers a
// press. Cells outside the field take no press at all, and no in-game booster either.
#include "BoosterTestSupport.h"
#include "board/TileDefaults.h"
#include "host/Collider2D.h"
#include "host/PieceScatter.h"

namespace Tessel::testing {
namespace {

struct RoleCase {
    BlockType type;
    TapRole role;
};

class TapRoleTable : public ::testing::TestWithParam<RoleCase> {};

TEST_P(TapRoleTable, EachKindHasItsRole) {
    EXPECT_EQ(TapRoleOf(GetParam().type), GetParam().role) << host::EnumName(GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TapRoleTable,
    ::testing::Values(
        RoleCase{BlockType::Block1, TapRole::Match}, RoleCase{BlockType::Block6, TapRole::Match},
        RoleCase{BlockType::Empty, TapRole::Outside}, RoleCase{BlockType::None, TapRole::Outside},
        RoleCase{BlockType::Stone, TapRole::Obstacle}, RoleCase{BlockType::MetalBox, TapRole::Obstacle},
        RoleCase{BlockType::Honey, TapRole::Obstacle}, RoleCase{BlockType::Fish, TapRole::Obstacle},
        RoleCase{BlockType::Shell, TapRole::Obstacle}, RoleCase{BlockType::Box3, TapRole::Obstacle},
        RoleCase{BlockType::Collectable, TapRole::Fixed}, RoleCase{BlockType::Carrot, TapRole::Fixed},
        RoleCase{BlockType::BigCollectable, TapRole::Fixed}, RoleCase{BlockType::BigBearPool, TapRole::Fixed},
        RoleCase{BlockType::BigSpot, TapRole::Fixed}));

using TapRules = BoosterTest;

// The templates agree with the table: a kind outside the field has no collider to be pressed,
// every other kind has one, and only the colour blocks match by type.
TEST_F(TapRules, EveryTemplateCarriesItsRole) {
    StartRich(Pic("1 2"));
    for (const auto& e : host::EnumTable<BlockType>::Get().Entries()) {
        if (e.value == BlockType::RandomBlock || e.value == BlockType::BigBear || e.value == BlockType::Can)
            continue;
        TileEntity* t = Inside(scene()).gamePools->GetBlockByType(e.value);
        ASSERT_NE(t, nullptr) << e.name;
        const bool pressable = t->object().tag == "Block" && t->object().GetComponent<host::Collider2D>();
        EXPECT_EQ(pressable, TapRoleOf(e.value) != TapRole::Outside) << e.name;
        ReturnToPool(&t->object());
    }
}

struct PairCase {
    const char* name;
    const char* picture;
    int col, row;  // the press
};

class NoTapPairs : public BoosterTest, public ::testing::WithParamInterface<PairCase> {};

// Two of a kind side by side that are not colour blocks: a press on either changes nothing, costs
// nothing and plays no feedback.
TEST_P(NoTapPairs, APressChangesNothing) {
    const PairCase& c = GetParam();
    LevelSketch sketch = Pic(c.picture);
    sketch.penalty = 3;
    GameScene& s = StartRich(std::move(sketch));
    Play();
    const BoardSnapshot before = session->Snapshot();
    std::vector<TileEntity*> group;
    Inside(s).GetMatches(At(c.col, c.row), group);
    EXPECT_TRUE(group.empty());
    session->Tap(c.col, c.row);
    session->Advance(0.8f);  // past any settle; the idle hint (which may reshuffle) waits 1 s
    const BoardSnapshot after = session->Snapshot();
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.lives, before.lives);
    EXPECT_EQ(s.gameState.score, 0);
    EXPECT_EQ(s.currentLimit, 20);
    EXPECT_EQ(Sounds("CubePressError"), 0);
    EXPECT_EQ(s.GroupSizes()[Idx(c.col, c.row)], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NoTapPairs,
    ::testing::Values(PairCase{"Empty", "1 2 3 / # # 4 / 3 1 2", 0, 1},
                      PairCase{"Stone", "1 2 3 / Stone Stone 4 / 3 1 2", 1, 1},
                      PairCase{"MetalBox", "1 2 3 / MetalBox MetalBox 4 / 3 1 2", 0, 1},
                      PairCase{"Ducks", "1 2 3 / 4 5 6 / Collectable Collectable 4", 0, 2},
                      PairCase{"DucksAboveTheBottom", "1 Collectable Collectable / 3 4 5 / 4 5 6", 1, 0},
                      PairCase{"BigDuckSpot", "1 BigSpot BigSpot / 2 BigCollectable BigSpot", 2, 0},
                      PairCase{"BigDuck", "1 BigSpot BigSpot / 2 BigCollectable BigSpot", 1, 1},
                      PairCase{"BearContainer", "1 BigSpot BigSpot 3 / 2 BigBearPool BigSpot 4 / 5 6 1 2", 1,
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 8's hole: a press inside the outside area neither clears it nor refills it.
TEST_F(TapRules, TheOutsideAreaIsNeverClearedOrRefilled) {
    GameScene& s = StartRich(Pic("1 2 3 4 1 / 2 3 # 1 2 / 3 # # # 3 / 4 1 # 3 4 / 1 2 3 4 1"));
    Play();
    session->Tap(2, 2);
    ASSERT_TRUE(session->Idle(5));
    for (int idx : {7, 11, 12, 13, 17}) EXPECT_EQ(scene().tileEntities[idx]->TypeName(), "Empty") << idx;
    EXPECT_EQ(s.currentLimit, 20);
    EXPECT_EQ(s.gameState.score, 0);
}

// In booster mode a press outside the field places nothing and ends the mode, as a press off the
// board does; an obstacle takes the booster; a duck does not, and the mode stays.
TEST_F(TapRules, InGameBoostersGoOnlyWhereTheyMay) {
    GameScene& s = StartRich(Pic("1 2 3 / # Stone 4 / Collectable 1 2"));
    Play();
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    session->Advance(0.5f);
    session->Tap(0, 1);  // outside the field
    EXPECT_FALSE(s.boosterMode);
    EXPECT_EQ(Name(0, 1), "Empty");
    EXPECT_FALSE(session->host().HasFinishUseItem(BoosterType::Dynamite));

    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    session->Advance(0.5f);
    session->Tap(0, 2);  // the duck
    EXPECT_TRUE(s.boosterMode);
    EXPECT_EQ(Name(0, 2), "Collectable");

    session->Tap(1, 1);  // the stone
    EXPECT_FALSE(s.boosterMode);
    EXPECT_EQ(Name(1, 1), "Dynamite");
    EXPECT_TRUE(session->host().HasFinishUseItem(BoosterType::Dynamite));
}

// An in-game booster put on a block that would survive a hit replaces it: the block leaves the
// board, and the next press there fires the booster.
class BoosterReplacesASurvivor : public BoosterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoosterReplacesASurvivor, TheBoosterAloneHoldsTheCell) {
    GameScene& s = StartRich(Pic(std::string("1 2 3 / 4 ") + GetParam() + " 5 / 6 1 2"));
    Play();
    TileEntity* old = At(1, 1);
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(session->PressBooster(BoosterType::Dynamite));
    session->Advance(0.5f);
    session->Tap(1, 1);
    EXPECT_EQ(Name(1, 1), "Dynamite");
    EXPECT_FALSE(old->object().activeSelf()) << "the old tile is still on the board";
    ASSERT_TRUE(session->Idle(5));
    session->Tap(1, 1);
    Settle();
    EXPECT_EQ(Count("Dynamite"), 0);
    EXPECT_EQ(s.currentLimit, 19);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoosterReplacesASurvivor,
                         ::testing::Values("Honey", "Lamp", "Watermelon", "Egg", "GemBox:2", "Shell:2",
                                           "LifeBox:3", "CarrotPot", "Fish:2"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find(':'));
                         });

}  // namespace
}  // namespace Tessel::testing

namespace Tessel::testing {
namespace {

// Small faults, each on its own path.
using SmallFaults = BoosterTest;

// A colour bomb put on a stone removes stones; merged into a colour-making bomb it still does.
TEST_F(SmallFaults, AColourBombOnAStoneKeepsTheStoneColourInACombo) {
    StartRich(Pic("1 2 3 / Stone H 4 / 2 3 1"));
    Play();
    ASSERT_TRUE(session->PressBooster(BoosterType::ColorBomb));
    session->Advance(0.5f);
    session->Tap(0, 1);
    ASSERT_EQ(As<ColorBomb>(0, 1)->colorType, BlockType::Stone);
    ASSERT_TRUE(session->Idle(5));
    session->Tap(1, 1);
    session->Advance(0.5f);  // the combo stands, a second before it goes off
    auto* gen = As<ColorGenBomb>(1, 1);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->colorType, BlockType::Stone);
    EXPECT_EQ(gen->boosterType, BoosterType::HorizontalBomb);
}

// A container's released item leaves like any destroyed tile: it explodes (its effects hang on
// that), counts once, and is back when the container spawns again.
TEST_F(SmallFaults, AReleasedItemIsDestroyedLikeAnyTile) {
    StartRich(Pic("BigSpot BigSpot 3 / BigBearPool BigSpot 3 / 1 1 4"));
    Play();
    auto* pool = As<BlockBigMerge>(0, 1);
    ASSERT_EQ(pool->ContainList.size(), 3u);
    int exploded = 0;
    pool->ContainList[2]->onExplode.Add([&] { ++exploded; });
    session->Tap(0, 2);
    Settle();
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::BigBear], 1);
    EXPECT_FALSE(pool->ContainList[2]->object().activeSelf());
    EXPECT_EQ(pool->ContainList[2]->transform().parent(), &pool->transform());
}

// An egg breaks in the colour it took.
TEST_F(SmallFaults, AnEggBreaksInItsMergeColour) {
    StartRich(Pic("Egg 1 / 2 3"));
    auto* egg = As<BlockColorMerge>(0, 0);
    egg->mergeType = BlockType::Block3;
    host::Object* fx = Inside(scene()).gamePools->GetParticles(*egg);
    ASSERT_NE(fx, nullptr);
    auto* ps = fx->GetComponent<host::PieceScatter>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->color, BlockDefault::Colors().at(BlockType::Egg)[2]);
}

// The colour bomb's ray sound runs through its show and stops when the show ends.
TEST_F(SmallFaults, TheColourBombsRaySoundStopsWithItsShow) {
    StartRich(Pic("K1 1 2 / 2 1 3"));
    Play();
    session->Tap(0, 0);
    session->Advance(0.15f);
    EXPECT_EQ(Sounds("item_special_disco_ray"), 1);
    EXPECT_TRUE(session->host().stoppedSounds.empty());
    Settle();
    EXPECT_EQ(session->host().stoppedSounds, std::vector<std::string>{"item_special_disco_ray"});
}

}  // namespace
}  // namespace Tessel::testing
