// The grid, its geometry and drawing order, the tile family's common operations, the pools and
// the board build.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GamePools.h"
#include "board/ObjectPool.h"
#include "board/SetLayer.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// Joins w copies of the token with single spaces and no trailing one, so Row(3, "1") gives "1 1
// 1". A w of 0 gives an empty string.
std::string Row(int w, const char* token) {
    std::string r;
    for (int i = 0; i < w; ++i) r += std::string(i ? " " : "") + token;
    return r;
}
// Stacks h equal rows with " / " between them: Board(3, 2) gives "1 1 1 / 1 1 1". The spaces round
// the slash do no harm, because ParsePicture drops empty cells.
std::string Board(int w, int h, const char* token = "1") {
    std::string p;
    for (int j = 0; j < h; ++j) p += (j ? " / " : "") + Row(w, token);
    return p;
}

}  // namespace

TEST_F(BoardTest, NineByNineGeometryWithoutSpacingAndMapScaler) {
    // Nine columns at pitch 0.62 put column 4 at x = 0, so column 0 lies 4 x 0.62 = 2.48 to the
    // left. Rows run downwards from positive y, which makes index 80 (row 8, column 8) the mirror
    // image of index 0. The scaler is 4.96 / 5.58 = 0.889, the full width counting nine pitches
    // and not the eight gaps between centres.
    GameScene& s = Start(Pic(Board(9, 9)));
    EXPECT_FLOAT_EQ(s.HorizontalPitch(), 0.62f);
    EXPECT_NEAR(s.tilePositions[0].x, -2.48f, 1e-5);
    EXPECT_NEAR(s.tilePositions[0].y, 2.48f, 1e-5);
    EXPECT_NEAR(s.tilePositions[80].x, 2.48f, 1e-5);
    EXPECT_NEAR(s.tilePositions[80].y, -2.48f, 1e-5);
    EXPECT_NEAR(s.mapScaler, 4.96f / (0.62f * 9), 1e-5);
    EXPECT_NEAR(s.mapScaler, 0.889f, 1e-3);
    // Camera fit: zoom x max(W, H) x (screen height / width) x 0.5 on the 540 x 960 screen.
    EXPECT_NEAR(s.mainCamera->orthographicSize, 4.96f * (960.0f / 540.0f) * 0.5f, 1e-4);
    // Every tile sits on its cell's centre.
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(s.tileEntities[i]->transform().position().xy(), s.tilePositions[i]);
}

TEST_F(BoardTest, LevelAnchorShiftsTheGridVertically) {
    BoardSession::Options o;
    // The spacing is added to the tile size: 0.62 + 0.1 = 0.72.
    o.spacing = 0.1f;
    GameScene& s = Start(Pic(Board(3, 2)), MakeConfig(), o);
    // 3 x 2 with pitch 0.72: W = 1.44, H = 0.72; the anchor sits at 0.
    EXPECT_NEAR(s.tilePositions[0].x, -0.72f, 1e-5);
    // The top row lies half of H above the anchor. Index 5 is row 1, column 2, the last cell, and
    // lies as far below it.
    EXPECT_NEAR(s.tilePositions[0].y, 0.36f, 1e-5);
    EXPECT_NEAR(s.tilePositions[5].y, -0.36f, 1e-5);
}

TEST_F(BoardTest, DrawingOrderOfCellTwelveOnFiveBySeven) {
    GameScene& s = Start(Pic(Board(5, 7)));
    // The expected orders fit (width - column) x 100 + (height - row). Cell 12 is column 2, row 2,
    // so 3 x 100 + 5 = 305. The column weighs more than the row, which only decides between tiles
    // of one column: cell 17, one row down, gets 304, and cell 11, one column to the left, gets
    // 405.
    EXPECT_EQ(Inside(s).GetSortOrder(12), 305);
    EXPECT_EQ(Inside(s).GetSortOrder(2, 2), 305);
    auto* sr = s.tileEntities[12]->object().GetComponent<host::SpriteRenderer>();
    EXPECT_EQ(sr->sortingLayerName, "Default");
    EXPECT_EQ(sr->sortingOrder, 305);
    // Lower rows behind upper ones, left columns in front of right ones.
    EXPECT_LT(Inside(s).GetSortOrder(17), Inside(s).GetSortOrder(12));
    EXPECT_GT(Inside(s).GetSortOrder(11), Inside(s).GetSortOrder(12));
    // A tile in no cell (a flyer) sorts as column -1 of row 0.
    EXPECT_EQ(Inside(s).GetSortOrder(-1), 6 * 100 + 7);
}

