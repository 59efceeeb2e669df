// A random legal player on every shipped level: taps on random cells, now and then a booster
// pressed and fired, continues and give-ups at random in the out-of-moves dialog. Built with the
// sanitizers (`make soak`), any memory or undefined-behaviour fault stops the run; a play the
// board does not settle in is a hang and fails it too. After every settle the board is checked:
// every tile is in exactly one cell or back in its pool (the board checks the same itself after
// each of its settles in builds without NDEBUG).
//   brixel-soak [--levels N] [--first-level N] [--seeds N] [--first-seed N] [--max-taps N] [--jobs N]
//               [--play-seconds N]
// plays levels --first-level (1) to --levels, prints one line per level and the totals; exit
// status 0 when every play was clean. With --jobs N the levels are shared out to N worker
// processes (level L to worker (L - first level) % N) and their totals summed; a worker that
// dies (a sanitizer aborts it) counts as a fault. A play that runs longer than --play-seconds of
// wall clock is a hang.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "host/Log.h"

namespace {

int IntOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) {
            int v = fallback;
            std::from_chars(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1]), v);
            return v;
        }
    return fallback;
}

const Tessel::BoosterType BOOSTERS[] = {Tessel::BoosterType::HorizontalBomb,
                                        Tessel::BoosterType::VerticalBomb, Tessel::BoosterType::Dynamite,
                                        Tessel::BoosterType::ColorBomb};

struct Totals {
    int plays = 0, won = 0, lost = 0, capped = 0, hangs = 0, faults = 0, continues = 0, boosters = 0;
};

// A play stuck inside one step never comes back to the simulated-time check in Play: a wall-clock
// alarm per play names it and ends the process with status 4.
char g_playing[96] = "";
void OnAlarm(int) {
    const char head[] = "HANG (wall clock) ";
    (void)!::write(STDOUT_FILENO, head, sizeof head - 1);
    (void)!::write(STDOUT_FILENO, g_playing, std::strlen(g_playing));
    ::_exit(4);
}

// One play; false on a fault (printed).
bool Play(int levelNumber, uint64_t seed, int maxTaps, Totals& totals) {
    Tessel::BoardSession::Options options;
    options.levelNumber = levelNumber;
    options.seed = seed;
    options.audio = host::AudioMode::Silent;
    Tessel::BoardSession session(std::move(options));
    std::mt19937_64 rng(seed * 7919 + uint64_t(levelNumber));
    auto roll = [&](int n) { return int(rng() % uint64_t(n)); };
    auto& scene = session.scene();
    // Stock to press with: the recording host starts empty. The guides wait for one exact cell,
    // which random taps would rarely find: they count as seen.
    for (auto kind : BOOSTERS) session.host().stock[kind] = 2;
    session.host().guidesDone.insert(levelNumber);
    int continues = 0;
    for (int taps = 0;; ++taps) {
        if (!session.Idle(300)) {
            std::printf("HANG level %d seed %llu after %d taps\n", levelNumber, (unsigned long long)seed,
                        taps);
            ++totals.hangs;
            return false;
        }
        if (const std::string fault = Tessel::FindPoolFault(scene); !fault.empty()) {
            std::printf("FAULT level %d seed %llu: %s\n", levelNumber, (unsigned long long)seed,
                        fault.c_str());
            ++totals.faults;
            return false;
        }
        const auto outcome = scene.outcome;
        if (outcome == Tessel::LevelOutcome::Won) {
            ++totals.won;
            return true;
        }
        if (outcome == Tessel::LevelOutcome::Lost) {
            ++totals.lost;
            return true;
        }
        if (outcome == Tessel::LevelOutcome::NoMoves) {
            // The dialog takes a moment to come up; then continue (at most twice) or give up.
            session.Advance(0.5f);
            if (continues < 2 && roll(2) == 0) {
                ++continues;
                ++totals.continues;
                session.host().BuyContinue(scene);
            } else {
                session.host().GiveUp(scene);
                session.Advance(0.5f);
                ++totals.lost;
                return true;
            }
            continue;
        }
        if (taps >= maxTaps) {
            if (std::getenv("SOAK_VERBOSE"))
                std::printf("capped level %d seed %llu: limit %d, booster mode %d, gate %d\n", levelNumber,
                            (unsigned long long)seed, scene.currentLimit, int(scene.boosterMode),
                            int(session.TapAccepted()));
            ++totals.capped;
            return true;
        }
        if (scene.boosterMode) {
            // A booster that found no cell to go on: a tap off the board ends booster mode, as
            // a player would do.
            session.Tap(-1, -1);
            continue;
        }
        if (roll(12) == 0) {
            const auto kind = BOOSTERS[roll(4)];
            session.host().stock[kind] = std::max(session.host().stock[kind], 1);
            if (session.PressBooster(kind)) {
                ++totals.boosters;
                if (!session.Idle(300)) continue;  // reported as a hang at the top
            }
        }
        session.Tap(roll(scene.width()), roll(scene.height()));
    }
}

