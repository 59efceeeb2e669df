// The reward features as the level map carries them: the wheel and free reward buttons, the
// wheel's red dot, the star box button on the map's canvas, the check-in button kept hidden, and
// gains shown one after another by the map's reward queue.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/LoginSystem.h"
#include "config/ZorvoConfig.h"
#include "core/ItemType.h"
#include "flow/FlowFixture.h"
#include "flow/LevelScene.h"
#include "host/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/MapView.h"
#include "screens/RewardViews.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

class MapRewards : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
    }
    MapView& Enter(int nextLevel = 3) {
        host::Prefs::SetInt("next_level", nextLevel);
        engine->scenes().LoadScene(LEVEL_SCENE);
        Frames(3);
        EXPECT_EQ(Top(), &UIType::MapView);
        return *View<MapView>(UIType::MapView);
    }
    template <class V>
    static V* View(const UIType& type) {
        host::Object* o = UIManager::Instance().FindBuiltUI(type);
        return o ? o->GetComponent<V>() : nullptr;
    }
    static int OnStack(const UIType& type) {
        const auto& stack = ContextManager::Instance().contexts();
        return int(
            std::count_if(stack.begin(), stack.end(), [&](const auto& c) { return c->ViewType == &type; }));
    }
    static void Click(host::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable);
        button->onClick();
    }
    static bool DotShown(const MapView& view) { return view.rewardLuckyRed->activeSelf(); }
};

TEST_F(MapRewards, TheWheelAndFreeRewardButtonsOpenTheirScreensOverTheMap) {
    struct Case {
        host::Ref<host::ui::Button> MapView::*button;
        const UIType* screen;
    };
    for (const Case& c : {Case{&MapView::rewardLuckyBtn, &UIType::RewardLuckyView},
                          Case{&MapView::freeRewardView, &UIType::FreeRewardView}}) {
        MapView& view = Enter();
        Click((view.*c.button).Get());
        Frames(2);
        EXPECT_EQ(Top(), c.screen) << c.screen->Name;
        BaseView* screen = View<BaseView>(*c.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->object().activeInHierarchy());
        screen->UIPopSelf();
        Frames(2);
        EXPECT_EQ(Top(), &UIType::MapView);
    }
}

TEST_F(MapRewards, TheWheelsRedDotFollowsTheSpinsLeftOnEveryItemChange) {
    MapView& view = Enter();
    EXPECT_TRUE(DotShown(view));  // a fresh install has today's spins

    GameData::SetTodayLuckyCount(0);
    GameData::ChangeItemCnt(ItemType::Coin, 5, false);
    EXPECT_FALSE(DotShown(view));
    GameData::SetTodayLuckyCount(2);
    GameData::ChangeItemCnt(ItemType::Coin, -5, false);
    EXPECT_TRUE(DotShown(view));

    // Once the view has gone its listener has too; entering again reads the spins afresh.
    ContextManager::Instance().Pop(UIType::MapView);
    GameData::SetTodayLuckyCount(0);
    GameData::ChangeItemCnt(ItemType::Coin, 5, false);
    EXPECT_TRUE(DotShown(view));
    ContextManager::PushContext(std::make_shared<MapContext>());
    EXPECT_FALSE(DotShown(view));
}

TEST_F(MapRewards, ASpinOnALastRedPacketSegmentHidesTheDotWhenTheWheelCloses) {
    MapView& view = Enter();
    Click(view.rewardLuckyBtn.Get());
    Frames(2);
    // No item changes for a red packet: only coming back to the map tells it.
    GameData::SetTodayLuckyCount(0);
    View<BaseView>(UIType::RewardLuckyView)->UIPopSelf();
    EXPECT_FALSE(DotShown(view));
}

TEST_F(MapRewards, AGainShownWithItsPopupOpensTheRewardViewOnceAndTheNextAfterIt) {
    Enter();
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    GameData::ChangeItemCnt(ItemType::Coin, 100, false);  // no popup asked for
    EXPECT_EQ(OnStack(UIType::RewardView), 0);

    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    ASSERT_EQ(Top(), &UIType::RewardView);
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    auto* reward = View<RewardView>(UIType::RewardView);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->oneItemPool->shown, ItemType::Coin);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x150");

    GameData::ChangeItemCnt(ItemType::Coin, 40, true);  // waits for the first to close
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x150");
    Frames(2);
    Click(reward->okBtn.Get());
    ASSERT_EQ(Top(), &UIType::RewardView);
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x40");
    Frames(2);
    Click(reward->okBtn.Get());
    EXPECT_EQ(Top(), &UIType::MapView);
    EXPECT_EQ(OnStack(UIType::RewardView), 0);
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins + 290);
}

