/*
 * Checks the ad slots that views declare, from layout scale to the requests they send. A test
 * builds a BaseView with a list of ad types, enters or shows it, and then looks at the slot's
 * objects and at the log, where the ad facade leaves one line per call. The slots live in one
 * shared root, keyed by type, and not in the views. The root must be installed before a view is
 * built, or that view gets no slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/AdFixture.h"
#include "host/Resources.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "screens/UGUINativeAdUI.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace brixel {
namespace {

// Keeps the log counting of AdFixture and adds views with slots. MakeView also stores the latest
// view's safe area, so a test that builds two views sees only the second one's.
struct NativeAdViewTest : testing::AdFixture {
    void SetUp() override {
        testing::AdFixture::SetUp();
        UIManager::Instance();
        UGUINativeAdRoot::Install();  // views built from now on get their slots, as at start-up
    }

    // A view as the view table builds it, declaring `types`, with a safe-area margin under it.
    BaseView* MakeView(const char* name, std::vector<NativeAdType> types) {
        host::Object* o = host::ui::CreateUiObject(name, nullptr, {0, 0}, {1, 1}, {0, 0});
        // The object stays inactive until the ad types and the safe area are in place, so that the
        // view starts up with both when it is switched on.
        o->SetActive(false);
        auto* view = o->AddComponent<BaseView>();
        view->nativeAdTypes = std::move(types);
        safeArea = host::CreateObject("SafeArea", o)->AddComponent<SafeArea>();
        o->SetActive(true);
        return view;
    }
    // Null means either that no root exists yet or that no view has asked for this type.
    static UGUINativeAdUI* SlotOf(NativeAdType type) {
        UGUINativeAdRoot* root = UGUINativeAdRoot::Instance();
        if (root == nullptr) return nullptr;
        auto it = root->adDic.find(type);
        return it == root->adDic.end() ? nullptr : it->second.Get();
    }
    // Asks for the whole hierarchy, so an object that is on under a hidden parent counts as not
    // visible.
    static bool Visible(const host::Object* o) { return o != nullptr && o->activeInHierarchy(); }

    // Frames (from now) at which the facade was asked for a banner, over `frames` frames.
    std::vector<int> BannerRequestsOver(int frames) {
        std::vector<int> at;
        // Starts from the present count, so asks made before the call are left out.
        int seen = Count("AdTool tag:Banner Show ");
        for (int f = 1; f <= frames; ++f) {
            Frames(1);
            const int now = Count("AdTool tag:Banner Show ");
            // Adds one entry per ask: a single ask in frame 61 gives {61}, and two in that frame
            // would give 61 twice.
            for (; seen < now; ++seen) at.push_back(f);
        }
        return at;
    }

    SafeArea* safeArea = nullptr;
};

TEST_F(NativeAdViewTest, TheLayoutScaleFollowsTheScreen) {
    struct Case {
        NativeAdType type;
        host::Vec2 screen;
        host::Vec2 scale;
    };
    // The card keeps one factor for both axes, while the banner stretches each axis on its own:
    // 1080x2340 gives 1 across and 2340 / 1920 = 1.21875 down.
    const Case cases[] = {
        {NativeAdType::LevelComplete, {1536, 2048}, {0.9375f, 0.9375f}},  // ratio 0.75: by height
        {NativeAdType::LevelComplete, {1080, 2340}, {1, 1}},              // narrower: by width
        {NativeAdType::LevelComplete, {540, 960}, {0.5f, 0.5f}},
        {NativeAdType::Banner, {540, 960}, {0.5f, 0.5f}},
        {NativeAdType::Banner, {1080, 2340}, {1, 2340.0f / 1920.0f}},
        {NativeAdType::Banner, {1536, 2048}, {1536.0f / 1080.0f, 2048.0f / 1920.0f}},
    };
    for (const Case& c : cases) {
        const host::Vec2 s = UGUINativeAdUI::LayoutScale(c.type, c.screen);
        EXPECT_FLOAT_EQ(s.x, c.scale.x) << host::EnumName(c.type) << " " << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(s.y, c.scale.y) << host::EnumName(c.type) << " " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(NativeAdViewTest, AShownBannerSlotKeepsItsPlaceholderAndAsksAgainAboutOnceASecondUntilHidden) {
    BaseView* view = MakeView("ShopView", {NativeAdType::Banner});
    ASSERT_EQ(view->nativeAdUIs.size(), 1u);
    UGUINativeAdUI* slot = SlotOf(NativeAdType::Banner);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(Visible(slot->unReadyView.Get()));  // built, not yet entered
    EXPECT_EQ(Count("AdTool tag:Banner Show "), 0);

    // Any value but 0 will do: finding 0 after OnEnter then shows that the view dropped the margin
    // for its banner.
    safeArea->bottomOffset = 55;
    view->OnEnter(nullptr);
    EXPECT_EQ(Count("AdTool tag:Banner Show , source:ShopView."), 1);
    EXPECT_TRUE(slot->active);
    // The slot is active but no ad has arrived, so the placeholder stands in and the ad's own
    // background stays off.
    EXPECT_FALSE(slot->isShow);
    EXPECT_TRUE(Visible(slot->unReadyView.Get()));
    EXPECT_TRUE(Visible(slot->adbgRoot.Get()));
    EXPECT_FALSE(Visible(&slot->bg->object()));
    EXPECT_EQ(safeArea->bottomOffset, 0);
    EXPECT_EQ(slot->source, "ShopView");

    const std::vector<int> asks = BannerRequestsOver(400);
    // With at most 63 frames between asks, six of them fit into 378 of the 400 frames.
    ASSERT_GE(asks.size(), 6u);
    for (size_t i = 1; i < asks.size(); ++i) {
        EXPECT_GE(asks[i] - asks[i - 1], 60) << "ask " << i;
        EXPECT_LE(asks[i] - asks[i - 1], 63) << "ask " << i;
    }
    EXPECT_TRUE(Visible(slot->unReadyView.Get()));

    view->OnExit(nullptr);
    EXPECT_FALSE(slot->active);
    EXPECT_FALSE(Visible(slot->unReadyView.Get()));
    EXPECT_FALSE(Visible(slot->adbgRoot.Get()));
    EXPECT_TRUE(log->Contains("AdTool tag:Banner Hide , source:ShopView."));
    // 300 frames span more than four intervals, so the silence is no mere gap between two asks.
    EXPECT_TRUE(BannerRequestsOver(300).empty());
}

TEST_F(NativeAdViewTest, TheLevelCompleteCardAsksForTheNativeAdAndHidesThroughTheFacade) {
    BaseView* view = MakeView("WinView", {NativeAdType::LevelComplete, NativeAdType::None});
    EXPECT_EQ(view->nativeAdUIs.size(), 1u);  // None has no slot
    UGUINativeAdUI* card = SlotOf(NativeAdType::LevelComplete);
    ASSERT_NE(card, nullptr);
    view->ShowNaitve(NativeAdType::LevelComplete);
    EXPECT_TRUE(log->Contains("AdTool tag:NativeDefault Show , source:WinView."));
    EXPECT_TRUE(Visible(card->unReadyView.Get()));
    view->HideNative(NativeAdType::LevelComplete);
    EXPECT_TRUE(log->Contains("AdTool tag:NativeDefault Hide , source:WinView."));
    EXPECT_FALSE(Visible(card->unReadyView.Get()));
    Frames(10);
    // The ad is requested once; neither hiding it nor the ten frames after that send a second
    // request.
    EXPECT_EQ(Count("AdTool tag:NativeDefault Request , source:WinView."), 1);

    // Hidden with the placeholder kept: the area stays marked, and no more asks follow.
    card->Hide(view, true);
    EXPECT_TRUE(Visible(card->unReadyView.Get()));
    EXPECT_TRUE(Visible(card->adbgRoot.Get()));
    const int asked = Count("AdTool tag:NativeDefault Show ");
    // Longer than three intervals of 63 frames, so an ask still running would show.
    Frames(200);
    EXPECT_EQ(Count("AdTool tag:NativeDefault Show "), asked);
}

TEST_F(NativeAdViewTest, SlotsAreSharedDrawnOverTheScreensAndNeverTakeAPress) {
    MakeView("MapView", {NativeAdType::Banner});
    MakeView("ShopView", {NativeAdType::Banner, NativeAdType::LevelComplete});
    UGUINativeAdRoot* root = UGUINativeAdRoot::Instance();
    ASSERT_NE(root, nullptr);
    // Three declarations make two slots, because both views share the one for the banner.
    EXPECT_EQ(root->adDic.size(), 2u);
    auto* canvas = root->object().GetComponent<host::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingLayerName, "ForwardUI");
    EXPECT_EQ(canvas->sortingOrder, 30000);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->worldCamera.Get(), UIManager::Instance().GetUICamera());
    // Passing true includes inactive objects; no view has been entered, so the slots' graphics are
    // still hidden.
    const auto graphics = root->object().GetComponentsInChildren<host::ui::Graphic>(true);
    EXPECT_FALSE(graphics.empty());
    for (const host::ui::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->object().name;

    // The banner strip is laid out once, scaled from the reference width to the screen.
    UGUINativeAdUI* banner = SlotOf(NativeAdType::Banner);
    // The factor is the one LayoutScale gives for a screen 540 wide: 540 / 1080 = 0.5.
    EXPECT_FLOAT_EQ(banner->scale.x, 0.5f);
    EXPECT_FLOAT_EQ(banner->rootSize.x, banner->root->Size().x * 0.5f);
}

TEST_F(NativeAdViewTest, WithoutItsLayoutASlotIsMissingAndSaysSo) {
    host::Services::ResetAll();  // forgets the registered layout
    EXPECT_FALSE(host::Resources::HasTemplate(UGUINativeAdRoot::LAYOUT));
    EXPECT_EQ(UGUINativeAdRoot::Create(nullptr, nullptr, NativeAdType::Banner), nullptr);
    EXPECT_TRUE(log->Contains("UGUINativeAdRoot: the layout Prefabs/NativeAd is missing or has no root"));
    EXPECT_EQ(UGUINativeAdRoot::Create(nullptr, nullptr, NativeAdType::None), nullptr);
}

}  // namespace
}  // namespace brixel
