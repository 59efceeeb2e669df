/*
 * Plays levels on the game's own board without a person and condenses the results into statistics.
 * Play drives a BoardSession: Settle runs frames until the board takes a tap, ChooseTap picks a
 * cell by policy with the help of a BoardModel copy, and the two alternate until Ended. PlayMany
 * repeats this for consecutive seeds, in this process or in forked workers that send each result
 * back as a line of text. Summarise then reduces the results for SummaryTable and ReportJson.
 * Engine services and asset roots are process-wide, so a PlayRun must outlive its plays and cleans
 * up when destroyed.
 */
#include "flow/Autoplay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>

#include "board/BoardModel.h"
#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/TileEntity.h"
#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Services.h"

namespace brixel::bot {

using namespace Tessel;

// The match is exact, including case, and accepts the names PolicyName returns.
std::optional<Policy> ParsePolicy(std::string_view name) {
    if (name == "random") return Policy::Random;
    if (name == "greedy") return Policy::Greedy;
    if (name == "planner") return Policy::Planner;
    return std::nullopt;
}

const char* PolicyName(Policy policy) {
    switch (policy) {
        case Policy::Random:
            return "random";
        case Policy::Greedy:
            return "greedy";
        case Policy::Planner:
            return "planner";
    }
    return "?";
}

namespace {

// The cells a player could tap now, as the board itself judges them: one per group and one per
// booster.
struct Choices {
    // groups and sizes run in parallel: sizes[k] belongs to the group tapped at groups[k].
    std::vector<int> groups;  // a cell of each distinct group
    std::vector<int> sizes;   // its size
    std::vector<int> boosters;
};

// The board's own sizes decide what counts as a group; the model only supplies the members, so
// that they can be marked as seen. Cells are visited in index order, which fixes the order of both
// lists and with it what a given random draw selects.
Choices LegalTaps(const GameScene& s, const BoardModel& model) {
    Choices c;
    const std::vector<int> sizes = s.GroupSizes();
    std::vector<char> seen(sizes.size(), 0);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const TileEntity* t = s.tileEntities[i];
        if (dynamic_cast<const Booster*>(t)) {
            // The blocker list may be shorter than the board; a cell past its end counts as having
            // no blocker.
            const Blocker* b = i < s.blockers.size() ? s.blockers[i] : nullptr;
            if (!b || !b->BlockInput) c.boosters.push_back(int(i));
            continue;
        }
        if (sizes[i] < 2 || seen[i]) continue;
        // The copy's group is the board's (same colour, same locks); mark it so it counts once.
        // The board ignores a tap on a cell whose blocker holds input (ice), so the group is
        // tapped on a free cell, and without one it cannot be tapped at all.
        auto tappable = [&](size_t cell) {
            const Blocker* b = cell < s.blockers.size() ? s.blockers[cell] : nullptr;
            return !b || !b->BlockInput;
        };
        // Cell i is preferred, else the first free member is taken. If cell 5 is iced and the
        // model lists 5, 6, 14 with 6 free, the group is tapped at 6.
        int free = tappable(i) ? int(i) : -1;
        for (int j : model.Group(int(i))) {
            seen[size_t(j)] = 1;
            if (free < 0 && tappable(size_t(j))) free = j;
        }
        seen[i] = 1;
        if (free < 0) continue;
        c.groups.push_back(free);
        c.sizes.push_back(sizes[i]);
    }
    return c;
}

// What is still owed on each goal, from the board's own count.
struct Need {
    enum class Kind { Block, Blocker, Score } kind;
    // The number of the block or blocker type, depending on kind; unused for a score goal.
    int type = 0;
    int amount = 0;  // still owed
};

// Goals already met are left out, so each amount is at least 1 and Evaluate can divide by it. A
// goal of 20 blocks with 15 collected gives a need of 5.
std::vector<Need> Needs(const GameScene& s) {
    std::vector<Need> needs;
    const GameState& st = s.gameState;
    auto count = [](const auto& map, auto key) {
        auto it = map.find(key);
        return it == map.end() ? 0 : it->second;
    };
    for (const auto& g : s.level.goals) {
        if (auto* b = dynamic_cast<const CollectBlockGoal*>(g.get())) {
            const int left = b->amount - count(st.collectedBlocks, b->blockType);
            if (left > 0) needs.push_back({Need::Kind::Block, int(b->blockType), left});
        } else if (auto* k = dynamic_cast<const CollectBlockerGoal*>(g.get())) {
            const int left = k->amount - count(st.collectedBlockers, k->blockerType);
            if (left > 0) needs.push_back({Need::Kind::Blocker, int(k->blockerType), left});
        } else if (auto* sc = dynamic_cast<const ReachScoreGoal*>(g.get())) {
            const int left = sc->score - st.score;
            if (left > 0) needs.push_back({Need::Kind::Score, 0, left});
        }
    }
    return needs;
}

// Tells whether collecting this cell would serve a block or blocker goal. A score goal matches no
// cell, and the block value of a hole is ignored.
bool Relevant(const ModelCell& c, const std::vector<Need>& needs) {
    for (const Need& n : needs) {
        if (n.kind == Need::Kind::Block && c.kind != ModelCell::Kind::Hole && int(c.block) == n.type)
            return true;
        if (n.kind == Need::Kind::Blocker && int(c.blocker) == n.type) return true;
    }
    return false;
}

// How good a board is after a line of taps: goal progress first (each goal counts by the share
// of what it still owes, a finished goal extra), then boosters that would reach goal cells, then
// how the goal colours cluster, then score.
double Evaluate(const BoardModel& m, const ModelTally& t, const std::vector<Need>& needs) {
    double v = 0;
    int open = 0;
    for (const Need& n : needs) {
        int got = 0;
        switch (n.kind) {
            case Need::Kind::Block:
                got = t.blocks[size_t(n.type)];
                break;
            case Need::Kind::Blocker:
                got = t.blockers[size_t(n.type)];
                break;
            case Need::Kind::Score:
                got = t.score;
                break;
        }
        // Capped so that overshooting earns nothing: with 8 owed, getting 4 adds 500, while
        // getting 8 or 12 adds 1400.
        got = std::min(got, n.amount);
        v += 1000.0 * got / n.amount;
        if (got >= n.amount)
            v += 400;
        else
            ++open;
    }
    // Returning here puts a winning board at 5000 or more, the threshold PlannerTap uses to stop
    // looking further.
    if (open == 0) return v + 5000;  // wins now
    for (size_t i = 0; i < m.cells.size(); ++i) {
        const ModelCell& c = m.cells[i];
        if (c.kind == ModelCell::Kind::Booster) {
            int reach = 0;
            // The booster is fired on a copy with an empty tally, so only its own effect counts
            // and m stays as it is. One that would collect 3 of 6 owed blocks has a reach of 300
            // and adds 60 + 150 = 210.
            BoardModel probe = m;
            ModelTally pt;
            probe.Tap(int(i), pt);
            for (const Need& n : needs) {
                const int got = n.kind == Need::Kind::Block     ? pt.blocks[size_t(n.type)]
                                : n.kind == Need::Kind::Blocker ? pt.blockers[size_t(n.type)]
                                                                : pt.score;
                reach += int(600.0 * std::min(got, n.amount) / n.amount);
            }
            v += 60 + reach * 0.5;
        }
    }
    std::vector<char> seen(m.cells.size(), 0);
    for (size_t i = 0; i < m.cells.size(); ++i) {
        if (seen[i] || m.cells[i].kind != ModelCell::Kind::Colour) continue;
        const std::vector<int> g = m.Group(int(i));
        // Marking the whole group makes it count once, at its first cell.
        for (int j : g) seen[size_t(j)] = 1;
        if (g.empty()) continue;
        const double size = double(g.size());
        const bool goal = Relevant(m.cells[i], needs);
        // The square favours one large group over several small ones: a goal group of 6 adds 36,
        // two goal groups of 3 add 9 each. Groups of other colours add a quarter of that.
        v += (goal ? 4.0 : 1.0) * size * size / 4.0;
        // a group big enough for a booster is worth keeping for one tap
        if (m.needed[0] > 0 && int(g.size()) >= m.needed[0]) v += 40;
    }
    // Score weighs little here: 1000 points add 20.
    return v + t.score * 0.02;
}

// Searches two taps deep on model copies. Every legal first tap is tried and ranked, then the best
// few are extended by each tap the model offers next. Returns -1 when nothing can be tapped.
int PlannerTap(const GameScene& s, const BoardModel& model, const Choices& legal) {
    const std::vector<Need> needs = Needs(s);
    std::vector<int> roots = legal.groups;
    roots.insert(roots.end(), legal.boosters.begin(), legal.boosters.end());
    if (roots.empty()) return -1;
    // Each line keeps its own board and tally, so the second tap carries on from them without
    // replaying the first.
    struct Line {
        int tap;
        double first;
        BoardModel board;
        ModelTally tally;
    };
    std::vector<Line> lines;
    lines.reserve(roots.size());
    for (int r : roots) {
        Line l{r, 0, model, {}};
        // A tap the model refuses is dropped here, even though the board listed it as legal.
        if (!l.board.Tap(r, l.tally)) continue;
        l.first = Evaluate(l.board, l.tally, needs);
        lines.push_back(std::move(l));
    }
    // If the model refused all of them, a tap the board allows is still returned, so the play goes
    // on.
    if (lines.empty()) return roots.front();
    // The stable sort keeps equal lines in the order of roots, groups before boosters, which keeps
    // the choice repeatable.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.first > b.first; });
    // Look one tap further on the most promising few.
    constexpr size_t BEAM = 6;
    int best = lines.front().tap;
    double bestValue = -1e18;
    for (size_t k = 0; k < std::min(BEAM, lines.size()); ++k) {
        const Line& l = lines[k];
        // Starting from the first tap's value means that a second tap which worsens the board, or
        // the lack of one, costs the line nothing.
        double value = l.first;
        // A line at 5000 or more has already met the goals and needs no second tap.
        if (l.first < 5000) {
            for (int next : l.board.Taps()) {
                BoardModel b = l.board;
                // The tally is copied too, so both taps together are measured against the same
                // needs.
                ModelTally t = l.tally;
                if (!b.Tap(next, t)) continue;
                value = std::max(value, Evaluate(b, t, needs));
            }
        }
        // the first tap's own value breaks ties towards progress now
        value += l.first * 0.25;
        // Example: a first tap worth 500 with a best follow-up of 900 totals 1025, and loses to
        // one worth 700 with 880, which totals 1055. On a tie the earlier line stays, the one with
        // the higher or equal first value.
        if (value > bestValue) bestValue = value, best = l.tap;
    }
    return best;
}

// The model is rebuilt from the scene for each decision, so it starts from the board as it is now.
// Only Random draws from rng. A result of -1 means there is nothing to tap.
int ChooseTap(Policy policy, const GameScene& s, std::mt19937_64& rng) {
    const BoardModel model = BoardModel::FromScene(s);
    const Choices legal = LegalTaps(s, model);
    switch (policy) {
        case Policy::Random: {
            const size_t n = legal.groups.size() + legal.boosters.size();
            if (n == 0) return -1;
            // One draw covers both lists, so each group and each booster is equally likely. With 5
            // groups and 2 boosters, k = 5 picks the first booster.
            const size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
            return k < legal.groups.size() ? legal.groups[k] : legal.boosters[k - legal.groups.size()];
        }
        case Policy::Greedy: {
            // Greedy fires a booster only when no group can be tapped. Among equally large groups
            // the first one listed wins.
            if (legal.groups.empty()) return legal.boosters.empty() ? -1 : legal.boosters.front();
            const auto it = std::max_element(legal.sizes.begin(), legal.sizes.end());
            return legal.groups[size_t(it - legal.sizes.begin())];
        }
        case Policy::Planner:
            return PlannerTap(s, model, legal);
    }
    return -1;
}

// A loss ends the play at once, but a win only when the "win" context is on top; until then the
// frames must go on. NoMoves is no end, because Play still has to continue or give up.
bool Ended(BoardSession& session) {
    const GameScene& s = session.scene();
    const auto& contexts = session.host().contexts;
    return s.outcome == LevelOutcome::Lost ||
           (s.outcome == LevelOutcome::Won && !contexts.empty() && contexts.back() == "win");
}

// Session::Idle, noting the limit at the moment the level is won (before the award spends it).
void Settle(BoardSession& session, float maxSeconds, std::optional<int>& limitAtWin) {
    GameScene& s = session.scene();
    const double until = session.engine().gameTime() + maxSeconds;
    for (;;) {
        // Recorded once per play: the caller passes the same optional to every call, and a value
        // already set is kept.
        if (s.outcome == LevelOutcome::Won && !limitAtWin) {
            limitAtWin = std::max(0, s.currentLimit);
            // The award's random cells and blasts are timed by frames, not only by waits: it
            // runs in the frames a player's device would give it.
            session.SetFrameTime(1.0f / 60.0f);
        }
        if (session.TapAccepted() && s.PendingSettles() == 0) return;
        if (Ended(session) || s.outcome == LevelOutcome::NoMoves) return;
        // The limit is in game time, not wall-clock time. Reaching it is not reported, so the
        // caller must check again whether a tap is accepted.
        if (session.engine().gameTime() >= until) return;
        session.Frame();
    }
}

}  // namespace

