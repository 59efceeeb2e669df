/*
 * Checks how lives grow back with time, how they are lost, bought and refilled, and how coins are
 * bought and spent. LivesSystem stores the moment the next life is due in host::Prefs, while the
 * lives themselves are items in GameData. CheckLives compares that moment with the clock to make
 * up for time away, and engine steps drive the visible countdown. Tests therefore move two kinds
 * of time: DueIn and Advance shift the due moment against the clock, and Step passes frame time.
 * MakeManager must run before lives or coins is used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "PlayerFixture.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"

namespace brixel {
namespace {

using namespace std::chrono_literals;
using testing::PlayerFixture;

struct LivesTest : PlayerFixture {
    std::unique_ptr<host::Engine> engine;
    LivesSystem* lives = nullptr;
    CoinsSystem* coins = nullptr;
    std::vector<std::pair<int64_t, int>> updates;  // (seconds left, lives)
    std::vector<int> finishes;
    std::vector<std::pair<int, int>> buys;

    void SetUp() override {
        PlayerFixture::SetUp();
        StartUp();
        engine = std::make_unique<host::Engine>();
        engine->scenes().Register("LevelScene", [](host::Scene&) {});
        engine->scenes().Register("GameScene", [](host::Scene& s) { s.CreateObject("GameScene"); });
        engine->scenes().LoadScene("LevelScene");
        engine->Step(0);
    }
    void TearDown() override {
        // The engine goes first, so its components are gone before the base fixture takes down
        // what they use.
        engine.reset();
        PlayerFixture::TearDown();
    }

    // The puzzle manager's lives and coins, with the configuration of the shipped game.
    void MakeManager() {
        host::Object* manager = host::CreateObject("BrixelManager");
        lives = manager->AddComponent<LivesSystem>();
        // At most 5 lives grow back, one every 1800 seconds, and a refill costs 900 coins.
        lives->settings = {5, 1800, 900};
        coins = manager->AddComponent<CoinsSystem>();
        // The handlers write into the fixture's vectors, so a test can check both what was
        // reported and how often.
        lives->Subscribe(
            this, [this](std::chrono::seconds left, int n) { updates.emplace_back(left.count(), n); },
            [this](int n) { finishes.push_back(n); });
        lives->onBuy.Add(this, [this](int now, int added) { buys.emplace_back(now, added); });
    }
    // A negative offset makes the life overdue, a positive one leaves it still to come.
    void DueIn(std::chrono::milliseconds from) {
        host::Prefs::SetString(LivesSystem::NEXT_LIFE_TIME, LivesSystem::EncodeMoment(Now() + from));
    }
    int Lives() const { return GameData::GetItemCnt(ItemType::Live); }
};

TEST_F(LivesTest, CatchUpAfterTimeAway) {
    struct Case {
        int livesBefore;
        std::chrono::milliseconds due;  // relative to now
        int livesAfter;
        bool counting;
        int64_t secondsLeft;
    };
    // One life is owed at the due moment and another for each full 1800 seconds after it. In the
    // second row 4000 div 1800 is 2, so 3 lives are added to 1, and the 400 seconds left over
    // shorten the next wait to 1400. In the last row exactly one period has passed: 1 + 1 lives,
    // and a whole 1800 to wait.
    const std::vector<Case> cases = {
        {2, -4000s, 5, false, 0},    // 2 + 4000 div 1800 + 1, capped at 5
        {1, -4000s, 4, true, 1400},  // 1800 - 4000 mod 1800
        {4, -1ms, 5, false, 0},      // just due
        {0, -1800s, 2, true, 1800},
    };
    MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        GameData::SetItemCnt(ItemType::Live, c.livesBefore);
        DueIn(c.due);
        // Cleared for each row, because the whole list is compared at the end of it.
        finishes.clear();
        lives->CheckLives();
        EXPECT_EQ(Lives(), c.livesAfter);
        EXPECT_EQ(lives->runningCountdown, c.counting);
        // In rows without a countdown secondsLeft is only a filler and is not compared.
        if (c.counting) {
            EXPECT_EQ(lives->timeSpan.count(), c.secondsLeft);
        }
        // Several lives gained at once give a single report with the new total.
        EXPECT_EQ(finishes, std::vector<int>{c.livesAfter});
    }
}

TEST_F(LivesTest, AFutureDueMomentCountsDownItsWholeSeconds) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 3);
    // The 700 ms beyond the last whole second are cut off, so 100 seconds remain.
    DueIn(100700ms);
    lives->CheckLives();
    EXPECT_TRUE(lives->runningCountdown);
    EXPECT_EQ(lives->timeSpan, 100s);
    EXPECT_EQ(Lives(), 3);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back(), (std::pair<int64_t, int>{100, 3}));
}

TEST_F(LivesTest, FullLivesOrNoDueMomentStartNoCountdown) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 5);
    DueIn(-100000s);  // kept when full, and ignored
    lives->CheckLives();
    EXPECT_EQ(Lives(), 5);
    EXPECT_FALSE(lives->runningCountdown);

    GameData::SetItemCnt(ItemType::Live, 2);
    // A missing moment means there is nothing to wait for, even below the cap. This differs from a
    // stored text that cannot be read, which starts a full countdown.
    host::Prefs::DeleteKey(LivesSystem::NEXT_LIFE_TIME);
    lives->CheckLives();
    EXPECT_EQ(Lives(), 2);
    EXPECT_FALSE(lives->runningCountdown);
}

TEST_F(LivesTest, AnUnreadableDueMomentStartsAFullCountdown) {
    MakeManager();
    // The list includes digits followed by letters, a number too large for 64 bits and a lone
    // sign, so a parser that accepts a readable beginning would fail here.
    for (const char* bad : {"", "tomorrow", "12abc", "99999999999999999999999", "-"}) {
        SCOPED_TRACE(bad);
        GameData::SetItemCnt(ItemType::Live, 2);
        host::Prefs::SetString(LivesSystem::NEXT_LIFE_TIME, bad);
        // A new recorder for each text, so that an earlier warning cannot satisfy the check.
        host::LogRecorder log;
        lives->CheckLives();
        EXPECT_TRUE(log.Contains("is not a time"));
        EXPECT_EQ(Lives(), 2);
        EXPECT_TRUE(lives->runningCountdown);
        EXPECT_EQ(lives->timeSpan, 1800s);
        // ... and the stored moment reads again.
        EXPECT_EQ(LivesSystem::DecodeMoment(host::Prefs::GetString(LivesSystem::NEXT_LIFE_TIME)),
                  Now() + 1800s);
    }
}

TEST_F(LivesTest, TheCountdownTicksOnceASecondAndGivesALifeAtZero) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 3);
    host::Prefs::DeleteKey(LivesSystem::NEXT_LIFE_TIME);
    engine->Step(0.016f);  // Start: nothing to catch up
    lives->StartCountdown(2);
    // Drops whatever was reported before the frames that are measured below.
    updates.clear();

    engine->Step(0.6f);
    EXPECT_TRUE(updates.empty());
    engine->Step(0.9f);  // 1.5 s: one tick, the half second beyond is dropped
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, 1);
    EXPECT_EQ(lives->accTime, 0);
    // The stored moment follows the seconds left, so a restart in the middle of a countdown can
    // resume it.
    EXPECT_EQ(LivesSystem::DecodeMoment(host::Prefs::GetString(LivesSystem::NEXT_LIFE_TIME)), Now() + 1s);

    engine->Step(0.5f);
    // Had the half second been carried over, this frame would already have completed the second.
    EXPECT_EQ(updates.size(), 1u);
    engine->Step(0.5f);
    EXPECT_EQ(Lives(), 4);
    // The next life's countdown follows at once.
    EXPECT_TRUE(lives->runningCountdown);
    // 4 lives are still below the cap of 5, so a full wait begins again.
    EXPECT_EQ(lives->timeSpan, 1800s);
}

TEST_F(LivesTest, ACountdownFromZeroStillEnds) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 4);
    engine->Step(0.016f);
    // The end must be recognised at the first tick, rather than by hitting zero exactly on the way
    // down, or the count would run on below it.
    lives->StartCountdown(0);
    engine->Step(1.0f);
    EXPECT_EQ(Lives(), 5);
    EXPECT_FALSE(lives->runningCountdown);
}

TEST_F(LivesTest, GainingAndLosingLives) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 5);
    lives->RemoveLife();
    EXPECT_EQ(Lives(), 4);
    // Dropping below the cap starts the wait for a new life, and reaching it again ends the wait.
    EXPECT_TRUE(lives->runningCountdown);
    lives->AddLife();
    EXPECT_EQ(Lives(), 5);
    EXPECT_FALSE(lives->runningCountdown);

    GameData::SetItemCnt(ItemType::Live, 0);
    lives->StopCountdown();
    lives->RemoveLife();
    EXPECT_EQ(Lives(), 0);  // never below zero

    GameData::SetItemCnt(ItemType::Live, 3);
    lives->StartCountdown(50);
    lives->BuyVit(5);
    // Bought lives are added in full, 3 + 5 = 8, and no wait is needed from 5 upwards. The buy
    // handler receives the new total and then the amount added.
    EXPECT_EQ(Lives(), 8);  // beyond the cap
    EXPECT_FALSE(lives->runningCountdown);
    EXPECT_EQ(buys, (std::vector<std::pair<int, int>>{{8, 5}}));
}

TEST_F(LivesTest, RefillingCostsCoinsOnlyWhenThereAreEnough) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 1);
    // One coin short of the price, so the refill must change neither lives nor coins and must
    // leave the countdown running.
    GameData::SetItemCnt(ItemType::Coin, 899);
    lives->StartCountdown(100);
    lives->RefillLives();
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 899);
    EXPECT_TRUE(lives->runningCountdown);

    GameData::SetItemCnt(ItemType::Coin, 1000);
    lives->RefillLives();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), 100);
    EXPECT_FALSE(lives->runningCountdown);
    EXPECT_EQ(lives->CoinRefillCost(), 900);
}

TEST_F(LivesTest, QuittingCostsALifeOnlyDuringALevel) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 5);
    engine->RequestQuit();  // from the level map
    EXPECT_EQ(Lives(), 5);

    // A new run, quitting while the board is loaded.
    engine.reset();
    Restart();
    engine = std::make_unique<host::Engine>();
    engine->scenes().Register("GameScene", [](host::Scene& s) { s.CreateObject("GameScene"); });
    engine->scenes().LoadScene("GameScene");
    engine->Step(0);
    MakeManager();
    engine->RequestQuit();
    EXPECT_EQ(Lives(), 4);
    // Starting again reads the count back from the file, which shows that the loss was saved while
    // quitting.
    Restart();
    EXPECT_EQ(Lives(), 4);  // saved at once
}

TEST_F(LivesTest, TheDueMomentSurvivesARestartAndReturningFromTheBackgroundCatchesUp) {
    MakeManager();
    GameData::SetItemCnt(ItemType::Live, 2);
    lives->StartCountdown(600);

    // The first life was due after 600 seconds, so 1830 seconds are overdue. That gives 1830 div
    // 1800 + 1 = 2 lives and leaves 1800 - 30 = 1770 seconds.
    Advance(600s + 1800s + 30s);  // two lives due while the app was in the background
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(lives->timeSpan, 1770s);
}

TEST_F(LivesTest, CoinsAreBoughtAndSpent) {
    MakeManager();
    std::vector<int> updated;
    std::vector<std::pair<int, int>> bought;
    coins->Subscribe(this, [&](int n) { updated.push_back(n); });
    coins->onCoinsBuy.Add(this, [&](int now, int added) { bought.emplace_back(now, added); });
    GameData::SetItemCnt(ItemType::Coin, 100);
    coins->BuyCoins(50);
    EXPECT_EQ(coins->CurCount(), 150);
    EXPECT_EQ(bought, (std::vector<std::pair<int, int>>{{150, 50}}));
    coins->SpendCoins(500);
    EXPECT_EQ(coins->CurCount(), 0);
    // The subscriber hears of the spending only, with the count that remains. The purchase went to
    // onCoinsBuy alone.
    EXPECT_EQ(updated, std::vector<int>{0});
    coins->Unsubscribe(this);
    coins->SpendCoins(1);
    EXPECT_EQ(updated.size(), 1u);
}

TEST_F(LivesTest, DueMomentsReadBackExactly) {
    // The odd milliseconds would be lost if the moment were stored in whole seconds.
    const GameClock::TimePoint t = Now() + 1234ms;
    EXPECT_EQ(LivesSystem::DecodeMoment(LivesSystem::EncodeMoment(t)), t);
    // Spaces are refused on either side, although the standard number parsers such as strtoll skip
    // leading ones.
    EXPECT_FALSE(LivesSystem::DecodeMoment(" 123"));
    EXPECT_FALSE(LivesSystem::DecodeMoment("123 "));
}

}  // namespace
}  // namespace brixel