TEST(SetLayer, ChildrenGetTwiceTheOrderPlusTheirIndex) {
    // A bare engine with an empty scene will do, since SetLayer works on a plain object tree and
    // needs no board.
    host::Engine engine;
    engine.scenes().Register("S", [](host::Scene&) {});
    engine.scenes().LoadScene("S");
    engine.Step(1 / 60.0f);
    host::Object* root = host::CreateObject("root");
    root->AddComponent<host::SpriteRenderer>();
    std::vector<host::Object*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(host::CreateObject("c", root));
        kids.back()->AddComponent<host::SpriteRenderer>();
    }
    // Both grandchildren hang under the first child, so it is that child's order, 6, that gets
    // doubled for them.
    host::Object* g0 = host::CreateObject("g0", kids[0]);
    host::Object* g1 = host::CreateObject("g1", kids[0]);
    g0->AddComponent<host::SpriteRenderer>();
    g1->AddComponent<host::SpriteRenderer>();
    // The rule is applied again at each depth: the root keeps 3, its children get 2 x 3 + 0, 1, 2
    // = 6, 7, 8, and the grandchildren 2 x 6 + 0, 1 = 12, 13. The object layer and the sorting
    // layer name are passed down unchanged.
    GameUtil::SetLayer(*root, 9, "Game", 3);
    auto order = [](host::Object* o) { return o->GetComponent<host::SpriteRenderer>()->sortingOrder; };
    EXPECT_EQ(order(root), 3);
    EXPECT_EQ(order(kids[0]), 6);
    EXPECT_EQ(order(kids[1]), 7);
    EXPECT_EQ(order(kids[2]), 8);
    EXPECT_EQ(order(g0), 12);
    EXPECT_EQ(order(g1), 13);
    EXPECT_EQ(g1->layer, 9);
    EXPECT_EQ(g1->GetComponent<host::SpriteRenderer>()->sortingLayerName, "Game");
}

TEST_F(BoardTest, BoardQueriesOnEmptyAndOutsideCells) {
    // The cells are 0 = Block1, 1 = Empty, 2 = None, 3 = Stone. IsEmptyBlock takes column, then
    // row, so (1, 0) is cell 1 and (0, 1) is cell 2.
    GameScene& s = Start(Pic("1 # / _ S"));
    EXPECT_TRUE(Inside(s).IsEmptyBlock(-1, 0));  // off the board
    EXPECT_TRUE(Inside(s).IsEmptyBlock(1, 0));   // an Empty block
    EXPECT_FALSE(Inside(s).IsEmptyBlock(0, 1));  // an empty cell (the None placeholder is gone)
    EXPECT_FALSE(Inside(s).IsEmptyBlock(0, 0));
    // A cleared cell, an index below 0 and one past the last cell all give null, so callers can
    // probe neighbours without a range check of their own.
    EXPECT_EQ(Inside(s).FindTile(2), nullptr);
    EXPECT_EQ(Inside(s).FindTile(-1), nullptr);
    EXPECT_EQ(Inside(s).FindTile(4), nullptr);
    EXPECT_TRUE(GameSceneAccess::IsStoneBlock(Inside(s).FindTile(3)));
    EXPECT_FALSE(GameSceneAccess::IsStoneBlock(Inside(s).FindTile(0)));
    // FindTileIndex is the reverse lookup; null gives -1, the same value that GetSortOrder accepts
    // for a tile in no cell.
    EXPECT_EQ(Inside(s).FindTileIndex(Inside(s).FindTile(3)), 3);
    EXPECT_EQ(Inside(s).FindTileIndex(nullptr), -1);
}

