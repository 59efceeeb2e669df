// The bot plays the real board: its fast game is the game a player's frames give, its plays do
// not depend on how many processes share them, and its copy of the board falls as the board does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SimReplay.h"
#include "board/BoardModel.h"
#include "flow/Autoplay.h"
#include "host/TempDataDir.h"

using namespace brixel;

class Autoplay : public host::testing::TempDataDir {};

TEST_F(Autoplay, PlannerGameReplaysFrameByFrameInTheSimulator) {
    // Level 12 has crates (obstacles that hold their cell) and no guide, so the simulator's fresh
    // player sees the same board.
    for (const bot::Policy policy : {bot::Policy::Planner, bot::Policy::Random}) {
        bot::PlayOptions o;
        o.levelNumber = 12;
        o.policy = policy;
        o.seed = 5;
        o.recordScript = true;
        const bot::PlayResult r = bot::PlayOnce(o);
        ASSERT_GT(r.taps, 3);
        const auto replay = brixel::testing::ReplayInSimulator(12, 5, r.script, dir_);
        ASSERT_TRUE(replay) << r.script;
        const auto bot = nlohmann::json::parse(r.finalState);
        for (const char* key : {"outcome", "score", "limit", "cells", "lives", "blockers", "collectedBlocks"})
            EXPECT_EQ((*replay)[key], bot[key]) << bot::PolicyName(policy) << ": " << key;
    }
}

TEST_F(Autoplay, PlaysDoNotDependOnTheNumberOfJobs) {
    bot::PlayOptions o;
    o.levelNumber = 6;  // a time level: the clock runs while the board settles
    o.policy = bot::Policy::Greedy;
    o.seed = 11;
    const auto one = bot::PlayMany(o, 4, 1);
    const auto three = bot::PlayMany(o, 4, 3);
    ASSERT_EQ(one.size(), 4u);
    ASSERT_EQ(three.size(), 4u);
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].seed, 11 + i);
        EXPECT_EQ(three[i].seed, one[i].seed);
        EXPECT_EQ(three[i].score, one[i].score) << i;
        EXPECT_EQ(three[i].won, one[i].won) << i;
        EXPECT_EQ(three[i].taps, one[i].taps) << i;
        EXPECT_EQ(three[i].limitLeft, one[i].limitLeft) << i;
    }
    // different seeds make different games
    EXPECT_FALSE(one[0].score == one[1].score && one[1].score == one[2].score &&
                 one[2].score == one[3].score);
}

TEST_F(Autoplay, APlayInALongRunIsTheGameOfAFreshProcess) {
    // The services stay booted from play to play; nothing of one play may reach the next. Seed 7
    // of level 12 is played fresh, then first in a run and again as its 50th play, after plays of
    // other seeds, a time level and another policy.
    bot::PlayOptions o;
    o.levelNumber = 12;
    o.policy = bot::Policy::Greedy;
    o.seed = 7;
    o.recordScript = true;
    const bot::PlayResult fresh = bot::PlayOnce(o);
    ASSERT_GT(fresh.taps, 3);
    std::vector<bot::PlayResult> again;
    {
        bot::PlayRun run;
        again.push_back(run.Play(o));
        for (int i = 0; i < 48; ++i) {
            bot::PlayOptions other = o;
            other.seed = uint64_t(100 + i);
            other.recordScript = false;
            if (i % 8 == 3) other.levelNumber = 6;  // a time level: its clock runs between taps
            if (i % 8 == 5) other.policy = bot::Policy::Random;
            run.Play(other);
        }
        again.push_back(run.Play(o));
    }
    for (const bot::PlayResult& r : again) {
        EXPECT_EQ(r.script, fresh.script);
        EXPECT_EQ(r.finalState, fresh.finalState);
        EXPECT_EQ(r.score, fresh.score);
        EXPECT_EQ(r.won, fresh.won);
        EXPECT_EQ(r.limitLeft, fresh.limitLeft);
        EXPECT_EQ(r.boostersMade, fresh.boostersMade);
    }
}

TEST_F(Autoplay, GreedyTapsAnIcedGroupOnAFreeCell) {
    // Level 30's largest groups start under ice, which holds taps: the bot used to tap the iced
    // cell again and again until its guard stopped the play, with no move made.
    bot::PlayOptions o;
    o.levelNumber = 30;  // 7 moves
    o.policy = bot::Policy::Greedy;
    o.seed = 3;
    o.recordScript = true;
    const bot::PlayResult r = bot::PlayOnce(o);
    EXPECT_GT(r.score, 0);
    EXPECT_LE(r.taps, 7);
    EXPECT_GT(r.taps, 0);
    // and the game a player's frames give from the same taps
    const auto replay = brixel::testing::ReplayInSimulator(30, 3, r.script, dir_);
    ASSERT_TRUE(replay) << r.script;
    const auto bot = nlohmann::json::parse(r.finalState);
    for (const char* key : {"outcome", "score", "limit", "cells", "blockers"})
        EXPECT_EQ((*replay)[key], bot[key]) << key;
}

