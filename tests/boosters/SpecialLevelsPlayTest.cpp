// Levels 11 to 30 played by a greedy player with a fixed seed: it fires a booster when there is
// one, otherwise taps the biggest group, preferring groups that touch an obstacle or a blocker.
// Levels 11 to 20 teach one thing each and are won within their limits; from 21 on the limits
// follow the difficulty curve (tools/levels), so a level may be lost, but it always ends.
#include "BoosterTestSupport.h"
#include "SimReplay.h"

namespace Tessel::testing {
namespace {

// The cell to tap next, or -1 when nothing on the board can be tapped.
int NextTap(GameScene& s) {
    const int w = s.width(), h = s.height();
    auto blocked = [&](int i) { return s.blockers[i] && s.blockers[i]->BlockInput; };
    for (int i = 0; i < int(s.tileEntities.size()); ++i)
        if (GameSceneAccess::IsBoosterBlock(s.tileEntities[i]) && !blocked(i) && !Inside(s).IsLockedCell(i))
            return i;
    int best = -1;
    double bestValue = 0;
    for (int i = 0; i < int(s.tileEntities.size()); ++i) {
        if (!GameSceneAccess::IsColorBlock(s.tileEntities[i]) || blocked(i)) continue;
        std::vector<TileEntity*> g;
        Inside(s).GetMatches(s.tileEntities[i], g);
        if (g.size() < 2) continue;
        double value = double(g.size());
        for (TileEntity* t : g) {
            const int at = Inside(s).FindTileIndex(t), x = at % w, y = at / w;
            if (s.blockers[at]) value += 3;
            const int nx[4] = {x, x, x - 1, x + 1}, ny[4] = {y - 1, y + 1, y, y};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const int n = ny[k] * w + nx[k];
                const TileEntity* e = s.tileEntities[n];
                if (s.blockers[n] ||
                    (e && !GameSceneAccess::IsColorBlock(e) && !GameSceneAccess::IsEmptyBlock(e)))
                    value += 3;
            }
        }
        if (value > bestValue) bestValue = value, best = i;
    }
    return best;
}

class SpecialLevelPlay : public host::testing::TempDataDir, public ::testing::WithParamInterface<int> {};

TEST_P(SpecialLevelPlay, GreedyPlayWinsWithinTheLimit) {
    const int n = GetParam();
    BoardSession::Options o;
    o.levelNumber = n;
    o.seed = 11;
    BoardSession session(o);
    GameScene& s = session.scene();
    ASSERT_EQ(s.level.id, n) << Inside(s).loadError;
    ASSERT_TRUE(session.Idle(5));
    brixel::testing::ScriptRecorder script;
    for (int taps = 0; taps < 300 && s.outcome == LevelOutcome::Playing; ++taps) {
        int cell = NextTap(s);
        if (cell < 0) {
            // A stuck board is reshuffled by the idle hint; wait for it.
            session.Advance(1.5f);
            ASSERT_TRUE(session.Idle(60));
            script.Wait(1.5f);
            cell = NextTap(s);
            if (cell < 0) continue;
        }
        session.Tap(cell % s.width(), cell / s.width());
        script.Tap(cell % s.width(), cell / s.width());
        ASSERT_TRUE(session.Idle(120)) << "level " << n << " did not settle";
    }
    if (n <= 20)
        EXPECT_EQ(s.outcome, LevelOutcome::Won) << "level " << n << " moves left " << s.currentLimit << "\n"
                                                << session.Snapshot().ToJson();
    EXPECT_NE(s.outcome, LevelOutcome::Playing) << "level " << n;

    // The same taps, as a level designer would run them through the simulator.
    const auto replay = brixel::testing::ReplayInSimulator(n, 11, script.text, dir_);
    ASSERT_TRUE(replay) << "brixel-sim failed on level " << n << ":\n" << script.text;
    EXPECT_EQ((*replay)["outcome"], session.Snapshot().outcome) << "level " << n;
    EXPECT_EQ((*replay)["score"], s.gameState.score) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(Levels, SpecialLevelPlay, ::testing::Range(11, 31));

}  // namespace
}  // namespace Tessel::testing
