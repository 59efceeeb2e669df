#pragma once
// The level designer's bot: plays a level through the real board (the same taps, gravity,
// boosters and end of level as a player) without drawing, as fast as the board settles, many
// times with different seeds, and sums the plays up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::bot {

enum class Policy {
    Random,   // a uniformly chosen tappable group or booster
    Greedy,   // the largest group, else a booster
    Planner,  // goal progress, boosters and two taps of look-ahead on a copy of the board
};
std::optional<Policy> ParsePolicy(std::string_view name);
const char* PolicyName(Policy policy);

struct PlayOptions {
    int levelNumber = 1;
    std::string levelFile;   // a level file instead of the number
    std::string configFile;  // a configuration file instead of the shipped one
    Policy policy = Policy::Greedy;
    uint64_t seed = 1;
    int continues = 0;  // continues taken when the moves or the time run out (the board allows 2)
    // Frame time until the level is won. The board's waits and tweens run on game time, so steps
    // of 0.1 s play the same game as frames of 1/60 s, six times faster (a test replays a bot game
    // frame by frame); the remaining-moves award after a win runs at 1/60 s.
    float dt = 0.1f;
    bool recordScript = false;  // keep the taps as a simulator script
};

struct PlayResult {
    uint64_t seed = 0;
    bool won = false;
    bool timeLevel = false;
    int limitLeft = 0;  // moves or seconds left at the end (before the award spends them)
    int score = 0;
    int stars = 0;
    int taps = 0;
    int boostersMade = 0;   // taps whose group made a booster
    int boostersFired = 0;  // taps on a booster
    int continuesUsed = 0;
    std::string script;      // with recordScript: the simulator script of the same play
    std::string finalState;  // with recordScript: the board's last state line (BoardSnapshot::ToJson)
};

// Plays one attempt on freshly booted services, and resets them after. Throws
// Tessel::BoardLoadError when the level cannot be built.
PlayResult PlayOnce(const PlayOptions& options);

// Attempts one after another in this process, each on a new engine and board, with the game's
// services kept booted in between: pictures, sounds, resources and the files found under the
// asset roots are read by the first play only. A play's result depends on its options alone,
// whatever ran before it. The run's end resets the services; one run exists at a time.
class PlayRun {
  public:
    PlayRun();
    ~PlayRun();
    PlayRun(const PlayRun&) = delete;
    PlayRun& operator=(const PlayRun&) = delete;
    // Throws like PlayOnce.
    PlayResult Play(const PlayOptions& options);

  private:
    bool setRoots_ = false;  // the asset roots were set for the run, and are cleared at its end
};

// `runs` attempts with the seeds seed, seed + 1, ...; spread over `jobs` processes. The results
// come back in seed order and do not depend on `jobs`. Throws like PlayOnce, or when a worker
// process fails.
std::vector<PlayResult> PlayMany(const PlayOptions& options, int runs, int jobs);

struct Summary {
    int runs = 0;
    double winRate = 0;
    bool timeLevel = false;
    double limitLeftMean = 0, limitLeftP10 = 0, limitLeftP90 = 0;  // over the wins
    double scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;               // over all plays
    std::vector<int> winningScores;                                // sorted
    double stars[4] = {0, 0, 0, 0};                                // share of plays with 0..3 stars
    double tapsMean = 0, boostersMadeMean = 0, boostersFiredMean = 0;
};
Summary Summarise(const std::vector<PlayResult>& results);
// The value at share q (0..1) of sorted values, linearly between neighbours; 0 when empty.
double Percentile(const std::vector<int>& sorted, double q);
std::string SummaryTable(const Summary& summary, std::string_view level, Policy policy);
// The summary and every play as one JSON object.
std::string ReportJson(const Summary& summary, const std::vector<PlayResult>& results, std::string_view level,
                       Policy policy);

}  // namespace brixel::bot
