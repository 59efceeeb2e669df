#include "flow/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "host/Assets.h"
#include "host/Files.h"

namespace brixel {

CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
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
                if (ec != std::errc() || p != v->data() + v->size() || n < 0)
                    c.errors.push_back("--frames wants a whole number, not " + *v);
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
                if (ec != std::errc() || p != v->data() + v->size())
                    c.errors.push_back("--seed wants a whole number, not " + *v);
                else
                    c.seed = n;
            }
        } else if (arg == "--dt") {
            if (auto v = value()) {
                char* end = nullptr;
                const double d = std::strtod(v->c_str(), &end);
                if (v->empty() || *end != '\0' || !(d > 0) || d > 1)
                    c.errors.push_back("--dt wants seconds above 0 and at most 1, not " + *v);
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
                if (ec != std::errc() || p != v->data() + v->size() || n < 1)
                    c.errors.push_back(arg + " wants a level number from 1, not " + *v);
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
    return c;
}

void ApplyPaths(const CommandLine& options) {
    if (options.dataDir) host::Files::SetDataDir(*options.dataDir);
    std::vector<std::string> roots;
    if (options.assetDir) roots.push_back(*options.assetDir);
    // Compiled resources (the packed language file, encrypted files) shadow their sources.
    roots.push_back(BRIXEL_BUILD_ASSET_DIR);
    roots.push_back(BRIXEL_ASSET_DIR);
    host::Assets::SetRoots(std::move(roots));
}

}  // namespace brixel