namespace {

PlayResult Play(const PlayOptions& o, bool keepServices) {
    BoardSession::Options so;
    so.keepServices = keepServices;
    so.levelNumber = o.levelNumber;
    so.levelFile = o.levelFile;
    so.configFile = o.configFile;
    so.seed = o.seed;
    so.dt = o.dt;
    so.audio = host::AudioMode::Silent;
    so.guidesDone = true;
    BoardSession session(so);
    GameScene& s = session.scene();
    // The policy has its own generator, derived from the run's seed alone, so the same seed
    // repeats the same draws. The multiplication may wrap, which is well defined for unsigned
    // numbers.
    std::mt19937_64 rng(o.seed * 0x9E3779B97F4A7C15ull + 1);

    PlayResult r;
    r.seed = o.seed;
    r.timeLevel = s.level.limitType == LimitType::Time;
    std::string& script = r.script;
    if (o.recordScript) script = "idle\n";
    // The smallest group that makes any booster. With no entries in the configuration it stays at
    // 1 << 30, and no tap counts as making one.
    const int firstBooster = [&] {
        int n = 1 << 30;
        for (const auto& [type, needed] : s.gameConfig.boosterNeededMatches) n = std::min(n, needed);
        return n;
    }();
    std::optional<int> limitAtWin;
    // The loop expects a settled board, so the opening is played out first; the script's first
    // "idle" stands for this.
    Settle(session, 30, limitAtWin);
    // A guard against a board that never lets the game end.
    for (int step = 0; step < 2000 && !Ended(session); ++step) {
        // Out of moves or time: buy a continue while both the option's allowance and
        // addMovesOrTimesCnt permit, otherwise give up. Either way the board has to settle again
        // before the next decision, and the round counts towards the 2000 steps.
        if (s.outcome == LevelOutcome::NoMoves) {
            if (r.continuesUsed < o.continues && s.addMovesOrTimesCnt > 0) {
                session.host().BuyContinue(s);
                ++r.continuesUsed;
                if (o.recordScript) script += "continue\nidle\n";
            } else {
                session.host().GiveUp(s);
                if (o.recordScript) script += "giveup\nidle\n";
            }
            Settle(session, 30, limitAtWin);
            continue;
        }
        if (!session.TapAccepted() || s.PendingSettles() > 0) {
            Settle(session, 30, limitAtWin);
            // Settle may have returned without a tap being possible; one more frame moves the game
            // on before the next round.
            if (!session.TapAccepted()) session.Frame();
            continue;
        }
        const int cell = ChooseTap(o.policy, s, rng);
        if (cell < 0) {
            // Nothing to tap: the board shuffles itself after a while.
            session.Advance(0.5f);
            if (o.recordScript) script += "wait 0.5\nidle\n";
            continue;
        }
        // Cells are numbered row by row: on a board 9 wide, cell 23 is column 5, row 2.
        const int col = cell % s.width(), row = cell / s.width();
        // Both counters read the board before the tap, because the tap changes it.
        if (dynamic_cast<const Booster*>(s.tileEntities[size_t(cell)]))
            ++r.boostersFired;
        else if (s.GroupSizes()[size_t(cell)] >= firstBooster)
            ++r.boostersMade;
        ++r.taps;
        session.Tap(col, row);
        if (o.recordScript) script += "tap " + std::to_string(col) + " " + std::to_string(row) + "\nidle\n";
        Settle(session, 120, limitAtWin);
    }
    // A play cut short by the step guard arrives here as well, and counts as lost unless the
    // outcome already says Won.
    r.won = s.outcome == LevelOutcome::Won;
    r.score = s.gameState.score;
    r.stars = r.won ? GetStars(s.level, r.score) : 0;
    // The award turns moves left into boosters and counts the limit down: what the player had
    // left is the limit when the last goal was met.
    r.limitLeft = r.won ? limitAtWin.value_or(std::max(0, s.currentLimit)) : 0;
    if (o.recordScript) r.finalState = session.Snapshot().ToJson();
    return r;
}

}  // namespace

