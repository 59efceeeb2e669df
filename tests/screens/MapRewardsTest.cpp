// The reward features as the level map carries them: the wheel and free reward buttons, the
// wheel's red dot, the star box button on the map's canvas, the check-in button kept hidden, and
// gains shown one after another by the map's reward queue.
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/BrixelManager.h"
#include "config/LoginSystem.h"
#include "config/ZorvoConfig.h"
#include "core/ItemType.h"
#include "core/LangProxy.h"
#include "flow/FlowFixture.h"
#include "flow/LevelScene.h"
#include "host/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"
#include "screens/ItemWidgets.h"
#include "screens/MapView.h"
#include "screens/RewardViews.h"
#include "ui/ContextManager.h"
#include "ui/TipContext.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

// Tests enter the map through Enter, press its buttons with Click, and then read the result from
// two places: the context stack, which tells what is open, and the built views, which tell what
// they show.
class MapRewards : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        BootGameServices();
    }
    // The level is saved before the scene loads, so the map is built for it. The returned view is
    // still the current one after a second Enter: the star box test goes on using its first
    // reference and finds a new box in it.
    MapView& Enter(int nextLevel = 3) {
        host::Prefs::SetInt("next_level", nextLevel);
        engine->scenes().LoadScene(LEVEL_SCENE);
        Frames(3);
        EXPECT_EQ(Top(), &UIType::MapView);
        return *View<MapView>(UIType::MapView);
    }
    // Finds a screen by its type whether or not it is on top of the stack. The result is null when
    // the screen has not been built or does not carry a V.
    template <class V>
    static V* View(const UIType& type) {
        host::Object* o = UIManager::Instance().FindBuiltUI(type);
        return o ? o->GetComponent<V>() : nullptr;
    }
    // Compares the address of the UIType, not its name, so it must be given the shared constant.
    // It counts instead of answering yes or no, so a screen pushed twice shows up as 2.
    static int OnStack(const UIType& type) {
        const auto& stack = ContextManager::Instance().contexts();
        return int(
            std::count_if(stack.begin(), stack.end(), [&](const auto& c) { return c->ViewType == &type; }));
    }
    // Calls the handler directly, with no pointer event or raycast. That would also run a disabled
    // button, hence the check of interactable. A failed ASSERT leaves only this helper; the test
    // itself goes on.
    static void Click(host::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable);
        button->onClick();
    }
    // Reads the dot's own switch, not its visibility in the hierarchy, so the answer still means
    // something while the map view is popped or covered.
    static bool DotShown(const MapView& view) { return view.rewardLuckyRed->activeSelf(); }
};

TEST_F(MapRewards, TheWheelAndFreeRewardButtonsOpenTheirScreensOverTheMap) {
    // Pairs a member of MapView with the screen it opens. The member pointer lets each pass pick
    // its button from the view that its own Enter returned.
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
        // The screen closes itself, and the map must be on top again, which shows that it was laid
        // over the map and did not replace it.
        screen->UIPopSelf();
        Frames(2);
        EXPECT_EQ(Top(), &UIType::MapView);
    }
}

TEST_F(MapRewards, TheWheelsRedDotFollowsTheSpinsLeftOnEveryItemChange) {
    MapView& view = Enter();
    EXPECT_TRUE(DotShown(view));  // a fresh install has today's spins

    GameData::SetTodayLuckyCount(0);
    // The spins are set first; the coin change has nothing to do with them and only makes the map
    // read them again. Passing false keeps the reward popup out of the way.
    GameData::ChangeItemCnt(ItemType::Coin, 5, false);
    EXPECT_FALSE(DotShown(view));
    GameData::SetTodayLuckyCount(2);
    GameData::ChangeItemCnt(ItemType::Coin, -5, false);
    EXPECT_TRUE(DotShown(view));

    // Once the view has gone its listener has too; entering again reads the spins afresh.
    ContextManager::Instance().Pop(UIType::MapView);
    GameData::SetTodayLuckyCount(0);
    GameData::ChangeItemCnt(ItemType::Coin, 5, false);
    // No spins are left, yet the dot is still on: nobody was listening to the coin change. Only
    // the push below, which enters the view again, turns it off.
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
    // No frame runs between the closing and this check, so the dot has to be refreshed by the
    // return to the map itself.
    EXPECT_FALSE(DotShown(view));
}

