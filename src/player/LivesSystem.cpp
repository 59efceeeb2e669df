/*
 * Keeps the player's lives and coins as item counts in GameData and runs the timer that gives
 * lives back. The due moment of the next life is stored as text in the host preferences, while the
 * running countdown lives in memory and is ticked by Update. CheckLives joins the two: on start
 * and on resume it turns the stored moment into lives earned and a new countdown. Changes to the
 * count are followed by StartCountdown or StopCountdown where the cap calls for it, and these two
 * tell the listeners, so the count must be set before they are called.
 */
#include "player/LivesSystem.h"

#include <algorithm>
#include <charconv>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Time.h"
#include "player/GameData.h"

namespace brixel {

using std::chrono::seconds;

int LivesSystem::CurCount() const {
    return GameData::GetItemCnt(ItemType::Live);
}

void LivesSystem::SetCurCount(int lives) {
    GameData::SetItemCnt(ItemType::Live, lives);
}

int LivesSystem::SecondsPerLife() const {
    // A zero from a bad configuration would divide by zero below.
    return std::max(settings.timeToNextLife, 1);
}

std::string LivesSystem::EncodeMoment(GameClock::TimePoint t) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

// The whole text has to be one decimal number: "12x" stops at the x, so ptr differs from end and
// the result is empty. A number too large for 64 bits is refused through ec.
std::optional<GameClock::TimePoint> LivesSystem::DecodeMoment(std::string_view text) {
    int64_t ms = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ms);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    // Keep clear of the clock's range limits (nanosecond ticks span about 292 years).
    constexpr int64_t LIMIT = int64_t(200) * 365 * 24 * 3600 * 1000;
    // 200 years are about 6.3e12 ms, or 6.3e18 ns, which still fits a signed 64-bit count (about
    // 9.2e18), so the conversion below cannot overflow with nanosecond ticks.
    if (ms > LIMIT || ms < -LIMIT) return std::nullopt;
    return GameClock::TimePoint(
        std::chrono::duration_cast<GameClock::TimePoint::duration>(std::chrono::milliseconds(ms)));
}

void LivesSystem::CheckLives() {
    // Cleared first, so that each early return leaves Update idle; StartCountdown sets it again
    // where a wait remains.
    runningCountdown = false;
    const int lives = CurCount();
    const int maxLives = settings.maxLives;
    if (lives >= maxLives) return;
    if (!host::Prefs::HasKey(NEXT_LIFE_TIME)) return;
    const std::string stored = host::Prefs::GetString(NEXT_LIFE_TIME);
    const auto due = DecodeMoment(stored);
    if (!due) {
        // Without a readable due moment the lives would never refill; count a full life again.
        host::Log::Warn("LivesSystem: \"{}\" = \"{}\" is not a time; a new countdown starts", NEXT_LIFE_TIME,
                        stored);
        StartCountdown(SecondsPerLife());
        return;
    }
    const auto now = GameClock::Now();
    if (*due > now) {
        // Fractions of a second are cut off: 90.7 s left starts a countdown of 90.
        StartCountdown(int(std::chrono::duration_cast<seconds>(*due - now).count()));
        return;
    }
    const int64_t s = std::chrono::duration_cast<seconds>(now - *due).count();
    const int perLife = SecondsPerLife();
    const int64_t k = s / perLife;
    // The due moment itself earned one life, hence the + 1, and each full period since then
    // another. With 1800 s per life, 1 life and 4000 s past due, k is 2 and reached is 4. The sum
    // is 64-bit because a very old moment can give a huge k; it is capped before narrowing to int.
    const int64_t reached = int64_t(lives) + k + 1;
    const int newLives = int(std::min<int64_t>(reached, maxLives));
    SetCurCount(newLives);
    // The part of a period already waited counts: in the example 4000 % 1800 is 400, so the next
    // life is 1400 s away. At the cap no countdown starts.
    if (reached < maxLives) StartCountdown(int(perLife - s % perLife));
    onCountdownFinished(newLives);
}

void LivesSystem::AddLife() {
    SetCurCount(CurCount() + 1);
    if (CurCount() >= settings.maxLives)
        StopCountdown();
    else if (!runningCountdown)
        StartCountdown(SecondsPerLife());
}

