// Pooled tiles: a handle to one use of a tile, and the board's check that every tile is in
// exactly one cell or back in its pool.
#include <functional>
#include <string>

#include "BoardTestSupport.h"
#include "board/GamePools.h"
#include "board/ObjectPool.h"
#include "host/Engine.h"

using namespace Tessel;
using namespace Tessel::testing;

TEST_F(BoardTest, ARefToARecycledTileReadsAsGone) {
    GameScene& s = Start(Pic("1 2"));
    ObjectPool* pool = Inside(s).gamePools->block3Pool;
    host::Object* first = pool->GetObject();
    ASSERT_TRUE(first);
    auto* tile = first->GetComponent<Block>();
    ASSERT_TRUE(tile);
    host::Ref<TileEntity> plain(tile);
    PooledRef<TileEntity> once(tile);
    PooledRef<TileEntity> viaBlock = PooledRef<Block>(tile);

    pool->ReturnObject(first);
    EXPECT_EQ(once.Get(), tile) << "back in the pool, but nobody else's yet";
    ASSERT_EQ(pool->GetObject(), first) << "the pool hands the same object out again";
    // The fault a plain Ref has: the new use reads as the old one.
    EXPECT_EQ(plain.Get(), tile);
    EXPECT_FALSE(once);
    EXPECT_EQ(once.Get(), nullptr);
    EXPECT_FALSE(viaBlock) << "an upcast keeps the use it was taken in";
    EXPECT_TRUE(PooledRef<TileEntity>(tile)) << "a handle taken now is for the new use";
}

TEST_F(BoardTest, APooledRefOutsideAnyPoolIsAPlainRef) {
    Start(Pic("1 2"));
    host::Object* loose = host::CreateObject("Loose");
    PooledRef<host::Object> ref(loose);
    EXPECT_EQ(ref.Get(), loose);
    host::Destroy(loose);
    session->Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(PooledRef<host::Object>(nullptr));
}

// Each case breaks the invariant one way on a played board; the fault must name what broke.
TEST_F(BoardTest, PoolFaultFindsEachPlantedBreak) {
    struct Case {
        const char* name;
        std::function<void(GameScene&)> plant;
        const char* says;
    };
    const Case cases[] = {
        {"a cell pointing at a tile back in its pool",
         [](GameScene& s) { ReturnToPool(&s.tileEntities[1]->object()); }, "tile cell 1,0 holds a tile on"},
        {"two cells sharing one tile",
         [](GameScene& s) {
             ReturnToPool(&s.tileEntities[3]->object());
             s.tileEntities[3] = s.tileEntities[0];
         },
         "tile cell 1,1 holds the tile of tile cell 0,0"},
        {"a live tile in no cell", [](GameScene& s) { s.tileEntities[2] = nullptr; },
         "in no cell and not in its pool"},
        {"an active object on a free list",
         [](GameScene& s) {
             ObjectPool* pool = Inside(s).gamePools->block5Pool;
             host::Object* o = pool->GetObject();
             pool->ReturnObject(o);
             o->SetActive(true);
         },
         "an active object on the free list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene& s = Start(Pic("1 2 / 3 4"));
        Play();
        ASSERT_EQ(FindPoolFault(s), "") << "a fresh board is sound";
        c.plant(s);
        EXPECT_NE(FindPoolFault(s).find(c.says), std::string::npos) << FindPoolFault(s);
    }
}

TEST_F(BoardTest, PoolFaultStaysQuietThroughPlayAndMotion) {
    GameScene& s = Start(Pic("1 1 2 / 3 1 2 / 3 4 4"));
    Play();
    session->Tap(0, 0);
    // Mid-move the cleared tiles are in flight or falling: not a leak.
    for (int f = 0; f < 30; ++f) {
        session->Frame();
        ASSERT_EQ(FindPoolFault(s), "") << "frame " << f;
    }
    ASSERT_TRUE(session->Idle(10));
    EXPECT_EQ(FindPoolFault(s), "");
}

#ifndef NDEBUG
// Builds without NDEBUG check the invariant themselves when a move's last settle ends.
TEST_F(BoardTest, ADebugBoardStopsOnAPoolFaultAfterASettle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GameScene& s = Start(Pic("1 1 5 / 3 4 2"));
            Play();
            // Colour 5 is not among the refill colours, so the stale tile is never handed out.
            ReturnToPool(&s.tileEntities[2]->object());
            session->Tap(0, 0);
            session->Idle(10);
        },
        "tile cell 2,0 holds a tile on");
}
#endif
