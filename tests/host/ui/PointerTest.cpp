#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/Slider.h"
#include "host/ui/Toggle.h"
#include "host/ui/UiTestSupport.h"

using namespace host;
using namespace host::ui;
using host::test::Move;
using host::test::Press;
using host::test::Release;
using host::test::Tap;
using host::test::UiWorld;

namespace {

// Stands in for the board: reads the pointer in its Update the way the game's input gate does.
class BoardProbe : public Behaviour {
  public:
    int pressesSeen = 0, pressesClaimed = 0;
    void Update() override {
        const Input& in = Engine::Current().input();
        if (!in.GetPointerDown()) return;
        if (in.PointerClaimed())
            ++pressesClaimed;
        else
            ++pressesSeen;
    }
};

// 540 x 960 window: the 1080 x 1920 canvas is at half scale, so canvas (x, y) from the centre
// is screen (270 + x / 2, 480 - y / 2).
struct UiPointerFixture : ::testing::Test {
    UiWorld world{540, 960, true};
    BoardProbe* board = CreateObject("Board")->AddComponent<BoardProbe>();
    Canvas* canvas = UiWorld::MakeCanvas();

    Button* MakeButton(const std::string& name, Object* parent, Vec2 pos, Vec2 size = {200, 100}) {
        Object* o = CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
};

}  // namespace

TEST_F(UiPointerFixture, ThePressOnAButtonIsClaimedBeforeTheBoardReadsIt) {
    int clicks = 0;
    Button* b = MakeButton("Play", &canvas->object(), {0, 0});
    b->onClick.Add([&] { ++clicks; });
    Tap(world, {270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->pressesClaimed, 1);
    EXPECT_EQ(board->pressesSeen, 0);

    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());  // the pointer is still on the button
    // Outside every raycast target the board gets the press.
    Tap(world, {20, 900});
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
    EXPECT_EQ(board->pressesSeen, 1);
    EXPECT_EQ(clicks, 1);

    // A graphic that is not a raycast target does not take the press.
    b->object().GetComponent<Image>()->raycastTarget = false;
    Tap(world, {270, 480});
    EXPECT_EQ(board->pressesSeen, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerFixture, ClickFiresForDownAndUpInsideOnlyAndTheTopmostTargetWins) {
    int lower = 0, upper = 0;
    MakeButton("Lower", &canvas->object(), {0, 0})->onClick.Add([&] { ++lower; });
    Button* top = MakeButton("Upper", &canvas->object(), {100, 0});  // overlaps the right half
    top->onClick.Add([&] { ++upper; });
    Tap(world, {300, 480});  // canvas (60, 0): inside both, the later sibling is on top
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    Tap(world, {230, 480});  // canvas (-80, 0): only the lower one
    EXPECT_EQ(lower, 1);

    // Down inside, up outside: no click, and the press feedback is undone.
    top->transition = Transition::ColorTint;
    Press(world, {330, 480});
    EXPECT_TRUE(top->isPressed());
    EXPECT_EQ(top->object().GetComponent<Image>()->transitionTint, top->pressedColor);
    Move(world, {500, 100});
    Release(world, {500, 100});
    EXPECT_EQ(upper, 1);
    EXPECT_FALSE(top->isPressed());
    EXPECT_EQ(top->object().GetComponent<Image>()->transitionTint, top->normalColor);

    // Down outside, up inside: no click either.
    Press(world, {500, 100});
    Release(world, {330, 480});
    EXPECT_EQ(upper, 1);
}

TEST_F(UiPointerFixture, DisabledButtonsAndNonInteractableGroupsSwallowThePressWithoutClicking) {
    int clicks = 0;
    Object* panel = CreateUiObject("Panel", &canvas->object(), {0, 0}, {1, 1}, {0, 0});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* b = MakeButton("Buy", panel, {0, 0});
    b->onClick.Add([&] { ++clicks; });
    b->transition = Transition::Scale;

    b->interactable = false;
    world.Frames(1);
    EXPECT_EQ(b->object().GetComponent<Image>()->transitionTint, b->disabledColor);
    Tap(world, {270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(board->pressesClaimed, 1);  // still over the interface

    b->interactable = true;
    group->interactable = false;
    Tap(world, {270, 480});
    EXPECT_EQ(clicks, 0);

    // Scale feedback while held, back to rest on release.
    group->interactable = true;
    Press(world, {270, 480});
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 0.9f);
    Release(world, {270, 480});
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 1.0f);
    EXPECT_EQ(clicks, 1);
}

// A button remembers that no group stands above it until the tree changes; a group that comes,
// is switched on, or has its flag changed must still show in the next frame.
TEST_F(UiPointerFixture, AButtonFollowsGroupsThatComeGoAndChangeAboveIt) {
    Object* panel = CreateUiObject("Panel", &canvas->object(), {0, 0}, {1, 1}, {0, 0});
    Button* b = MakeButton("Buy", panel, {0, 0});
    Image* face = b->object().GetComponent<Image>();
    auto shownUsable = [&] {
        world.Frames(1);
        return face->transitionTint == b->normalColor;
    };
    EXPECT_TRUE(shownUsable());
    EXPECT_TRUE(shownUsable());
    auto* group = canvas->object().AddComponent<CanvasGroup>();  // two levels up
    group->interactable = false;
    EXPECT_FALSE(shownUsable());
    group->interactable = true;  // a plain field
    EXPECT_TRUE(shownUsable());
    group->interactable = false;
    group->SetEnabled(false);
    EXPECT_TRUE(shownUsable());
    group->SetEnabled(true);
    EXPECT_FALSE(shownUsable());
    Destroy(group);  // freed at the end of this frame
    world.Frames(1);
    EXPECT_TRUE(shownUsable());
    // Moved under a group that forbids interaction.
    Object* veil = CreateUiObject("Veil", &canvas->object(), {0, 0}, {1, 1}, {0, 0});
    veil->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_TRUE(shownUsable());
    b->transform().SetParent(&veil->transform(), false);
    EXPECT_FALSE(shownUsable());
    // Its own image replaced: the new one shows the state.
    Destroy(face);
    world.Frames(1);
    face = b->object().AddComponent<Image>();
    b->transform().SetParent(&panel->transform(), false);
    EXPECT_TRUE(shownUsable());
}

TEST_F(UiPointerFixture, AGroupThatDoesNotBlockRaycastsLetsThePressThrough) {
    int below = 0, overlay = 0;
    MakeButton("Below", &canvas->object(), {0, 0})->onClick.Add([&] { ++below; });
    Canvas* top = UiWorld::MakeCanvas("Overlay");
    top->sortingOrder = 10;
    Object* veil = CreateUiObject("Veil", &top->object(), {0, 0}, {1, 1}, {0, 0});
    veil->AddComponent<Image>();
    MakeButton("OverlayButton", veil, {0, 0})->onClick.Add([&] { ++overlay; });
    auto* group = veil->AddComponent<CanvasGroup>();

    Tap(world, {270, 480});
    EXPECT_EQ(overlay, 1);  // the canvas with the higher order is on top
    group->blocksRaycasts = false;
    Tap(world, {270, 480});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(overlay, 1);
    // Nothing on either canvas: the board sees it.
    MakeButton("Nothing", &canvas->object(), {0, 0})->object().SetActive(false);
    canvas->object().SetActive(false);
    Tap(world, {270, 480});
    EXPECT_EQ(board->pressesSeen, 1);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI({270, 480}));
}

TEST_F(UiPointerFixture, MasksLimitWhereTheirChildrenCanBeHit) {
    int clicks = 0;
    Object* view = CreateUiObject("View", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    view->AddComponent<RectMask2D>();
    // Half of the button hangs outside the viewport.
    MakeButton("Item", view, {200, 0})->onClick.Add([&] { ++clicks; });
    Tap(world, {365, 480});  // canvas (190, 0): inside the mask
    EXPECT_EQ(clicks, 1);
    Tap(world, {395, 480});  // canvas (250, 0): outside the mask, though on the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->pressesSeen, 1);
}

TEST_F(UiPointerFixture, ToggleGroupKeepsExactlyOneOnUnlessSwitchOffIsAllowed) {
    Object* bar = CreateUiObject("Tabs", &canvas->object(), {0, 0}, {1, 1}, {0, 0});
    auto* group = bar->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Object* o = CreateUiObject(fmt::format("Tab{}", i), bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100},
                                   {float(i - 1) * 300, 0});
        o->AddComponent<Image>();
        Object* check = CreateUiObject("Check", o, {0, 0}, {1, 1}, {0, 0});
        auto* t = o->AddComponent<Toggle>();
        t->graphic = check->AddComponent<Image>();
        check->GetComponent<Image>()->raycastTarget = false;
        t->SetIsOn(i == 0);
        t->SetGroup(group);
        t->onValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(fmt::format("{}{}", i, on ? "+" : "-")); });
        tabs.push_back(t);
    }
    world.Frames(1);
    // Screen x of tab i: 270 + (i - 1) * 150.
    Tap(world, {270, 480});
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[1]}));
    EXPECT_FALSE(tabs[0]->graphic->enabled());
    EXPECT_TRUE(tabs[1]->graphic->enabled());

    // Tapping the one that is on cannot leave none on.
    Tap(world, {270, 480});
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_EQ(changes.size(), 2u);

    group->allowSwitchOff = true;
    Tap(world, {270, 480});
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle turned on in code also switches the others off.
    tabs[2]->SetIsOn(true);
    tabs[0]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[0]}));
}

