#pragma once
// The player record and its accessors. `Init` (once, at start-up, after PrefsManager::Initialize)
// loads the record from the save file; accessors must not be used before it. Setters that save
// write the whole file at once; the others reach the disk with the next write.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemType.h"
#include "player/PrefsInfo.h"

namespace brixel {

class GameData {
  public:
    static constexpr int MAX_LEVEL =
        450;                         // LocalGlobalSetting.MAX_LEVEL, the last level the star scans look at
    static std::string RecordKey();  // "user_{0}" with "GamePrefs"

    static GameData& Instance();
    bool hasInit = false;

    // The save-file key of the language chosen on the settings screen.
    static constexpr const char* KEY_LANG = "lang";

    static void Init();
    static bool HasInit() { return Instance().hasInit; }
    // Stores the record in the model; with writeIO also rewrites the file. No-op before Init.
    static void SaveData(bool writeIO);
    static PrefsInfo& Prefs();

    // Hooks into systems that come later in the start-up order.
    static void SetMaxLuckyCountSource(std::function<int()> maxLuckyCount);  // game configuration
    static void SetUnlockAdHandler(std::function<void()> unlockAd);          // advertising policy

    static int BestScore();
    static void SetBestScore(int score);  // not saved here
    static int NextLevel();               // host "next_level"; missing or 0 is 1
    static bool HasPassFirstLevel();
    static bool HasFinishTutorial();
    static void SetHasFinishTutorial(bool done);
    static bool HasFinishLucky();
    static void SetHasFinishLucky(bool done);
    static bool HasFinishFreeReward();
    static void SetHasFinishFreeReward(bool done);
    static bool HasFreeRedPack();
    static void SetHasFreeRedPack(bool has);
    static bool HasUseItemHint();
    static void SetHasUseItemHint(bool has);
    static int64_t LastLoginTime();
    static void SetLastLoginTime(int64_t unixSeconds);
    // Resets the count to the configured maximum on a new local day (not saved here).
    static int TodayLuckyCount();
    static void SetTodayLuckyCount(int count);

    static int GetStarCount(int level);
    static void SetStarCount(int level, int stars);
    static int GetAllStarCount();
    static int Get3StartLevelCnt();
    static int FindLastNo3StarLevel();  // -1 when every level has 3 stars
    static bool GetHasGuide(int level);
    static void SetDoneGuide(int level);
    static bool IsRewardBox(int stars);
    static void SetRewardBox(int stars);
    static int GetRewardBoxCount();

    // ---- the stock of items (GameDataItems.cpp); every change is saved at once ----
    static ItemType Convert(BoosterType booster);  // throws std::invalid_argument "Convert error {0}"
    static BoosterType Convert(ItemType item);
    static int GetItemCnt(ItemType item);
    static int GetItemCnt(BoosterType booster);
    static bool HasItem(ItemType item);
    static bool HasEnoughItem(ItemType item, int need);
    static void SetItemCnt(ItemType item, int value);
    static void SetItemCnt(BoosterType booster, int value);
    // Changes the stock without any message; RedPack is never stocked. Returns the old count.
    static int RawChangeItemCnt(ItemType item, int delta);
    static void ChangeItemCnt(ItemType item, int delta, bool isPopup = true);
    static void ChangeItemCnt(const std::vector<std::pair<ItemType, float>>& items, bool isPopup = true);
    static void ChangeItemCnt(BoosterType booster, int delta);
    static bool UseItem(ItemType item, int n);
    static bool HasFinishUseItem(ItemType item);
    static bool HasFinishUseItem(BoosterType booster);
    static void SetFinishUseItem(ItemType item, bool done);
    static void SetFinishUseItem(BoosterType booster, bool done);

    // The starting stock, once the game configuration is known: lives and coins are granted
    // only when the player has no entry for them yet.
    static void GrantStartingStock(int maxLives, int initialCoins);

    static void ResetForTests();

  private:
    static void HandleConfig(std::optional<PrefsInfo>& record);
    std::optional<PrefsInfo> record;
    std::function<int()> maxLuckyCount;
    std::function<void()> unlockAd;
};

}  // namespace brixel
