/*
 * Exercises the key-value store behind Prefs against a real JSON file in a temporary data folder.
 * Most tests set values, drop the in-memory copy and read again, so that what they see comes from
 * disk. Others put damaged text in the store's place, make writes fail or move the data folder,
 * then check both the values returned and the files left behind. Prefs and Files hold static
 * state, so the order of resets, writes and reads decides what each check proves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDataDir.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Services.h"

namespace fs = std::filesystem;
using host::Files;
using host::Prefs;

namespace {

class PrefsTest : public host::testing::TempDataDir {
  protected:
    fs::path StoreFile() const { return dir_ / "host_prefs.json"; }
    // Forgets the values in memory but leaves the file alone; the next access loads it. Tests that
    // plant their own file call this after writing it, or the old values would still answer.
    void Restart() { Prefs::ResetForTests(); }
};

}  // namespace

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Prefs::SetInt("next_level", 7);
    Prefs::SetFloat("volume", 0.1f);
    Prefs::SetString("next_life_time", "2026-12-23 04:00:00");
    Prefs::SetString("unicode", "关卡 ✓");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    Prefs::SetInt("negative", -2147483647 - 1);
    EXPECT_TRUE(fs::exists(StoreFile()));

    Restart();
    EXPECT_EQ(Prefs::GetInt("next_level"), 7);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);  // exactly, not nearly
    EXPECT_EQ(Prefs::GetString("next_life_time"), "2026-12-23 04:00:00");
    EXPECT_EQ(Prefs::GetString("unicode"), "关卡 ✓");
    EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_TRUE(Prefs::HasKey("volume"));
}

TEST_F(PrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(Prefs::GetInt("nothing"), 0);
    EXPECT_EQ(Prefs::GetFloat("nothing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("nothing"), "");
    EXPECT_EQ(Prefs::GetInt("KEY_SHAKE_SWITCH", 1), 1);
    EXPECT_EQ(Prefs::GetString("lang", "zh"), "zh");
    EXPECT_FALSE(Prefs::HasKey("nothing"));
    EXPECT_FALSE(fs::exists(StoreFile()));  // reading alone writes nothing

    // A key holds one type; reading it as another gives the default, setting it replaces it.
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("k", 2.5f), 2.5f);
    Prefs::SetString("k", "five");
    Restart();
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "five");
}

TEST_F(PrefsTest, DeletionsArePersisted) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    // Deleting an absent key must do no harm to the rest: b is still read back below.
    Prefs::DeleteKey("never-set");
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("b"));
    // Clearing leaves a store file without the keys rather than removing the file.
    EXPECT_TRUE(fs::exists(StoreFile()));
}

TEST_F(PrefsTest, UnreadableStoreIsKeptAsideAndAFreshOneUsed) {
    // The last entry passes its length, 4, because it contains a zero byte; built from the pointer
    // alone, the string would end after two bytes.
    const std::vector<std::string> bad = {
        "{\"ints\": {\"next_level\": 3",  // cut short
        "[1, 2, 3]",                      // not our shape
        std::string("\xff\xfe\x00\x01", 4),
    };
    for (const auto& content : bad) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(Files::WriteFileAtomic(StoreFile(), content));
        Restart();
        // Recording can start after the restart because the file is loaded only by the GetInt
        // below, which is when the message appears.
        host::LogRecorder log;
        EXPECT_EQ(Prefs::GetInt("next_level"), 0);
        EXPECT_TRUE(log.Contains("host_prefs.json.corrupt"));
        // On the second and third pass a file of this name is left from the pass before, so the
        // newer bad content must replace it.
        EXPECT_EQ(Files::ReadText(dir_ / "host_prefs.json.corrupt"), content);
        EXPECT_FALSE(fs::exists(StoreFile()));

        Prefs::SetInt("next_level", 2);
        Restart();
        EXPECT_EQ(Prefs::GetInt("next_level"), 2);
    }
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFileAndRetries) {
    Prefs::SetInt("next_level", 4);
    const auto before = Files::ReadText(StoreFile());
    ASSERT_TRUE(before);

    // The hook returns true for every path, so all writes fail until it is cleared.
    Files::SetWriteFaultForTests([](const fs::path&) { return true; });
    host::LogRecorder log;
    Prefs::SetInt("next_level", 5);
    EXPECT_EQ(Prefs::GetInt("next_level"), 5);  // the running game keeps the new value
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains("cannot write"));
    EXPECT_EQ(Files::ReadText(StoreFile()), before);  // the last good store, whole

    Files::SetWriteFaultForTests(nullptr);
    // Nothing was set since the failed save, so this succeeds in storing 5 only if the failure
    // left the change pending.
    EXPECT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("next_level"), 5);
}

TEST_F(PrefsTest, WithoutWriteThroughChangesWaitForSave) {
    Prefs::SetWriteThrough(false);
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(fs::exists(StoreFile()));
    EXPECT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, EngineEndSavesWhatIsPendingAndForgets) {
    Prefs::SetWriteThrough(false);
    Prefs::SetInt("a", 3);
    host::Services::ResetAll();
    ASSERT_TRUE(fs::exists(StoreFile()));
    EXPECT_EQ(Prefs::GetInt("a"), 3);                              // saved at the end, read back
    Files::WriteFileAtomic(StoreFile(), R"({"ints": {"a": 4}})");  // changed behind its back
    EXPECT_EQ(Prefs::GetInt("a"), 3);                              // still the in-memory store
    // With no change pending, this reset must not write the 3 in memory over the 4 in the file.
    host::Services::ResetAll();
    EXPECT_EQ(Prefs::GetInt("a"), 4);  // read afresh
}

TEST_F(PrefsTest, FollowsTheDataFolder) {
    Prefs::SetInt("a", 1);
    const fs::path other = dir_ / "other";
    Files::SetDataDir(other);
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 2);
    // Each folder has its own store: going back finds the 1 saved here, untouched by the 2 set in
    // the other folder.
    Files::SetDataDir(dir_);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// One key of the wrong type, out of range, or in a section of the wrong shape costs that key
// only; the rest of the store is the player's and stays.
TEST_F(PrefsTest, AWronglyTypedKeyIsDroppedAloneWithALogLine) {
    // 5000000000 is beyond the int maximum of 2147483647, 1e300 beyond the float maximum of about
    // 3.4e38, and 1.5 is no integer. The a inside "more" belongs to none of the three typed
    // sections.
    ASSERT_TRUE(Files::WriteFileAtomic(StoreFile(), R"({"ints": {"next_level": "3", "coins": 12,
        "big": 5000000000, "neg": -5000000000, "fl": 1.5},
        "floats": {"volume": 0.5, "huge": 1e300, "word": "x"},
        "strings": {"name": "Ada", "n": 4}, "other": 4, "more": {"a": 1}})"));
    Restart();
    host::LogRecorder log;
    EXPECT_EQ(Prefs::GetInt("coins"), 12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    for (const char* dropped : {"next_level", "big", "neg", "fl", "huge", "word", "n", "a"})
        EXPECT_FALSE(Prefs::HasKey(dropped)) << dropped;
    EXPECT_TRUE(log.Contains("ints.next_level holds string"));
    EXPECT_TRUE(log.Contains("floats.huge"));
    EXPECT_FALSE(fs::exists(dir_ / "host_prefs.json.corrupt"));
}

TEST_F(PrefsTest, ADeeplyNestedStoreIsKeptAsideNotParsed) {
    // A parser that recurses once per bracket would need 200000 nested calls, enough to exhaust a
    // usual stack.
    const std::string deep = "{\"ints\":" + std::string(200000, '[') + "}";
    ASSERT_TRUE(Files::WriteFileAtomic(StoreFile(), deep));
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(fs::exists(dir_ / "host_prefs.json.corrupt"));
    EXPECT_FALSE(fs::exists(dir_ / Files::READ_MARKER));  // the read was finished
}
