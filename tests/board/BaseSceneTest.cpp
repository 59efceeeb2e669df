/*
 * Checks how a scene stacks popups over panels that darken what lies behind. The scene keeps two
 * parallel lists, popups and panels, where one index belongs to one popup and the last entry is
 * the top. Closing takes the entries off both lists at once, while the panel's fade and the
 * popup's closing animation run on in simulated time. The tests therefore hold Refs, which turn
 * false once their object is destroyed, and step time between checks.
 */
#include <gtest/gtest.h>

#include "board/BaseScene.h"
#include "board/Popup.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "ui/ViewFixture.h"

namespace brixel::testing {
namespace {

class ScenePopups : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        host::Object* root = host::CreateObject("Scene");
        scene = root->AddComponent<Tessel::BaseScene>();
        host::Object* canvasObject = host::ui::CreateUiObject("Canvas", root);
        scene->canvas = canvasObject->AddComponent<host::ui::Canvas>();
    }

    // The callback writes to a local, so the load must finish within the one frame run here. The
    // result stays null if the callback isn't called.
    Tessel::Popup* Open() {
        Tessel::Popup* opened = nullptr;
        scene->OpenPopup("Popups/TestPopup", [&](Tessel::Popup* p) { opened = p; });
        Frames(1);
        return opened;
    }
    static float Alpha(const host::Ref<host::Object>& panel) {
        return panel->GetComponent<host::ui::Image>()->color.a;
    }

    Tessel::BaseScene* scene = nullptr;
};

TEST_F(ScenePopups, APopupOpensOverAPanelThatDarkensTheScene) {
    host::Ref<Tessel::Popup> popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parentScene.Get(), scene);
    EXPECT_EQ(popup->transform().parent(), &scene->canvas->transform());
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    ASSERT_EQ(scene->currentPanels.size(), 1u);
    host::Ref<host::Object> panel = scene->currentPanels[0];
    EXPECT_EQ(panel->name, "Panel");
    EXPECT_EQ(panel->layer, host::Layers::NameToLayer("UI"));
    // The panel sits directly before its popup among the canvas's children, so it is drawn beneath
    // that popup.
    EXPECT_EQ(panel->transform().GetSiblingIndex() + 1, popup->transform().GetSiblingIndex());
    const auto& rect = host::ui::RectOf(*panel);
    EXPECT_EQ(rect.anchorMin.x, 0);
    EXPECT_EQ(rect.anchorMax.y, 1);

    EXPECT_LT(Alpha(panel), 0.1f);
    RunFor(0.1f);
    // Half of the final alpha, about 0.43, after 0.1 s; 0.25 s in, the fade has ended on the exact
    // value.
    EXPECT_NEAR(Alpha(panel), 0.859375f / 2, 0.03f);
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.859375f);
}

TEST_F(ScenePopups, ClosingTheCurrentPopupFadesItsPanelAndDestroysBoth) {
    host::Ref<Tessel::Popup> popup = Open();
    bool closed = false, destroyed = false;
    popup->onClose.Add([&] { closed = true; });
    popup->onDestroy.Add([&] { destroyed = true; });
    // Lets the opening fade finish, so the closing one starts from full alpha and its halfway
    // value is known.
    RunFor(0.3f);
    // Taken before closing, which empties the list.
    host::Ref<host::Object> panel = scene->currentPanels[0];

    scene->CloseCurrentPopup();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(popup->animator->IsInState("Close"));
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
    RunFor(0.1f);
    EXPECT_NEAR(Alpha(panel), 0.859375f / 2, 0.03f);
    RunFor(0.15f);
    EXPECT_FALSE(panel);
    // The two go at different times: the panel within 0.25 s, the popup later, when its closing
    // has played out.
    EXPECT_TRUE(popup);
    RunFor(0.3f);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(destroyed);
}

TEST_F(ScenePopups, APopupClosingBelowTheTopTakesItsOwnEntryAndPanel) {
    host::Ref<Tessel::Popup> lower = Open();
    host::Ref<Tessel::Popup> upper = Open();
    host::Ref<host::Object> lowerPanel = scene->currentPanels[0];
    host::Ref<host::Object> upperPanel = scene->currentPanels[1];

    lower->Close();
    lower->Close();  // a double tap closes once
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    // The lower entry was at index 0, so the upper one moves down into its place, and its panel
    // with it.
    EXPECT_EQ(scene->currentPopups[0].Get(), &upper->object());
    EXPECT_EQ(scene->currentPanels[0], upperPanel);
    RunFor(0.6f);
    EXPECT_FALSE(lowerPanel);
    EXPECT_FALSE(lower);
    EXPECT_TRUE(upper);
    // Still fully dark: the lower popup's fade touched its own panel alone.
    EXPECT_FLOAT_EQ(Alpha(upperPanel), 0.859375f);

    scene->CloseCurrentPopup();
    EXPECT_TRUE(upper->isClosing());
    EXPECT_EQ(scene->OpenPopupCount(), 0);
}

TEST_F(ScenePopups, ClosePopupTakesTheTopEntryAndStopsOnAnEmptyStack) {
    host::Ref<Tessel::Popup> popup = Open();
    scene->ClosePopup();
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
    scene->ClosePopup();  // nothing left: nothing happens
    scene->CloseCurrentPopup();
    EXPECT_TRUE(popup);  // taking it off the stack does not close it
}

TEST_F(ScenePopups, APopupDestroyedBehindTheStacksBackIsSkipped) {
    host::Ref<Tessel::Popup> lower = Open();
    host::Ref<Tessel::Popup> upper = Open();
    host::Destroy(&upper->object());
    Frames(1);
    // The destroyed popup's entry is still on top of the stack, so this one call has to drop it
    // and go on to close the lower popup.
    scene->CloseCurrentPopup();
    EXPECT_TRUE(lower->isClosing());
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
}

TEST_F(ScenePopups, AMissingTemplateOpensNothingAndLeavesNoPanel) {
    host::LogRecorder log;
    bool called = false;
    scene->OpenPopup("Popups/Nope", [&](Tessel::Popup*) { called = true; });
    // The template is looked up later, not inside OpenPopup, so even a missing one counts as
    // loading until the next frame.
    EXPECT_TRUE(scene->IsLoadingPopup());
    Frames(1);
    EXPECT_FALSE(scene->IsLoadingPopup());
    EXPECT_TRUE(log.Contains("OpenPopup: popup template not found: Popups/Nope"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
    EXPECT_EQ(scene->canvas->transform().childCount(), 0);
}

}  // namespace
}  // namespace brixel::testing