TEST_F(MapRewards, AGainAfterTheMapHasGoneIsNotShownByIt) {
    Enter();
    engine->scenes().Register("Empty", [](host::Scene&) {});
    engine->scenes().LoadScene("Empty");
    Frames(2);
    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    EXPECT_EQ(OnStack(UIType::RewardView), 0);
}

TEST_F(MapRewards, TheBoardsPopupStackShowsGainsToo) {
    ASSERT_TRUE(LoadLevel(5));
    ASSERT_TRUE(RunUntil([&] { return Active() == GAME_SCENE; }, 5));
    Frames(2);
    GameData::ChangeItemCnt(ItemType::Coin, 60, true);
    GameData::ChangeItemCnt(ItemType::Coin, 70, true);
    EXPECT_EQ(Top(), &UIType::RewardView);
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    auto* reward = View<RewardView>(UIType::RewardView);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x60");
    Click(reward->okBtn.Get());
    EXPECT_EQ(reward->oneItemPool->txt->text, "x70");
}

TEST_F(MapRewards, TheStarBoxSitsOnTheMapsCanvasAndIsMadeAgainWithEachMap) {
    GameData::SetStarCount(1, 3);
    GameData::SetStarCount(2, 2);
    MapView& view = Enter();
    ASSERT_NE(view.rewardBox.Get(), nullptr);
    LevelScene* map = LevelScene::Current();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(view.rewardBox->object().transform().parent(), &map->map->object().transform());
    const auto* table = zorvo::ZorvoConfig::getConfig();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(view.rewardBox->progressTxt->text, "5/" + std::to_string(table->rewardboxs(0).starcnt()));

    ButtonRewardBox* first = view.rewardBox.Get();
    host::Ref<ButtonRewardBox> old = first;
    Enter();
    EXPECT_EQ(old.Get(), nullptr);  // gone with the old map
    ASSERT_NE(view.rewardBox.Get(), nullptr);
    EXPECT_EQ(view.rewardBox->object().transform().parent(),
              &LevelScene::Current()->map->object().transform());
}

TEST_F(MapRewards, EnteringAsksForTheCheckInDataAndItsButtonStaysHiddenAndDeaf) {
    MapView& view = Enter();
    LoginSystem* login = LoginSystem::Instance();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isRequesting);
    login->OnCheckHistory();
    ContextManager::Instance().Pop(UIType::MapView);
    ContextManager::PushContext(std::make_shared<MapContext>());
    EXPECT_TRUE(login->isRequesting);

    ASSERT_NE(view.loginReward.Get(), nullptr);
    Frames(2);
    const host::ui::CanvasGroup* group = view.loginReward->group.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(view.loginReward->red->activeSelf());
}

// The map drawn by the software renderer, kept next to the build (map_rewards*.png) for a look: the
// new buttons are really drawn, and the wheel opened from the map covers it.
struct Rgb {
    int r, g, b;
};

class MapRewardsDrawn : public MapRewards {
  protected:
    Rgb Shot(const std::string& name, host::Vec2 at) {
        Frames(2);
        const std::string png =
            (std::filesystem::path(BRIXEL_BUILD_ASSET_DIR).parent_path() / (name + ".png")).string();
        EXPECT_TRUE(engine->SaveScreenshot(png));
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw == nullptr) return {-1, -1, -1};
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        Uint32 px = 0;
        std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + int(at.y) * s->pitch + int(at.x) * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        SDL_FreeSurface(s);
        return {r, g, b};
    }
    static host::Vec2 CentreOf(host::Object& o) { return host::ui::RectOf(o).ScreenRect().Center(); }
};

TEST_F(MapRewardsDrawn, TheWheelButtonWithItsDotAndTheWheelOpenedFromIt) {
    MapView& view = Enter(12);
    // The wheel's hub is gold, its dot red, both over the green meadow.
    host::Transform* iconTf = view.rewardLuckyBtn->object().transform().Find("Icon");
    ASSERT_NE(iconTf, nullptr);
    host::Object* icon = &iconTf->object();
    ASSERT_NE(icon, nullptr);
    const host::Vec2 hub = CentreOf(*icon) + host::Vec2{0, host::ui::RectOf(*icon).ScreenRect().h * 0.04f};
    const Rgb gold = Shot("map_rewards", hub);
    EXPECT_GT(gold.r, 180);
    EXPECT_GT(gold.r, gold.b + 80);
    const Rgb red = Shot("map_rewards", CentreOf(*view.rewardLuckyRed));
    EXPECT_GT(red.r, red.g + 80);

    Click(view.rewardLuckyBtn.Get());
    RunFor(0.5f);
    // The wheel's shade darkens the meadow at the corner.
    const Rgb shaded = Shot("map_rewards_wheel", {4, 4});
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 200);
}

}  // namespace
}  // namespace brixel::testing