// Plays the levels of one share (every level L from `first` with (L - first) % shares == share)
// into `totals`.
void PlayShare(int first, int levels, int seeds, int firstSeed, int maxTaps, int playSeconds, int share,
               int shares, Totals& totals) {
    for (int level = first + share; level <= levels; level += shares) {
        const int before = totals.won;
        for (int s = 0; s < seeds; ++s) {
            ++totals.plays;
            std::snprintf(g_playing, sizeof g_playing, "level %d seed %d\n", level, firstSeed + s);
            ::alarm(unsigned(playSeconds));
            try {
                Play(level, uint64_t(firstSeed + s), maxTaps, totals);
            } catch (const std::exception& e) {
                std::printf("FAULT level %d seed %d: %s\n", level, firstSeed + s, e.what());
                ++totals.faults;
            }
        }
        ::alarm(0);
        std::printf("level %d: %d plays, %d won\n", level, seeds, totals.won - before);
        std::fflush(stdout);
    }
}

void Add(Totals& sum, const Totals& t) {
    sum.plays += t.plays;
    sum.won += t.won;
    sum.lost += t.lost;
    sum.capped += t.capped;
    sum.hangs += t.hangs;
    sum.faults += t.faults;
    sum.continues += t.continues;
    sum.boosters += t.boosters;
}

// Forks `jobs` workers; each sends its totals back through a pipe when its share is done.
Totals PlayInWorkers(int first, int levels, int seeds, int firstSeed, int maxTaps, int playSeconds,
                     int jobs) {
    struct Worker {
        pid_t pid = -1;
        int pipe = -1;
    };
    std::vector<Worker> workers;
    std::fflush(stdout);
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("soak: pipe");
            std::exit(2);
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("soak: fork");
            std::exit(2);
        }
        if (pid == 0) {
            ::close(fds[0]);
            Totals mine;
            PlayShare(first, levels, seeds, firstSeed, maxTaps, playSeconds, k, jobs, mine);
            const bool sent = ::write(fds[1], &mine, sizeof mine) == ssize_t(sizeof mine);
            std::fflush(stdout);
            ::_exit(sent ? 0 : 3);
        }
        ::close(fds[1]);
        workers.push_back({pid, fds[0]});
    }
    Totals sum;
    for (size_t k = 0; k < workers.size(); ++k) {
        Totals theirs;
        const bool got = ::read(workers[k].pipe, &theirs, sizeof theirs) == ssize_t(sizeof theirs);
        ::close(workers[k].pipe);
        int status = 0;
        ::waitpid(workers[k].pid, &status, 0);
        if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            Add(sum, theirs);
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 4) {
            ++sum.hangs;  // the worker named the play
        } else {
            std::printf("FAULT worker %zu (levels %zu, %zu, ...) %s %d\n", k, first + k,
                        first + k + size_t(jobs),
                        WIFSIGNALED(status) ? "died of signal" : "exited with status",
                        WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            ++sum.faults;
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    host::Log::SetEnabled(false);
    const int levels = IntOption(argc, argv, "--levels", 30);
    const int first = std::max(1, IntOption(argc, argv, "--first-level", 1));
    const int seeds = IntOption(argc, argv, "--seeds", 20);
    const int firstSeed = IntOption(argc, argv, "--first-seed", 1);
    const int maxTaps = IntOption(argc, argv, "--max-taps", 400);
    const int jobs = std::clamp(IntOption(argc, argv, "--jobs", 1), 1, 64);
    const int playSeconds = std::max(1, IntOption(argc, argv, "--play-seconds", 600));
    std::signal(SIGALRM, OnAlarm);
    const auto start = std::chrono::steady_clock::now();
    Totals totals;
    if (jobs == 1)
        PlayShare(first, levels, seeds, firstSeed, maxTaps, playSeconds, 0, 1, totals);
    else
        totals = PlayInWorkers(first, levels, seeds, firstSeed, maxTaps, playSeconds, jobs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %d plays, %d won, %d lost, %d capped at %d taps, %d continues, %d booster presses, "
        "%d hangs, %d faults; %d jobs, %.0f s\n",
        totals.plays, totals.won, totals.lost, totals.capped, maxTaps, totals.continues, totals.boosters,
        totals.hangs, totals.faults, jobs, seconds);
    return totals.hangs == 0 && totals.faults == 0 ? 0 : 1;
}
