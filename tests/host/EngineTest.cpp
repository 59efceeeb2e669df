/*
 * Drives the engine frame by frame and checks the life of objects and components: waking,
 * starting, updating, pausing and being destroyed. Small behaviours write their callbacks into one
 * shared Journal, and the tests compare its lines with the exact order expected. Further tests
 * cover the object tree, with its lookup, copying, reparenting and sibling order, and the clock.
 * Destruction is deferred: Destroy marks its target, and the step that follows frees it at its
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"

using namespace host;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// Logs one line per callback as "id.Event", so the order of calls across several objects can be
// read from a single list. The pause callback writes Pause or Resume according to its argument.
class Recorder : public Behaviour {
  public:
    Recorder(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Awake() override { j_->Add(id_ + ".Awake"); }
    void OnEnable() override { j_->Add(id_ + ".OnEnable"); }
    void Start() override { j_->Add(id_ + ".Start"); }
    void Update() override { j_->Add(id_ + ".Update"); }
    void OnDisable() override { j_->Add(id_ + ".OnDisable"); }
    void OnDestroy() override { j_->Add(id_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { j_->Add(id_ + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { j_->Add(id_ + ".Quit"); }

  private:
    Journal* j_;
    std::string id_;
};

// Starts, and has no Update of its own: the frame's update list drops it after its first frame.
class StartsOnly : public Behaviour {
  public:
    StartsOnly(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Start() override { j_->Add(id_ + ".Start"); }

  private:
    Journal* j_;
    std::string id_;
};

// Makes one more Recorder from inside its first Update.
class Spawner : public Behaviour {
  public:
    explicit Spawner(Journal* j) : j_(j) {}
    void Update() override {
        // Update comes every frame; without this flag a new object would be made each time.
        if (done_) return;
        done_ = true;
        CreateObject("late")->AddComponent<Recorder>(j_, "late");
    }

  private:
    Journal* j_;
    bool done_ = false;
};

struct EngineFixture : ::testing::Test {
    Journal j;  // outlives the engine, whose teardown still calls OnDestroy
    Engine engine;
    EngineFixture() {
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().LoadScene("Empty");
        // One frame is spent before a test body begins, so the frames counted in the tests come
        // after it.
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
};

}  // namespace

TEST_F(EngineFixture, LifecycleRunsInOrderAndUpdatesFollowCreationOrder) {
    Object* a = CreateObject("a");
    a->AddComponent<Recorder>(&j, "a");
    Object* b = CreateObject("b");
    b->AddComponent<Recorder>(&j, "b");
    // Awake and OnEnable have already run inside AddComponent. Start waits for the first frame and
    // comes right before that object's own first Update, so a has started and updated before b
    // starts.
    Frames(2);
    Destroy(a);
    EXPECT_TRUE(a->destroyPending());  // still there until the frame ends
    // In this frame a gets no Update any more; its OnDisable and OnDestroy follow after b has
    // updated.
    Frames(1);
    const std::vector<std::string> expected = {
        "a.Awake",  "a.OnEnable", "b.Awake",  "b.OnEnable", "a.Start",     "a.Update",   "b.Start",
        "b.Update", "a.Update",   "b.Update", "b.Update",   "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(EngineFixture, BehavioursWithoutUpdateStillStartAndTheOthersKeepTheirOrder) {
    Object* a = CreateObject("a");
    a->AddComponent<Recorder>(&j, "a");
    CreateObject("s1")->AddComponent<StartsOnly>(&j, "s1");
    Object* waiting = CreateObject("waiting");
    // Set inactive before the component is added, so s2 does not start during the first three
    // frames.
    waiting->SetActive(false);
    waiting->AddComponent<StartsOnly>(&j, "s2");
    CreateObject("spawner")->AddComponent<Spawner>(&j);
    CreateObject("b")->AddComponent<Recorder>(&j, "b");
    Frames(3);
    // Waking late does not send s2 to the back: it was made between a and b, and its Start falls
    // between their updates.
    waiting->SetActive(true);  // started late, after the list has dropped s1
    Frames(1);
    // clang-format off
    const std::vector<std::string> expected = {
        "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",  // made in order; s2 waits asleep
        // frame 1: the spawner, between s1 and b, makes "late", which waits for frame 2
        "a.Start", "a.Update", "s1.Start", "late.Awake", "late.OnEnable", "b.Start", "b.Update",
        "a.Update", "b.Update", "late.Start", "late.Update",  // frame 2
        "a.Update", "b.Update", "late.Update",                // frame 3
        "a.Update", "s2.Start", "b.Update", "late.Update"};   // frame 4: s2 in its place
    // clang-format on
    EXPECT_EQ(j.lines, expected);
}

TEST_F(EngineFixture, InactiveObjectWakesOnlyWhenActivated) {
    Object* parent = CreateObject("parent");
    // The child is created under an inactive parent, so its component does not even get Awake
    // until the parent is activated.
    parent->SetActive(false);
    Object* child = CreateObject("child", parent);
    child->AddComponent<Recorder>(&j, "c");
    Frames(1);
    EXPECT_TRUE(j.lines.empty());
    parent->SetActive(true);
    Frames(1);
    // OnDisable comes at once from SetActive, with no frame in between.
    parent->SetActive(false);
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable"}));
    // Only the parent was switched off. The child keeps its own flag, which is why it comes back
    // when the parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(EngineFixture, PauseResumeAndQuitReachBehaviours) {
    CreateObject("x")->AddComponent<Recorder>(&j, "x");
    engine.SetApplicationPaused(true);
    // Repeating the same state is not reported again, and the second quit request below is
    // likewise silent: one Pause, one Resume, one Quit.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.RequestQuit();
    engine.RequestQuit();
    // No frame has run, so neither Start nor Update is in the list.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Pause", "x.Resume", "x.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(EngineFixture, DestroyedComponentLeavesItsObjectStanding) {
    Object* o = CreateObject("tile");
    Ref<Behaviour> comp(o->AddComponent<Recorder>(&j, "r"));
    Destroy(comp.Get());
    // The reference holds until the frame ends and turns false once the component is freed; its
    // object stays.
    EXPECT_TRUE(comp);
    Frames(1);
    EXPECT_FALSE(comp);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.lines.back(), "r.OnDestroy");
}

TEST_F(EngineFixture, DestroyReleasesChildrenAndComponentsTogether) {
    Object* o = CreateObject("tile");
    Ref<Object> ref(o);
    // Nobody destroys the child by name; it goes with its parent.
    Ref<Object> child(CreateObject("child", o));
    Destroy(o);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    EXPECT_EQ(Object::Find("tile"), nullptr);
}

TEST_F(EngineFixture, ReparentingKeepsWorldPositionWhenAsked) {
    Object* board = CreateObject("board");
    board->transform().localPosition = {10, 5, 0};
    board->transform().localScale = {2, 2, 1};
    board->transform().localRotation = 90;
    Object* tile = CreateObject("tile");
    tile->transform().localPosition = {12, 9, 0};

    // True keeps the world position, so the local values are worked out anew through the board's
    // place, rotation and scale.
    tile->transform().SetParent(&board->transform(), true);
    const Vec3 p = tile->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.y, 9, 1e-4);
    // (2, 4) from the board, unrotated by 90 degrees and unscaled by 2, is (2, -1) locally.
    EXPECT_NEAR(tile->transform().localPosition.x, 2, 1e-4);
    EXPECT_NEAR(tile->transform().localPosition.y, -1, 1e-4);
    // The board doubles everything, so the tile's own scale must have become 0.5 for the product
    // to stay 1.
    EXPECT_NEAR(tile->transform().lossyScale().x, 1, 1e-5);

    // False keeps the local values instead: (2, -1) on the board is now read as a world position,
    // and the tile jumps.
    tile->transform().SetParent(nullptr, false);
    EXPECT_NEAR(tile->transform().position().x, 2, 1e-4);
    EXPECT_EQ(tile->transform().parent(), nullptr);
}

TEST_F(EngineFixture, ComponentLookupCoversChildrenParentsAndInactive) {
    struct Marker : Behaviour {};
    Object* root = CreateObject("root");
    Object* mid = CreateObject("mid", root);
    Object* leaf = CreateObject("leaf", mid);
    leaf->AddComponent<Marker>();
    // Switching off mid hides leaf below it as well, so a plain search from the root finds
    // nothing; passing true includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
    root->AddComponent<Marker>();
    // The search starts at the object itself and then climbs. The leaf therefore finds its own
    // marker, while mid has none and gets the root's, even though mid is inactive.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leaf->GetComponent<Marker>());
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
}

TEST_F(EngineFixture, FindByNameAndTagSeesOnlyActiveObjects) {
    Object* a = CreateObject("uiCameraHolder");
    a->tag = "uiCamera";
    Object* b = CreateObject("hidden");
    b->tag = "uiCamera";
    b->SetActive(false);
    EXPECT_EQ(Object::FindWithTag("uiCamera"), a);
    // The hidden object has the same tag but is left out, so one is found, not two.
    EXPECT_EQ(Object::FindObjectsWithTag("uiCamera").size(), 1u);
    EXPECT_EQ(Object::Find("hidden"), nullptr);
    EXPECT_EQ(Object::Find("uiCameraHolder"), a);
}

TEST_F(EngineFixture, InstantiateCopiesTreeAndCopyableComponents) {
    // Cloneable is what lets Instantiate copy this component. NotCopyable below derives from
    // Component directly, so it is left out of the copy and reported in the log.
    struct Score : Cloneable<Score, Behaviour> {
        int value = 0;
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    struct NotCopyable : Component {};
    Object* tile = CreateObject("Block1");
    tile->tag = "tile";
    tile->transform().localPosition = {1, 2, 0};
    tile->AddComponent<Score>()->value = 7;
    tile->AddComponent<NotCopyable>();
    CreateObject("icon", tile)->SetActive(false);

    LogRecorder log;
    Object* copy = Instantiate(*tile);
    EXPECT_NE(copy, tile);
    EXPECT_EQ(copy->name, "Block1");
    EXPECT_EQ(copy->tag, "tile");
    EXPECT_EQ(copy->transform().localPosition, Vec3(1, 2, 0));
    ASSERT_NE(copy->GetComponent<Score>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Score>()->value, 7);
    // Fields are copied as they stand, then the copy wakes once on its own.
    EXPECT_EQ(copy->GetComponent<Score>()->awakes, tile->GetComponent<Score>()->awakes + 1);
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(log.Contains("cannot be copied"));
    ASSERT_EQ(copy->transform().childCount(), 1);
    // The child's inactive state is copied too.
    EXPECT_FALSE(copy->transform().GetChild(0).object().activeSelf());
}

TEST_F(EngineFixture, SiblingOrderCanBeChanged) {
    Object* p = CreateObject("p");
    Object* a = CreateObject("a", p);
    Object* b = CreateObject("b", p);
    // Children were a, b; moving a to the end makes them b, a, so a has index 1.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(&p->transform().GetChild(0).object(), b);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

// Builds its own engine rather than using the fixture, whose extra step would make the frame count
// 121.
TEST(Engine, TimeAdvancesAndScaleAffectsOnlyGameTime) {
    Engine engine;
    for (int i = 0; i < 60; ++i) engine.Step(FRAME);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-5);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) engine.Step(FRAME);
    // The second 60 frames are a full second of real time but half a second of game time: 1.5
    // against 2.0. Frames are counted the same at either scale.
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-5);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-5);
    EXPECT_EQ(Time::FrameCount(), 120);
    EXPECT_NEAR(Time::DeltaTime(), FRAME * 0.5f, 1e-7);
}
