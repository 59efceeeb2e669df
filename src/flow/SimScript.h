#pragma once
// The level simulator's script: one command a line, '#' starts a comment.
//
//   tap C R            press the centre of cell column C, row R in the next frame
//   booster KIND       press the in-game booster button of that kind
//   wait S             advance S seconds of game time
//   idle               advance until a tap would be accepted or the level has ended (≤ 300 s)
//   continue | giveup  answer the out-of-moves dialog (continue also presses the guide's continue)
//   state              print the state as one JSON line
//   screenshot FILE    save the current frame as PNG
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brixel::sim {

struct Tap {
    int col = 0, row = 0;
};
struct PressBooster {
    std::string kind;
};
struct Wait {
    double seconds = 0;
};
struct Idle {};
struct Continue {};
struct GiveUp {};
struct PrintState {};
struct Screenshot {
    std::string file;
};

using Command = std::variant<Tap, PressBooster, Wait, Idle, Continue, GiveUp, PrintState, Screenshot>;

struct ScriptLine {
    int number = 0;  // 1-based line in the script
    Command command;
};

struct ParseResult {
    std::vector<ScriptLine> lines;
    std::optional<std::string> error;  // names the line it could not read
};

ParseResult ParseScript(std::string_view text);

// What the script drives: the board scene in a headless engine.
class Target {
  public:
    virtual ~Target() = default;
    // False when the cell is not on the board.
    virtual bool Tap(int col, int row) = 0;
    // False when there is no such booster button (yet).
    virtual bool PressBooster(const std::string& kind) = 0;
    virtual void Advance(double seconds) = 0;
    virtual bool TapWouldBeAccepted() = 0;
    virtual bool LevelEnded() = 0;
    virtual bool Continue() = 0;
    virtual bool GiveUp() = 0;
    virtual std::string StateLine() = 0;  // one line of JSON
    virtual bool Screenshot(const std::string& file) = 0;
    // The popup open over the board, if any ("" for none).
    virtual std::string OpenPopup() { return ""; }
};

// Runs the script; state lines go to `out`. Returns an error naming the line when a command
// cannot be carried out (a continue with no dialog open, a booster that does not exist).
std::optional<std::string> RunScript(const std::vector<ScriptLine>& script, Target& target,
                                     const std::function<void(const std::string&)>& out);

// The most game time `idle` waits for.
inline constexpr double IDLE_LIMIT_SECONDS = 300.0;
// The most game time one `wait` may ask for.
inline constexpr double MAX_WAIT_SECONDS = 3600.0;
// A popup that stays open this long through an `idle` waits for the player: the script is told
// rather than left waiting out the idle limit.
inline constexpr double STUCK_POPUP_SECONDS = 10.0;

}  // namespace brixel::sim