PlayResult PlayOnce(const PlayOptions& o) {
    return Play(o, false);
}

// Remembers whether asset roots existed beforehand, so the destructor clears only roots that were
// set during this run and leaves the caller's own in place.
PlayRun::PlayRun() : setRoots_(host::Assets::Roots().empty()) {}

PlayRun::~PlayRun() {
    // The plays of a run are started with keepServices, so the services are reset once, here.
    host::Services::ResetAll();
    if (setRoots_) host::Assets::SetRoots({});
}

PlayResult PlayRun::Play(const PlayOptions& o) {
    // The qualified name is needed: a plain Play would find this member function instead of the
    // one above.
    return brixel::bot::Play(o, true);
}

namespace {

// The field order must match Decode. The script and the final state are not included, so results
// from worker processes come back without them.
std::string Encode(const PlayResult& r) {
    std::ostringstream out;
    out << r.seed << ' ' << r.won << ' ' << r.timeLevel << ' ' << r.limitLeft << ' ' << r.score << ' '
        << r.stars << ' ' << r.taps << ' ' << r.boostersMade << ' ' << r.boostersFired << ' '
        << r.continuesUsed;
    return out.str();
}

// False when a field is missing or malformed; the fields read before that point have then already
// been written to r.
bool Decode(const std::string& line, PlayResult& r) {
    std::istringstream in(line);
    return bool(in >> r.seed >> r.won >> r.timeLevel >> r.limitLeft >> r.score >> r.stars >> r.taps >>
                r.boostersMade >> r.boostersFired >> r.continuesUsed);
}

}  // namespace