TEST_F(MapRewards, AGainShownWithItsPopupOpensTheRewardViewOnceAndTheNextAfterIt) {
    Enter();
    // The balance at the start is remembered, so the sum at the end holds whatever a fresh install
    // owns.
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
    // The second gain must neither push another RewardView nor overwrite the amount on the open
    // one.
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x150");
    Frames(2);
    // One press does two things: it closes the first gain and opens the waiting one. No frame
    // passes before the checks, so the handover happens within the click, and the same view object
    // is filled again.
    Click(reward->okBtn.Get());
    ASSERT_EQ(Top(), &UIType::RewardView);
    EXPECT_EQ(OnStack(UIType::RewardView), 1);
    EXPECT_EQ(reward->oneItemPool->txt->text, "x40");
    Frames(2);
    Click(reward->okBtn.Get());
    EXPECT_EQ(Top(), &UIType::MapView);
    EXPECT_EQ(OnStack(UIType::RewardView), 0);
    // 100 + 150 + 40 = 290. The gain without a popup counts like the others, and closing the
    // popups adds nothing a second time.
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins + 290);
}

TEST_F(MapRewards, AGainAfterTheMapHasGoneIsNotShownByIt) {
    Enter();
    // A scene with nothing in it replaces the map without bringing in another screen that could
    // show the gain instead.
    engine->scenes().Register("Empty", [](host::Scene&) {});
    engine->scenes().LoadScene("Empty");
    Frames(2);
    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    EXPECT_EQ(OnStack(UIType::RewardView), 0);
}

TEST_F(MapRewards, TheBoardsPopupStackShowsGainsToo) {
    ASSERT_TRUE(LoadLevel(5));
    // The level loads over several frames, so the test waits for the game scene to become active,
    // with a limit of 5, before it sends gains.
    ASSERT_TRUE(RunUntil([&] { return Active() == GAME_SCENE; }, 5));
    Frames(2);
    GameData::ChangeItemCnt(ItemType::Coin, 60, true);
    // Sent with no frame after the first gain, so the queue has to hold it back even while the
    // first view has only just been opened.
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
    // Level 1 gives 3 stars and level 2 gives 2, which makes the 5 in front of the slash below.
    GameData::SetStarCount(1, 3);
    GameData::SetStarCount(2, 2);
    MapView& view = Enter();
    ASSERT_NE(view.rewardBox.Get(), nullptr);
    LevelScene* map = LevelScene::Current();
    ASSERT_NE(map, nullptr);
    // The parent is the map's canvas object and not the MapView, so the box belongs to the scene
    // and goes when the scene does.
    EXPECT_EQ(view.rewardBox->object().transform().parent(), &map->map->object().transform());
    const auto* table = zorvo::ZorvoConfig::getConfig();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(view.rewardBox->progressTxt->text, "5/" + std::to_string(table->rewardboxs(0).starcnt()));

    ButtonRewardBox* first = view.rewardBox.Get();
    // A host::Ref reads as null once its object is destroyed. The raw pointer could not tell that,
    // so the old box is watched through the Ref.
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
    // Pop and push enter the view again without loading the scene, so this checks the request made
    // by entering and not by the scene's start.
    ContextManager::Instance().Pop(UIType::MapView);
    ContextManager::PushContext(std::make_shared<MapContext>());
    EXPECT_TRUE(login->isRequesting);

    ASSERT_NE(view.loginReward.Get(), nullptr);
    Frames(2);
    const host::ui::CanvasGroup* group = view.loginReward->group.Get();
    ASSERT_NE(group, nullptr);
    // Alpha 0 alone would leave an unseen button that still takes presses. With interactable and
    // blocksRaycasts off as well, a press there passes through it.
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(view.loginReward->red->activeSelf());
}

TEST_F(MapRewards, TheStarBoxNeverCountsMoreStarsThanItHolds) {
    const auto& boxes = zorvo::ZorvoConfig::getConfig()->rewardboxs();
    int total = 0;
    // The stars of all boxes are added up, since each box needs its own number after the ones
    // before it have been collected.
    for (const auto& b : boxes) total += b.starcnt();
    const int last = boxes.Get(boxes.size() - 1).starcnt();
    // Past the table's total with nothing collected: the last box, full.
    for (int level = 1; 3 * (level - 1) < total + 10; ++level) GameData::SetStarCount(level, 3);
    ASSERT_GT(GameData::GetAllStarCount(), total);
    MapView& view = Enter();
    // The count is capped at what the box holds: a last box of 20 stars reads 20/20 however many
    // more there are, and its bar stops at 1.
    EXPECT_EQ(view.rewardBox->progressTxt->text, fmt::format("{0}/{0}", last));
    EXPECT_TRUE(view.rewardBox->isReward);
    EXPECT_FLOAT_EQ(view.rewardBox->progressImg->fillAmount, 1);
}

