// Arbitrary bytes as the command line (words split at NUL) and as a simulator script: both are
// read or refused with a message, never crash; a script that reads has only bounded waits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flow/CommandLine.h"
#include "flow/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words{"brixel-sim"};
    size_t start = 0;
    while (start <= text.size() && words.size() < 64) {
        const size_t end = std::min(text.find('\0', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    const auto options = brixel::CommandLine::Parse(int(argv.size()), argv.data());
    if (options.dt && (*options.dt < brixel::CommandLine::MIN_DT || *options.dt > 1)) __builtin_trap();
    if (options.level && options.level->empty()) {
        if (options.errors.empty()) __builtin_trap();
    }

    const auto script = brixel::sim::ParseScript(text);
    if (script.error && !script.lines.empty()) __builtin_trap();
    for (const auto& line : script.lines)
        if (const auto* w = std::get_if<brixel::sim::Wait>(&line.command);
            w && !(w->seconds >= 0 && w->seconds <= brixel::sim::MAX_WAIT_SECONDS))
            __builtin_trap();
    return 0;
}