TEST_F(UiPointerFixture, SliderFollowsPressAndDragInWholeNumbers) {
    Object* o = CreateUiObject("Volume", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 60});
    o->AddComponent<Image>();
    auto* slider = o->AddComponent<Slider>();
    Object* fillArea = CreateUiObject("Fill Area", o, {0, 0}, {1, 1}, {0, 0});
    Object* fill = CreateUiObject("Fill", fillArea, {0, 0}, {1, 1}, {0, 0});
    fill->AddComponent<Image>()->raycastTarget = false;
    Object* slide = CreateUiObject("Handle Slide Area", o, {0, 0}, {1, 1}, {0, 0});
    Object* handle = CreateUiObject("Handle", slide, {0, 0}, {0, 1}, {40, 0});
    slider->fillRect = &RectOf(*fill);
    slider->handleRect = &RectOf(*handle);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });

    // The slider spans screen x 70..470.
    Press(world, {170, 480});  // a quarter: 2.5 rounds to a whole number
    EXPECT_FLOAT_EQ(slider->value(), std::round(2.5f));
    Move(world, {390, 480});  // 80 percent
    EXPECT_FLOAT_EQ(slider->value(), 8);
    Move(world, {600, 480});  // past the end clamps
    Release(world, {600, 480});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(RectOf(*fill).anchorMax.x, 1);
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(RectOf(*fill).anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(RectOf(*handle).anchorMin.x, 0.5f);
    EXPECT_NEAR(RectOf(*handle).ScreenRect().Center().x, 270, 0.01f);
    EXPECT_EQ(board->pressesSeen, 0);
}

