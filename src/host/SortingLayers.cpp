/*
 * Ranks a sorting layer by its index in one fixed array, found by linear search; a set of names
 * already reported keeps an unknown one from being logged on every lookup.
 */
#include "host/SortingLayers.h"

#include <array>
#include <set>

#include "host/Log.h"
#include "host/Services.h"

namespace host {
namespace {

// The index is the rank, so moving an entry changes the draw order, and DEFAULT_RANK must keep
// pointing at "Default".
constexpr std::array<std::string_view, 8> NAMES = {"Bg", "Default", "Game",          "ForwardUI",
                                                   "UI", "OutUI",   "ForwardEffect", "ForwardGame"};
constexpr int DEFAULT_RANK = 1;

// The reset hook is registered once, on first use; after it has run, an unknown name is logged
// again.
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
    return NAMES;
}

int SortingLayers::Rank(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return int(i);
    if (Reported().insert(std::string(name)).second)
        Log::Warn("unknown sorting layer \"{}\", drawn as \"Default\"", name);
    return DEFAULT_RANK;
}

bool SortingLayers::Exists(std::string_view name) {
    for (auto n : NAMES)
        if (n == name) return true;
    return false;
}

}  // namespace host