TEST(AutoplaySummary, PercentilesAndSharesOfThePlays) {
    std::vector<bot::PlayResult> plays(4);
    const int scores[] = {100, 300, 200, 400};
    for (int i = 0; i < 4; ++i) {
        plays[size_t(i)].score = scores[i];
        plays[size_t(i)].won = i != 0;
        plays[size_t(i)].stars = i;
        plays[size_t(i)].limitLeft = i * 2;
    }
    const bot::Summary s = bot::Summarise(plays);
    EXPECT_DOUBLE_EQ(s.winRate, 0.75);
    EXPECT_DOUBLE_EQ(s.scoreP50, 250);
    EXPECT_DOUBLE_EQ(s.limitLeftMean, 4);  // over the wins only: 2, 4, 6
    EXPECT_EQ(s.winningScores, (std::vector<int>{200, 300, 400}));
    EXPECT_DOUBLE_EQ(s.stars[0], 0.25);
    EXPECT_DOUBLE_EQ(s.stars[3], 0.25);
}

namespace {

// A board from rows of cells: '1'..'6' colours, '#' outside, '.' a hole, 'S' a stone (never
// falls), 'H' a horizontal bomb.
Tessel::BoardModel Board(std::vector<std::string> rows) {
    using K = Tessel::ModelCell::Kind;
    Tessel::BoardModel m;
    m.height = int(rows.size());
    m.width = int(rows[0].size());
    m.needed = {5, 5, 7, 9};
    for (const auto& r : rows)
        for (char c : r) {
            Tessel::ModelCell cell;
            if (c >= '1' && c <= '6') cell.kind = K::Colour, cell.block = Tessel::BlockType(c - '1');
            if (c == '#') cell.kind = K::Outside;
            if (c == 'S')
                cell.kind = K::Obstacle, cell.block = Tessel::BlockType::Stone, cell.statics = true,
                cell.mergeColour = -1;
            if (c == 'H') cell.kind = K::Booster, cell.booster = Tessel::BoosterType::HorizontalBomb;
            m.cells.push_back(cell);
        }
    return m;
}

std::vector<std::string> Rows(const Tessel::BoardModel& m) {
    using K = Tessel::ModelCell::Kind;
    std::vector<std::string> rows(size_t(m.height), std::string(size_t(m.width), ' '));
    for (size_t i = 0; i < m.cells.size(); ++i) {
        const auto& c = m.cells[i];
        char ch = '.';
        if (c.kind == K::Colour) ch = char('1' + int(c.block));
        if (c.kind == K::Outside) ch = '#';
        if (c.kind == K::Unknown) ch = '?';
        if (c.kind == K::Obstacle) ch = 'S';
        if (c.kind == K::Booster) ch = 'H';
        rows[i / size_t(m.width)][i % size_t(m.width)] = ch;
    }
    return rows;
}

}  // namespace

TEST(BoardModel, TapsClearFallAndLeaveRefillsUnknown) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int col, row;
        std::vector<std::string> after;
        int cleared;  // blocks of colour 1 counted
    };
    const Case cases[] = {
        {"a pair falls away, the column above drops", {"2", "3", "1", "1"}, 0, 3, {"?", "?", "2", "3"}, 2},
        {"tiles fall through a cell outside the field", {"23", "#1", "11"}, 1, 2, {"??", "#?", "23"}, 3},
        {"a stone beside the group breaks, what stood on it falls",
         {"22", "S3", "11"},
         0,
         2,
         {"??", "?2", "23"},
         2},
        {"a group of five leaves a bomb on the tapped cell",
         {"2222", "1111", "1444"},
         0,
         2,
         {"????", "2222", "H444"},
         5},
        {"a bomb clears its row", {"2222", "H131"}, 0, 1, {"????", "2222"}, 2},
        {"a lone block takes no tap", {"12"}, 0, 0, {"12"}, 0},
    };
    for (const Case& c : cases) {
        Tessel::BoardModel m = Board(c.board);
        Tessel::ModelTally t;
        const bool took = m.Tap(c.row * m.width + c.col, t);
        EXPECT_EQ(took, c.cleared > 0) << c.name;
        EXPECT_EQ(Rows(m), c.after) << c.name;
        EXPECT_EQ(t.blocks[0], c.cleared) << c.name;
    }
}
