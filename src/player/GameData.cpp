#include "player/GameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Files.h"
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

void GameData::Init() {
    GameData& self = Instance();
    const std::string key = RecordKey();
    std::optional<PrefsInfo> record;
    if (PrefsManager::HasKey(key)) {
        const std::string text = PrefsManager::GetString(key, "");
        if (!text.empty()) {
            try {
                // The record is a text inside the save file: a record that kills the reader must
                // not do it at every start.
                host::Files::ReadGuard guard(PrefsManager::FilePath());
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
    HandleConfig(record);
    CheckNumbers(*record);
    self.record = std::move(record);
    // The language chosen on the settings screen is kept with the player's other switches.
    LangProxy& lang = LangProxy::Instance();
    lang.saveLanguage = [](std::string_view language) {
        PrefsManager::SetString(KEY_LANG, language);
        PrefsManager::ManualySave();
    };
    if (PrefsManager::HasKey(KEY_LANG)) lang.UseStoredLanguage(PrefsManager::GetString(KEY_LANG));
    self.hasInit = true;
    self.record->startAppCnt += 1;
    MigrateSplitProgress(*self.record);
}

void GameData::CheckNumbers(PrefsInfo& record) {
    // A record edited by hand or damaged keeps what is sound; each number out of range is brought
    // back to its nearest sound value rather than costing the player the whole record.
    auto fix = [](const std::string& field, auto& value, auto low, auto high) {
        if (value >= low && value <= high) return;
        const auto fixed = std::clamp<std::decay_t<decltype(value)>>(value, low, high);
        host::Log::Warn("GameData: {}: {}: {} is outside {}..{}; {} is kept", PrefsManager::FILE_NAME, field,
                        value, low, high, fixed);
        value = fixed;
    };
    for (auto& [level, stars] : record.levelStars) fix(fmt::format("levelStars.{}", level), stars, 0, 3);
    for (auto& [item, count] : record.itemLists) fix(fmt::format("itemLists.{}", item), count, 0, MAX_STOCK);
    for (auto& [level, score] : record.levelScores)
        fix(fmt::format("levelScores.{}", level), score, 0, INT32_MAX);
    for (int& stars : record.starRewardBoxs) fix("starRewardBoxs", stars, 0, 3 * MAX_LEVEL);
    if (record.nextLevel != 0) fix("nextLevel", record.nextLevel, 1, MAX_LEVEL + 1);
    fix("luckyCount", record.luckyCount, 0, 1000);
    fix("bestScore", record.bestScore, 0, INT32_MAX);
    fix("winCount", record.winCount, 0, INT32_MAX);
}

// Before wins were one record, the next level lived in the host store (and the best scores
// beside it); a player from then has it read over once, and the record is saved with it.
void GameData::MigrateSplitProgress(PrefsInfo& record) {
    if (record.nextLevel > 0 || !host::Prefs::HasKey("next_level")) return;
    const int old = host::Prefs::GetInt("next_level", 0);
    record.nextLevel = std::clamp(old, 1, MAX_LEVEL + 1);
    for (int level = 1; level < record.nextLevel; ++level) {
        const std::string key = "level_score_" + std::to_string(level);
        if (host::Prefs::HasKey(key)) record.levelScores[level] = std::max(0, host::Prefs::GetInt(key, 0));
    }
    host::Log::Info("GameData: next level {} taken over from {}", record.nextLevel, host::Prefs::FILE_NAME);
    SaveData(true);
}

void GameData::HandleConfig(std::optional<PrefsInfo>& record) {
    if (!record) record.emplace();
    record->lastLoginTime = GameUtil::Time::GetTimeStampByUtcNow();
}

void GameData::SaveData(bool writeIO) {
    GameData& self = Instance();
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
    const int kept = Prefs().nextLevel;
    if (kept > 0) return kept;
    // Not taken over yet (a store written after this start): the old place still answers.
    const int old = host::Prefs::GetInt("next_level", 0);
    return old <= 0 ? 1 : std::min(old, MAX_LEVEL + 1);
}

void GameData::SetNextLevel(int level) {
    Prefs().nextLevel = std::clamp(level, 1, MAX_LEVEL + 1);
    SaveData(true);
}

int GameData::LevelBestScore(int level) {
    const auto& scores = Prefs().levelScores;
    auto it = scores.find(level);
    return it == scores.end() ? 0 : it->second;
}

void GameData::RecordWin(int level, int stars, int score) {
    PrefsInfo& p = Prefs();
    const int next = NextLevel();
    bool changed = false;
    if (level == next) {
        p.nextLevel = std::min(next + 1, MAX_LEVEL + 1);
        p.winCount += 1;
        changed = true;
    } else if (p.nextLevel == 0) {
        p.nextLevel = next;  // the record now holds the progress itself
        changed = true;
    }
    stars = std::clamp(stars, 0, 3);
    const bool starsRose = stars > GetStarCount(level);
    // A won level always has its entry, even at no stars, so a pass is never left without one.
    if (starsRose || !p.levelStars.contains(level)) {
        p.levelStars[level] = std::max(stars, GetStarCount(level));
        changed = true;
    }
    if (score > LevelBestScore(level)) {
        p.levelScores[level] = score;
        changed = true;
    }
    if (!changed && !starsRose) return;
    SaveData(true);
    if (starsRose) Message::Send(MsgType::ON_STAR_CHANGE);
}

bool GameData::HasPassFirstLevel() {
    return NextLevel() > 1;
}

bool GameData::HasFinishTutorial() {
    return Prefs().hasFinishTutorial;
}

void GameData::SetHasFinishTutorial(bool done) {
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
    if (p.luckyTime != today) {
        auto& source = Instance().maxLuckyCount;
        p.luckyCount = source ? source() : 0;
        p.luckyTime = today;
    }
    return p.luckyCount;
}

void GameData::SetTodayLuckyCount(int count) {
    Prefs().luckyCount = count;
    SaveData(true);
}

int GameData::GetStarCount(int level) {
    const auto& stars = Prefs().levelStars;
    auto it = stars.find(level);
    return it == stars.end() ? 0 : it->second;
}

void GameData::SetStarCount(int level, int stars) {
    Prefs().levelStars[level] = std::clamp(stars, 0, 3);
    SaveData(true);
    Message::Send(MsgType::ON_STAR_CHANGE);
}

int GameData::GetAllStarCount() {
    int64_t sum = 0;
    for (const auto& [level, stars] : Prefs().levelStars) sum += std::clamp(stars, 0, 3);
    return int(std::min<int64_t>(sum, INT32_MAX));
}

int GameData::Get3StartLevelCnt() {
    int count = 0;
    for (int level = 1; level <= MAX_LEVEL; ++level)
        if (GetStarCount(level) == 3) ++count;
    return count;
}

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
    const int64_t sum = std::accumulate(boxes.begin(), boxes.end(), int64_t(0));
    return int(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

}  // namespace brixel