// results[i] belongs to seed + i whatever the number of jobs. With seed 100, 10 runs and 4 jobs,
// worker 1 plays runs 1, 5 and 9 with seeds 101, 105 and 109.
std::vector<PlayResult> PlayMany(const PlayOptions& options, int runs, int jobs) {
    std::vector<PlayResult> results(size_t(std::max(0, runs)));
    // No more workers than runs, but at least one, so zero or negative runs take the
    // single-process path and return an empty list.
    jobs = std::clamp(jobs, 1, std::max(1, runs));
    auto play = [&](PlayRun& run, int i) {
        PlayOptions o = options;
        o.seed = options.seed + uint64_t(i);
        return run.Play(o);
    };
    if (jobs == 1) {
        PlayRun run;
        for (int i = 0; i < runs; ++i) results[size_t(i)] = play(run, i);
        return results;
    }
    // Worker processes, not threads: the engine's services are process-wide. Worker j plays the
    // runs j, j + jobs, ...; each run depends on its seed alone.
    std::fflush(nullptr);
    std::vector<std::pair<pid_t, FILE*>> workers;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("no pipe for a worker");
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("no worker process");
        // The child plays its share and leaves through _exit instead of going on with the parent's
        // loop.
        if (pid == 0) {
            ::close(fds[0]);
            FILE* out = ::fdopen(fds[1], "w");
            int status = 0;
            try {
                PlayRun run;
                for (int i = j; i < runs; i += jobs)
                    std::fprintf(out, "%d %s\n", i, Encode(play(run, i)).c_str());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "brixel-sim: %s\n", e.what());
                status = 3;
            }
            // Closing flushes the last lines into the pipe. It has to happen before _exit, which
            // does not flush stdio buffers.
            std::fclose(out);
            ::_exit(status);
        }
        ::close(fds[1]);
        // The parent has closed its write end, so reading ends once the worker closes its own;
        // with that end left open, the loop below would wait forever.
        workers.emplace_back(pid, ::fdopen(fds[0], "r"));
    }
    int got = 0;
    bool failed = false;
    // The workers are read one after another. One whose pipe is full simply waits for its turn,
    // since workers do not depend on each other.
    for (auto& [pid, in] : workers) {
        char line[512];
        while (std::fgets(line, sizeof line, in)) {
            std::istringstream s(line);
            int i = -1;
            s >> i;
            std::string rest;
            std::getline(s, rest);
            // The index comes from text and is used as a subscript, so its range is checked first.
            // Only lines that decode completely are counted.
            if (i >= 0 && i < runs && Decode(rest, results[size_t(i)])) ++got;
        }
        std::fclose(in);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    // The count also catches a worker that exited normally but delivered too few lines. Partial
    // results are discarded by the throw.
    if (failed || got != runs) throw std::runtime_error("a worker process failed");
    return results;
}