// Stops at 0 lives. A countdown already running keeps its progress, so losing a second life does
// not restart the wait; one starts only when the count falls below the cap, as from 5 to 4 with a
// cap of 5.
void LivesSystem::RemoveLife() {
    SetCurCount(std::max(CurCount() - 1, 0));
    if (CurCount() < settings.maxLives && !runningCountdown) StartCountdown(SecondsPerLife());
}

// Adds without a cap, so bought lives may exceed maxLives. The onBuy listeners run before the
// countdown is stopped or started.
void LivesSystem::BuyVit(int n) {
    SetCurCount(CurCount() + n);
    onBuy(CurCount(), n);
    if (CurCount() >= settings.maxLives)
        StopCountdown();
    else if (!runningCountdown)
        StartCountdown(SecondsPerLife());
}

void LivesSystem::RefillLives() {
    // The coins are taken first; when UseItem refuses, neither the lives nor the countdown change.
    if (!GameData::UseItem(ItemType::Coin, settings.livesRefillCost)) return;
    SetCurCount(settings.maxLives);
    StopCountdown();
}

void LivesSystem::StartCountdown(int secs) {
    SetTimeToNextLife(secs);
    timeSpan = seconds(secs);
    runningCountdown = true;
    onCountdownUpdated(timeSpan, CurCount());
}

void LivesSystem::StopCountdown() {
    runningCountdown = false;
    onCountdownFinished(CurCount());
}

void LivesSystem::SetTimeToNextLife(int secs) {
    host::Prefs::SetString(NEXT_LIFE_TIME, EncodeMoment(GameClock::Now() + seconds(secs)));
}

void LivesSystem::Subscribe(const void* owner, Listeners<seconds, int>::Fn update,
                            Listeners<int>::Fn finish) {
    onCountdownUpdated.Add(owner, std::move(update));
    onCountdownFinished.Add(owner, std::move(finish));
}

void LivesSystem::Unsubscribe(const void* owner) {
    onCountdownUpdated.Remove(owner);
    onCountdownFinished.Remove(owner);
}

void LivesSystem::Start() {
    if (GameData::HasInit()) CheckLives();
}

void LivesSystem::Update() {
    if (!runningCountdown) return;
    accTime += host::Time::DeltaTime();
    if (accTime < 1.0f) {
        // A still window sleeps between frames: wake it for the next second.
        if (host::Engine* engine = host::Engine::CurrentOrNull()) engine->RequestStepWithin(1.0f - accTime);
        return;
    }
    accTime = 0;  // the excess is dropped
    timeSpan -= seconds(1);
    const int remaining = int(timeSpan.count());
    // The stored moment is set anew from the remaining time on each tick, so a later CheckLives
    // resumes from the countdown the player saw.
    SetTimeToNextLife(std::max(remaining, 0));
    onCountdownUpdated(timeSpan, CurCount());
    // A countdown that started at 0 s would otherwise pass 0 and never end.
    if (remaining <= 0) {
        // Stopping comes first because AddLife starts the next countdown only when none is
        // running. The finish listeners therefore get the old count here; AddLife then reports the
        // new one.
        StopCountdown();
        AddLife();
    }
}

void LivesSystem::OnApplicationPause(bool paused) {
    if (!paused && GameData::HasInit()) CheckLives();
}

void LivesSystem::OnApplicationQuit() {
    // Leaving in the middle of a level costs the life the level would have cost.
    if (host::Object::Find("GameScene") != nullptr && GameData::HasInit()) RemoveLife();
}

int CoinsSystem::CurCount() const {
    return GameData::GetItemCnt(ItemType::Coin);
}

void CoinsSystem::BuyCoins(int n) {
    GameData::SetItemCnt(ItemType::Coin, CurCount() + n);
    onCoinsBuy(CurCount(), n);
}

// The balance stops at 0 when n is larger than the stock: spending 50 of 30 coins leaves 0.
// Callers that must not sell below the price have to check beforehand.
void CoinsSystem::SpendCoins(int n) {
    GameData::SetItemCnt(ItemType::Coin, std::max(CurCount() - n, 0));
    onCoinsUpdated(CurCount());
}

}  // namespace brixel
