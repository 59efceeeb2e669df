/*
 * Turns a simulator script into typed commands and plays them in order against a Target.
 * ParseScript cuts the text into numbered lines and words, and ParseLine checks the verb and its
 * arguments, so a mistake on one line gives an error and no commands. RunScript stops at the first
 * command the target refuses, and reports it by the line number kept from parsing.
 */
#include "flow/SimScript.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace brixel::sim {
namespace {

// The words are views into the caller's text, so ParseLine copies the ones a command keeps into
// strings. A carriage return counts as a blank, which lets scripts with Windows line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // After trailing blanks both indexes stand at the end, and no empty word is added.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The number must fill the whole word: "12" is read, while "12x" and "1.5" stop early and are
// refused, as is a value too large for an int.
bool ToInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also reads "inf" and "nan". The finite check matters for NaN, which would slip past
// the range test of wait because comparisons with it are false.
bool ToDouble(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Needs at least one word, which ParseScript ensures by skipping blank lines. Whenever it returns
// nothing, the reason is in `why`.
std::optional<Command> ParseLine(const std::vector<std::string_view>& w, std::string& why) {
    const std::string_view verb = w[0];
    const size_t args = w.size() - 1;
    auto want = [&](size_t n) {
        if (args == n) return true;
        why = fmt::format("'{}' takes {} argument{}", verb, n, n == 1 ? "" : "s");
        return false;
    };
    if (verb == "tap") {
        Tap t;
        if (!want(2)) return std::nullopt;
        // Only negative cells are refused here; the board's size is not known until the run, when
        // the target answers for it.
        if (!ToInt(w[1], t.col) || !ToInt(w[2], t.row) || t.col < 0 || t.row < 0) {
            why = "tap wants a column and a row, whole numbers from 0";
            return std::nullopt;
        }
        return t;
    }
    if (verb == "booster") {
        if (!want(1)) return std::nullopt;
        return PressBooster{std::string(w[1])};
    }
    if (verb == "wait") {
        Wait t;
        if (!want(1)) return std::nullopt;
        if (!ToDouble(w[1], t.seconds) || t.seconds < 0 || t.seconds > MAX_WAIT_SECONDS) {
            why = fmt::format("wait wants a number of seconds from 0 to {}", MAX_WAIT_SECONDS);
            return std::nullopt;
        }
        return t;
    }
    if (verb == "screenshot") {
        if (!want(1)) return std::nullopt;
        return Screenshot{std::string(w[1])};
    }
    if (verb == "idle") return want(0) ? std::optional<Command>(Idle{}) : std::nullopt;
    if (verb == "continue") return want(0) ? std::optional<Command>(Continue{}) : std::nullopt;
    if (verb == "giveup") return want(0) ? std::optional<Command>(GiveUp{}) : std::nullopt;
    if (verb == "state") return want(0) ? std::optional<Command>(PrintState{}) : std::nullopt;
    why = fmt::format("unknown command '{}'", verb);
    return std::nullopt;
}

}  // namespace

ParseResult ParseScript(std::string_view text) {
    ParseResult result;
    int number = 0;
    size_t start = 0;
    // Equality lets the empty rest after a final newline through: "idle\n" has 5 characters, so
    // the second pass starts at 5, finds no words and breaks.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Blank and comment lines count too, so errors give the line as an editor shows it.
        ++number;
        // The cut comes before the split into words, so an argument cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (!words.empty()) {
            std::string why;
            auto command = ParseLine(words, why);
            if (!command) {
                result.error = fmt::format("line {}: {}", number, why);
                result.lines.clear();
                return result;
            }
            result.lines.push_back({number, std::move(*command)});
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

std::optional<std::string> RunScript(const std::vector<ScriptLine>& script, Target& target,
                                     const std::function<void(const std::string&)>& out) {
    for (const auto& line : script) {
        std::optional<std::string> failure;
        // A new command type needs its own branch here; without one it would compile and do
        // nothing.
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Tap>) {
                    if (!target.Tap(c.col, c.row))
                        failure = fmt::format("tap {} {} is not a cell of the board", c.col, c.row);
                } else if constexpr (std::is_same_v<C, PressBooster>) {
                    if (!target.PressBooster(c.kind)) failure = "no booster button " + c.kind;
                } else if constexpr (std::is_same_v<C, Wait>) {
                    target.Advance(c.seconds);
                } else if constexpr (std::is_same_v<C, Idle>) {
                    // Step a frame at a time so the wait ends on the first frame the board is free.
                    std::string popup;
                    double popupSince = 0;
                    // The check comes before the step, so a board already free costs no game time.
                    // Running out the limit, about 18000 frames, sets no failure and the script
                    // goes on.
                    for (double waited = 0; waited < IDLE_LIMIT_SECONDS; waited += 1.0 / 60.0) {
                        if (target.LevelEnded() || target.TapWouldBeAccepted()) break;
                        std::string now = target.OpenPopup();
                        // A change of popup, closing included, restarts the clock. One first seen
                        // at 2 s fails the script at about 12 s, but if another replaces it at 8
                        // s, that one has until about 18 s.
                        if (now != popup) {
                            popup = std::move(now);
                            popupSince = waited;
                        } else if (!popup.empty() && waited - popupSince >= STUCK_POPUP_SECONDS) {
                            failure = fmt::format(
                                "idle: {} stays open and no command of the script closes it", popup);
                            break;
                        }
                        target.Advance(1.0 / 60.0);
                    }
                } else if constexpr (std::is_same_v<C, Continue>) {
                    if (!target.Continue()) failure = "no out-of-moves dialog to continue from";
                } else if constexpr (std::is_same_v<C, GiveUp>) {
                    if (!target.GiveUp()) failure = "no out-of-moves dialog to give up in";
                } else if constexpr (std::is_same_v<C, PrintState>) {
                    out(target.StateLine());
                } else if constexpr (std::is_same_v<C, Screenshot>) {
                    if (!target.Screenshot(c.file)) failure = "could not save " + c.file;
                }
            },
            line.command);
        if (failure) return fmt::format("line {}: {}", line.number, *failure);
    }
    // Printed after the last command even if the script is empty; a failed run returns above
    // without it.
    out(target.StateLine());
    return std::nullopt;
}

}  // namespace brixel::sim
