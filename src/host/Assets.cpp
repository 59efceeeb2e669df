#include "host/Assets.h"

#include <filesystem>
#include <system_error>

#include "host/Services.h"

namespace host {
namespace {

std::vector<std::string> g_roots;
bool g_resetRegistered = false;

bool IsFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void Assets::SetRoots(std::vector<std::string> roots) {
    if (!g_resetRegistered) {
        g_resetRegistered = true;
        Services::OnReset([] { g_roots.clear(); });
    }
    g_roots = std::move(roots);
}

const std::vector<std::string>& Assets::Roots() { return g_roots; }

std::optional<std::string> Assets::Resolve(std::string_view path, std::initializer_list<std::string_view> exts) {
    if (path.empty()) return std::nullopt;
    const std::vector<std::string> roots = g_roots.empty() ? std::vector<std::string>{""} : g_roots;
    for (const std::string& root : roots) {
        std::string base = root.empty() ? std::string(path) : root + "/" + std::string(path);
        if (exts.size() == 0 && IsFile(base)) return base;
        for (std::string_view ext : exts) {
            std::string candidate = base + std::string(ext);
            if (IsFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace host
