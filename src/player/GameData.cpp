/*
 * Holds the player's progress record in one shared object and gives static accessors to it. Init
 * turns the JSON text kept by PrefsManager into the record, or starts a fresh one. Getters then
 * read through Prefs(), and SaveData turns the whole record back into text. Setters that announce
 * a change update the record before they send the message. The next level number lives in
 * host::Prefs, not in the record.
 */
#include "player/GameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Services.h"
#include "player/PrefsManager.h"
#include "services/Clock.h"
#include "services/GameUtil.h"
#include "services/JsonHelper.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

// Emptying this slot makes the next Instance() build a new object with no record, no hooks and
// hasInit false.
std::unique_ptr<GameData>& Slot() {
    return ServiceValue<std::unique_ptr<GameData>>();
}

}  // namespace

std::string GameData::RecordKey() {
    return fmt::format("user_{0}", "GamePrefs");
}

GameData& GameData::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<GameData>();
    return *slot;
}

void GameData::ResetForTests() {
    Slot().reset();
}

// A missing key, empty text and text that fails to parse all end in a fresh record; only the last
// of these is logged and copied aside.
void GameData::Init() {
    GameData& self = Instance();
    const std::string key = RecordKey();
    std::optional<PrefsInfo> record;
    if (PrefsManager::HasKey(key)) {
        const std::string text = PrefsManager::GetString(key, "");
        if (!text.empty()) {
            try {
                // A copy: the memoised object stays as it was read.
                record = *JsonHelper::DeserializeObject<PrefsInfo>(text);
            } catch (const std::exception& e) {
                host::Log::Error("GetValue<T:{0}>  error :{1}", JsonHelper::TypeName<PrefsInfo>(), e.what());
                // The fresh record below replaces this one at the next save; keep the file as it
                // is now so nothing the player had is lost for good.
                PrefsManager::KeepCopyAside();
            }
        }
    }
    // After this the record holds a value, which the dereference at the end of Init relies on.
    HandleConfig(record);
    self.record = std::move(record);
    // The language chosen on the settings screen is kept with the player's other switches.
    LangProxy& lang = LangProxy::Instance();
    lang.saveLanguage = [](std::string_view language) {
        PrefsManager::SetString(KEY_LANG, language);
        PrefsManager::ManualySave();
    };
    if (PrefsManager::HasKey(KEY_LANG)) lang.UseStoredLanguage(PrefsManager::GetString(KEY_LANG));
    self.hasInit = true;
    // Counted in memory only; it reaches the file with a later SaveData.
    self.record->startAppCnt += 1;
}

void GameData::HandleConfig(std::optional<PrefsInfo>& record) {
    if (!record) record.emplace();
    // Overwrites the loaded time, so after Init LastLoginTime() gives this start, not the previous
    // one.
    record->lastLoginTime = GameUtil::Time::GetTimeStampByUtcNow();
}

void GameData::SaveData(bool writeIO) {
    GameData& self = Instance();
    // Without this check, defaults made by an early Prefs() call could overwrite the stored
    // record.
    if (!self.hasInit || !self.record) return;
    PrefsManager::SetString(RecordKey(), JsonHelper::SerializeObject(*self.record));
    if (writeIO) PrefsManager::ManualySave();
}

PrefsInfo& GameData::Prefs() {
    GameData& self = Instance();
    if (!self.record) {
        // Start-up guarantees Init runs first; a stray early caller gets defaults, never a crash,
        // and nothing is saved until Init.
        host::Log::Error("GameData: the player record was used before Init");
        // Init later replaces these defaults with the loaded record, so changes made to them are
        // dropped.
        self.record.emplace();
    }
    return *self.record;
}

void GameData::SetMaxLuckyCountSource(std::function<int()> maxLuckyCount) {
    Instance().maxLuckyCount = std::move(maxLuckyCount);
}

void GameData::SetUnlockAdHandler(std::function<void()> unlockAd) {
    Instance().unlockAd = std::move(unlockAd);
}

int GameData::BestScore() {
    return Prefs().bestScore;
}
void GameData::SetBestScore(int score) {
    Prefs().bestScore = score;
}

int GameData::NextLevel() {
    const int next = host::Prefs::GetInt("next_level", 0);
    return next == 0 ? 1 : next;
}

bool GameData::HasPassFirstLevel() {
    // A stored 2 gives true; 0, 1 or a missing key gives false.
    return host::Prefs::GetInt("next_level", 0) > 1;
}

bool GameData::HasFinishTutorial() {
    return Prefs().hasFinishTutorial;
}