TEST_F(UiPointerFixture, ASwitchSliderFlipsOnATapAnywhereKnobIncludedAndStillSlidesOnADrag) {
    // A 0/1 switch spanning screen x 70..470; its knob covers the left or right fifth.
    Object* o = CreateUiObject("Switch", &canvas->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 100});
    o->AddComponent<Image>();
    Object* slide = CreateUiObject("Handle Slide Area", o, {0, 0}, {1, 1}, {-160, 0});
    Object* handle = CreateUiObject("Handle", slide, {0, 0}, {0, 1}, {160, 0});
    handle->AddComponent<Image>()->raycastTarget = false;
    auto* slider = o->AddComponent<Slider>();
    slider->handleRect = &RectOf(*handle);
    slider->wholeNumbers = true;
    slider->flipOnTap = true;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    auto knobX = [&] { return RectOf(*handle).ScreenRect().Center().x; };

    const struct {
        const char* where;
        float x;  // screen x of the tap; 0 for the knob's centre
        float after;
    } taps[] = {
        {"knob of the off switch", 0, 1},
        {"knob of the on switch", 0, 0},
        {"the far end of the off switch", 460, 1},
        {"the near end of the on switch", 450, 0},
        {"the middle", 270, 1},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.where);
        Tap(world, {t.x == 0 ? knobX() : t.x, 480});
        EXPECT_FLOAT_EQ(slider->value(), t.after);
    }
    EXPECT_EQ(values, (std::vector<float>{1, 0, 1, 0, 1}));

    // A drag to the other end slides there and does not flip back on the release.
    Press(world, {knobX(), 480});
    Move(world, {120, 480});
    Move(world, {80, 480});
    Release(world, {80, 480});
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(board->pressesSeen, 0);
}
