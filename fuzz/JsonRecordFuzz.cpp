// Feeds arbitrary text to the JSON record mapping of a level-shaped record. Reading may fail
// with a JsonError and nothing else; whatever reads must write and read back to the same text.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Json.h"

namespace fz {

// The jump from 1 to 5 leaves numbers in between that name no enumerator, so a check of the range
// alone would not do.
enum class Kind { A = 0, B = 1, C = 5 };
// The unnamed parameter only selects the overload by its type; the table is built once, on first
// use.
inline const host::EnumTable<Kind>& EnumTableOf(Kind) {
    static const host::EnumTable<Kind> t("Kind", {{Kind::A, "A"}, {Kind::B, "B"}, {Kind::C, "C"}});
    return t;
}

// Held by pointer in Sample::tiles, so Fields is virtual and an element maps the members of its
// real type.
struct Tile {
    Kind cover = Kind::A;
    int life = 1;
    virtual ~Tile() = default;
    virtual void Fields(host::json::Mapper& m) { m("cover", cover)("life", life); }
};
struct KindTile : Tile {
    Kind type = Kind::A;
    std::vector<float> weights;
    // The base call comes first and keeps cover and life in the record; without it a KindTile
    // would lose both.
    void Fields(host::json::Mapper& m) override {
        Tile::Fields(m);
        m("type", type)("weights", weights);
    }
};
// Abstract, so an element of Sample::goals has to be a derived type such as ScoreGoal.
struct Goal {
    virtual ~Goal() = default;
    virtual void Fields(host::json::Mapper& m) = 0;
};
struct ScoreGoal : Goal {
    int64_t score = 0;
    void Fields(host::json::Mapper& m) override { m("score", score); }
};
struct Step {
    uint32_t id = 0;
    std::vector<int> cells;
    std::optional<std::string> tip;
    void Fields(host::json::Mapper& m) { m("id", id)("cells", cells)("tip", tip); }
};
// Brings together the shapes a level record needs: owned and shared polymorphic lists, maps keyed
// by enum, number and string, nested records and a pointer that may be null.
struct Sample {
    int id = 0;
    bool flag = false;
    double zoom = 0;
    std::string name;
    std::vector<std::unique_ptr<Tile>> tiles;
    std::vector<std::shared_ptr<Goal>> goals;
    std::map<Kind, bool> offered;
    std::map<int, int> stock;
    std::map<std::string, Kind> byName;
    std::vector<Step> steps;
    std::unique_ptr<Step> extra;
    void Fields(host::json::Mapper& m) {
        m("id", id)("flag", flag)("zoom", zoom)("name", name)("tiles", tiles)("goals", goals);
        m("offered", offered)("stock", stock)("byName", byName)("steps", steps)("extra", extra);
    }
};

}  // namespace fz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, ahead of the first read, since the tiles and goals are mapped through
    // these names.
    static const bool registered = [] {
        host::json::TypeRegistry::Register<fz::Tile>("Fz.Tile");
        host::json::TypeRegistry::Register<fz::KindTile, fz::Tile>("Fz.KindTile");
        // Goal cannot be constructed, so it is given a name only.
        host::json::TypeRegistry::Name<fz::Goal>("Fz.Goal");
        host::json::TypeRegistry::Register<fz::ScoreGoal, fz::Goal>("Fz.ScoreGoal");
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // Only JsonError is caught below; another exception type escapes and ends the run as a
        // failure.
        const auto record = host::json::FromText<fz::Sample>(text, "fuzz");
        const std::string written = host::json::ToText(record);
        const auto again = host::json::FromText<fz::Sample>(written, "rewritten");
        // Compares the two written texts, not the input, which may differ in spacing alone. The
        // records therefore need no equality operator.
        if (host::json::ToText(again) != written) {
            std::fprintf(stderr, "round trip differs:\n%s\n", written.c_str());
            std::abort();
        }
    } catch (const host::JsonError&) {
    }
    return 0;
}
