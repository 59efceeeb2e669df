// Idle hints, the reshuffle of a stuck board, and levels with cells the game cannot use as given.
#include "BoosterTestSupport.h"
#include "boosters/ListRandom.h"
#include "host/Camera.h"
#include "host/Input.h"
#include "host/Log.h"

namespace Tessel::testing {
namespace {

TEST(ListRandom, ATwoElementListAlwaysComesBackReversed) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        host::Random::Seed(seed);
        std::vector<int> v{1, 2};
        EXPECT_EQ(GameUtil::ListRandom(v), (std::vector<int>{2, 1})) << seed;
    }
}

TEST(ListRandom, KeepsEveryElementAndLeavesShortListsAlone) {
    host::Random::Seed(3);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7};
    GameUtil::ListRandom(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    std::vector<int> one{9}, none;
    EXPECT_EQ(GameUtil::ListRandom(one), std::vector<int>{9});
    EXPECT_TRUE(GameUtil::ListRandom(none).empty());
}

class HintTest : public BoosterTest {};

TEST_F(HintTest, BoostersAreAlwaysHintedEvenWhenLocked) {
    StartRich(Pic("1 2 3 / V* 4 5 / 6 1 2"));
    Play();
    session->Advance(1.2f);
    ASSERT_TRUE(Inside(scene()).suggestedMatch);
    ASSERT_EQ(Inside(scene()).suggestedMatchBlocks.size(), 1u);
    EXPECT_EQ(Inside(scene()).suggestedMatchBlocks[0].Get(), At(0, 1));
    // No regeneration: every colour block is where it was.
    EXPECT_EQ(Name(0, 0), "Block1");
    EXPECT_EQ(Name(2, 2), "Block2");
}

TEST_F(HintTest, AGroupIsHintedUntilThePlayerPresses) {
    StartRich(Pic("1 1 2 / 3 4 5 / 6 Stone 2"));
    Play();
    session->Advance(1.2f);
    ASSERT_TRUE(Inside(scene()).suggestedMatch);
    EXPECT_EQ(Inside(scene()).suggestedMatchBlocks.size(), 2u);
    session->Tap(2, 1);  // a lone block: the press still ends the hint
    EXPECT_FALSE(Inside(scene()).suggestedMatch);
}

// Stands in for a button over the board: it takes the press before the board reads it.
class InterfaceTakesPresses : public host::Behaviour {
  public:
    void Update() override {
        host::Input& input = host::Engine::Current().input();
        if (input.GetPointerDown()) input.ClaimPointer();
    }
};

// A press the interface takes ends the hint as well.
TEST_F(HintTest, APressTheInterfaceTakesEndsTheHint) {
    BoardSession::Options o;
    o.buildScene = [](host::Scene& sc, RecordingBoardHost& h) {
        host::Object* cam = sc.CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        auto* camera = cam->AddComponent<host::Camera>();
        sc.CreateObject("Button")->AddComponent<InterfaceTakesPresses>();
        auto* board = sc.CreateObject("GameScene")->AddComponent<GameScene>();
        board->host = &h;
        board->mainCamera = camera;
        return board;
    };
    StartRich(Pic("1 1 2 / 3 4 5 / 6 Stone 2"), MakeConfig(), o);
    Play();
    session->Advance(1.2f);
    ASSERT_TRUE(Inside(scene()).suggestedMatch);
    session->Tap(0, 0);
    EXPECT_FALSE(Inside(scene()).suggestedMatch);
    EXPECT_EQ(Name(0, 0), "Block1");  // the board did not take the press
}

namespace {
std::vector<int> BadgesOf(GameScene& s) {
    std::vector<int> out;
    for (TileEntity* t : s.tileEntities) {
        auto* icon = t ? t->object().GetComponent<BoosterHintIcon>() : nullptr;
        out.push_back(icon ? icon->current : -1);
    }
    return out;
}
}  // namespace

// Horizontal and vertical rockets share a threshold of five: every badge of a group shows one of
// them, the same for the whole group and across refreshes, and the tap makes that one.
TEST_F(HintTest, BadgesOfAGroupAgreeAndTellWhatTheTapMakes) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        BoardSession::Options o;
        o.seed = seed;
        StartRich(Pic("1 1 1 2 / 1 1 3 4 / 2 3 4 2"), MakeConfig(), o);
        Play();
        const std::vector<int> badges = BadgesOf(scene());
        const int shown = badges[0];
        ASSERT_TRUE(shown == 1 + int(BoosterType::HorizontalBomb) ||
                    shown == 1 + int(BoosterType::VerticalBomb))
            << shown;
        for (int idx : {1, 2, 4, 5}) EXPECT_EQ(badges[idx], shown) << "seed " << seed << " cell " << idx;
        for (int k = 0; k < 3; ++k) Inside(scene()).RefreshBlocksIcon();
        EXPECT_EQ(BadgesOf(scene()), badges) << "seed " << seed;
        session->Tap(1, 1);
        session->Advance(0.35f);  // the copies have landed in the tapped cell
        EXPECT_EQ(Name(1, 1), host::EnumName(BoosterType(shown - 1))) << "seed " << seed;
        session.reset();
    }
}

