#pragma once
// Lives and their refill timer. One life comes back every `timeToNextLife` seconds up to
// `maxLives`; the moment the next one is due is kept in the host preference "next_life_time", so
// the time away is caught up by `CheckLives` on start and on return from the background.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/Multicast.h"
#include "host/Object.h"
#include "services/Clock.h"

namespace brixel {

// The numbers of the game configuration the lives use.
struct LivesSettings {
    int maxLives = 5;           // the cap, and the starting lives
    int timeToNextLife = 1800;  // seconds per life
    int livesRefillCost = 900;  // coins for a full refill
};

class LivesSystem : public host::Behaviour {
  public:
    static constexpr const char* NEXT_LIFE_TIME = "next_life_time";

    LivesSettings settings;
    std::chrono::seconds timeSpan{0};  // left until the next life while counting down
    bool runningCountdown = false;
    float accTime = 0;  // frame time since the last one-second tick

    Listeners<std::chrono::seconds, int> onCountdownUpdated;  // (time left, lives)
    Listeners<int> onCountdownFinished;                       // (lives)
    Listeners<int, int> onBuy;                                // (lives now, lives added)

    int CurCount() const;
    int MaxCount() const { return settings.maxLives; }
    int CoinRefillCost() const { return settings.livesRefillCost; }

    void CheckLives();
    void AddLife();
    void RemoveLife();
    void BuyVit(int n);
    void RefillLives();
    void StartCountdown(int seconds);
    void StopCountdown();
    void SetTimeToNextLife(int seconds);

    void Subscribe(const void* owner, Listeners<std::chrono::seconds, int>::Fn update,
                   Listeners<int>::Fn finish);
    void Unsubscribe(const void* owner);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // "next_life_time" holds Unix milliseconds (UTC) as decimal text: an absolute moment, so a
    // change of time zone or daylight saving neither gives nor takes lives.
    static std::string EncodeMoment(GameClock::TimePoint t);
    static std::optional<GameClock::TimePoint> DecodeMoment(std::string_view text);

  private:
    void SetCurCount(int lives);
    int SecondsPerLife() const;
};

// The coin wallet.
class CoinsSystem : public host::Component {
  public:
    Listeners<int> onCoinsUpdated;   // (coins)
    Listeners<int, int> onCoinsBuy;  // (coins now, coins added)

    int CurCount() const;
    void BuyCoins(int n);
    void SpendCoins(int n);
    void Subscribe(const void* owner, Listeners<int>::Fn update) {
        onCoinsUpdated.Add(owner, std::move(update));
    }
    void Unsubscribe(const void* owner) { onCoinsUpdated.Remove(owner); }
};

}  // namespace brixel
