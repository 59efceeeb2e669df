#include "host/Assets.h"

#include <filesystem>

#include "host/Services.h"

namespace host {
namespace {
std::vector<std::string> g_roots;
}

void Assets::SetRoots(std::vector<std::string> roots) {
    g_roots = std::move(roots);
}
const std::vector<std::string>& Assets::Roots() {
    return g_roots;
}

bool Assets::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Assets::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> exts) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    for (const auto& root : g_roots) {
        for (auto ext : exts) {
            std::string candidate = root + "/" + std::string(path) + std::string(ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace host
