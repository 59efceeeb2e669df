// The shipped levels build as the game builds them and can be played from start to end.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "SimReplay.h"
#include "boosters/GuideSystem.h"
#include "host/Prefs.h"

using namespace Tessel;
using namespace Tessel::testing;

namespace {

// The cell of the biggest group on the board, or -1 when there is none.
int BiggestGroup(GameScene& s) {
    int best = -1;
    size_t bestSize = 1;
    for (size_t i = 0; i < s.tileEntities.size(); ++i) {
        if (!GameSceneAccess::IsColorBlock(s.tileEntities[i])) continue;
        std::vector<TileEntity*> g;
        Inside(s).GetMatches(s.tileEntities[i], g);
        if (g.size() > bestSize) bestSize = g.size(), best = int(i);
    }
    return best;
}

// While a guide runs only its highlighted tiles take a tap: the one under the hand, else the first
// still on the board; -1 when it highlights none.
int GuidedTap(GameScene& s) {
    const GuideSystem& guide = *s.guideSystem;
    int first = -1;
    for (const auto& r : guide.guideHightList) {
        const int cell = r ? Inside(s).FindTileIndex(r.Get()) : -1;
        if (cell < 0) continue;
        if (first < 0) first = cell;
        if (guide.guideHand && guide.guideHand->activeSelf() &&
            host::Vec2(guide.guideHand->transform().position().xy()) == s.tilePositions[size_t(cell)])
            return cell;
    }
    return first;
}

}  // namespace

class ShippedLevelPlay : public host::testing::TempDataDir, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelPlay, GreedyPlayReachesTheEnd) {
    const int n = GetParam();
    BoardSession::Options o;
    o.levelNumber = n;
    o.seed = 7;
    BoardSession session(o);
    GameScene& s = session.scene();
    EXPECT_EQ(s.level.id, n);
    ASSERT_TRUE(session.Idle(5));
    brixel::testing::ScriptRecorder script;
    for (int taps = 0; taps < 200 && s.outcome == LevelOutcome::Playing; ++taps) {
        if (s.guideSystem->isGuide) {
            auto* popup = dynamic_cast<RecordingGuidePopup*>(s.guideSystem->guidePopup.Get());
            ASSERT_NE(popup, nullptr) << "level " << n << ": a guide without its popup";
            if (popup->buttonActive && GuidedTap(s) < 0) {
                popup->OnContinueClick();
                script.Continue();
                ASSERT_TRUE(session.Idle(120));
                continue;
            }
        }
        const int cell = s.guideSystem->isGuide ? GuidedTap(s) : BiggestGroup(s);
        ASSERT_GE(cell, 0) << "no group to tap on level " << n;
        const int score = s.gameState.score;
        session.Tap(cell % s.width(), cell / s.width());
        script.Tap(cell % s.width(), cell / s.width());
        ASSERT_TRUE(session.Idle(120)) << "level " << n << " did not settle";
        EXPECT_GT(s.gameState.score, score);  // a booster scores as it goes off
    }
    EXPECT_NE(s.outcome, LevelOutcome::Playing) << "level " << n;
    EXPECT_EQ(s.level.isGuide, session.host().guidesDone.count(n) == 1) << "level " << n;
    const BoardSnapshot snap = session.Snapshot();
    EXPECT_EQ(snap.width * snap.height, int(snap.cells.size()));
    EXPECT_GE(snap.limit, 0);
    // Cells outside the field stay outside; everything else is filled once the board has settled.
    for (size_t i = 0; i < snap.cells.size(); ++i) {
        if (s.outcome == LevelOutcome::Won) break;  // the award leaves its blasts unfilled
        EXPECT_TRUE(snap.cells[i].has_value()) << "level " << n << " cell " << i;
    }

    // The same taps through the simulator end the same way.
    const auto replay = brixel::testing::ReplayInSimulator(n, 7, script.text, dir_);
    ASSERT_TRUE(replay) << "brixel-sim failed on level " << n << ":\n" << script.text;
    EXPECT_EQ((*replay)["outcome"], snap.outcome) << "level " << n;
    EXPECT_EQ((*replay)["score"], snap.score) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPlay, ::testing::Range(1, 11));
