/*
 * Checks which drawables a frame shows, in what order and through which cameras. Probes write
 * their id and the drawing camera's name into a shared log, so one call of Frame turns a whole
 * DrawScene into a list of strings that can be compared. Cameras draw by depth, and within a
 * camera the order goes by sorting layer, then sorting order, then place in the hierarchy;
 * overlays follow at the end. Viewports and clears are read from the RecordingGraphics instead.
 * The small tests at the top cover the name tables that the sorting and the camera masks rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingGraphics.h"
#include "host/Camera.h"
#include "host/DrawScene.h"
#include "host/Engine.h"
#include "host/Layers.h"
#include "host/Log.h"
#include "host/SortingLayers.h"
#include "host/SpriteRenderer.h"

using namespace host;
using testing_render::RecordingGraphics;

namespace {

// Stands in for anything that draws: a sprite, or a UI canvas (overlay or through a camera).
class Probe : public Drawable {
  public:
    Probe(std::vector<std::string>* log, std::string id, std::string layer, int order, bool overlay = false)
        : order(order), log_(log), id_(std::move(id)), layer_(std::move(layer)), overlay_(overlay) {}
    int SortingLayerRank() const override { return SortingLayers::Rank(layer_); }
    int SortingOrder() const override { return order; }
    bool IsOverlay() const override { return overlay_; }
    void Draw(Graphics&, const Camera* camera) override {
        // A null camera marks an overlay draw, so the log reads "bg@cam" for a draw through the
        // camera named cam and "overlayTop@overlay" for one without.
        log_->push_back(id_ + "@" + (camera ? camera->object().name : std::string("overlay")));
    }

    // Public, because tests change it between frames to see that the sort picks up the new value.
    int order;

  private:
    std::vector<std::string>* log_;
    std::string id_, layer_;
    bool overlay_;
};

struct DrawFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine
    Engine engine;
    RecordingGraphics g;
    DrawFixture() {
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
    }
    Camera* AddCamera(const std::string& name, float depth, uint32_t mask = Layers::EVERYTHING) {
        auto* c = CreateObject(name)->AddComponent<Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }
    // Two kinds of layer meet here: layer is the sorting layer name, which decides the order,
    // while hostLayer goes on the object and is what a camera's cullingMask is tested against.
    Object* AddProbe(const std::string& id, const std::string& layer, int order, Object* parent = nullptr,
                     bool overlay = false, int hostLayer = 0) {
        Object* o = CreateObject(id, parent);
        o->layer = hostLayer;
        o->AddComponent<Probe>(&log, id, layer, order, overlay);
        return o;
    }
    std::vector<std::string> Frame() {
        // Without the clear the list would also hold the draws of earlier frames. The engine is
        // not stepped here, so objects destroyed just before are still waiting to be freed when
        // the scene is drawn.
        log.clear();
        DrawScene(g);
        return log;
    }
};

}  // namespace

TEST(SortingLayers, GameLayersRankBackToFront) {
    const std::vector<std::string> expected = {"Bg", "Default", "Game",          "ForwardUI",
                                               "UI", "OutUI",   "ForwardEffect", "ForwardGame"};
    std::vector<std::string> names;
    for (auto n : SortingLayers::Names()) names.emplace_back(n);
    EXPECT_EQ(names, expected);
    // Comparing neighbours is enough: if each rank is below the next, the whole list ascends.
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(SortingLayers::Rank(expected[i - 1]), SortingLayers::Rank(expected[i])) << expected[i];
}

TEST(SortingLayers, UnknownNameDrawsAsDefaultAndIsLoggedOnce) {
    Engine engine;  // its end resets the set of names already reported
    LogRecorder rec;
    EXPECT_EQ(SortingLayers::Rank("Typo"), SortingLayers::Rank("Default"));
    EXPECT_EQ(SortingLayers::Rank("Typo"), SortingLayers::Rank("Default"));
    size_t lines = 0;
    // Adds 1 for a line that holds the name and 0 otherwise, so two lookups of the same unknown
    // name must leave a count of 1.
    for (auto& l : rec.Lines()) lines += l.find("Typo") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST(Layers, NamesAndMasks) {
    for (auto name : {"Default", "UI", "ForwardUI", "OutUI", "DialogUI", "ForwardEffect"}) {
        const int n = Layers::NameToLayer(name);
        ASSERT_GE(n, 0) << name;
        EXPECT_EQ(Layers::LayerToName(n), name);
    }
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // An unknown name adds no bit to the mask and does not spoil the bits of the names beside it.
    EXPECT_EQ(Layers::GetMask({"ForwardUI", "Nope"}), Layers::Bit(Layers::FORWARD_UI));
    EXPECT_NE(Layers::FORWARD_UI, Layers::OUT_UI);
}

TEST_F(DrawFixture, SortsByLayerThenOrderThenHierarchyAcrossSpritesAndCanvases) {
    AddCamera("cam", 0);
    // Created in an order that disagrees with the expected drawing order.
    AddProbe("flying", "OutUI", 1000);
    AddProbe("canvasHud", "ForwardUI", 100);
    AddProbe("tileHigh", "Default", 905);
    AddProbe("popup", "UI", 0);
    AddProbe("tileLow", "Default", 101);
    AddProbe("bg", "Bg", 0);
    Object* parent = AddProbe("highlight", "Game", 3);
    AddProbe("childA", "Game", 3, parent);  // same layer and order: hierarchy decides
    AddProbe("sibling", "Game", 3);
    AddProbe("canvasBelowTiles", "Default", 0);

    // The layers come first: Bg, Default, Game, ForwardUI, UI, OutUI. Within Default the orders 0,
    // 101 and 905 decide. The three in Game share order 3, so the tree is walked parent first:
    // highlight, its child, then the next root.
    const std::vector<std::string> expected = {
        "bg@cam",     "canvasBelowTiles@cam", "tileLow@cam",   "tileHigh@cam", "highlight@cam",
        "childA@cam", "sibling@cam",          "canvasHud@cam", "popup@cam",    "flying@cam"};
    EXPECT_EQ(Frame(), expected);

    // Moving an object in the hierarchy changes its place among equals.
    Object::Find("sibling")->transform().SetAsFirstSibling();
    auto again = Frame();
    // Four entries of Bg and Default come before the Game layer, so index 4 is its first place,
    // held by highlight in the frame before.
    EXPECT_EQ(again[4], "sibling@cam");
}

TEST_F(DrawFixture, OverlaysComeLastAfterEveryCameraSortedTheSameWay) {
    AddCamera("low", 0);
    AddCamera("high", 5);
    AddProbe("overlayTop", "Default", 9, nullptr, true);
    AddProbe("overlayFront", "ForwardUI", 0, nullptr, true);
    AddProbe("sprite", "ForwardGame", 30000);
    // The sprite has the front layer and order 30000, yet both overlays come after it. It is drawn
    // once for each of the two cameras, an overlay once in the whole frame.
    const std::vector<std::string> expected = {"sprite@low", "sprite@high", "overlayTop@overlay",
                                               "overlayFront@overlay"};
    EXPECT_EQ(Frame(), expected);
}

TEST_F(DrawFixture, CamerasDrawByDepthAndOnlyTheLayersInTheirMask) {
    Camera* ui = AddCamera("uiCamera", 10, Layers::GetMask({"ForwardUI"}));
    // Made second but with the lower depth, -1 against 10, so it draws first. Its mask takes two
    // layers out of the full set, which keeps both views off this camera.
    AddCamera("board", -1, Layers::EVERYTHING & ~Layers::GetMask({"ForwardUI", "OutUI"}));
    AddProbe("tile", "Default", 0, nullptr, false, Layers::DEFAULT);
    AddProbe("shownView", "ForwardUI", 100, nullptr, false, Layers::FORWARD_UI);
    // Same sorting layer as shownView, but its object sits on OUT_UI, which neither camera's mask
    // holds, so it is not drawn at all.
    AddProbe("hiddenView", "ForwardUI", 200, nullptr, false, Layers::OUT_UI);
    const std::vector<std::string> expected = {"tile@board", "shownView@uiCamera"};
    EXPECT_EQ(Frame(), expected);

    // Hiding a view is moving it to "OutUI"; showing it again, back to "ForwardUI".
    Object::Find("shownView")->layer = Layers::OUT_UI;
    Object::Find("hiddenView")->layer = Layers::FORWARD_UI;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"tile@board", "hiddenView@uiCamera"}));

    // A disabled camera draws nothing, and what only its mask admitted disappears with it.
    ui->SetEnabled(false);
    EXPECT_EQ(Frame(), std::vector<std::string>{"tile@board"});
}

TEST_F(DrawFixture, InactiveDisabledAndDestroyedDrawablesAreSkipped) {
    AddCamera("cam", 0);
    Object* parent = AddProbe("parent", "Default", 0);
    AddProbe("child", "Default", 1, parent);
    AddProbe("disabled", "Default", 2)->GetComponent<Probe>()->SetEnabled(false);
    Object* gone = AddProbe("gone", "Default", 3);
    // Parent, child and gone are left; the disabled probe does not count.
    EXPECT_EQ(Frame().size(), 3u);
    parent->SetActive(false);
    // No step follows, so the object still exists when the frame is drawn; being marked for
    // destruction is enough to leave it out.
    Destroy(gone);
    EXPECT_TRUE(Frame().empty());
}

// What a frame draws is found again only when the tree changes; every kind of change must show in
// the very next frame, with frames drawn in between.
TEST_F(DrawFixture, EveryChangeOfTheTreeShowsInTheNextFrame) {
    AddCamera("cam", 0);
    Object* a = AddProbe("a", "Default", 0);
    Object* b = AddProbe("b", "Default", 0);
    Object* holder = CreateObject("holder");
    using Names = std::vector<std::string>;
    EXPECT_EQ(Frame(), (Names{"a@cam", "b@cam"}));
    EXPECT_EQ(Frame(), (Names{"a@cam", "b@cam"}));

    // The holder was made after a and b, so at equal order its new probe comes last.
    holder->AddComponent<Probe>(&log, "holder", "Default", 0);  // a component on an existing object
    EXPECT_EQ(Frame(), (Names{"a@cam", "b@cam", "holder@cam"}));
    a->transform().SetParent(&holder->transform());  // reparented: now after holder itself
    EXPECT_EQ(Frame(), (Names{"b@cam", "holder@cam", "a@cam"}));
    b->GetComponent<Probe>()->order = -1;  // a plain field, read every frame
    EXPECT_EQ(Frame(), (Names{"b@cam", "holder@cam", "a@cam"}));
    // At -1 b stayed in front, where the hierarchy had put it already; at 5 it falls behind the
    // two at order 0.
    b->GetComponent<Probe>()->order = 5;
    EXPECT_EQ(Frame(), (Names{"holder@cam", "a@cam", "b@cam"}));
    // Only the holder's own probe goes: a disabled component does not affect the object's
    // children, whereas the inactive object below takes a with it.
    holder->GetComponent<Probe>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"a@cam", "b@cam"}));
    holder->SetActive(false);
    EXPECT_EQ(Frame(), (Names{"b@cam"}));
    holder->SetActive(true);
    holder->GetComponent<Probe>()->SetEnabled(true);
    EXPECT_EQ(Frame(), (Names{"holder@cam", "a@cam", "b@cam"}));
    Destroy(holder->GetComponent<Probe>());
    engine.Step(1 / 60.f);  // the component is freed at the end of the frame
    EXPECT_EQ(Frame(), (Names{"a@cam", "b@cam"}));
    Destroy(holder);  // queued: skipped at once, freed with its child at the end of the frame
    // The child a is skipped along with its queued parent, before either is freed.
    EXPECT_EQ(Frame(), (Names{"b@cam"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(Frame(), (Names{"b@cam"}));
    AddProbe("late", "Default", 5);
    EXPECT_EQ(Frame(), (Names{"b@cam", "late@cam"}));
}

TEST_F(DrawFixture, EachCameraClearsAndClipsToItsViewport) {
    Camera* left = AddCamera("left", 0);
    // A viewport in fractions of the screen. On 540 x 960 a width of 0.5 gives 270 pixels, and the
    // right half starts at x = 270.
    left->rect = {0, 0, 0.5f, 1};
    left->backgroundColor = Color::RGB8(10, 20, 30);
    Camera* right = AddCamera("right", 1);
    right->rect = {0.5f, 0, 0.5f, 1};
    right->clearFlags = CameraClearFlags::Depth;
    // The returned log is not needed here; the call is made for what it leaves in g.
    Frame();
    auto pushes = g.Of("push");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].rect, (Rect{0, 0, 270, 960}));
    EXPECT_EQ(pushes[1].rect, (Rect{270, 0, 270, 960}));
    auto fills = g.Of("fill");
    ASSERT_EQ(fills.size(), 1u);  // the depth-only camera does not clear
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 270, 960}));
    EXPECT_EQ(fills[0].color, Color::RGB8(10, 20, 30));
    // Each clip pushed for a camera is popped again, so none leaks into what is drawn next.
    EXPECT_EQ(g.Of("pop").size(), 2u);
}