TEST_F(HintTest, ABoardWithEveryColourOnceIsRecolouredToOne) {
    StartRich(Pic("1 2 3 / Stone 4 Stone / 5 Stone 6"));
    Play();
    session->Advance(1.3f);
    Settle();
    const std::string first = Name(0, 0);
    EXPECT_EQ(first.rfind("Block", 0), 0u);
    for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}}) EXPECT_EQ(Name(c, r), first);
    EXPECT_EQ(Name(0, 1), "Stone");
}

TEST_F(HintTest, AStuckBoardWithRepeatedColoursIsShuffledInPlace) {
    StartRich(Pic("1 2 1 / 2 1 2 / Stone Stone Stone"));
    Play();
    std::vector<TileEntity*> before;
    for (int i = 0; i < 6; ++i) before.push_back(scene().tileEntities[i]);
    session->Advance(1.3f);
    Settle();
    // The same blocks on the same six cells, the stones untouched.
    std::vector<TileEntity*> after;
    for (int i = 0; i < 6; ++i) after.push_back(scene().tileEntities[i]);
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin()));
    EXPECT_NE(before, after);
    EXPECT_EQ(Name(1, 2), "Stone");
}

TEST_F(HintTest, AGroupUnderInputBlockingIceIsNeverHinted) {
    StartRich(Pic("1* 1* 2 / 3 4 5 / Stone Stone Stone"));
    Play();
    host::LogRecorder log;
    session->Advance(1.3f);
    EXPECT_FALSE(Inside(scene()).suggestedMatch);
    EXPECT_TRUE(log.Contains("no move found"));
}

class BadInputTest : public BoosterTest {};

TEST_F(BadInputTest, AColourBombWithAColourOutsideOneToSixIsLoggedAndTakesTheFirst) {
    host::LogRecorder log;
    StartRich(Pic("K9 1 / 2 1"));
    auto* k = As<ColorBomb>(0, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->colorType, BlockType::Block1);
    EXPECT_TRUE(log.Contains("not one of Block1"));
    Play();
    session->Tap(0, 0);
    Settle();
    EXPECT_EQ(Count("ColorBomb"), 0);
    EXPECT_EQ(scene().gameState.collectedBlocks[BlockType::Block1], 2);
}

// A big block must stand on its lower-left cell with its three spots above and right of it on the
// board; anything else would split it at run time, so the level is refused with the cell.
TEST_F(BadInputTest, ABigBlockWhoseSpotsDoNotFitIsRefusedAtLoad) {
    struct Case {
        const char* picture;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"1 2 3 / BigBearPool 1 1 / V 3 2", "cell 3 (column 0, row 1): the big block BigBearPool needs"},
        {"1 2 BigSpot / 1 2 BigCollectable", "cell 5 (column 2, row 1): the big block BigCollectable needs"},
        {"BigCollectable BigSpot / 1 2", "cell 0 (column 0, row 0): the big block BigCollectable needs"},
        {"# # 1 / BigCollectable BigSpot 2", "cell 0 (column 0, row 0) is Empty"},
        {"BigSpot 1 / 2 3", "cell 0 (column 0, row 0): a BigSpot belongs to no big block"},
    };
    for (const auto& c : cases) {
        std::string err;
        try {
            StartRich(Pic(c.picture));
        } catch (const BoardLoadError& e) {
            err = e.what();
        }
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.picture << ": " << err;
        session.reset();
    }
}

TEST_F(BadInputTest, AFishFacingOffTheBoardIsLoggedAndFacesLeft) {
    host::LogRecorder log;
    StartRich(Pic("1 2 Fish:7 / 3 4 1"));
    EXPECT_EQ(As<BlockShoot>(2, 0)->dir, BlockShoot::DIR::LEFT);
    EXPECT_TRUE(log.Contains("fish at cell 2 faces 7"));
}

TEST_F(BadInputTest, ALevelWithEveryCellEmptyNeitherHintsNorLoops) {
    host::LogRecorder log;
    StartRich(Pic("# # # / # # #"));
    session->Advance(3.0f);
    EXPECT_FALSE(Inside(scene()).suggestedMatch);
    EXPECT_TRUE(log.Contains("no cell holds a tile"));
    session.reset();
    StartRich(Pic("_ _ / _ _"));
    // Cells that start empty are filled by the first refill; until then there is nothing to probe.
    Inside(scene()).HighlightRandomMatch();
    EXPECT_TRUE(log.Contains("no tile on the board"));
}

}  // namespace
}  // namespace Tessel::testing
