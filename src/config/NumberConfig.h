#pragma once
// Tunable numbers for ad pacing and app behaviour. A remote refresh was planned and is never sent,
// so every run uses the built-in numbers below; nothing packaged or stored overrides them.
#include <functional>
#include <optional>
#include <string>

#include "config/AdConfig.h"
#include "host/Task.h"

namespace brixel {

class NumberConfig {
  public:
    // Numbers of features this product does not have; kept so a remote record still maps.
    struct GameNumbers {
        void Fields(host::json::Mapper&) {}
    };
    struct RatingNumbers {
        void Fields(host::json::Mapper&) {}
    };
    struct RewardServiceNumbers {
        void Fields(host::json::Mapper&) {}
    };
    struct BattleNumbers {
        void Fields(host::json::Mapper&) {}
    };

    float APP_RESUME_TIME_AD = 5;  // seconds in the background before the resume interstitial
    int intAdTimeDt = 0;           // seconds between interstitials
    std::optional<AdConfig> adConfig;
    std::string blockAB = "bak";
    int levelLimitFinishLevelRed = 50;
    bool isInited = false;
    GameNumbers game;
    RatingNumbers rating;
    RewardServiceNumbers rewardService;
    BattleNumbers battle;

    void Fields(host::json::Mapper& m) {
        m("APP_RESUME_TIME_AD", APP_RESUME_TIME_AD)("intAdTimeDt", intAdTimeDt)("adConfig", adConfig)(
            "blockAB", blockAB)("levelLimitFinishLevelRed", levelLimitFinishLevelRed)("isInited", isInited)(
            "game", game)("rating", rating)("rewardService", rewardService)("battle", battle);
    }

    static NumberConfig& Instance();  // the built-in numbers, made on first use

    // The ad record, created with its defaults and kept on first use.
    AdConfig& GetAdConfig();
};

// Owns the remote refresh of NumberConfig, which this product never sends.
class NumberHelper {
  public:
    static NumberHelper& Instance();

    bool isRequesting = false;

    // Start-up waits for this; it writes a line and finishes at once, leaving the defaults and
    // not calling `callback`.
    host::Task RequestRemoteConfig(std::function<void()> callback);
    void OnSuccess(double startTime, const std::string& netInfo);
};

}  // namespace brixel
