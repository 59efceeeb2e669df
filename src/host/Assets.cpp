#include "host/Assets.h"

#include <filesystem>
#include <unordered_map>

#include "host/Services.h"

namespace host {
namespace {
std::vector<std::string> g_roots;

// Whether each candidate file exists, as first asked. A board asks for the same few dozen
// pictures hundreds of times while it is built, and the simulator builds one board after another:
// without this every ask is up to one stat per root and extension. The files under the roots
// stay as they are while the roots are in use; setting the roots asks again.
std::unordered_map<std::string, bool>& Known() {
    static auto* known = new std::unordered_map<std::string, bool>();
    return *known;
}

bool IsFile(const std::string& candidate) {
    auto [it, added] = Known().try_emplace(candidate, false);
    if (added) {
        std::error_code ec;
        it->second = std::filesystem::is_regular_file(candidate, ec);
    }
    return it->second;
}
}  // namespace

void Assets::SetRoots(std::vector<std::string> roots) {
    g_roots = std::move(roots);
    Known().clear();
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
    if (!IsSafePath(path)) return std::nullopt;
    std::string candidate;
    for (const auto& root : g_roots) {
        for (auto ext : exts) {
            candidate.clear();
            candidate.append(root).append("/").append(path).append(ext);
            if (IsFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace host
