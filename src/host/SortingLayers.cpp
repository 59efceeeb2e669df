#include "host/SortingLayers.h"

#include <array>
#include <set>

#include "host/Log.h"
#include "host/Services.h"

namespace host {
namespace {

constexpr std::array<std::string_view, 8> kNames = {"Bg", "Default", "Game",          "ForwardUI",
                                                    "UI", "OutUI",   "ForwardEffect", "ForwardGame"};
constexpr int kDefaultRank = 1;

std::set<std::string, std::less<>>& Reported() {
    static auto* reported = [] {
        auto* s = new std::set<std::string, std::less<>>();
        Services::OnReset([s] { s->clear(); });
        return s;
    }();
    return *reported;
}

}  // namespace

std::span<const std::string_view> SortingLayers::Names() {
    return kNames;
}

int SortingLayers::Rank(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return int(i);
    if (Reported().insert(std::string(name)).second)
        Log::Warn("unknown sorting layer \"{}\", drawn as \"Default\"", name);
    return kDefaultRank;
}

bool SortingLayers::Exists(std::string_view name) {
    for (auto n : kNames)
        if (n == name) return true;
    return false;
}

}  // namespace host