TEST_F(MapRewards, APressOnTheStarBoxBeforeItIsFullSaysWhatItGivesAndWhatIsMissing) {
    const auto& first = zorvo::ZorvoConfig::getConfig()->rewardboxs(0);
    GameData::SetStarCount(1, 3);
    GameData::SetStarCount(2, 2);
    MapView& view = Enter();
    ASSERT_FALSE(view.rewardBox->isReward);
    view.rewardBox->btn->onClick();
    Frames(2);
    // The cast gives null both for an empty stack and for another kind of context on top, so the
    // one check below covers both.
    auto tip = std::dynamic_pointer_cast<TipContext>(ContextManager::Instance().PeekOrNull());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(OnStack(UIType::RewardBoxView), 0);
    // The shipped first box: its coins and a row rocket.
    ASSERT_EQ(first.rewardtype(), zorvo::GameConfigRewardBox::LIST);
    // The player has 3 + 2 = 5 stars, so the tip must name the rest: a box of 20 would be 15
    // short.
    EXPECT_NE(tip->content.find(std::to_string(first.starcnt() - 5) + "颗星星"), std::string::npos)
        << tip->content;
    EXPECT_NE(tip->content.find(std::to_string(first.rewardcoin()) + "金币"), std::string::npos)
        << tip->content;
    EXPECT_NE(tip->content.find("横向火箭×1"), std::string::npos) << tip->content;

    // A random box names its booster as a surprise.
    zorvo::GameConfigRewardBox random;
    // Filled in by hand, so the wording for a random box is checked whatever the shipped table
    // contains.
    random.set_rewardcoin(150);
    random.set_rewardtype(zorvo::GameConfigRewardBox::RANDOM);
    EXPECT_EQ(RewardBoxContentsText(random), "150金币、随机道具×1");
    // The language is switched last because the texts checked above are the Chinese ones.
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(RewardBoxContentsText(first), fmt::format("{} coins, 1 × Row Rocket", first.rewardcoin()));
}

TEST_F(MapRewards, PurchasesFlyTheirNumberUpFromTheCounters) {
    MapView& view = Enter();
    auto* coins = view.object().GetComponentInChildren<BarCoin>();
    auto* lives = view.object().GetComponentInChildren<BarVit>();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(lives, nullptr);
    // Collects the numbers now flying beside a counter, looking under the counter's parent. The
    // whole list is returned, so a second number by mistake fails the comparison just as a missing
    // one does.
    auto flying = [](host::Object& counter) {
        std::vector<std::string> out;
        for (auto* n : counter.transform().parent()->object().GetComponentsInChildren<FlyUpNumber>())
            out.push_back(n->text->text);
        return out;
    };

    Tessel::BrixelManager::Instance()->coinsSystem->BuyCoins(50);
    Frames(1);
    EXPECT_EQ(flying(coins->coinText->object()), std::vector<std::string>{"+50"});
    // A tenth more than the flight takes, after which the number must have removed itself.
    RunFor(FlyUpNumber::SECONDS + 0.1f);
    EXPECT_TRUE(flying(coins->coinText->object()).empty());

    // A gain told on the bus flies up a moment later.
    GameData::ChangeItemCnt(ItemType::Coin, 30, false);
    Frames(1);
    // Right after a purchase one frame is enough to see the number; here it must not be there yet,
    // and it appears only within the next quarter second.
    EXPECT_TRUE(flying(coins->coinText->object()).empty());
    RunFor(0.25f);
    EXPECT_EQ(flying(coins->coinText->object()), std::vector<std::string>{"+30"});

    LivesSystem& system = *Tessel::BrixelManager::Instance()->livesSystem;
    GameData::SetItemCnt(ItemType::Live, 1);
    // The label is set by hand to match the count, so the text has a known start before the
    // purchase.
    lives->livesText->text = "1";
    system.BuyVit(2);
    EXPECT_EQ(flying(lives->livesText->object()), std::vector<std::string>{"+2"});
    // While buying is set, the label keeps its old text although the lives are bought. When the
    // number has flown, the flag drops and the label shows 1 + 2 = 3.
    EXPECT_TRUE(lives->buying);
    EXPECT_EQ(lives->livesText->text, "1");  // the count waits for the number
    RunFor(FlyUpNumber::SECONDS + 0.1f);
    EXPECT_FALSE(lives->buying);
    EXPECT_EQ(lives->livesText->text, "3");
}

