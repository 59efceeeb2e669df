/*
 * Checks how typed values are kept in host::Prefs, which stores integers, floats and strings. A
 * bool travels as an integer and a structure as JSON text, and reading turns them back by the
 * requested type.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PlayerFixture.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "player/HPrefs.h"

namespace brixel {
namespace {

using HPrefsTest = testing::PlayerFixture;

// Fields names the members for both directions, writing and reading, so a member left out of it
// would not be stored.
struct Avatar {
    int id = 0;
    std::map<int, bool> unlocked;
    void Fields(host::json::Mapper& m) { m("id", id)("unlocked", unlocked); }
};

TEST_F(HPrefsTest, ValuesMapOntoTheHostStoreByType) {
    HPrefs::SetValue("avatar_selected", 1);
    EXPECT_EQ(host::Prefs::GetInt("avatar_selected"), 1);
    EXPECT_EQ(HPrefs::GetValue<int>("avatar_selected"), 1);

    HPrefs::SetValue("flag", true);
    EXPECT_EQ(host::Prefs::GetInt("flag"), 1);
    host::Prefs::SetInt("flag", 7);
    EXPECT_TRUE(HPrefs::GetValue<bool>("flag"));  // anything above 0
    host::Prefs::SetInt("flag", -1);
    EXPECT_FALSE(HPrefs::GetValue<bool>("flag"));

    HPrefs::SetValue("volume", 0.25f);
    EXPECT_FLOAT_EQ(HPrefs::GetValue<float>("volume"), 0.25f);
    HPrefs::SetValue("name", "小明");
    EXPECT_EQ(HPrefs::GetValue<std::string>("name"), "小明");

    HPrefs::SetValue("avatar", Avatar{2, {{1, true}}});
    // The map's integer key becomes text, because JSON object keys are strings.
    EXPECT_EQ(host::Prefs::GetString("avatar"), R"({"id":2,"unlocked":{"1":true}})");
    EXPECT_EQ(HPrefs::GetValue<Avatar>("avatar").unlocked.at(1), true);
}

TEST_F(HPrefsTest, MissingAndUnreadableValuesGiveDefaults) {
    EXPECT_EQ(HPrefs::GetValue<int>("avatar_selected", 1), 1);
    EXPECT_FALSE(HPrefs::HasKey("avatar_selected"));
    HPrefs::SetValue("avatar_selected", 0);
    // A stored 0 is a real value, so the default of 1 applies only while the key is missing.
    EXPECT_EQ(HPrefs::GetValue<int>("avatar_selected", 1), 0);

    EXPECT_EQ(HPrefs::GetValue<Avatar>("none").id, 0);  // empty text: the type's empty value
    // Unfinished JSON gives a default object and a log line instead of an exception.
    host::Prefs::SetString("avatar", "[1,2");
    host::LogRecorder log;
    EXPECT_EQ(HPrefs::GetValue<Avatar>("avatar").id, 0);
    EXPECT_TRUE(log.Contains("GetValue<T:Avatar>  error :"));
}

}  // namespace
}  // namespace brixel
