#include "player/LivesText.h"

#include <fmt/format.h>

namespace brixel {
namespace {

// Two digits; a negative part (a countdown that ran past zero) shows as "00".
std::string Part(int64_t v) {
    return v < 0 ? "00" : fmt::format("{:02}", v);
}

}  // namespace

std::string LivesText::BarTimer(std::chrono::seconds timeSpan, int lives, int maxLives) {
    if (lives >= maxLives) return "Full";
    const int64_t s = timeSpan.count();
    // Whole minutes, so a wait beyond an hour still reads right.
    return fmt::format("{0}:{1}", Part(s / 60), Part(s % 60));
}

std::string LivesText::DialogTimer(std::chrono::seconds timeSpan, int lives, int maxLives) {
    if (lives >= maxLives) return "00:00:00";
    const int64_t s = timeSpan.count();
    return fmt::format("{0}:{1}:{2}", Part(s / 3600), Part(s / 60 % 60), Part(s % 60));
}

std::string LivesText::Count(int lives, int maxLives) {
    return fmt::format("{0}/{1}", lives, maxLives);
}

float LivesText::Progress(int lives, int maxLives) {
    return maxLives > 0 ? float(lives) / float(maxLives) : 0.0f;
}

}  // namespace brixel