TEST_F(BoardTest, HighlightUsesTheRightEffectOnceAndTheGameLayer) {
    GameScene& s = Start(Pic("1 H / 2 2"));
    TileEntity* block = Inside(s).FindTile(0);
    TileEntity* booster = Inside(s).FindTile(1);
    block->SetHighlight(&s, true);
    block->SetHighlight(&s, true);
    booster->SetHighlight(&s, true);
    ASSERT_TRUE(block->_bgEffect);
    // A pooled object remembers the pool it came from, so comparing that pool shows which effect
    // was chosen: one for blocks, another for boosters.
    EXPECT_EQ(block->_bgEffect->GetComponent<PooledObject>()->pool.Get(),
              Inside(s).gamePools->blockHighlightPool);
    EXPECT_EQ(booster->_bgEffect->GetComponent<PooledObject>()->pool.Get(),
              Inside(s).gamePools->comboBoosterParticlesPool);
    EXPECT_EQ(Inside(s).gamePools->blockHighlightPool->createdCount(), 1);  // twice shown, one effect
    EXPECT_EQ(block->curSortLayer, "Game");
    EXPECT_EQ(block->curSortOrder, Inside(s).GetSortOrder(0));
    block->SetHighlight(&s, false);
    EXPECT_FALSE(block->_bgEffect);
    EXPECT_EQ(block->curSortLayer, "Default");
    // The layer that was just left is kept as the old one, so after switching off it is "Game" and
    // no longer "Default".
    EXPECT_EQ(block->oldSortLayer, "Game");
}

TEST_F(BoardTest, BlockLifeDamageAndSpawnRestoresTheFirstLife) {
    GameScene& s = Start(Pic("1 2"));
    auto* b = dynamic_cast<Block*>(Inside(s).FindTile(0));
    b->Life = 3;
    // With InitLife at -1, Spawn records the current Life as the first one. A later Spawn finds 3
    // there and puts Life back to it, which a tile reused from a pool depends on after being
    // damaged.
    b->InitLife = -1;
    b->Spawn();
    EXPECT_EQ(b->InitLife, 3);
    // Damage larger than the remaining life stops at 0: 3 - 5 does not go negative.
    b->OnDamage(&s, 5);
    EXPECT_EQ(b->Life, 0);
    EXPECT_TRUE(b->IsDead());
    b->Spawn();
    EXPECT_EQ(b->Life, 3);
}

TEST_F(BoardTest, BuildMakesCellsFromTheLevelAndReturnsNoneCells) {
    LevelSketch sketch = Pic(". . . / . _ . / H K D");
    // With only two colours allowed, each random cell must come out as one of these two, whatever
    // is drawn.
    sketch.colors = {ColorBlockType::ColorBlock2, ColorBlockType::ColorBlock5};
    GameScene& s = Start(std::move(sketch));
    // Index 4, the centre, is left out because its None placeholder is taken off the board during
    // the build.
    for (int i : {0, 1, 2, 3, 5}) {
        const std::string n = Inside(s).FindTile(i)->TypeName();
        EXPECT_TRUE(n == "Block2" || n == "Block5") << n;
    }
    EXPECT_EQ(Inside(s).FindTile(4), nullptr);
    EXPECT_EQ(Inside(s).gamePools->noneTilePool->instances.size(), 1u);  // back in its pool
    EXPECT_EQ(Name(0, 2), "HorizontalBomb");
    EXPECT_EQ(Name(2, 2), "Dynamite");
    EXPECT_EQ(dynamic_cast<ColorBombBooster*>(At(1, 2))->colorType, BlockType::Block1);  // life 1 is Block1
}

