#include "host/Assets.h"

#include <filesystem>
#include <unordered_map>

#include "host/Services.h"

namespace host {
namespace {
std::vector<std::string> g_roots;

// The answer to each ask (a path and its extensions), as first given. A board asks for the same
// few dozen pictures hundreds of times while it is built, and the simulator builds one board
// after another: without this every ask is up to one stat per root and extension. The files
// under the roots stay as they are while the roots are in use; setting the roots asks again.
// Asked on the main thread only, as everything that loads.
std::unordered_map<std::string, std::optional<std::string>>& Answers() {
    static auto* answers = new std::unordered_map<std::string, std::optional<std::string>>();
    return *answers;
}
}  // namespace

void Assets::SetRoots(std::vector<std::string> roots) {
    g_roots = std::move(roots);
    Answers().clear();
}
const std::vector<std::string>& Assets::Roots() {
    return g_roots;
}

bool Assets::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // Component by component as std::filesystem splits them ('/' separated here), without
    // building a path object for every ask.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Assets::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> exts) {
    static std::string key;  // reused: most asks find their answer without allocating
    key.assign(path);
    for (auto ext : exts) key.append("\n").append(ext);
    if (auto it = Answers().find(key); it != Answers().end()) return it->second;
    std::optional<std::string> found;
    if (IsSafePath(path)) {
        std::error_code ec;
        for (size_t r = 0; r < g_roots.size() && !found; ++r) {
            for (auto ext : exts) {
                std::string candidate = g_roots[r] + "/" + std::string(path) + std::string(ext);
                if (std::filesystem::is_regular_file(candidate, ec)) {
                    found = std::move(candidate);
                    break;
                }
            }
        }
    }
    Answers().emplace(key, found);
    return found;
}

}  // namespace host
