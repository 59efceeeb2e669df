/*
 * Checks the key-value store that keeps a player's settings in one file: typed sets change a model
 * in memory, a save writes that model out, and the next start reads it back. A restart is played
 * by Fresh followed by Initialize, so what is read after that pair has to come from disk. JSON is
 * compared as parsed trees where layout is of no interest, and as raw text where the bytes
 * themselves must survive. Damaged files, failing writes and crashes during a read follow; the
 * store has to come up again after each of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "host/Files.h"
#include "host/Log.h"
#include "player/PrefsManager.h"

namespace brixel {
namespace {

using testing::PlayerFixture;
using PrefsManagerTest = PlayerFixture;

// One array per value type. Tests parse both this text and the file before comparing, so
// whitespace in the file plays no part.
constexpr const char* EMPTY_MODEL =
    R"({"StringData":[],"IntData":[],"UintData":[],"FloatData":[],"BoolData":[]})";

TEST_F(PrefsManagerTest, MissingFileIsCreatedWithAnEmptyModel) {
    PrefsManager::Initialize(false, "");
    EXPECT_TRUE(PrefsManager::IsInitialized());
    EXPECT_FALSE(PrefsManager::AutoSave());
    EXPECT_EQ(host::json::ParseTree(ReadFile(SavePath()), "f"), host::json::ParseTree(EMPTY_MODEL, "e"));
    EXPECT_FALSE(std::filesystem::exists(CorruptPath()));
}

TEST_F(PrefsManagerTest, TypedSetsStayInMemoryUntilASaveWhenAutomaticSavingIsOff) {
    PrefsManager::Initialize(false, "");
    // Taken after Initialize has written its empty model, so equal text further down means that
    // the three sets left the file alone.
    const std::string before = ReadFile(SavePath());
    PrefsManager::SetString("lang", "zh");
    PrefsManager::SetInt("sound_effect", 1);
    PrefsManager::SetBool("app_is_ad_unlock", true);
    EXPECT_EQ(ReadFile(SavePath()), before);

    ASSERT_TRUE(PrefsManager::ManualySave());
    Fresh();
    PrefsManager::Initialize(false, "");
    EXPECT_EQ(PrefsManager::GetString("lang"), "zh");
    EXPECT_EQ(PrefsManager::GetInt("sound_effect"), 1);
    EXPECT_TRUE(PrefsManager::GetBool("app_is_ad_unlock"));
}

TEST_F(PrefsManagerTest, AutomaticSavingWritesEverySet) {
    PrefsManager::Initialize(true, "");
    // Above 2147483647, the largest signed 32-bit value, so a detour through a signed int would
    // show. Fresh follows with no save in between: the sets themselves must have written the file.
    PrefsManager::SetUint("u", 4000000000u);
    PrefsManager::SetFloat("f", 0.1);
    Fresh();
    PrefsManager::Initialize(true, "");
    EXPECT_EQ(PrefsManager::GetUint("u"), 4000000000u);
    EXPECT_DOUBLE_EQ(PrefsManager::GetFloat("f"), 0.1);  // double precision survives
}

TEST_F(PrefsManagerTest, ANumberWithoutAJsonFormCannotStopTheSaves) {
    PrefsManager::Initialize(false, "");
    // JSON has no number for NaN or infinity. The set stores 0 in its place, and the key does
    // exist afterwards: the read below gives 0 although its default is 1.
    PrefsManager::SetFloat("volume", std::nan(""));
    PrefsManager::SetFloat("speed", -INFINITY);
    EXPECT_EQ(PrefsManager::GetFloat("volume", 1), 0);
    EXPECT_TRUE(PrefsManager::ManualySave());
}

TEST_F(PrefsManagerTest, OneKeyInSeveralArraysIsReadPerTypeAndFoundByHasKey) {
    PrefsManager::Initialize(false, "");
    // Each type has its own array, so the int and the string under one key do not overwrite each
    // other.
    PrefsManager::SetInt("k", 7);
    PrefsManager::SetString("k", "seven");
    PrefsManager::SetInt("k", 8);  // updates, does not append
    EXPECT_EQ(PrefsManager::GetSaveFile().IntData.size(), 1u);
    EXPECT_EQ(PrefsManager::GetInt("k"), 8);
    EXPECT_EQ(PrefsManager::GetString("k"), "seven");
    EXPECT_FALSE(PrefsManager::GetBool("k", false));  // not in the bool array
    EXPECT_TRUE(PrefsManager::HasKey("k"));
    EXPECT_EQ(PrefsManager::GetFloat("missing", 2.5), 2.5);

    // Takes the key out of the int array alone; HasKey still finds the string. DeleteKey then
    // removes what is left under that name.
    PrefsManager::DeleteInt("k");
    EXPECT_EQ(PrefsManager::GetInt("k", -1), -1);
    EXPECT_TRUE(PrefsManager::HasKey("k"));
    PrefsManager::DeleteKey("k");
    EXPECT_FALSE(PrefsManager::HasKey("k"));
}

// A type of the test's own, stored as JSON text in the string array. Fields ties each member to
// its JSON name, and members keep their initial values when the text cannot be used.
struct Pair {
    int a = 0;
    std::string b;
    void Fields(host::json::Mapper& m) { m("a", a)("b", b); }
};

TEST_F(PrefsManagerTest, GenericValuesMapByType) {
    PrefsManager::Initialize(false, "");
    PrefsManager::SetValue("enable_push", true);
    EXPECT_EQ(PrefsManager::GetInt("enable_push"), 1);  // bool goes to the int array
    EXPECT_TRUE(PrefsManager::GetValue<bool>("enable_push"));
    PrefsManager::SetValue("lang", "zh");
    EXPECT_EQ(PrefsManager::GetString("lang"), "zh");
    PrefsManager::SetValue("vol", 0.5f);
    EXPECT_FLOAT_EQ(PrefsManager::GetValue<float>("vol"), 0.5f);
    PrefsManager::SetValue("pair", Pair{3, "x"});
    const Pair back = PrefsManager::GetValue<Pair>("pair");
    EXPECT_EQ(back.a, 3);
    EXPECT_EQ(back.b, "x");

    // The two-argument form answers the default unless some array holds the key.
    EXPECT_EQ(PrefsManager::GetValue<int>("absent", 42), 42);
    // The key now sits in the string array, so it counts as present and the default 42 is not
    // used. The int array has no entry for it, which makes the answer 0.
    PrefsManager::SetString("present", "text");
    EXPECT_EQ(PrefsManager::GetValue<int>("present", 42), 0);

    host::LogRecorder log;
    // Valid JSON with the wrong type for a: the error is logged, and the caller gets a default
    // Pair instead of an exception.
    PrefsManager::SetString("bad", "{\"a\":\"not a number\"}");
    EXPECT_EQ(PrefsManager::GetValue<Pair>("bad").a, 0);
    EXPECT_TRUE(log.Contains("GetValue<T:Pair>  error :"));
}

// Every kind of unusable file: kept aside under the corrupt name, a fresh store begins, a line
// names the file.
TEST_F(PrefsManagerTest, UnusableFileIsKeptAsideAndAFreshStoreBegins) {
    // Besides text that is no JSON at all, the list has well-formed JSON of the wrong shape: a
    // root that is an array or null, a member that is no array, a word where an int belongs, and
    // -1 where the value must be unsigned.
    const std::vector<std::string> files = {
        "",
        "{\"StringData\":[{\"Key\":\"user_GamePrefs\",\"Value\":\"{\\\"startAppCnt\\\":4",  // truncated
        "\x89PNG\r\n\x1a\n garbage \xff\xfe",
        "[]",
        "{\"IntData\":\"not an array\"}",
        "{\"IntData\":[{\"Key\":\"sound_effect\",\"Value\":\"one\"}]}",
        "{\"UintData\":[{\"Key\":\"u\",\"Value\":-1}]}",
        "null",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        // Drops the model of the last round so that Initialize reads the file again. The folder
        // stays, so from the second round on an older corrupt file is already there and has to be
        // replaced.
        Fresh();
        WriteFile(SavePath(), text);
        host::LogRecorder log;
        PrefsManager::Initialize(false, "");
        EXPECT_TRUE(log.Contains("prefsData.txt cannot be used"));
        EXPECT_TRUE(PrefsManager::GetSaveFile().StringData.empty());
        EXPECT_EQ(ReadFile(CorruptPath()), text);
        EXPECT_EQ(host::json::ParseTree(ReadFile(SavePath()), "f"), host::json::ParseTree(EMPTY_MODEL, "e"));
    }
}

TEST_F(PrefsManagerTest, TheNewestCorruptFileIsKept) {
    WriteFile(SavePath(), "first bad");
    PrefsManager::Initialize(false, "");
    Fresh();
    WriteFile(SavePath(), "second bad");
    PrefsManager::Initialize(false, "");
    EXPECT_EQ(ReadFile(CorruptPath()), "second bad");
}

TEST_F(PrefsManagerTest, AnInterruptedWriteLeavesTheOldFileWhole) {
    PrefsManager::Initialize(false, "");
    PrefsManager::SetString("lang", "zh");
    ASSERT_TRUE(PrefsManager::ManualySave());
    const std::string good = ReadFile(SavePath());

    // The hook answers true for each path it is asked about, which makes the write fail.
    host::Files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
    PrefsManager::SetString("lang", "en");
    host::LogRecorder log;
    EXPECT_FALSE(PrefsManager::ManualySave());
    EXPECT_TRUE(log.Contains("could not be written"));
    host::Files::SetWriteFaultForTests(nullptr);

    // Memory holds "en" by now, but the file must still be the earlier save byte for byte, and so
    // the restart below finds "zh".
    EXPECT_EQ(ReadFile(SavePath()), good);
    Fresh();
    PrefsManager::Initialize(false, "");
    EXPECT_EQ(PrefsManager::GetString("lang"), "zh");
}

TEST_F(PrefsManagerTest, DeleteAllOverwriteAndReadBack) {
    PrefsManager::Initialize(false, "");
    PrefsManager::SetInt("a", 1);
    PrefsManager::DeleteAll();
    EXPECT_FALSE(PrefsManager::HasKey("a"));
    EXPECT_EQ(host::json::ParseTree(ReadFile(SavePath()), "f"), host::json::ParseTree(EMPTY_MODEL, "e"));

    // Overwriting drops the cached model: the next read sees the new text.
    ASSERT_TRUE(PrefsManager::OverwriteLocalSaveFile(R"({"IntData":[{"Key":"b","Value":2}]})"));
    EXPECT_EQ(PrefsManager::GetInt("b"), 2);
    // The text comes back exactly as it was written: the four absent arrays are not filled in.
    EXPECT_EQ(PrefsManager::GetSaveFileAsJson(), R"({"IntData":[{"Key":"b","Value":2}]})");
}

TEST_F(PrefsManagerTest, GetSaveFileAsJsonCreatesAMissingFile) {
    // There is no Initialize before this; the call has to create the file on its own.
    EXPECT_EQ(host::json::ParseTree(PrefsManager::GetSaveFileAsJson(), "f"),
              host::json::ParseTree(EMPTY_MODEL, "e"));
    EXPECT_TRUE(std::filesystem::exists(SavePath()));

    // Deleted behind the store's back: the cached model is written again.
    PrefsManager::SetInt("a", 1);
    std::filesystem::remove(SavePath());
    EXPECT_EQ(PrefsManager::ParseModel(PrefsManager::GetSaveFileAsJson()).IntData.size(), 1u);
}

TEST_F(PrefsManagerTest, ScramblingUndoesItselfAndHidesTheFile) {
    // Scrambling XORs the text with the code word, so the same call also undoes it. With the code
    // word "k" (0x6B), the "p" of "plain" (0x70) becomes 0x1B, and 0x1B XOR 0x6B is 0x70 again.
    // The emoji in a text and in a code word bring in characters that need two 16-bit units.
    const std::vector<std::string> texts = {"", "plain", "{\"lang\":\"简体中文\"}",
                                            "emoji \xF0\x9F\x98\x80 end"};
    for (const std::string& codeword :
         {std::string("k"), std::string("密码\xF0\x9F\x94\x91"), std::string("abc")}) {
        for (const std::string& t : texts) {
            const std::string once = PrefsManager::Scramble(t, codeword);
            EXPECT_EQ(PrefsManager::Scramble(once, codeword), t) << codeword << " / " << t;
        }
    }
    // A unit XORed into a lone surrogate still survives the trip through the file's bytes.
    // (U+4E00 XOR U+9600 is U+D800.)
    const std::string lone = PrefsManager::Scramble("\xE4\xB8\x80", "\xE9\x98\x80");
    // These three bytes are the surrogate U+D800 written in the UTF-8 pattern, which strict UTF-8
    // does not allow. A conversion that replaced it would lose the unit, and the second pass could
    // not restore the text.
    EXPECT_EQ(lone, "\xED\xA0\x80");
    EXPECT_EQ(PrefsManager::Scramble(lone, "\xE9\x98\x80"), "\xE4\xB8\x80");

    PrefsManager::Initialize(false, "secret");
    PrefsManager::SetString("lang", "简体中文");
    ASSERT_TRUE(PrefsManager::ManualySave());
    // The file on disk no longer looks like JSON, so the next start needs the same code word to
    // read it.
    EXPECT_FALSE(host::json::IsObjectOrArrayText(ReadFile(SavePath())));
    Fresh();
    PrefsManager::Initialize(false, "secret");
    EXPECT_EQ(PrefsManager::GetString("lang"), "简体中文");
}

// A save of nested brackets by the hundred thousand is refused as text (it once overflowed the
// stack in a copy at every start) and kept aside; the player starts afresh.
TEST_F(PrefsManagerTest, ADeeplyNestedSaveIsKeptAsideAndAFreshStoreBegins) {
    const std::string deep = "{\"StringData\":" + std::string(150000, '[') + "}";
    WriteFile(SavePath(), deep);
    host::LogRecorder log;
    PrefsManager::Initialize(false, "");
    EXPECT_TRUE(PrefsManager::GetSaveFile().StringData.empty());
    EXPECT_EQ(ReadFile(CorruptPath()), deep);
    EXPECT_TRUE(log.Contains("nested deeper than"));
    // The marker names a file whose reading has not ended. Left behind after an orderly refusal,
    // it would look like a crash to the next start.
    EXPECT_FALSE(std::filesystem::exists(dir / host::Files::READ_MARKER));
}

// The game died inside the parse twice in a row (the marker names the save): the next start
// keeps the file aside instead of dying on it again.
TEST_F(PrefsManagerTest, ASaveTheGameDiedReadingIsNotReadAgain) {
    WriteFile(SavePath(), R"({"StringData":[{"Key":"k","Value":"v"}]})");
    // Each round plays one death: a marker naming the save is left over, and the recovery at the
    // next start finds it. The save itself is valid JSON, so only the repeated deaths can explain
    // why its key is gone afterwards.
    for (int death = 0; death < host::Files::STRIKES_TO_SET_ASIDE; ++death) {
        WriteFile(dir / host::Files::READ_MARKER, SavePath().string());
        host::Files::RecoverAfterCrash();
    }
    PrefsManager::Initialize(false, "");
    EXPECT_FALSE(PrefsManager::HasKey("k"));
    EXPECT_EQ(ReadFile(dir / "prefsData.txt.crashed"), R"({"StringData":[{"Key":"k","Value":"v"}]})");
}

TEST_F(PrefsManagerTest, AFailedSaveIsToldOnceAndPlayGoesOn) {
    PrefsManager::Initialize(true, "");
    int told = 0;
    PrefsManager::SetWriteFailedHandler([&] { ++told; });
    host::Files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
    // Automatic saving makes both sets try to write, and both fail; the handler still hears of it
    // once.
    PrefsManager::SetInt("a", 1);
    PrefsManager::SetInt("b", 2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(PrefsManager::GetInt("b"), 2);  // the running game keeps its values
    host::Files::SetWriteFaultForTests(nullptr);
    // The save writes the whole model, so "a" reaches the disk as well although its own write
    // failed.
    EXPECT_TRUE(PrefsManager::ManualySave());
    Fresh();
    PrefsManager::Initialize(false, "");
    EXPECT_EQ(PrefsManager::GetInt("a"), 1);

    // A failure before anyone listens is told as soon as someone does, and only then.
    host::Files::SetWriteFaultForTests([](const std::filesystem::path&) { return true; });
    Fresh();
    PrefsManager::Initialize(true, "");
    PrefsManager::SetInt("c", 3);
    int late = 0;
    PrefsManager::SetWriteFailedHandler([&] { ++late; });
    PrefsManager::SetInt("d", 4);
    // The write of "c" failed before there was a handler and that of "d" after; one call covers
    // the two.
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace brixel