// Interpolates between the two nearest values; the input must be in ascending order. For 10, 20,
// 30, 40 and q = 0.9 the position is 2.7, which gives 30 + 10 * 0.7 = 37. An empty list gives 0.
double Percentile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) return 0;
    const double pos = q * double(sorted.size() - 1);
    const size_t lo = size_t(std::floor(pos));
    // At q = 1 the position is the last element, so the upper neighbour is held inside the list.
    const size_t hi = std::min(sorted.size() - 1, lo + 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - double(lo));
}

Summary Summarise(const std::vector<PlayResult>& results) {
    Summary s;
    s.runs = int(results.size());
    if (results.empty()) return s;
    std::vector<int> left, scores;
    int wins = 0;
    double taps = 0, made = 0, fired = 0;
    for (const PlayResult& r : results) {
        s.timeLevel = r.timeLevel;
        scores.push_back(r.score);
        // What was left of the limit is gathered from wins only, while scores are gathered from
        // every play.
        if (r.won) ++wins, left.push_back(r.limitLeft), s.winningScores.push_back(r.score);
        // The clamp keeps the subscript within the four counters. Plays not won have 0 stars and
        // so fall into the first.
        s.stars[std::clamp(r.stars, 0, 3)] += 1;
        taps += r.taps, made += r.boostersMade, fired += r.boostersFired;
    }
    // Percentile needs these lists sorted.
    std::sort(left.begin(), left.end());
    std::sort(scores.begin(), scores.end());
    std::sort(s.winningScores.begin(), s.winningScores.end());
    const double n = double(results.size());
    s.winRate = wins / n;
    double sum = 0;
    for (int v : left) sum += v;
    s.limitLeftMean = left.empty() ? 0 : sum / double(left.size());
    s.limitLeftP10 = Percentile(left, 0.1);
    s.limitLeftP90 = Percentile(left, 0.9);
    s.scoreP10 = Percentile(scores, 0.1);
    s.scoreP50 = Percentile(scores, 0.5);
    s.scoreP90 = Percentile(scores, 0.9);
    // Turns the counts into shares of all plays, which SummaryTable multiplies by 100.
    for (double& share : s.stars) share /= n;
    s.tapsMean = taps / n;
    s.boostersMadeMean = made / n;
    s.boostersFiredMean = fired / n;
    return s;
}