void GameData::SetHasFinishTutorial(bool done) {
    // Set before the message, so listeners already read the new state. The save comes after the
    // message and the hook, and also runs when done is false.
    Prefs().hasFinishTutorial = done;
    if (done) {
        Message::Send(MsgType::TUTORIAL_FINISH);
        host::Prefs::SetInt("IsTutorial", 100);
        if (auto& unlock = Instance().unlockAd) unlock();
    }
    SaveData(true);
}

bool GameData::HasFinishLucky() {
    return Prefs().hasFinishLucky;
}
void GameData::SetHasFinishLucky(bool done) {
    Prefs().hasFinishLucky = done;
    SaveData(true);
}

bool GameData::HasFinishFreeReward() {
    return Prefs().hasFinishFreeReward;
}
void GameData::SetHasFinishFreeReward(bool done) {
    Prefs().hasFinishFreeReward = done;
    SaveData(true);
}

bool GameData::HasFreeRedPack() {
    return Prefs().hasFreeRedPack;
}
void GameData::SetHasFreeRedPack(bool has) {
    Prefs().hasFreeRedPack = has;
    SaveData(true);
}

bool GameData::HasUseItemHint() {
    return Prefs().hasUseItemHint;
}
void GameData::SetHasUseItemHint(bool has) {
    Prefs().hasUseItemHint = has;
    SaveData(true);
}

int64_t GameData::LastLoginTime() {
    return Prefs().lastLoginTime;
}
void GameData::SetLastLoginTime(int64_t unixSeconds) {
    Prefs().lastLoginTime = unixSeconds;
    SaveData(true);
}

int GameData::TodayLuckyCount() {
    PrefsInfo& p = Prefs();
    const std::string today = GameClock::LocalDate(GameClock::Now());
    // luckyTime holds the local date of the last refill. The test is for any difference, so a
    // clock set back a day refills too. Without a source the count becomes 0.
    if (p.luckyTime != today) {
        auto& source = Instance().maxLuckyCount;
        p.luckyCount = source ? source() : 0;
        p.luckyTime = today;
    }
    return p.luckyCount;
}

void GameData::SetTodayLuckyCount(int count) {
    // luckyTime is left alone. On a new day TodayLuckyCount has to run first, or the next read
    // finds the old date and replaces this count.
    Prefs().luckyCount = count;
    SaveData(true);
}

int GameData::GetStarCount(int level) {
    const auto& stars = Prefs().levelStars;
    auto it = stars.find(level);
    // Looked up with find, not operator[], so asking about a level adds no entry to the saved map.
    return it == stars.end() ? 0 : it->second;
}

void GameData::SetStarCount(int level, int stars) {
    Prefs().levelStars[level] = stars;
    SaveData(true);
    Message::Send(MsgType::ON_STAR_CHANGE);
}

int GameData::GetAllStarCount() {
    int sum = 0;
    // Sums every stored entry, also those above MAX_LEVEL, which the two scans below do not reach.
    for (const auto& [level, stars] : Prefs().levelStars) sum += stars;
    return sum;
}

int GameData::Get3StartLevelCnt() {
    int count = 0;
    for (int level = 1; level <= MAX_LEVEL; ++level)
        if (GetStarCount(level) == 3) ++count;
    return count;
}

// Scans upward and returns the lowest level short of 3 stars: with 3, 3 and 2 stars on levels 1 to
// 3 it returns 3. A level without an entry counts as 0 stars, so it is returned as well.
int GameData::FindLastNo3StarLevel() {
    for (int level = 1; level <= MAX_LEVEL; ++level)
        if (GetStarCount(level) < 3) return level;
    return -1;
}

bool GameData::GetHasGuide(int level) {
    const auto& guides = Prefs().levelGuides;
    auto it = guides.find(level);
    return it != guides.end() && it->second;
}

void GameData::SetDoneGuide(int level) {
    Prefs().levelGuides[level] = true;
    // Finishing the guide of any level finishes the tutorial as a whole, so the message and the
    // unlock hook run on each call.
    SetHasFinishTutorial(true);
    SaveData(true);
}

bool GameData::IsRewardBox(int stars) {
    const auto& boxes = Prefs().starRewardBoxs;
    return std::find(boxes.begin(), boxes.end(), stars) != boxes.end();
}

void GameData::SetRewardBox(int stars) {
    Prefs().starRewardBoxs.push_back(stars);
    SaveData(true);
}

int GameData::GetRewardBoxCount() {
    const auto& boxes = Prefs().starRewardBoxs;
    // Adds up the star values that identify the boxes: entries 10 and 20 give 30, not 2.
    return std::accumulate(boxes.begin(), boxes.end(), 0);
}

}  // namespace brixel
