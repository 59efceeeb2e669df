/*
 * Runs the reward screens against the loaded configuration table. A typical test changes GameData
 * or pushes a context on the view stack, finds the live view through its UIType, clicks its
 * buttons, lets frames or seconds pass, and compares labels, visibility and item counts with the
 * table. Item gains passed with a true flag become popups through the fixture's reward queue, so a
 * test without the queue sees gains but no popup. A second fixture at the end adds a camera, saves
 * screenshots and checks chosen pixels.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "config/LoginSystem.h"
#include "config/RewardRules.h"
#include "config/ZorvoConfig.h"
#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Camera.h"
#include "host/Random.h"
#include "host/Zlib.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/GameData.h"
#include "screens/EndScreens.h"
#include "screens/LoginRewardView.h"
#include "screens/LuckyViews.h"
#include "screens/RewardContexts.h"
#include "screens/RewardQueue.h"
#include "screens/RewardScreens.h"
#include "screens/RewardViews.h"
#include "screens/VideoOffer.h"
#include "ui/TipContext.h"
#include "ui/ViewFixture.h"

namespace brixel {
namespace {

using testing::ViewFixture;

// The game's reward screens over the shipped configuration table, with the reward queue a scene
// of the puzzle layer would own.
class RewardViewsTest : public ViewFixture {
  protected:
    // The order matters: the views are registered and the table is loaded before the queue exists.
    // Init reports through a callback, so two frames pass before done is checked. A failed ASSERT
    // here makes gtest skip the test body, which lets Table() dereference the configuration
    // without a check. The fixed seed makes random draws repeat from run to run.
    void SetUp() override {
        ViewFixture::SetUp();
        host::Random::Seed(11);
        RegisterRewardViews();
        bool done = false;
        zorvo::ZorvoConfig::Instance().Init([&] { done = true; });
        Frames(2);
        ASSERT_TRUE(done);
        ASSERT_NE(zorvo::ZorvoConfig::getConfig(), nullptr);
        queue = std::make_unique<RewardQueue>();
    }
    // The queue goes first, while the base fixture it was built on is still up.
    void TearDown() override {
        queue.reset();
        ViewFixture::TearDown();
    }

    // Null when the type has no view object yet. The object outlives its place on the stack, so a
    // pointer from here can still be read after the screen has closed.
    template <class V>
    static V* View(const UIType& type) {
        host::Object* o = ViewObject(type);
        return o ? o->GetComponent<V>() : nullptr;
    }
    // True only for the view on top: one covered by a tip or another popup does not count, even if
    // it is still drawn. Types are compared by address, so each UIType has to be a single shared
    // object.
    static bool Showing(const UIType& type) {
        host::Object* o = ViewObject(type);
        return o && o->activeInHierarchy() && Stack().PeekOrNull() && Stack().PeekOrNull()->ViewType == &type;
    }
    // Calls the handler directly, with no pointer position or raycast, so it also works on a
    // button that lies under another view. The ASSERTs leave only this helper: after a failure the
    // calling test is marked failed but runs on.
    static void Click(host::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable) << button->object().name << " is disabled";
        button->onClick();
    }
    static const zorvo::GameConfigAll& Table() { return *zorvo::ZorvoConfig::getConfig(); }
    // The tip on top says that no video can be shown now.
    static bool NoVideoTipShown() {
        // The cast gives null for an empty stack or another kind of context. The last comparison
        // rejects a tip that shows the bare text key, which would otherwise pass if the lookup
        // handed the key back untranslated.
        auto tip = std::dynamic_pointer_cast<TipContext>(Stack().PeekOrNull());
        return tip && tip->content == LangProxy::Instance().getText(NO_VIDEO_TIP) &&
               tip->content != NO_VIDEO_TIP;
    }

    // Held by pointer so that a test can drop it, to play a scene without popups, and make a new
    // one later.
    std::unique_ptr<RewardQueue> queue;
};

// Two separate changes make two queue entries. The first opens the popup at once and the second
// waits until the first is confirmed.
TEST_F(RewardViewsTest, TheRewardViewShowsEachQueuedGainInTurn) {
    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    GameData::ChangeItemCnt(ItemType::Dynamite, 2, true);
    ASSERT_TRUE(Showing(UIType::RewardView));
    auto* view = View<RewardView>(UIType::RewardView);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->oneItemPool->object().activeSelf());
    EXPECT_FALSE(view->multiRoot->activeSelf());
    EXPECT_EQ(view->oneItemPool->shown, ItemType::Coin);
    EXPECT_EQ(view->oneItemPool->txt->text, "x150");
    EXPECT_NE(view->oneItemPool->icon->picture, nullptr);

    // The pointer form of any_cast yields null on another payload type instead of throwing, so
    // CLOSE_UI messages that carry something else are passed over, as are those for other views.
    int closes = 0;
    auto listener = [&](const std::any& a) {
        const auto* type = std::any_cast<const UIType*>(&a);
        if (type && *type == &UIType::RewardView) ++closes;
    };
    // A listener is named by a member function and an object, so the lambda needs this wrapper.
    // RemoveListener below must be given the same pair.
    struct Counter {
        std::function<void(const std::any&)> fn;
        void On(const std::any& a) { fn(a); }
    } counter{listener};
    Message::AddListener<&Counter::On>(MsgType::CLOSE_UI, &counter);

    Click(view->okBtn.Get());
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(Showing(UIType::RewardView));  // the second gain, in the same view
    EXPECT_EQ(view->oneItemPool->shown, ItemType::Dynamite);
    EXPECT_EQ(view->oneItemPool->txt->text, "x2");
    Click(view->okBtn.Get());
    // One close message per gain: the first came although the view stayed up to show the second.
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(queue->RewardViewOpen());
    EXPECT_FALSE(ViewObject(UIType::RewardView)->activeSelf());
    Message::RemoveListener<&Counter::On>(MsgType::CLOSE_UI, &counter);
}

// A list passed in one call is one queue entry: one popup with three slots, not three popups in
// turn.
TEST_F(RewardViewsTest, SeveralItemsAtOnceGetOneSlotEach) {
    GameData::ChangeItemCnt({{ItemType::Coin, 30}, {ItemType::VerticalBomb, 1}, {ItemType::ColorBomb, 1}},
                            true);
    auto* view = View<RewardView>(UIType::RewardView);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->oneItemPool->object().activeSelf());
    ASSERT_TRUE(view->multiRoot->activeSelf());
    std::vector<std::pair<ItemType, std::string>> shown;
    host::Transform& row = view->multiRoot->transform();
    for (int i = 0; i < row.childCount(); ++i) {
        host::Object& child = row.GetChild(i).object();
        // Slots are pooled, so a child that is not in use stays in the row, inactive, and must be
        // skipped.
        if (!child.activeSelf()) continue;
        auto* item = child.GetComponent<RewardBoxItem>();
        shown.emplace_back(item->shown, item->txt->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::pair<ItemType, std::string>>{
                  {ItemType::Coin, "x30"}, {ItemType::VerticalBomb, "x1"}, {ItemType::ColorBomb, "x1"}}));

    // A smaller change reuses the slots and hides the rest.
    Click(view->okBtn.Get());
    // Still the list form, so even a single item goes into the row and not into the one-item slot.
    GameData::ChangeItemCnt({{ItemType::Live, 1}}, true);
    int visible = 0;
    // activeSelf ignores the parents, so this counts the slots that are switched on. Three
    // children with one active means that two were hidden and none was added or destroyed.
    for (int i = 0; i < row.childCount(); ++i) visible += row.GetChild(i).object().activeSelf() ? 1 : 0;
    EXPECT_EQ(row.childCount(), 3);
    EXPECT_EQ(visible, 1);
}

// ---------------------------------------------------------------------------------------------
// Lucky wheel

TEST_F(RewardViewsTest, TheFirstSpinIsFreeStopsOnSegmentOneAndUsesADailySpin) {
    const int max = MaxLuckyCount();
    ASSERT_GT(max, 0);
    // Table entries count from 0 and wheel segments from 1, so entry 0 is segment 1, where the
    // first spin has to stop.
    const auto& first = Table().rewardluckys(0);
    // Read before the spin, and for the item kind the table names, so the check below does not
    // depend on which reward comes first.
    const int coins = GameData::GetItemCnt(ItemType(first.rewardtypes()));
    Stack().Push(std::make_shared<RewardLuckyContext>());
    auto* wheel = View<RewardLuckyView>(UIType::RewardLuckyView);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->countTxt->text, fmt::format("{}/{}", max, max));
    EXPECT_TRUE(wheel->freeViewBtn->activeSelf());
    EXPECT_FALSE(wheel->adViewBtn->activeSelf());
    ASSERT_EQ(wheel->itemPools.size(), size_t(Table().rewardluckys_size()));

    // Start and close are both locked while the arrow turns, so a second spin cannot begin and the
    // wheel cannot be closed halfway.
    Click(wheel->startBtn.Get());
    EXPECT_TRUE(wheel->spinning());
    EXPECT_FALSE(wheel->startBtn->interactable);
    EXPECT_FALSE(wheel->mCloseBtn->interactable);
    // Stops half a second short of the end. The next 0.6 s carries the clock 0.1 s past
    // SPIN_SECONDS, when the prize has been paid.
    RunFor(RewardLuckyView::SPIN_SECONDS - 0.5f);
    EXPECT_TRUE(Showing(UIType::RewardLuckyView));  // still turning
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(wheel->arrowTf->transform().localRotation, WheelAngle(1, Table().rewardluckys_size()));

    EXPECT_EQ(GameData::GetItemCnt(ItemType(first.rewardtypes())), coins + GrantAmount(first.value()));
    EXPECT_EQ(GameData::TodayLuckyCount(), max - 1);
    // False means that the free spin has been used, the reverse of what the name suggests. Other
    // tests set it to false to get past the free spin.
    EXPECT_FALSE(GameData::HasFinishLucky());
    // The reward popup shows the win; the wheel is gone until it closes, then comes back.
    ASSERT_TRUE(Showing(UIType::RewardView));
    // Searches the whole stack: the wheel's context has been taken off, not just covered by the
    // popup.
    EXPECT_FALSE(std::any_of(Stack().contexts().begin(), Stack().contexts().end(),
                             [](const auto& c) { return c->ViewType == &UIType::RewardLuckyView; }));
    Click(View<RewardView>(UIType::RewardView)->okBtn.Get());
    ASSERT_TRUE(Showing(UIType::RewardLuckyView));
    // The pointer from before the spin is still good, since the returning wheel uses the same view
    // object. The free spin is gone, so the button now offers a video.
    EXPECT_TRUE(wheel->adViewBtn->activeSelf());
    EXPECT_EQ(wheel->countTxt->text, fmt::format("{}/{}", max - 1, max));
}

// The wheel leaves the stack only for a popup that will bring it back. With no queue there is no
// popup, so it must stay, and no request to reopen it may be left behind.
TEST_F(RewardViewsTest, WithoutARewardPopupTheWheelStaysAndNoLaterPopupBringsItBack) {
    queue.reset();  // a scene that shows no reward popups
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    Stack().Push(std::make_shared<RewardLuckyContext>());
    auto* wheel = View<RewardLuckyView>(UIType::RewardLuckyView);
    Click(wheel->startBtn.Get());
    RunFor(RewardLuckyView::SPIN_SECONDS + 0.1f);
    EXPECT_GT(GameData::GetItemCnt(ItemType::Coin), coins);
    EXPECT_TRUE(Showing(UIType::RewardLuckyView));
    Click(wheel->mCloseBtn.Get());
    ASSERT_FALSE(Showing(UIType::RewardLuckyView));

    // A new queue and an unrelated gain: closing this popup has to leave the stack empty. A
    // leftover request would put the wheel there.
    queue = std::make_unique<RewardQueue>();
    GameData::ChangeItemCnt(ItemType::Coin, 10, true);
    Click(View<RewardView>(UIType::RewardView)->okBtn.Get());
    EXPECT_EQ(Stack().PeekOrNull(), nullptr);
}

TEST_F(RewardViewsTest, ASpentDayRefusesAndTheNextDayRefillsButVideosAreNotShown) {
    // Puts the player past the free first spin, so the next day's attempt has to ask for a video.
    GameData::SetHasFinishLucky(false);
    GameData::TodayLuckyCount();  // today's refill happens on the first read
    // Set after that first read, because a refill that came later would overwrite the zero.
    GameData::SetTodayLuckyCount(0);
    Stack().Push(std::make_shared<RewardLuckyContext>());
    auto* wheel = View<RewardLuckyView>(UIType::RewardLuckyView);
    ASSERT_NE(wheel, nullptr);
    const float before = wheel->arrowTf->transform().localRotation;

    // With no spins left the press only opens a tip, and the arrow does not start.
    Click(wheel->startBtn.Get());
    ASSERT_NE(Stack().PeekOrNull(), nullptr);
    auto tip = std::dynamic_pointer_cast<TipContext>(Stack().PeekOrNull());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->content, LangProxy::Instance().getText("LB_TODAY_LUCKY_COUNT_OF_LESS"));
    EXPECT_FALSE(wheel->spinning());

    // A new local day refills the spins; a paid spin asks for a video, which is refused.
    Advance(std::chrono::hours(24));
    EXPECT_EQ(GameData::TodayLuckyCount(), MaxLuckyCount());
    const auto coins = GameData::GetItemCnt(ItemType::Coin);
    // The tip may still lie on top, but Click calls the handler directly and still reaches the
    // wheel.
    Click(wheel->startBtn.Get());
    // Longer than a whole spin, so the unchanged angle, count and coins show that none was
    // started, not that one is still running.
    RunFor(RewardLuckyView::SPIN_SECONDS + 0.5f);
    EXPECT_FALSE(wheel->spinning());
    EXPECT_FLOAT_EQ(wheel->arrowTf->transform().localRotation, before);
    EXPECT_EQ(GameData::TodayLuckyCount(), MaxLuckyCount());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins);
}

TEST_F(RewardViewsTest, ARedPacketSegmentCountsAsASpinAndKeepsTheWheelOpen) {
    // A table whose first segment is a red packet, as the configuration may carry one.
    zorvo::GameConfigAll all = Table();
    // Works on a copy of the table. LoadData expects deflated protobuf bytes, so the copy is
    // serialised and compressed before it replaces the loaded configuration.
    all.mutable_rewardluckys(0)->set_rewardtypes(int(ItemType::RedPack));
    std::string bytes;
    ASSERT_TRUE(all.SerializeToString(&bytes));
    ASSERT_TRUE(zorvo::ZorvoConfig::Instance().LoadData(
        host::Zlib::Deflate(std::vector<uint8_t>(bytes.begin(), bytes.end()))));
    // This read also does the day's refill, so the count to compare with is settled before the
    // wheel opens.
    const int max = GameData::TodayLuckyCount();
    Stack().Push(std::make_shared<RewardLuckyContext>());
    auto* wheel = View<RewardLuckyView>(UIType::RewardLuckyView);
    // A red packet segment shows the placeholder kind and no amount, so the wheel does not tell in
    // advance what is inside.
    EXPECT_EQ(wheel->itemPools[0]->shown, ItemType::UnkonwRedPack);
    EXPECT_EQ(wheel->itemPools[0]->txt->text, "");
    Click(wheel->startBtn.Get());
    RunFor(RewardLuckyView::SPIN_SECONDS + 0.1f);
    // The spin is used up although no popup opens. The wheel therefore has nothing to come back
    // from: it stays up and unlocks its start button.
    EXPECT_EQ(GameData::TodayLuckyCount(), max - 1);
    EXPECT_TRUE(Showing(UIType::RewardLuckyView));
    EXPECT_FALSE(queue->RewardViewOpen());
    EXPECT_TRUE(wheel->startBtn->interactable);
}

// ---------------------------------------------------------------------------------------------
// Star boxes

TEST_F(RewardViewsTest, AFullBoxOpensOnceAndGivesItsContentsWithoutThePopup) {
    const auto& box1 = Table().rewardboxs(0);
    // Made while there are no stars, so what it shows later comes from its refreshes on star
    // changes.
    ButtonRewardBox* button = ButtonRewardBox::Make(UIManager::CreateInterfaceRoot(), {0.5f, 0.5f}, {});
    // One star short of the first box.
    for (int stars = box1.starcnt() - 1, level = 1; stars > 0; stars -= 3, ++level)
        GameData::SetStarCount(level, std::min(3, stars));
    // The loop fills levels from 1 with at most three stars each. A target of 8, for example,
    // gives 3, 3 and 2.
    ASSERT_EQ(GameData::GetAllStarCount(), box1.starcnt() - 1);
    EXPECT_FALSE(button->isReward);
    EXPECT_FALSE(button->redObj->activeSelf());
    EXPECT_EQ(button->progressTxt->text, fmt::format("{}/{}", box1.starcnt() - 1, box1.starcnt()));
    // One star short, so the press must not open the box. The view object is null because nothing
    // has created it yet.
    button->OnClick();
    EXPECT_EQ(ViewObject(UIType::RewardBoxView), nullptr);

    // A level of its own, since setting a level's stars replaces its count: reusing level 1 would
    // not add one to the total.
    GameData::SetStarCount(101, 1);  // ON_STAR_CHANGE refreshes the button
    ASSERT_TRUE(button->isReward);
    EXPECT_TRUE(button->redObj->activeSelf());
    EXPECT_FLOAT_EQ(button->progressImg->fillAmount, 1);
    button->OnClick();
    ASSERT_TRUE(Showing(UIType::RewardBoxView));
    auto* view = View<RewardBoxView>(UIType::RewardBoxView);
    const auto expected = zorvo::ZorvoConfig::GetRewardDic(box1);
    EXPECT_EQ(view->rewardDic, expected);
    EXPECT_TRUE(view->page1->activeSelf());
    EXPECT_FALSE(view->page2->activeSelf());

    // Taken before the box is opened, so a grant made too early, during the shake, would not go
    // unnoticed in the final sums.
    std::map<ItemType, int> before;
    for (const auto& [kind, amount] : expected) before[kind] = GameData::GetItemCnt(kind);
    Click(view->openBtn.Get());
    // Close is locked during the shake. The pages change over once SHAKE_SECONDS have passed.
    EXPECT_FALSE(view->closeBtn->interactable);
    RunFor(RewardBoxView::SHAKE_SECONDS + 0.1f);
    EXPECT_FALSE(view->page1->activeSelf());
    EXPECT_TRUE(view->page2->activeSelf());
    // One visible slot per kind in the dictionary. Slots beyond that number must be hidden.
    int visibleSlots = 0;
    for (auto& slot : view->rewardItems) visibleSlots += slot->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(visibleSlots, int(expected.size()));

    Click(view->getBtn.Get());
    view->Collect();  // a second press after the screen left gives nothing more
    for (const auto& [kind, amount] : expected)
        EXPECT_EQ(GameData::GetItemCnt(kind), before[kind] + int(amount)) << host::EnumName(kind);
    // A collected box is recorded by its star count, not by its index in the table.
    EXPECT_EQ(GameData::Prefs().starRewardBoxs, std::vector<int>{box1.starcnt()});
    EXPECT_FALSE(queue->RewardViewOpen());  // collected without the reward popup
    EXPECT_FALSE(Showing(UIType::RewardBoxView));
    // ON_STAR_REWARD_BOX refreshed the button: nothing towards a box until the next star, which
    // counts towards box 2.
    EXPECT_FALSE(button->isReward);
    EXPECT_FALSE(button->redObj->activeSelf());
    EXPECT_EQ(button->progressTxt->text, fmt::format("0/{}", box1.starcnt()));
    // The total is now box 1's count plus one. The label shows just the part beyond box 1, so it
    // reads 1 over box 2's count.
    GameData::SetStarCount(102, 1);
    EXPECT_EQ(button->progressTxt->text, fmt::format("1/{}", Table().rewardboxs(1).starcnt()));
    const auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "audio/GameUI/chest_collect"), clips.end());
}

// The context is pushed directly, so no stars are needed. Closing before the box is opened grants
// nothing and records nothing.
TEST_F(RewardViewsTest, ClosingAClosedBoxGivesNothing) {
    const auto& box1 = Table().rewardboxs(0);
    Stack().Push(std::make_shared<RewardBoxContext>(box1, box1.starcnt()));
    auto* view = View<RewardBoxView>(UIType::RewardBoxView);
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    Click(view->closeBtn.Get());
    EXPECT_FALSE(Showing(UIType::RewardBoxView));
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins);
    EXPECT_TRUE(GameData::Prefs().starRewardBoxs.empty());
}

// ---------------------------------------------------------------------------------------------
// Free reward and check-in

TEST_F(RewardViewsTest, TheFreeRewardOpensOnItsFirstPageAndGrantsNothingWithoutVideos) {
    Stack().Push(std::make_shared<FreeRewardContext>());
    auto* view = View<FreeRewardView>(UIType::FreeRewardView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->page, 0);
    EXPECT_TRUE(view->pages[0]->activeSelf());
    EXPECT_FALSE(view->pages[1]->activeSelf());
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    Click(view->adGet.Get());
    Frames(5);
    EXPECT_EQ(view->page, 0);
    EXPECT_TRUE(NoVideoTipShown());          // the refusal is said, not swallowed
    EXPECT_TRUE(view->adGet->interactable);  // and the button still answers
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins);
    // Still true because nothing was granted. Like the lucky flag, it drops to false once the
    // reward has been given.
    EXPECT_TRUE(GameData::HasFinishFreeReward());
}

TEST_F(RewardViewsTest, TheWheelsVideoSpinSaysNoVideoIsAvailableAndSpinsNothing) {
    GameData::SetHasFinishLucky(false);  // the free first spin is used
    Stack().Push(std::make_shared<RewardLuckyContext>());
    auto* view = View<RewardLuckyView>(UIType::RewardLuckyView);
    ASSERT_NE(view, nullptr);
    // Reading the count does the day's refill now, so a later change could only come from the
    // press.
    const int spins = GameData::TodayLuckyCount();
    ASSERT_GT(spins, 0);
    ASSERT_TRUE(view->adViewBtn->activeSelf());  // the start button offers a video spin
    Click(view->startBtn.Get());
    Frames(5);
    EXPECT_TRUE(NoVideoTipShown());
    EXPECT_FALSE(view->spinning());
    EXPECT_EQ(GameData::TodayLuckyCount(), spins);
}

TEST_F(RewardViewsTest, OpeningTheFreeBoxGivesTheFirstEntryFirst) {
    // The page a granted video would lead to.
    Stack().Push(std::make_shared<FreeRewardContext>());
    auto* view = View<FreeRewardView>(UIType::FreeRewardView);
    // Called directly, because no video can be granted here to turn the page.
    view->SwitchPage(1);
    const auto& first = Table().freerewards(0);
    const int before = GameData::GetItemCnt(ItemType(first.rewardtype()));
    Click(view->ok1.Get());
    // The prize is visible as soon as the box is pressed, but it is added to the player's items
    // after the shake.
    EXPECT_TRUE(view->itemPool->object().activeSelf());
    EXPECT_EQ(view->itemPool->shown, ItemType(first.rewardtype()));
    RunFor(FreeRewardView::SHAKE_SECONDS + 0.1f);
    EXPECT_EQ(GameData::GetItemCnt(ItemType(first.rewardtype())), before + GrantAmount(first.value()));
    EXPECT_FALSE(GameData::HasFinishFreeReward());
    EXPECT_TRUE(Showing(UIType::RewardView));
}

// Lays the description out at its resolved font size and box width, in a language with spaces and
// in one without. Each line must fit the width and the whole text the height.
TEST_F(RewardViewsTest, TheStarBoxScreensTextFitsAndBreaksOnlyBetweenWords) {
    const auto& box1 = Table().rewardboxs(0);
    for (const char* language : {"ENGLISH", "CHINESESIMPLIFIED"}) {
        SCOPED_TRACE(language);
        LangProxy::Instance().ChangeLanguage(language);
        Stack().Push(std::make_shared<RewardBoxContext>(box1, box1.starcnt()));
        Frames(20);
        auto* view = View<RewardBoxView>(UIType::RewardBoxView);
        ASSERT_NE(view, nullptr);
        auto* desc = view->page1->transform().Find("Desc")->object().GetComponent<host::ui::Text>();
        EXPECT_EQ(desc->text, LangProxy::Instance().getText("LB_REWARD_BOX_DESC"));
        const host::Vec2 size = host::ui::RectOf(desc->object()).Size();
        const auto lines = desc->LayoutLines(int(desc->ResolvedFontSize()), int(size.x));
        const bool english = std::string(language) == "ENGLISH";
        std::string joined;
        // Joins the lines again with the character a break is allowed to replace. "open box" split
        // at the space joins back to itself, while a cut inside a word gives "op en box" and fails
        // the comparison.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].width, size.x) << lines[i].text;
            if (i > 0) joined += english ? " " : "\n";
            joined += lines[i].text;
            // Chinese has no spaces: a line may end only where a phrase does.
            if (!english && i + 1 < lines.size()) {
                // Each mark takes several bytes in UTF-8, so the ending is compared as a string
                // and not as one char.
                const std::string& t = lines[i].text;
                EXPECT_TRUE(t.ends_with("！") || t.ends_with("。") || t.ends_with("，")) << t;
            }
        }
        // Every break fell on a space or on the text's own line break: no word was cut.
        EXPECT_EQ(joined, desc->text);
        EXPECT_LE(desc->PreferredHeight(), size.y);
        if (const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR"))
            engine->SaveScreenshot(
                (std::filesystem::path(dir) / (std::string("star_box_") + language + ".png")).string());
        // Takes the screen down, so the next language starts from a newly pushed one.
        view->UIPopSelf();
        Frames(20);
    }
}

TEST_F(RewardViewsTest, TheCheckInScreenOpenedDirectlyListsTheCalendarAndGrantsNothing) {
    Stack().Push(std::make_shared<LoginRewardContext>());
    Frames(5);
    ASSERT_TRUE(Showing(UIType::LoginRewardView));
    auto* view = View<LoginRewardView>(UIType::LoginRewardView);
    ASSERT_NE(view, nullptr);
    const auto& days = Table().loginrewards();
    ASSERT_EQ(int(view->configList.size()), days.size());
    // The view may hold more day items than the calendar has days, so only the first ones are
    // compared with the table.
    ASSERT_GE(view->dayItems.size(), view->configList.size());
    for (int k = 0; k < days.size(); ++k) {
        SCOPED_TRACE(k);
        DayItem& day = *view->dayItems[size_t(k)];
        EXPECT_TRUE(day.object().activeSelf());
        EXPECT_EQ(day.config.uid(), days.Get(k).uid());
        // The label is built from the entry's uid, not from its position in the list.
        EXPECT_EQ(day.dayText->text, "第" + std::to_string(days.Get(k).uid()) + "天");
        EXPECT_EQ(day.dayText->color, DayItem::colorCanFuther);  // nothing can be claimed
        EXPECT_EQ(day.item->shown, ItemType(days.Get(k).rewardtype()));
        EXPECT_EQ(day.coinText->text, "+" + ThousandsSeparated(days.Get(k).coinreward()));
    }
    if (const char* dir = std::getenv("BRIXEL_SCREENSHOT_DIR"))
        EXPECT_TRUE(engine->SaveScreenshot((std::filesystem::path(dir) / "check_in_screen.png").string()));

    // A press only sounds: the service that would grant the day is off.
    const int coins = GameData::GetItemCnt(ItemType::Coin);
    Click(view->dayItems[0]->btn.Get());
    EXPECT_EQ(GameData::GetItemCnt(ItemType::Coin), coins);
    const auto clips = PlayedClips();
    // Compares the file name without folder or extension. Exactly one match means that the press
    // played the sound once.
    EXPECT_EQ(std::count_if(
                  clips.begin(), clips.end(),
                  [](const std::string& c) { return std::filesystem::path(c).stem() == "chest_collect"; }),
              1);
    view->mCloseBtn->onClick();
    Frames(5);
    EXPECT_FALSE(Showing(UIType::LoginRewardView));
}

// Builds the components by hand on bare objects. The fields a scene would fill are set here before
// the first frame runs.
TEST_F(RewardViewsTest, TheCheckInButtonStaysHiddenAndTheWheelDotFollowsTheSpins) {
    host::Object* manager = host::CreateObject("BrixelManager");
    host::Object* map = UIManager::CreateInterfaceRoot();
    host::Object* buttonObject = host::ui::CreateUiObject("CheckIn", map);
    auto* group = buttonObject->AddComponent<host::ui::CanvasGroup>();
    auto* checkIn = buttonObject->AddComponent<ButtonLoginReward>();
    checkIn->group = group;
    host::Object* dots = host::ui::CreateUiObject("WheelDot", map);
    host::Object* red = host::ui::CreateUiObject("Red", dots);
    auto* wheelDot = dots->AddComponent<RedDotHint>();
    wheelDot->type = HintType::Wheel;
    wheelDot->red = red;
    host::Object* checkDots = host::ui::CreateUiObject("CheckInDot", map);
    host::Object* checkRed = host::ui::CreateUiObject("Red", checkDots);
    auto* checkDot = checkDots->AddComponent<RedDotHint>();
    // The type is left at its default here. This dot must stay dark while the wheel's dot is lit.
    checkDot->red = checkRed;
    Frames(2);

    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(checkRed->activeSelf());
    EXPECT_TRUE(red->activeSelf());  // a fresh install has today's spins
    GameData::SetTodayLuckyCount(0);
    // One frame is enough for the dot to follow the new count.
    Frames(1);
    EXPECT_FALSE(red->activeSelf());

    LoginSystem* login = LoginSystem::Instance();
    ASSERT_NE(login, nullptr);
    // The test never added this component, yet the instance sits on the BrixelManager object, so
    // that object has to exist before Instance() is asked for.
    EXPECT_EQ(login, manager->GetComponent<LoginSystem>());
    // The new-day message raises the request flag, and OnCheckHistory lowers it again.
    Message::Send(MsgType::TOMORROW_COMMING);
    EXPECT_TRUE(login->isRequesting);
    login->OnCheckHistory();
    EXPECT_FALSE(login->isRequesting);
}

}  // namespace
}  // namespace brixel

namespace brixel {
namespace {

// Channels from 0 to 255, kept as int so that gtest prints a failed comparison as numbers and not
// as characters.
struct Rgb {
    int r, g, b;
};

// The byte offset is y * pitch + x * BytesPerPixel; pitch is used because rows may be padded. With
// 4-byte pixels, {4, 4} lies at 4 * pitch + 16. Fractions are cut off, and the point must lie
// inside the surface, as nothing checks it. SDL_GetRGB then sorts out the channel order.
Rgb PixelAt(SDL_Surface* s, host::Vec2 p) {
    Uint32 px = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + int(p.y) * s->pitch;
    std::memcpy(&px, row + int(p.x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return {r, g, b};
}

// The screens drawn by the software renderer as a player would see them, saved next to the build
// (reward_*.png) for a look, with a few pixels checked: the icons and the wheel are really drawn.
class RewardScreensDrawTest : public RewardViewsTest {
  protected:
    // The backdrop is (29, 47, 85), more blue than red, so a pixel where an icon failed to draw
    // cannot pass as golden.
    void SetUp() override {
        RewardViewsTest::SetUp();
        host::Object* cam = host::CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<host::Camera>()->backgroundColor = host::Color::RGB8(0x1d, 0x2f, 0x55);
    }
    // Draws the frame, keeps it as a PNG and reads it back.
    SDL_Surface* Shot(const std::string& name) {
        Frames(2);
        const std::string png =
            (std::filesystem::path(BRIXEL_BUILD_ASSET_DIR).parent_path() / ("reward_" + name + ".png"))
                .string();
        EXPECT_TRUE(engine->SaveScreenshot(png));
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw == nullptr) return nullptr;
        // Converted to one fixed 4-byte format, whatever the PNG decoder returned. The decoded
        // surface is freed here, while the converted one belongs to the fixture until TearDown, so
        // callers must not free it.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        surfaces.push_back(s);
        return s;
    }
    // The result serves directly as a pixel position in a screenshot, with y growing downwards.
    static host::Vec2 CentreOf(host::Object& o) { return host::ui::RectOf(o).ScreenRect().Center(); }
    void TearDown() override {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        RewardViewsTest::TearDown();
    }
    std::vector<SDL_Surface*> surfaces;
};

// The coin icon is gold: much more red than blue. The backdrop is a dark blue-grey.
bool Golden(Rgb c) {
    // Both conditions are needed. (255, 200, 40) passes, since 255 > 150 and 255 > 100. A light
    // grey (200, 200, 200) is red enough but fails the second, as 200 is not above 260.
    return c.r > 150 && c.r > c.b + 60;
}

TEST_F(RewardScreensDrawTest, TheRewardPopupDrawsTheCoinsOverTheBurst) {
    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    RunFor(0.5f);  // the grow-in
    SDL_Surface* s = Shot("popup");
    ASSERT_NE(s, nullptr);
    auto* view = View<RewardView>(UIType::RewardView);
    EXPECT_TRUE(Golden(PixelAt(s, CentreOf(view->oneItemPool->icon->object()))));
    const Rgb corner = PixelAt(s, {4, 4});
    // The bare backdrop sums to 29 + 47 + 85 = 161, so a value under 120 shows that the shade was
    // drawn over it.
    EXPECT_LT(corner.r + corner.g + corner.b, 120);  // the shade over what is below
}

// A popup left open goes still between the burst's turns.
TEST_F(RewardScreensDrawTest, TheBurstTurnsTwoRaysAtATimeAndRestsBetween) {
    GameData::ChangeItemCnt(ItemType::Coin, 150, true);
    RunFor(0.1f);
    host::Object* burst = host::Object::Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->transform().localRotation, 0);  // turning from where it was built
    RunFor(2.4f);
    const float turned = burst->transform().localRotation;
    // Twelve rays stand 30 degrees apart, so a turn of two rays is 60 degrees and the resting
    // picture looks the same as before.
    EXPECT_NEAR(turned, 60, 0.01f);  // its twelve rays land where others were
    RunFor(3);
    // Compared exactly, not nearly: during the rest, from 2.5 s to 5.5 s, the burst must not creep
    // at all.
    EXPECT_EQ(burst->transform().localRotation, turned);
    RunFor(1.5f);  // the next turn begins 4 s after the last ended
    EXPECT_GT(burst->transform().localRotation, turned + 10);
}

TEST_F(RewardScreensDrawTest, TheWheelDrawsItsSegmentsAndTurnsItsArrow) {
    Stack().Push(std::make_shared<RewardLuckyContext>());
    RunFor(0.5f);
    auto* wheel = View<RewardLuckyView>(UIType::RewardLuckyView);
    SDL_Surface* s = Shot("wheel");
    ASSERT_NE(s, nullptr);
    // Segment 1 holds the table's first reward, coins: its icon is drawn at the top.
    const host::Vec2 top = CentreOf(wheel->itemPools[0]->icon->object());
    const host::Vec2 centre = CentreOf(wheel->arrowTf.Get()[0]);
    EXPECT_LT(top.y, centre.y);
    EXPECT_NEAR(top.x, centre.x, 1);
    EXPECT_TRUE(Golden(PixelAt(s, top)));

    Click(wheel->startBtn.Get());
    RunFor(1.0f);
    Shot("wheel_spinning");
    // With the second already run this goes past the end of the spin, so the popup is open.
    // Closing it brings the wheel back for the last picture.
    RunFor(RewardLuckyView::SPIN_SECONDS);
    Click(View<RewardView>(UIType::RewardView)->okBtn.Get());
    RunFor(0.5f);
    Shot("wheel_after");
}

TEST_F(RewardScreensDrawTest, TheBoxScreenShowsTheClosedBoxThenItsContents) {
    const auto& box = Table().rewardboxs(4);  // the one with the most kinds
    Stack().Push(std::make_shared<RewardBoxContext>(box, box.starcnt()));
    RunFor(0.5f);
    auto* view = View<RewardBoxView>(UIType::RewardBoxView);
    SDL_Surface* closed = Shot("box_closed");
    ASSERT_NE(closed, nullptr);
    // Sampled 60 pixels left of the centre and 30 below it, at a spot where plain wood is
    // expected.
    const Rgb chest = PixelAt(closed, CentreOf(*view->box) + host::Vec2{-60, 30});
    EXPECT_GT(chest.r, chest.b + 40);  // the brown wood of the box
    Click(view->openBtn.Get());
    RunFor(RewardBoxView::SHAKE_SECONDS + 0.5f);
    SDL_Surface* open = Shot("box_open");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(Golden(PixelAt(open, CentreOf(view->rewardItems[0]->icon->object()))));  // coins first
}

TEST_F(RewardScreensDrawTest, TheFreeRewardAndTheBoxButton) {
    Stack().Push(std::make_shared<FreeRewardContext>());
    RunFor(0.5f);
    auto* view = View<FreeRewardView>(UIType::FreeRewardView);
    SDL_Surface* s = Shot("free");
    ASSERT_NE(s, nullptr);
    const Rgb gift = PixelAt(s, CentreOf(*view->box) + host::Vec2{-50, 40});
    EXPECT_GT(gift.b, gift.g + 40);  // the purple wrapping
    Click(view->mCloseBtn.Get());

    // The map's button on a canvas of its own, as the map's canvas would carry it.
    // Two thirds of the first box's stars.
    const int stars = int(Table().rewardboxs(0).starcnt()) * 2 / 3;
    // One star per level makes the total equal to stars. The integer division rounds down: a box
    // of 10 would give 20 / 3 = 6.
    for (int level = 1; level <= stars; ++level) GameData::SetStarCount(level, 1);
    host::Object* map = host::CreateObject("MapCanvas");
    map->AddComponent<host::ui::RectTransform>();
    auto* canvas = map->AddComponent<host::ui::Canvas>();
    canvas->renderMode = host::ui::RenderMode::ScreenSpaceOverlay;
    auto* scaler = map->AddComponent<host::ui::CanvasScaler>();
    scaler->uiScaleMode = host::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    ButtonRewardBox* button = ButtonRewardBox::Make(map, {0.5f, 0.5f}, {});
    SDL_Surface* drawn = Shot("box_button");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(button->progressTxt->text, fmt::format("{}/{}", stars, Table().rewardboxs(0).starcnt()));
    // The bar is filled two thirds: gold on the left of the track, the dark track on the right.
    host::Object& trackObject = button->progressImg->object().transform().parent()->object();
    // The fill image's parent is the whole track, so the sample points do not move with the fill.
    const host::Rect track = host::ui::RectOf(trackObject).ScreenRect();
    // A fill of about 0.67 of the width covers the point at 0.15 and leaves the one at 0.9 bare,
    // with room for the rounding of the star count.
    EXPECT_TRUE(Golden(PixelAt(drawn, {track.x + track.w * 0.15f, track.y + track.h * 0.3f})));
    EXPECT_FALSE(Golden(PixelAt(drawn, {track.x + track.w * 0.9f, track.y + track.h * 0.3f})));
}

}  // namespace
}  // namespace brixel