std::string SummaryTable(const Summary& s, std::string_view level, Policy policy) {
    char buf[1024];
    const char* unit = s.timeLevel ? "seconds" : "moves";
    // The level is printed with an explicit length because a string_view need not end in a null
    // character. Text beyond the buffer is cut off.
    std::snprintf(buf, sizeof buf,
                  "level %.*s, %s, %d plays\n"
                  "  win rate            %5.1f %%\n"
                  "  %-7s left (wins) mean %.1f, p10 %.1f, p90 %.1f\n"
                  "  score               p10 %.0f, p50 %.0f, p90 %.0f\n"
                  "  stars               0: %.1f %%, 1: %.1f %%, 2: %.1f %%, 3: %.1f %%\n"
                  "  taps                mean %.1f\n"
                  "  boosters            made %.2f, fired %.2f a play\n",
                  int(level.size()), level.data(), PolicyName(policy), s.runs, s.winRate * 100, unit,
                  s.limitLeftMean, s.limitLeftP10, s.limitLeftP90, s.scoreP10, s.scoreP50, s.scoreP90,
                  s.stars[0] * 100, s.stars[1] * 100, s.stars[2] * 100, s.stars[3] * 100, s.tapsMean,
                  s.boostersMadeMean, s.boostersFiredMean);
    return buf;
}

