/*
 * Turns the program's arguments into a CommandLine record, then applies the paths it holds to the
 * engine. Parsing touches nothing outside the record: a bad argument adds a line to the record's
 * errors and the scan goes on, so one run can report several mistakes. Applying the paths is a
 * separate step that does not look at those errors, so a caller has to check them itself.
 */
#include "flow/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "host/Assets.h"
#include "host/Files.h"
#include "host/Log.h"

namespace brixel {

// Walks the arguments once from index 1, skipping the program's name. A number that fails its
// check leaves the field at its earlier value, and when an option is repeated, the last good value
// stands.
CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            // Moves the outer loop's index on, so the value is not read again as an option. It
            // takes whatever comes next: "--level --map" sets the level to "--map" and leaves the
            // map flag off.
            if (i + 1 < argc) return std::string(argv[++i]);
            c.errors.push_back(arg + " needs a value");
            return std::nullopt;
        };
        if (arg == "--data-dir") {
            c.dataDir = value();
        } else if (arg == "--assets") {
            c.assetDir = value();
        } else if (arg == "--screenshot") {
            c.screenshot = value();
        } else if (arg == "--frames") {
            if (auto v = value()) {
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // The end pointer must reach the end of the text, or "12x" would pass as 12. A
                // number too big for an int is caught by the error code. Zero frames are allowed.
                if (ec != std::errc() || p != v->data() + v->size() || n < 0 || n > MAX_FRAMES)
                    c.errors.push_back(
                        fmt::format("--frames wants a whole number up to {}, not {}", MAX_FRAMES, *v));
                else
                    c.frames = n;
            }
        } else if (arg == "--level") {
            c.level = value();
        } else if (arg == "--config") {
            c.config = value();
        } else if (arg == "--script") {
            c.script = value();
        } else if (arg == "--seed") {
            if (auto v = value()) {
                uint64_t n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and does
                // not wrap round to a huge seed.
                if (ec != std::errc() || p != v->data() + v->size())
                    c.errors.push_back("--seed wants a whole number, not " + *v);
                else
                    c.seed = n;
            }
        } else if (arg == "--dt") {
            if (auto v = value()) {
                char* end = nullptr;
                // The range test below is written as a negation so that "nan", which strtod
                // accepts, fails it too.
                const double d = std::strtod(v->c_str(), &end);
                // Below a millisecond the game clock (a float) stops moving on after a while.
                if (v->empty() || *end != '\0' || !(d >= MIN_DT) || d > 1)
                    c.errors.push_back("--dt wants seconds from 0.001 to 1, not " + *v);
                else
                    c.dt = d;
            }
        } else if (arg == "--showcase") {
            c.showcase = true;
        } else if (arg == "--map") {
            c.map = true;
        } else if (arg == "--launch") {
            c.launch = true;
        } else if (arg == "--map-progress" || arg == "--map-press") {
            if (auto v = value()) {
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                if (ec != std::errc() || p != v->data() + v->size() || n < 1 || n > MAX_LEVEL_NUMBER)
                    c.errors.push_back(fmt::format("{} wants a level number from 1 to {}, not {}", arg,
                                                   MAX_LEVEL_NUMBER, *v));
                else
                    (arg == "--map-press" ? c.mapPress : c.mapProgress) = n;
            }
        } else if (arg == "--autoplay") {
            c.autoplay = value();
            if (c.autoplay && *c.autoplay != "random" && *c.autoplay != "greedy" && *c.autoplay != "planner")
                c.errors.push_back("--autoplay wants random, greedy or planner, not " + *c.autoplay);
        } else if (arg == "--report") {
            c.report = value();
        } else if (arg == "--runs" || arg == "--jobs" || arg == "--continues") {
            if (auto v = value()) {
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // Continues may be 0 to 2; runs and jobs start at 1, so "--runs 0" is an error.
                const int low = arg == "--continues" ? 0 : 1, high = arg == "--continues" ? 2 : 1000000;
                if (ec != std::errc() || p != v->data() + v->size() || n < low || n > high)
                    c.errors.push_back(arg + " wants a whole number from " + std::to_string(low) + " to " +
                                       std::to_string(high) + ", not " + *v);
                else
                    (arg == "--runs" ? c.runs : arg == "--jobs" ? c.jobs : c.continues) = n;
            }
        } else if (arg == "--profile") {
            c.profile = true;
        } else if (arg == "--size") {
            // Takes two values, width first. A bad width ends the loop before the height is read,
            // so in "--size big 960" the 960 is then also reported as an unknown option. A bad
            // height leaves the new width in place.
            for (int* side : {&c.width, &c.height}) {
                auto v = value();
                if (!v) break;
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                if (ec != std::errc() || p != v->data() + v->size() || n < 16 || n > 8192) {
                    c.errors.push_back("--size wants a width and a height from 16 to 8192, not " + *v);
                    break;
                }
                *side = n;
            }
        } else {
            c.errors.push_back("unknown option " + arg);
        }
    }
    // An empty name would mean the working folder, or nothing at all.
    if (c.level && c.level->empty()) c.errors.push_back("--level wants a level number or a file, not \"\"");
    if (c.dataDir && c.dataDir->empty()) c.errors.push_back("--data-dir wants a folder, not \"\"");
    if (c.script && c.script->empty()) c.errors.push_back("--script wants a file or -, not \"\"");
    return c;
}

void ApplyPaths(const CommandLine& options) {
    // Has to come before the log file is opened, because that path is built from the data folder.
    if (options.dataDir) host::Files::SetDataDir(*options.dataDir);
    // Before anything reads a save: traces go to the data folder, and what an earlier run left
    // half done (a file it died reading, temporary files of cut-off writes) is dealt with.
    host::Log::OpenFile(host::Files::DataPath(host::Log::FILE_NAME).string());
    host::Files::RecoverAfterCrash();
    std::vector<std::string> roots;
    // Goes in first, so it is searched ahead of both folders of the build.
    if (options.assetDir) roots.push_back(*options.assetDir);
    // Compiled resources (the packed language file, encrypted files) shadow their sources.
    roots.push_back(BRIXEL_BUILD_ASSET_DIR);
    roots.push_back(BRIXEL_ASSET_DIR);
    host::Assets::SetRoots(std::move(roots));
}

}  // namespace brixel
