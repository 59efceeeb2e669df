/*
 * Checks what GameData keeps about the player, when a change reaches the disk and what the next
 * start makes of it. A test usually calls StartUp, drives the static GameData functions, and then
 * compares the model in memory with StoredRecord, or calls Restart and reads the values back. Most
 * of the state sits in one JSON record inside the PrefsManager save file, but the next level and a
 * tutorial marker live in the separate host::Prefs store. Both stores are global, so the order of
 * setting up, damaging a file and starting matters. Counter listens on the message bus to show how
 * often a change is announced.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "player/GameData.h"
#include "services/GameUtil.h"

namespace brixel {
namespace {

using testing::PlayerFixture;
using GameDataTest = PlayerFixture;

// Counts sends of one key for as long as it lives.
struct Counter {
    MsgKey key;
    int count = 0;
    // The bus is given this object's address, so a Counter must stay where it was built. The
    // destructor passes the same key and pointer, which keeps the bus from calling a dead local
    // after the test.
    explicit Counter(MsgKey k) : key(k) { Message::AddListener<&Counter::On>(key, this); }
    ~Counter() { Message::RemoveListener<&Counter::On>(key, this); }
    void On() { ++count; }
};

TEST_F(GameDataTest, FirstRunWritesARecordWithOneStartAndTheStartingStock) {
    StartUp();
    EXPECT_TRUE(GameData::HasInit());
    GameData::GrantStartingStock(5, 1000);

    const host::json::Tree record = StoredRecord();
    // Stops the test here if no record was stored, before members are looked up in something that
    // is not an object.
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["startAppCnt"], 1);
    // Stock is stored under the item's number written as text. The first argument of
    // GrantStartingStock ends up under "2" and the second under "1".
    EXPECT_EQ(record["itemLists"], host::json::Tree({{"1", 1000}, {"2", 5}}));
    EXPECT_EQ(record["lastLoginTime"], GameUtil::Time::GetTimeStampByDateTime(Now()));
    // Everything else is at its default.
    EXPECT_EQ(record["version"], 0);
    EXPECT_EQ(record["hasFreeRedPack"], true);
    EXPECT_EQ(record["hasFinishTutorial"], false);
    EXPECT_EQ(record["hasUseItemHint"], true);
    EXPECT_EQ(record["hasFinishFreeReward"], true);
    EXPECT_EQ(record["hasFinishLucky"], true);
    EXPECT_EQ(record["bestScore"], 0);
    // No day has been stored yet, so this is null, while the empty collections below are written
    // as [] and {}.
    EXPECT_TRUE(record["luckyTime"].is_null());
    EXPECT_EQ(record["starRewardBoxs"], host::json::Tree::array());
    EXPECT_EQ(record["levelStars"], host::json::Tree::object());
}

TEST_F(GameDataTest, StartsAreCountedAndExistingStockIsNotGrantedAgain) {
    StartUp();
    GameData::GrantStartingStock(5, 1000);
    // The grant must go by whether an entry exists, not by its amount. Otherwise a player who had
    // spent everything would receive 5 and 1000 again after each restart.
    GameData::SetItemCnt(ItemType::Live, 0);
    GameData::SetItemCnt(ItemType::Coin, 0);  // entries stay, at 0

    Restart();
    EXPECT_EQ(GameData::Prefs().startAppCnt, 2);
    GameData::GrantStartingStock(5, 1000);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), 0);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 0);
}

TEST_F(GameDataTest, ValuesWithoutASaveReachTheDiskWithTheNextWrite) {
    StartUp();
    // A value passes through three stages: the GameData model, the PrefsManager model and the
    // file. SetBestScore stops at the first and SaveData(false) at the second. The null record
    // also shows that StartUp alone has not written one. The saving setter then writes the whole
    // record, so 1234 goes out along with its own flag.
    GameData::SetBestScore(1234);  // does not save
    GameData::SaveData(false);     // into the model only
    EXPECT_TRUE(StoredRecord().is_null());
    GameData::SetHasUseItemHint(false);  // saves
    EXPECT_EQ(StoredRecord()["bestScore"], 1234);
    EXPECT_EQ(StoredRecord()["hasUseItemHint"], false);

    Restart();
    EXPECT_EQ(GameData::BestScore(), 1234);
}

TEST_F(GameDataTest, SaveDataBeforeInitDoesNothing) {
    // Only the store is started here, not GameData. If SaveData wrote anyway, a record of defaults
    // could replace a real player's.
    PrefsManager::Initialize(false, "");
    GameData::SaveData(true);
    EXPECT_FALSE(PrefsManager::HasKey(GameData::RecordKey()));
}

TEST_F(GameDataTest, AnUnreadableRecordGivesAFreshPlayerAndIsKeptAside) {
    PrefsManager::Initialize(false, "");
    // This is valid JSON whose member has the wrong type, so the file parses and only the mapping
    // of this record fails.
    PrefsManager::SetString(GameData::RecordKey(), R"({"startAppCnt":"many"})");
    PrefsManager::SetString("lang", "zh");
    PrefsManager::ManualySave();
    const std::string before = ReadFile(SavePath());

    Fresh();
    // The recorder has to exist before StartUp, because the error is logged while the record is
    // being read.
    host::LogRecorder log;
    StartUp();
    EXPECT_TRUE(log.Contains("GetValue<T:PrefsInfo>  error :"));
    EXPECT_EQ(GameData::Prefs().startAppCnt, 1);
    EXPECT_EQ(ReadFile(CorruptPath()), before);
    EXPECT_EQ(PrefsManager::GetString("lang"), "zh");  // the rest of the file stands
}

TEST_F(GameDataTest, ACorruptSaveFileGivesAFreshPlayerOnTheNextStart) {
    StartUp();
    GameData::SetStarCount(1, 3);
    // The text breaks off inside an object, so the whole file fails to parse and not just one
    // record in it. The three stars saved above are lost and the start count begins at 1 again.
    WriteFile(SavePath(), "{\"StringData\":[{\"Key\":\"user_GamePrefs\",\"Va");
    Restart();
    EXPECT_EQ(GameData::GetStarCount(1), 0);
    EXPECT_EQ(GameData::Prefs().startAppCnt, 1);
}

TEST_F(GameDataTest, AnOlderPartialRecordKeepsTheDefaultsOfMissingMembers) {
    PrefsManager::Initialize(false, "");
    PrefsManager::SetString(GameData::RecordKey(), R"({"startAppCnt":9,"levelStars":{"3":2}})");
    GameData::Init();
    // Init counts the present start on top of the stored 9. The two flags missing from the record
    // keep their default of true instead of turning false.
    EXPECT_EQ(GameData::Prefs().startAppCnt, 10);
    EXPECT_EQ(GameData::GetStarCount(3), 2);
    EXPECT_TRUE(GameData::HasFreeRedPack());
    EXPECT_TRUE(GameData::HasUseItemHint());
}

TEST_F(GameDataTest, NextLevelReadsTheHostStore) {
    StartUp();
    EXPECT_EQ(GameData::NextLevel(), 1);
    EXPECT_FALSE(GameData::HasPassFirstLevel());
    // A missing value and a stored 0 both read as level 1, so callers never see a level below the
    // first. The first level counts as passed once the stored value is 2.
    host::Prefs::SetInt("next_level", 0);
    EXPECT_EQ(GameData::NextLevel(), 1);
    host::Prefs::SetInt("next_level", 2);
    EXPECT_EQ(GameData::NextLevel(), 2);
    EXPECT_TRUE(GameData::HasPassFirstLevel());
}

TEST_F(GameDataTest, AnUnreadableHostStoreReadsAsANewPlayer) {
    WriteFile(dir / host::Prefs::FILE_NAME, "{ not json");
    // The reset has to follow the write. Otherwise values the store already holds could hide the
    // broken file.
    host::Prefs::ResetForTests();
    StartUp();
    EXPECT_EQ(GameData::NextLevel(), 1);
    EXPECT_FALSE(GameData::HasPassFirstLevel());
}

TEST_F(GameDataTest, StarScans) {
    StartUp();
    EXPECT_EQ(GameData::GetStarCount(17), 0);
    EXPECT_EQ(GameData::FindLastNo3StarLevel(), 1);
    EXPECT_EQ(GameData::GetAllStarCount(), 0);

    Counter changes(MsgType::ON_STAR_CHANGE);
    GameData::SetStarCount(1, 3);
    GameData::SetStarCount(2, 1);
    GameData::SetStarCount(2, 3);  // overwrites
    GameData::SetStarCount(3, 2);
    // Four calls give four messages, the overwrite of level 2 included. The stars are then 3, 3
    // and 2: 8 in all, two levels with three stars, and level 3 as the lowest one still short of
    // three.
    EXPECT_EQ(changes.count, 4);
    EXPECT_EQ(GameData::GetAllStarCount(), 8);
    EXPECT_EQ(GameData::Get3StartLevelCnt(), 2);
    EXPECT_EQ(GameData::FindLastNo3StarLevel(), 3);
    EXPECT_EQ(StoredRecord()["levelStars"], host::json::Tree({{"1", 3}, {"2", 3}, {"3", 2}}));

    // Fills the map directly, past the setter, so no messages or saves happen on the way.
    for (int level = 1; level <= GameData::MAX_LEVEL; ++level) GameData::Prefs().levelStars[level] = 3;
    // A scan running past MAX_LEVEL would find this single star and return 451 instead of -1, the
    // answer when no level is left.
    GameData::Prefs().levelStars[451] = 1;  // beyond the scans
    EXPECT_EQ(GameData::FindLastNo3StarLevel(), -1);
    EXPECT_EQ(GameData::Get3StartLevelCnt(), GameData::MAX_LEVEL);
}

TEST_F(GameDataTest, RewardBoxesAddUpTheStarsSpent) {
    StartUp();
    GameData::SetRewardBox(10);
    GameData::SetRewardBox(10);
    // This is a sum, not a number of boxes: the repeated 10 is kept as a second entry and 10 + 10
    // gives 20. IsRewardBox looks for an entry, so 20 is still not a box.
    EXPECT_EQ(GameData::GetRewardBoxCount(), 20);
    EXPECT_TRUE(GameData::IsRewardBox(10));
    EXPECT_FALSE(GameData::IsRewardBox(20));
    EXPECT_EQ(StoredRecord()["starRewardBoxs"], host::json::Tree({10, 10}));
}

TEST_F(GameDataTest, LuckyCountResetsToTheConfiguredMaximumOnANewDay) {
    StartUp();
    int configured = 3;
    // The maximum is asked for through a callback, so a changed configuration takes effect at the
    // next reset without registering it again.
    GameData::SetMaxLuckyCountSource([&] { return configured; });
    EXPECT_EQ(GameData::TodayLuckyCount(), 3);
    GameData::SetTodayLuckyCount(1);
    EXPECT_EQ(GameData::TodayLuckyCount(), 1);  // same day: kept

    Advance(std::chrono::hours(48));
    EXPECT_EQ(GameData::TodayLuckyCount(), 3);  // lower count raised
    GameData::SetTodayLuckyCount(7);
    Advance(std::chrono::hours(24));
    configured = 2;
    EXPECT_EQ(GameData::TodayLuckyCount(), 2);  // higher count lowered
    // Reading the count on a new day also stores that day, which is why a later read on the same
    // day leaves the count alone.
    EXPECT_EQ(GameData::Prefs().luckyTime, GameClock::LocalDate(Now()));
}

TEST_F(GameDataTest, FinishingTheTutorialAnnouncesItEveryTime) {
    StartUp();
    Counter finished(MsgType::TUTORIAL_FINISH);
    int unlocks = 0;
    GameData::SetUnlockAdHandler([&] { ++unlocks; });
    GameData::SetHasFinishTutorial(true);
    GameData::SetHasFinishTutorial(true);
    // Repeating the call is not filtered out: the message and the handler both run again, so
    // listeners must cope with a second announcement. Setting false is stored but announces
    // nothing.
    EXPECT_EQ(finished.count, 2);
    EXPECT_EQ(unlocks, 2);
    EXPECT_EQ(host::Prefs::GetInt("IsTutorial"), 100);
    EXPECT_EQ(StoredRecord()["hasFinishTutorial"], true);

    GameData::SetHasFinishTutorial(false);
    EXPECT_EQ(finished.count, 2);
    EXPECT_EQ(StoredRecord()["hasFinishTutorial"], false);
}

TEST_F(GameDataTest, ADoneGuideFinishesTheTutorial) {
    StartUp();
    Counter finished(MsgType::TUTORIAL_FINISH);
    EXPECT_FALSE(GameData::GetHasGuide(4));
    GameData::SetDoneGuide(4);
    EXPECT_TRUE(GameData::GetHasGuide(4));
    EXPECT_TRUE(GameData::HasFinishTutorial());
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(StoredRecord()["levelGuides"], host::json::Tree({{"4", true}}));
}

TEST_F(GameDataTest, SavingFlagSettersReachTheDisk) {
    StartUp();
    GameData::SetHasFinishLucky(false);
    GameData::SetHasFinishFreeReward(false);
    GameData::SetHasFreeRedPack(false);
    GameData::SetLastLoginTime(77);
    const auto record = StoredRecord();
    EXPECT_EQ(record["hasFinishLucky"], false);
    EXPECT_EQ(record["hasFinishFreeReward"], false);
    EXPECT_EQ(record["hasFreeRedPack"], false);
    EXPECT_EQ(record["lastLoginTime"], 77);
}

TEST_F(GameDataTest, TheChosenLanguageIsKeptInTheSaveFileForTheNextRun) {
    StartUp();
    EXPECT_FALSE(PrefsManager::HasKey(GameData::KEY_LANG));  // the first run stores nothing
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    // Looks at the bytes of the file, since PrefsManager could answer from memory without having
    // saved.
    EXPECT_NE(ReadFile(SavePath()).find("ENGLISH"), std::string::npos);  // written at once

    Restart();
    LangProxy& lang = LangProxy::Instance();
    // The language stored by the previous run must win over the system's.
    lang.Init({});  // a Chinese system, the real language file
    EXPECT_EQ(lang.currentLang, "ENGLISH");
    EXPECT_EQ(lang.getText("LB_SETTING_TITLE"), "Settings");
}

}  // namespace
}  // namespace brixel