std::string ReportJson(const Summary& s, const std::vector<PlayResult>& results, std::string_view level,
                       Policy policy) {
    // The ordered variant writes the keys in the order they are added here.
    nlohmann::ordered_json j;
    j["level"] = std::string(level);
    j["policy"] = PolicyName(policy);
    j["runs"] = s.runs;
    j["winRate"] = s.winRate;
    j["limitType"] = s.timeLevel ? "Time" : "Moves";
    j["limitLeft"] = {{"mean", s.limitLeftMean}, {"p10", s.limitLeftP10}, {"p90", s.limitLeftP90}};
    j["score"] = {{"p10", s.scoreP10}, {"p50", s.scoreP50}, {"p90", s.scoreP90}};
    j["stars"] = {s.stars[0], s.stars[1], s.stars[2], s.stars[3]};
    j["tapsMean"] = s.tapsMean;
    j["boostersMade"] = s.boostersMadeMean;
    j["boostersFired"] = s.boostersFiredMean;
    // These are in ascending order after Summarise, whereas the plays below keep the order of the
    // runs.
    j["winningScores"] = s.winningScores;
    nlohmann::ordered_json plays = nlohmann::ordered_json::array();
    for (const PlayResult& r : results)
        plays.push_back({{"seed", r.seed},
                         {"won", r.won},
                         {"limitLeft", r.limitLeft},
                         {"score", r.score},
                         {"stars", r.stars},
                         {"taps", r.taps},
                         {"boostersMade", r.boostersMade},
                         {"boostersFired", r.boostersFired},
                         {"continues", r.continuesUsed}});
    j["plays"] = plays;
    return j.dump(1);
}

}  // namespace brixel::bot