TEST_F(BoardTest, RestartReturnsEveryTileBeforeTheNewBuild) {
    GameScene& s = Start(Pic(". . . / . . . / . . ."));
    Play();
    session->Tap(0, 0);
    session->Advance(3);
    s.RestartGame();
    session->Frame();
    // Counts the blocks and boosters still under the scene. A 3 x 3 board has 9, so a tile left
    // over from the old attempt would push the count higher.
    int active = 0;
    for (auto* t : s.object().GetComponentsInChildren<TileEntity>(false))
        if (dynamic_cast<Block*>(t) || dynamic_cast<Booster*>(t)) ++active;
    EXPECT_EQ(active, 9);
    EXPECT_EQ(s.gameState.score, 0);
    EXPECT_EQ(s.currentLimit, 20);
    EXPECT_FALSE(Inside(s).gameStarted);
}

TEST_F(BoardTest, PoolsHandOutWithoutInitialSizeAndDestroyForeignObjects) {
    GameScene& s = Start(Pic("1 2"));
    // The board has no Block3 and the pool starts at size 0, so GetObject has to create both
    // objects on demand.
    ObjectPool* pool = Inside(s).gamePools->block3Pool;
    ASSERT_EQ(pool->initialSize, 0);
    host::Object* a = pool->GetObject();
    host::Object* b = pool->GetObject();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    pool->ReturnObject(a);
    // A second entry for the same object would let two later GetObject calls hand it out to two
    // owners.
    pool->ReturnObject(a);  // twice: still one entry
    EXPECT_EQ(pool->instances.size(), 1u);
    EXPECT_EQ(pool->GetObject(), a);

    std::vector<std::string> lines;
    host::Log::Capture cap([&](host::LogLevel, std::string_view l) { lines.emplace_back(l); });
    // The Ref turns empty when its object is destroyed, which the raw pointer b could not show.
    // Since b came from block3Pool, block4Pool must refuse to store it.
    host::Ref<host::Object> foreign(b);
    Inside(s).gamePools->block4Pool->ReturnObject(b);
    session->Frame();
    EXPECT_FALSE(foreign);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("pooledObject.pool not this:"), std::string::npos);
}

TEST_F(BoardTest, DestructionEffectsByBlockType) {
    GameScene& s = Start(Pic("1 2"));
    GamePools& p = *Inside(s).gamePools;
    // Borrows a tile of the type, asks for its effect and gives the tile back before returning, so
    // that only the effect stays out of its pool.
    auto effectOf = [&](BlockType t) -> host::Object* {
        TileEntity* tile = p.GetBlockByType(t);
        host::Object* fx = p.GetParticles(*tile);
        ReturnToPool(&tile->object());
        return fx;
    };
    host::Object* ball = effectOf(BlockType::Ball);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetComponent<PooledObject>()->pool.Get(), p.ballParticlesPool);
    // Honey has no effect pool of its own here: it takes the common explosion and is told apart by
    // the colour set on the pieces.
    host::Object* honey = effectOf(BlockType::Honey);
    ASSERT_TRUE(honey);
    EXPECT_EQ(honey->GetComponent<PooledObject>()->pool.Get(), p.commonExplodeEffectPool);
    EXPECT_EQ(honey->GetComponent<host::PieceScatter>()->color, host::Color::RGB8(0xfc, 0x79, 0x00));
    // A type without an effect gives null, so the caller has to check before using the result.
    EXPECT_EQ(effectOf(BlockType::Carrot), nullptr);
}

TEST_F(BoardTest, UnsupportedBlockTypeLogsAndGivesNoTile) {
    GameScene& s = Start(Pic("1 2"));
    std::vector<std::string> lines;
    host::Log::Capture cap([&](host::LogLevel, std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(Inside(s).gamePools->GetBlockByType(BlockType::BigBear), nullptr);
    // Exactly one line is expected, so the failure is neither silent nor logged twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Unsupport Block Type:BigBear");
    // The booster lookup is stricter than the block lookup: it throws where GetBlockByType logs
    // and returns null.
    EXPECT_THROW(Inside(s).gamePools->GetBoosterPool(BoosterType::None), std::out_of_range);
}