TEST_F(MapRewards, TheSignPastTheLastLevelFitsItsBoardAndNothingFixedCoversIt) {
    // The two texts differ in length and in how they wrap, so each language is measured on a map
    // entered after the switch.
    for (const char* language : {"CHINESESIMPLIFIED", "ENGLISH"}) {
        SCOPED_TRACE(language);
        LangProxy::Instance().ChangeLanguage(language);
        MapView& view = Enter(ShippedLevelCount());
        LevelScene& map = *LevelScene::Current();
        map.scrollRect->SetVerticalNormalizedPosition(1);  // scrolled up to the end
        Frames(2);
        host::Object* sign = host::Object::Find("ComingSoon");
        ASSERT_NE(sign, nullptr);
        auto* text = sign->transform().Find("Text")->object().GetComponent<host::ui::Text>();
        EXPECT_EQ(text->text, LangProxy::Instance().getText("LB_NO_LEVEL"));
        const host::Vec2 box = host::ui::RectOf(text->object()).Size();
        int widest = 0;
        // The lines are laid out at the font size the text resolves to and wrapped at the box's
        // width, so the check sees what is drawn.
        for (const auto& line : text->LayoutLines(int(text->ResolvedFontSize()), int(box.x)))
            widest = std::max(widest, line.width);
        EXPECT_LE(widest, box.x);
        EXPECT_LE(text->PreferredHeight(), box.y);

        const host::Rect board = host::ui::RectOf(*sign).ScreenRect();
        EXPECT_GE(board.y, 0);  // all of it on the screen
        // The star box and the side buttons stay where they are while the map scrolls: the sign
        // keeps out of their columns.
        for (host::Object* fixed :
             {&view.rewardBox->object(), &view.rewardLuckyBtn->object(), &view.freeRewardView->object()}) {
            const host::Rect r = host::ui::RectOf(*fixed).ScreenRect();
            // Only the horizontal spans are compared, since scrolling changes the height. A board
            // from 100 to 400 passes beside a button starting at 420, but fails with one from 390
            // to 450.
            EXPECT_TRUE(board.x + board.w <= r.x || r.x + r.w <= board.x) << fixed->name;
        }
    }
}

// The map drawn by the software renderer, kept next to the build (map_rewards*.png) for a look: the
// new buttons are really drawn, and the wheel opened from the map covers it.
struct Rgb {
    // Plain ints leave room for -1, which no pixel can have, and let sums such as b + 80 go past
    // 255 without wrapping.
    int r, g, b;
};

class MapRewardsDrawn : public MapRewards {
  protected:
    // Saves the screen, reads the file back and returns the colour at one pixel. The point must
    // lie inside the picture, and a repeated name overwrites the earlier shot.
    Rgb Shot(const std::string& name, host::Vec2 at) {
        Frames(2);
        const std::string png =
            (std::filesystem::path(BRIXEL_BUILD_ASSET_DIR).parent_path() / (name + ".png")).string();
        EXPECT_TRUE(engine->SaveScreenshot(png));
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw == nullptr) return {-1, -1, -1};
        // The picture is brought to one format of four bytes per pixel, whatever depth the file
        // was loaded with; the offset below relies on that.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        Uint32 px = 0;
        // Rows are stepped by pitch, because a row may be padded beyond its pixels. The point {4,
        // 4} lies 4 * pitch + 16 bytes in.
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
    // The sample point is a little below the icon's middle: 4 pixels for an icon 100 high.
    const host::Vec2 hub = CentreOf(*icon) + host::Vec2{0, host::ui::RectOf(*icon).ScreenRect().h * 0.04f};
    const Rgb gold = Shot("map_rewards", hub);
    EXPECT_GT(gold.r, 180);
    // Brightness alone would let white pass, so red must also stand well above blue.
    EXPECT_GT(gold.r, gold.b + 80);
    const Rgb red = Shot("map_rewards", CentreOf(*view.rewardLuckyRed));
    EXPECT_GT(red.r, red.g + 80);

    Click(view.rewardLuckyBtn.Get());
    RunFor(0.5f);
    // The wheel's shade darkens the meadow at the corner.
    const Rgb shaded = Shot("map_rewards_wheel", {4, 4});
    // The three channels together could reach 765, so a sum under 200 means a dark corner.
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 200);
}

}  // namespace
}  // namespace brixel::testing
