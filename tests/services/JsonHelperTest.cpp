/*
 * Checks that JsonHelper writes and reads objects through their Fields() mapping and remembers
 * what it has read. The memory is keyed by both text and type, so equal requests share one object.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/Json.h"
#include "services/JsonHelper.h"

namespace brixel {
namespace {

struct Score {
    int level = 0;
    std::map<int, int> stars;
    void Fields(host::json::Mapper& m) { m("level", level)("stars", stars); }
};
struct Other {
    int level = 0;
    void Fields(host::json::Mapper& m) { m("level", level); }
};

TEST(JsonHelper, TheSameTextAsTheSameTypeGivesTheSameObject) {
    // JSON keys are text, so the integer key 1 is written as "1".
    const std::string text = JsonHelper::SerializeObject(Score{3, {{1, 2}}});
    EXPECT_EQ(text, R"({"level":3,"stars":{"1":2}})");
    auto a = JsonHelper::DeserializeObject<Score>(text);
    auto b = JsonHelper::DeserializeObject<Score>(text);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->stars.at(1), 2);
    // Another type or another text is another object.
    auto other = JsonHelper::DeserializeObject<Other>(text);
    EXPECT_EQ(other->level, 3);
    EXPECT_NE(JsonHelper::DeserializeObject<Score>(R"({"level":3})").get(), a.get());
}

TEST(JsonHelper, FailuresThrowAndAreNotRemembered) {
    // The memory outlives a single test, so the count is compared with its earlier value, not with
    // zero.
    const auto before = JsonHelper::MemoSize();
    // Valid JSON with a wrong field type and text that is not JSON raise the same exception type.
    EXPECT_THROW(JsonHelper::DeserializeObject<Score>("{\"level\":\"x\"}"), host::JsonError);
    EXPECT_THROW(JsonHelper::DeserializeObject<Score>("not json"), host::JsonError);
    EXPECT_EQ(JsonHelper::MemoSize(), before);
}

TEST(JsonHelper, TypeNamesDropNamespaces) {
    EXPECT_EQ(JsonHelper::TypeName<Score>(), "Score");
    EXPECT_EQ(JsonHelper::TypeName<int>(), "int");
}

}  // namespace
}  // namespace brixel
