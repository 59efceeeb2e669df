// The lives counter on the level map: the time to the next life, and "full" once the lives reach
// the cap, however they got there.
#include <gtest/gtest.h>

#include <string>

#include "config/BrixelManager.h"
#include "core/ItemType.h"
#include "core/LangProxy.h"
#include "flow/FlowFixture.h"
#include "flow/LevelScene.h"
#include "host/Prefs.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"
#include "screens/MapView.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

// Works on the real map: the scene is loaded, then the test reads the texts of its BarVit and
// drives the LivesSystem behind them. Both pointers are borrowed and set anew in SetUp.
class LivesCounter : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
        host::Prefs::SetInt("next_level", 3);
        engine->scenes().LoadScene(LEVEL_SCENE);
        Frames(2);
        host::Object* map = UIManager::Instance().FindBuiltUI(UIType::MapView);
        ASSERT_NE(map, nullptr);
        bar = map->GetComponentInChildren<BarVit>();
        ASSERT_NE(bar, nullptr);
        lives = Tessel::BrixelManager::Instance()->livesSystem.Get();
        ASSERT_NE(lives, nullptr);
    }
    std::string Timer() const { return bar->timerText->text; }
    static std::string Full() { return LangProxy::Instance().getText("LB_FULL"); }

    BarVit* bar = nullptr;
    LivesSystem* lives = nullptr;
};

TEST_F(LivesCounter, ShowsFullOnceTheLivesReachTheCap) {
    // Both ways run on one map, so each pass first puts the lives back to the cap before taking
    // one.
    for (const bool byCoins : {true, false}) {
        SCOPED_TRACE(byCoins ? "a refill for coins" : "the countdown's last life");
        GameData::SetItemCnt(ItemType::Live, lives->MaxCount());
        lives->RemoveLife();  // one below the cap: a countdown runs
        ASSERT_TRUE(lives->runningCountdown);
        RunFor(1.5f);
        EXPECT_NE(Timer(), Full());
        // An empty label would also differ from the full text, so the colon is asked for as well.
        EXPECT_NE(Timer().find(':'), std::string::npos) << Timer();

        if (byCoins) {
            // The purse holds exactly the price, so the refill can be paid.
            GameData::SetItemCnt(ItemType::Coin, lives->CoinRefillCost());
            lives->RefillLives();
        } else {
            // A countdown this short ends inside the wait, so the last life comes from the clock
            // and not from RefillLives.
            lives->StartCountdown(2);
            RunFor(3.5f);
        }
        EXPECT_EQ(GameData::GetItemCnt(ItemType::Live), lives->MaxCount());
        EXPECT_EQ(Timer(), Full());
        EXPECT_EQ(bar->livesText->text, std::to_string(lives->MaxCount()));
        // Runs on past the cap to catch a late countdown tick writing a time over the text.
        RunFor(2);
        EXPECT_EQ(Timer(), Full());  // and it stays so
    }
}

}  // namespace
}  // namespace brixel::testing
