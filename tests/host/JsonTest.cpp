/*
 * Checks the JSON layer from text to C++ objects and back, using a small model that covers the
 * supported kinds of field. FromText parses the text, then a Mapper walks the tree and fills
 * objects through their Fields methods or a Codec; ToText goes through the same Fields methods to
 * write. Polymorphic elements need their classes registered first, which the JsonTest fixture does
 * before each test. Failures surface as a JsonError holding file, path and message. The later
 * tests cover nesting limits, telling JSON from other text, and an ordered member container that
 * must move its values and not copy them.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Json.h"

// A small model shaped like the level files: enumerations by name, a typed list of cells, an
// abstract goal family, enum-keyed dictionaries and a nested record list.
namespace jt {

struct Point {
    float x = 0, y = 0;
};

enum class Kind { Red = 0, Green = 1, Blue = 2 };
enum class Cover { None = 0, Ice = 1, Bubble = 2 };
// The gap between 1 and 9 leaves numbers without a name, such as 5, which a test below relies on.
enum class Bomb { Line = 0, Square = 1, None = 9 };

// The unnamed parameter only selects the overload by its type; its value is not used. The table is
// built on the first call and shared by later ones.
inline const host::EnumTable<Kind>& EnumTableOf(Kind) {
    static const host::EnumTable<Kind> t("Kind",
                                         {{Kind::Red, "Red"}, {Kind::Green, "Green"}, {Kind::Blue, "Blue"}});
    return t;
}
inline const host::EnumTable<Cover>& EnumTableOf(Cover) {
    static const host::EnumTable<Cover> t(
        "Cover", {{Cover::None, "None"}, {Cover::Ice, "Ice"}, {Cover::Bubble, "Bubble"}});
    return t;
}
inline const host::EnumTable<Bomb>& EnumTableOf(Bomb) {
    // The table's name differs from the C++ type, and it is the table's name that error messages
    // show: "Cannot find enum name Rocket in BombType".
    static const host::EnumTable<Bomb> t(
        "BombType", {{Bomb::Line, "Line"}, {Bomb::Square, "Square"}, {Bomb::None, "None"}});
    return t;
}

// One Fields method serves both directions: each call on the mapper ties a member name to a
// variable, which is filled when reading and output when writing. The order of the calls is the
// order of the written members. The virtual destructor is required because Sheet deletes derived
// cells through a Cell pointer.
struct Cell {
    Cover cover = Cover::None;
    int life = 1;
    virtual ~Cell() = default;
    virtual void Fields(host::json::Mapper& m) { m("blockerType", cover)("life", life); }
};
struct BlockCell : Cell {
    Kind type = Kind::Red;
    void Fields(host::json::Mapper& m) override {
        // The base fields go first, so "blockerType" and "life" are written before "type". Without
        // this call they would be neither read nor written for this class.
        Cell::Fields(m);
        m("type", type);
    }
};
struct BombCell : Cell {
    Bomb type = Bomb::None;
    void Fields(host::json::Mapper& m) override {
        Cell::Fields(m);
        m("type", type);
    }
};

// Abstract, so a JSON goal without a "$type" entry cannot be created and is reported as an error,
// unlike a Cell, which can stand for itself.
struct Goal {
    virtual ~Goal() = default;
    virtual void Fields(host::json::Mapper& m) = 0;
};
struct CollectGoal : Goal {
    Kind kind = Kind::Red;
    int amount = 0;
    void Fields(host::json::Mapper& m) override { m("blockType", kind)("amount", amount); }
};
struct ScoreGoal : Goal {
    int score = 0;
    void Fields(host::json::Mapper& m) override { m("score", score); }
};

// The initialisers are the values kept when a member is absent from the JSON. The struct is also
// filled from a braced list in a test, so reordering the fields would change what that list means.
struct Guide {
    int setupId = 0;
    std::vector<int> showBlocks;
    int hand = -1;
    int tipY = 435;
    void Fields(host::json::Mapper& m) {
        m("setupId", setupId)("showBlocks", showBlocks)("hand", hand)("tipY", tipY);
    }
};

// Holds one field for each form of value under test. The unique_ptr elements make it movable but
// not copyable, so FromText has to hand it over without a copy.
struct Sheet {
    int id = 0;
    uint32_t seed = 0;
    float zoom = 0;
    double precise = 0;
    bool no3star = false;
    std::string name;
    std::optional<std::string> luckyTime;
    std::vector<std::unique_ptr<Cell>> tiles;
    std::vector<std::shared_ptr<Goal>> goals;
    std::vector<Kind> colors;
    // The keys are enumerations here, integers or strings in the maps below; as JSON object
    // members they all have to be turned into text and back.
    std::map<Bomb, bool> available;
    std::map<Bomb, int> needed;
    std::map<int, int> items;
    std::map<std::string, float> extra;
    std::vector<Guide> guides;
    void Fields(host::json::Mapper& m) {
        m("id", id)("seed", seed)("zoom", zoom)("precise", precise)("no3star", no3star)("name", name);
        m("luckyTime", luckyTime)("tiles", tiles)("goals", goals)("colors", colors);
        m("available", available)("needed", needed)("items", items)("extra", extra)("guides", guides);
    }
};

// Runs before every JsonTest test in the same process, so registering the same names again has to
// be harmless. The second template argument is the base whose pointers may hold the new type.
void RegisterTypes() {
    using host::json::TypeRegistry;
    TypeRegistry::Register<Cell>("JsonTest.Cell");
    TypeRegistry::Register<BlockCell, Cell>("JsonTest.BlockCell");
    TypeRegistry::Register<BombCell, Cell>("JsonTest.BombCell");
    // An abstract class cannot be constructed, so it is given only a name, which the error
    // messages use.
    TypeRegistry::Name<Goal>("JsonTest.Goal");
    TypeRegistry::Register<CollectGoal, Goal>("JsonTest.CollectGoal");
    TypeRegistry::Register<ScoreGoal, Goal>("JsonTest.ScoreGoal");
}

}  // namespace jt

// A type of one's own mapped as a two-number array.
template <>
struct host::json::Codec<jt::Point> {
    static void Read(const Tree& j, jt::Point& p, Mapper& m) {
        // The size is tested before the elements are indexed. Fail has to leave by throwing, since
        // the assignment after it relies on two numbers being there.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            m.Fail("expected [x, y]");
        p = {j[0].get<float>(), j[1].get<float>()};
    }
    static Tree Write(const jt::Point& p, Mapper& m) { return Tree::array({m.Write(p.x), m.Write(p.y)}); }
};

using host::JsonError;
using host::json::FromText;
using host::json::ToText;
using jt::Sheet;

namespace {

class JsonTest : public ::testing::Test {
  protected:
    void SetUp() override { jt::RegisterTypes(); }

    // Reads `text`, expecting a failure; returns the error.
    static JsonError Failure(const std::string& text) {
        try {
            FromText<Sheet>(text, "Levels/3");
        } catch (const JsonError& e) {
            return e;
        }
        // ADD_FAILURE marks the test as failed without returning, which suits a function that must
        // return a value; the empty error then lets the caller carry on with its own checks.
        ADD_FAILURE() << "no error for " << text;
        return JsonError("", "", "");
    }
};

}  // namespace

TEST_F(JsonTest, ReadsFieldsByExactNameAndKeepsDefaults) {
    // The unknown member is skipped together with its nested content, not refused. The first guide
    // leaves out "hand" and "tipY", the second "showBlocks".
    const auto s = FromText<Sheet>(R"({
        "id": 12, "Zoom": 9.5, "zoom": 1.25, "unknownMember": [1, {"x": 2}], "name": "twelve",
        "guides": [{"setupId": 1, "showBlocks": [3, 4]}, {"setupId": 2, "hand": 7, "tipY": 120}]
    })",
                                   "Levels/12");
    EXPECT_EQ(s.id, 12);
    EXPECT_EQ(s.zoom, 1.25f);  // "Zoom" is another member
    EXPECT_EQ(s.name, "twelve");
    EXPECT_FALSE(s.no3star);
    EXPECT_FALSE(s.luckyTime);
    ASSERT_EQ(s.guides.size(), 2u);
    EXPECT_EQ(s.guides[0].showBlocks, (std::vector<int>{3, 4}));
    EXPECT_EQ(s.guides[0].hand, -1);
    EXPECT_EQ(s.guides[0].tipY, 435);
    EXPECT_EQ(s.guides[1].hand, 7);
    EXPECT_EQ(s.guides[1].tipY, 120);
}

TEST_F(JsonTest, EnumerationsReadByNameOrNumber) {
    const auto byName = FromText<Sheet>(
        R"({"tiles": [{"$type": "JsonTest.BlockCell", "blockerType": "Ice", "type": "Blue"}], "colors": ["Green", "Red"]})",
        "a");
    const auto byNumber = FromText<Sheet>(
        R"({"tiles": [{"$type": "JsonTest.BlockCell", "blockerType": 1, "type": 2}], "colors": [1, 0]})",
        "b");
    // Both texts must give the same sheet: 1 is Ice and 2 is Blue, while "life" is absent from
    // both and stays 1.
    for (const Sheet* s : {&byName, &byNumber}) {
        ASSERT_EQ(s->tiles.size(), 1u);
        auto* cell = dynamic_cast<jt::BlockCell*>(s->tiles[0].get());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->cover, jt::Cover::Ice);
        EXPECT_EQ(cell->type, jt::Kind::Blue);
        EXPECT_EQ(cell->life, 1);
        EXPECT_EQ(s->colors, (std::vector<jt::Kind>{jt::Kind::Green, jt::Kind::Red}));
    }
    EXPECT_EQ(host::EnumName(jt::Bomb::None), "None");
    // 5 lies in the gap of Bomb, so the number itself is given as text.
    EXPECT_EQ(host::EnumName(jt::Bomb(5)), "5");
    EXPECT_EQ(host::ParseEnum<jt::Bomb>("Square"), jt::Bomb::Square);
    // Names are matched with their case, so "square" gives an empty result.
    EXPECT_FALSE(host::ParseEnum<jt::Bomb>("square"));
}

TEST_F(JsonTest, DictionariesByEnumNamesOrKeyValueArrays) {
    const auto obj = FromText<Sheet>(R"({"available": {"Line": true, "None": false}, "needed": {"Square": 7},
        "items": {"3": 5, "-1": 2}, "extra": {"a b": 0.5}})",
                                     "f");
    // The array form accepts a key in either notation: 9 is the number of Bomb::None, and the text
    // "-1" becomes the integer key -1.
    const auto arr =
        FromText<Sheet>(R"({"available": [{"Key": "Line", "Value": true}, {"Key": 9, "Value": false}],
        "needed": [{"Key": "Square", "Value": 7}], "items": [{"Key": 3, "Value": 5}, {"Key": "-1", "Value": 2}],
        "extra": [{"Key": "a b", "Value": 0.5}]})",
                        "f");
    for (const Sheet* s : {&obj, &arr}) {
        EXPECT_EQ(s->available, (std::map<jt::Bomb, bool>{{jt::Bomb::Line, true}, {jt::Bomb::None, false}}));
        EXPECT_EQ(s->needed, (std::map<jt::Bomb, int>{{jt::Bomb::Square, 7}}));
        EXPECT_EQ(s->items, (std::map<int, int>{{3, 5}, {-1, 2}}));
        EXPECT_EQ(s->extra, (std::map<std::string, float>{{"a b", 0.5f}}));
    }
}

TEST_F(JsonTest, ElementsAreMadeFromTheirTypeEntry) {
    // The last tile puts "$type" after another member, so the whole object has to be searched for
    // it before the element is made. The null tile must become a null pointer and keep its place
    // in the list.
    const auto s = FromText<Sheet>(R"({
        "tiles": [{"$type": "JsonTest.BombCell", "type": "Square", "life": 4}, {"life": 3}, null,
                  {"type": "Blue", "$type": "JsonTest.BlockCell"}],
        "goals": [{"$type": "JsonTest.ScoreGoal", "score": 900}, {"$type": "JsonTest.CollectGoal", "amount": 0}]
    })",
                                   "Levels/3");
    ASSERT_EQ(s.tiles.size(), 4u);
    auto* bomb = dynamic_cast<jt::BombCell*>(s.tiles[0].get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->type, jt::Bomb::Square);
    EXPECT_EQ(bomb->life, 4);
    // Without "$type" the element is the declared type itself.
    ASSERT_NE(s.tiles[1], nullptr);
    const jt::Cell& plain = *s.tiles[1];
    // typeid on a reference to a polymorphic class gives the type of the actual object. It
    // therefore proves that the element is exactly a Cell, which a dynamic_cast to Cell would also
    // accept for a derived one.
    EXPECT_EQ(typeid(plain), typeid(jt::Cell));
    EXPECT_EQ(s.tiles[1]->life, 3);
    EXPECT_EQ(s.tiles[2], nullptr);
    EXPECT_NE(dynamic_cast<jt::BlockCell*>(s.tiles[3].get()), nullptr);
    ASSERT_EQ(s.goals.size(), 2u);
    // A dynamic_cast to a reference throws std::bad_cast if the goal has the wrong class, so no
    // null check is needed.
    EXPECT_EQ(dynamic_cast<jt::ScoreGoal&>(*s.goals[0]).score, 900);
    EXPECT_EQ(dynamic_cast<jt::CollectGoal&>(*s.goals[1]).amount, 0);
}

TEST_F(JsonTest, ErrorsNameTheReasonTheFileAndTheField) {
    struct Case {
        // A path joins members with dots and puts list positions, counted from 0, in brackets:
        // "guides[0].showBlocks[1]" is the second number of the first guide. A bad "$type" is
        // reported at the element itself, a bad dictionary entry at its key.
        std::string text, path, message;
    };
    // Some cases depend on a limit or a conversion. 3000000000 is above the largest 32-bit int,
    // 2147483647, and 1e39 is above the largest float, about 3.4e38. In the duplicate case "Line"
    // and 0 are the same key once converted, so comparing the raw JSON keys would miss it.
    const std::vector<Case> cases = {
        {R"({"tiles": [{"$type": "JsonTest.BlockCell"}, {"$type": "JsonTest.BombCell", "type": "Rocket"}]})",
         "tiles[1].type", "Cannot find enum name Rocket in BombType"},
        {R"({"colors": ["Red", "red"]})", "colors[1]", "Cannot find enum name red in Kind"},
        {R"({"colors": [7]})", "colors[0]", "Cannot find enum value 7 in Kind"},
        {R"({"colors": [true]})", "colors[0]", "expected an enumeration name, found boolean"},
        {R"({"tiles": [{"$type": "JsonTest.Rocket"}]})", "tiles[0]", "Unable to find type JsonTest.Rocket"},
        {R"({"goals": [{"$type": "JsonTest.BlockCell"}]})", "goals[0]",
         "Ignoring type specifier; a field/property of type JsonTest.Goal cannot hold an instance of "
         "JsonTest.BlockCell"},
        {R"({"goals": [{"$type": "JsonTest.ScoreGoal"}, {"score": 5}]})", "goals[1]",
         "Could not create an instance of type JsonTest.Goal. Type is an interface or abstract class and "
         "cannot be instantiated."},
        {R"({"tiles": [{"$type": 3}]})", "tiles[0]", "expected a class name in \"$type\", found number"},
        {R"({"tiles": [5]})", "tiles[0]", "expected an object, found number"},
        {R"({"available": {"Line": true, "Rocket": true}})", "available.Rocket",
         "Cannot find enum name Rocket in BombType"},
        {R"({"available": [{"Key": "Line", "Value": true}, {"Key": 0, "Value": false}]})", "available[1]",
         "An item with the same key has already been added"},
        {R"({"available": [{"Value": true}]})", "available[0]", "missing \"Key\""},
        {R"({"items": {"x1": 2}})", "items.x1", "\"x1\" is not a decimal key"},
        {R"({"id": "12"})", "id", "expected an integer, found string"},
        {R"({"id": 1.5})", "id", "expected an integer, found number"},
        {R"({"id": null})", "id", "expected an integer, found null"},
        {R"({"id": 3000000000})", "id", "3000000000 is out of range"},
        {R"({"seed": -1})", "seed", "-1 is out of range"},
        {R"({"zoom": 1e39})", "zoom", "1e+39 is out of range"},
        {R"({"no3star": 1})", "no3star", "expected true or false, found number"},
        {R"({"name": 5})", "name", "expected a string, found number"},
        {R"({"colors": {"a": 1}})", "colors", "expected an array, found object"},
        {R"({"guides": [[1]]})", "guides[0]", "expected an object, found array"},
        {R"({"guides": [{"showBlocks": [1, "2"]}]})", "guides[0].showBlocks[1]",
         "expected an integer, found string"},
        {R"([1, 2])", "", "expected an object, found array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonError e = Failure(c.text);
        EXPECT_EQ(e.File(), "Levels/3");
        EXPECT_EQ(e.Path(), c.path);
        EXPECT_EQ(e.Message(), c.message);
        // With an empty path, when the root itself is wrong, its part and its colon are left out:
        // "Levels/3: expected an object, found array".
        const std::string full =
            c.path.empty() ? "Levels/3: " + c.message : "Levels/3: " + c.path + ": " + c.message;
        EXPECT_EQ(std::string(e.what()), full);
    }
}

TEST_F(JsonTest, SyntaxErrorsNameTheFile) {
    // The text ends after a comma, so the parser fails before any mapping starts.
    const JsonError e = Failure("{\"id\": 1,");
    EXPECT_EQ(e.File(), "Levels/3");
    EXPECT_NE(e.Message().find("syntax error"), std::string::npos) << e.Message();
    // The JSON library starts its messages with a tag in brackets, which must not reach the reader
    // of the error.
    EXPECT_EQ(e.Message().find("[json.exception"), std::string::npos);
}

TEST_F(JsonTest, WritesWhatItReads) {
    Sheet s;
    s.id = 4;
    // Too large for a signed 32-bit int but within uint32_t, so a detour through int would spoil
    // it.
    s.seed = 4000000000u;
    // Widened to double, 0.1f would print as 0.10000000149011612. The writer has to use the
    // shortest digits that give the same float back, while the double below keeps its own
    // precision.
    s.zoom = 0.1f;
    s.precise = 0.1;
    s.name = "four \"quoted\"";
    s.luckyTime = "2026-12-23";
    auto bomb = std::make_unique<jt::BombCell>();
    bomb->type = jt::Bomb::Square;
    bomb->cover = jt::Cover::Bubble;
    s.tiles.push_back(std::move(bomb));
    s.tiles.push_back(nullptr);
    s.tiles.push_back(std::make_unique<jt::Cell>());
    auto goal = std::make_shared<jt::CollectGoal>();
    goal->kind = jt::Kind::Green;
    goal->amount = 12;
    s.goals.push_back(goal);
    s.colors = {jt::Kind::Blue};
    s.available = {{jt::Bomb::Line, true}, {jt::Bomb::Square, false}};
    s.items = {{3, 9}, {12, 1}};
    s.guides.push_back({2, {5, 6}, 7, 100});

    const std::string text = ToText(s);
    // Declaration order, enumeration names, short floats, decimal keys and the type entry first.
    EXPECT_EQ(text.find("{\"id\":4,\"seed\":4000000000,\"zoom\":0.1,\"precise\":0.1,"), 0u) << text;
    // "life" was not set, yet it appears with its default 1: fields are written whatever their
    // value.
    EXPECT_NE(text.find(R"({"$type":"JsonTest.BombCell","blockerType":"Bubble","life":1,"type":"Square"})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("items":{"3":9,"12":1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("available":{"Line":true,"Square":false})"), std::string::npos) << text;

    const auto back = FromText<Sheet>(text, "round-trip");
    // Sheet has no comparison of its own, so a second writing is compared as text, which covers
    // all the mapped fields at once.
    EXPECT_EQ(ToText(back), text);
    EXPECT_EQ(back.zoom, 0.1f);
    EXPECT_EQ(back.precise, 0.1);
    EXPECT_EQ(back.luckyTime, "2026-12-23");
    EXPECT_EQ(back.tiles[1], nullptr);
    const jt::Cell& plain = *back.tiles[2];
    EXPECT_EQ(typeid(plain), typeid(jt::Cell));
    EXPECT_EQ(dynamic_cast<jt::CollectGoal&>(*back.goals[0]).amount, 12);
}

TEST_F(JsonTest, WritingRefusesValuesWithoutAJsonForm) {
    Sheet s;
    // EnumName would give "7" for such a value, but writing must refuse it: a reader would reject
    // 7 as a Kind as well.
    s.colors = {jt::Kind(7)};
    EXPECT_THROW(ToText(s), JsonError);
    Sheet t;
    // JSON has no notation for infinity.
    t.zoom = std::numeric_limits<float>::infinity();
    EXPECT_THROW(ToText(t), JsonError);
}

TEST(JsonCodec, OwnTypesMapThroughTheirCodec) {
    // Point has no Fields method, so it is mapped by the Codec specialisation above, both as a
    // member and as a list element.
    struct Holder {
        jt::Point at;
        std::vector<jt::Point> path;
        void Fields(host::json::Mapper& m) { m("at", at)("path", path); }
    };
    const auto h = FromText<Holder>(R"({"at": [1.5, -2], "path": [[0, 1], [2, 3]]})", "points");
    EXPECT_EQ(h.at.x, 1.5f);
    EXPECT_EQ(h.at.y, -2.0f);
    ASSERT_EQ(h.path.size(), 2u);
    EXPECT_EQ(h.path[1].y, 3.0f);
    // Whole floats keep a ".0", so the integers read from the input come back as 0.0 and 1.0.
    EXPECT_EQ(ToText(h), R"({"at":[1.5,-2.0],"path":[[0.0,1.0],[2.0,3.0]]})");
    try {
        // The second point has one number, so the Codec fails there; the mapper supplies the file
        // and the path around its message.
        FromText<Holder>(R"({"path": [[0, 1], [2]]})", "points");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "points: path[1]: expected [x, y]");
    }
}

namespace {
struct Node {
    int value = 0;
    std::vector<Node> children;
    void Fields(host::json::Mapper& m) { m("value", value)("children", children); }
};
// Each level opens an object and an array, so the bracket depth is twice the argument plus one for
// the innermost "{}": Nested(100) nests 201 deep.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"value": 1, "children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
}  // namespace

TEST(JsonDepth, SelfNestingRecordsStopAtALimit) {
    const auto shallow = FromText<Node>(Nested(100), "tree");
    EXPECT_EQ(shallow.children.at(0).children.at(0).value, 1);
    // As text, so deep a nesting is refused before it is a tree at all.
    EXPECT_THROW(FromText<Node>(Nested(5000), "tree"), JsonError);
    // A tree made in memory is stopped by the mapper's own limit.
    host::json::Tree deep = host::json::Tree::object();
    // The tree grows from the inside out: each round moves the current tree into a new parent,
    // which then takes its place. Moving matters, because copying would walk all the levels
    // already built, again on every round.
    for (int i = 0; i < 400; ++i) {
        host::json::Tree parent = {{"value", 1}, {"children", host::json::Tree::array()}};
        parent["children"].push_back(std::move(deep));
        deep = std::move(parent);
    }
    try {
        host::json::FromTree<Node>(deep, "tree");
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Message(), "nested too deeply");
    }
}

TEST(JsonText, ObjectOrArrayTest) {
    // The whole text must be a single object or array. White space around it and a leading byte
    // order mark are accepted; a bare string or number, empty text, an unclosed brace and anything
    // after the first value are not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"{}", true},    {" [1, 2]\n", true}, {"{\"a\": 1}", true}, {"\"text\"", false},
        {"12", false},   {"", false},         {"{", false},         {"{} x", false},
        {"x {}", false}, {"U2FsdGVk", false}, {"{}{}", false},      {"\xEF\xBB\xBF{}", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(host::json::IsObjectOrArrayText(text), expected) << text;
}

// Nested brackets by the hundred thousand: a save or level file made of them must be refused
// with a message, never recurse the stack away (copying or comparing a tree recurses per level).
TEST(JsonNesting, DeepNestingIsRefusedBeforeItBecomesATree) {
    const std::string deep = "{\"StringData\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        host::json::ParseTree(deep, "prefsData.txt");
        FAIL() << "parsed";
    } catch (const host::JsonError& e) {
        EXPECT_EQ(e.File(), "prefsData.txt");
        EXPECT_NE(e.Message().find("nested deeper than"), std::string::npos) << e.what();
    }
    // These two functions report the refusal through their result and do not throw, so callers
    // that only probe a text need no handler.
    EXPECT_FALSE(host::json::IsObjectOrArrayText(deep));
    EXPECT_TRUE(host::json::ParseOrDiscard(deep).is_discarded());

    const size_t limit = host::json::MAX_NESTING;
    // The limit is inclusive: as many open brackets as MAX_NESTING still parse, and one more is
    // refused.
    const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
    const std::string beyond = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    EXPECT_NO_THROW(host::json::ParseTree(atLimit, "f"));
    EXPECT_THROW(host::json::ParseTree(beyond, "f"), host::JsonError);
    // Brackets inside strings, escaped quotes included, are text.
    const std::string inString = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    EXPECT_FALSE(host::json::NestsDeeperThan(inString));
    EXPECT_NO_THROW(host::json::ParseTree(inString, "f"));
}

TEST(JsonNesting, StartsLikeJsonSeesPastAByteOrderMarkAndWhiteSpace) {
    // Only the first significant character counts, so a broken text that opens like JSON is
    // accepted; finding the damage is left to the parser.
    EXPECT_TRUE(host::json::StartsLikeJson("\xEF\xBB\xBF \n{\"broken\": "));
    EXPECT_TRUE(host::json::StartsLikeJson("\t[1,"));
    EXPECT_FALSE(host::json::StartsLikeJson("eyJhIjoxfQ=="));
    EXPECT_FALSE(host::json::StartsLikeJson("   "));
}

namespace {
// Counts copies, so a test can tell a member that was moved from one that was copied.
struct Counted {
    // Shared by all instances and never reset by itself, so a test must set it to 0 before it
    // counts.
    static inline int copies = 0;
    int value = 0;
    Counted() = default;
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& o) : value(o.value) { ++copies; }
    // Declaring the copy operations suppresses the implicit moves, so they are requested
    // explicitly. They are noexcept because a standard vector copies its elements on growth when
    // their move may throw.
    Counted(Counted&&) noexcept = default;
    Counted& operator=(const Counted& o) {
        value = o.value;
        ++copies;
        return *this;
    }
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() = default;
};
}  // namespace

// Adding a member must not copy the members already there: their values are whole trees, and a
// copy per regrowth of a nested file recursed until the stack ran out.
TEST(JsonMembers, AddingMembersNeverCopiesTheOthers) {
    Counted::copies = 0;
    host::json::OrderedMembers<std::string, Counted> members;
    // operator[] first creates a default value under the new key; the temporary is then moved into
    // it.
    for (int i = 0; i < 1000; ++i) members["m" + std::to_string(i)] = Counted(i);
    members.emplace(std::string("last"), Counted(-1));
    members.insert({"inserted", Counted(7)});  // from a temporary: moved too
    EXPECT_EQ(Counted::copies, 0);
    // 1000 from the loop, one from emplace and one from insert.
    ASSERT_EQ(members.size(), 1002u);
    EXPECT_EQ(members.begin()->first, "m0");
    EXPECT_EQ(members.at("m999").value, 999);
    EXPECT_EQ(std::prev(members.end())->first, "inserted");
    EXPECT_FALSE(members.emplace(std::string("m5"), Counted(0)).second);  // a key once
    // The refused emplace leaves the value already stored under the key untouched: it stays 5, not
    // 0.
    EXPECT_EQ(members.at("m5").value, 5);
}

TEST(JsonMembers, TreeMembersStayWhereTheyAreAsTheObjectGrows) {
    // A copied member would own a new array; a moved one keeps its elements in place.
    host::json::Tree object = host::json::Tree::object();
    object["first"] = host::json::Tree::array({1, 2, 3});
    const host::json::Tree* element = &object["first"][0];
    for (int i = 0; i < 100; ++i) object["m" + std::to_string(i)] = i;
    // Comparing addresses, not values, is the point: a copied array would hold an equal 1 at
    // another place.
    EXPECT_EQ(&object["first"][0], element);

    // The order of members, erasing and a deliberate copy work as before.
    object.erase("m0");
    host::json::Tree copy = object;
    EXPECT_EQ(copy, object);
    EXPECT_EQ(object.begin().key(), "first");
    // With "m0" erased, "m1" moves up behind "first"; the order of the rest is kept.
    EXPECT_EQ(std::next(object.begin()).key(), "m1");
    // The members come back as z, a, m, in the order of the text and not sorted by name.
    EXPECT_EQ(host::json::Dump(host::json::ParseTree(R"({"z":1,"a":[2],"m":{"q":3}})", "f")),
              R"({"z":1,"a":[2],"m":{"q":3}})");
}
