#include <gtest/gtest.h>

#include <cmath>

#include "host/Collider2D.h"
#include "host/Engine.h"
#include "host/Physics2D.h"
#include "host/Rigidbody2D.h"

using namespace host;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    PhysicsFixture() {
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().LoadScene("Empty");
        engine.Step(FRAME);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    Object* Box(const char* name, Vec3 pos, Vec2 size = {1, 1}, Object* parent = nullptr) {
        Object* o = CreateObject(name, parent);
        o->transform().localPosition = pos;
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
};

Object* HitObject(Vec2 p, int mask = Physics2D::ALL_LAYERS) {
    Collider2D* c = Physics2D::OverlapPoint(p, mask);
    return c ? &c->object() : nullptr;
}

}  // namespace

// A box turned 45 degrees and stretched to 2 x 1 by its parent, and a circle whose offset and
// radius are scaled by its object: hits inside the true shapes, misses just outside them.
TEST_F(PhysicsFixture, PointQueryHonoursRotationScaleAndOffset) {
    Object* parent = CreateObject("parent");
    parent->transform().localScale = {2, 1, 1};
    parent->transform().localPosition = {2, 1, 0};
    Object* box = Box("box", {0, 0, 0}, {1, 1}, parent);
    box->transform().localRotation = 45;

    Object* ball = CreateObject("ball");
    ball->transform().localPosition = {-3, 0, 0};
    ball->transform().localScale = {2, 2, 1};
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->offset = {1, 0};

    const float d = std::sqrt(0.5f);
    struct Case {
        Vec2 p;
        Object* expected;
    } cases[] = {
        {{2 + 0.9f * d, 1 + 0.9f * d}, box},  // along the turned long axis, within half length 1
        {{2 + 1.1f * d, 1 + 1.1f * d}, nullptr},
        {{2.9f, 1.0f}, nullptr},              // inside an unturned box, outside the turned one
        {{2 - 0.4f * d, 1 + 0.4f * d}, box},  // along the short axis, within half width 0.5
        {{2 - 0.6f * d, 1 + 0.6f * d}, nullptr},
        {{-0.1f, 0.0f}, ball},  // circle centre (-1, 0), radius 1
        {{-1.0f, 0.95f}, ball},
        {{-3.0f, 0.0f}, nullptr},  // the object's own origin lies outside its circle
        {{-1.0f, 1.05f}, nullptr},
        {{10.0f, 10.0f}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitObject(c.p), c.expected) << "at (" << c.p.x << ", " << c.p.y << ")";
}

TEST_F(PhysicsFixture, ColliderFollowsItsTransformWithoutAStep) {
    Object* o = Box("tile", {0, 0, 0});
    EXPECT_EQ(HitObject({0, 0}), o);
    o->transform().localPosition = {5, 0, 0};
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    EXPECT_EQ(HitObject({5.4f, 0.4f}), o);
    o->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(HitObject({5.4f, 0.4f}), nullptr);
    EXPECT_EQ(HitObject({5.2f, 0.2f}), o);
}

TEST_F(PhysicsFixture, InactiveObjectsDisabledCollidersAndDestroyedObjectsAreNotHit) {
    Object* parent = CreateObject("parent");
    Object* o = Box("tile", {0, 0, 0}, {1, 1}, parent);
    auto* collider = o->GetComponent<BoxCollider2D>();

    o->SetActive(false);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    o->SetActive(true);
    EXPECT_EQ(HitObject({0, 0}), o);

    parent->SetActive(false);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
    parent->SetActive(true);
    EXPECT_EQ(HitObject({0, 0}), o);

    collider->SetEnabled(false);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    collider->SetEnabled(true);
    EXPECT_EQ(HitObject({0, 0}), o);

    // Destroyed during the frame: gone for queries at once, released at the frame's end.
    Destroy(parent);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    Frames(1);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
}

TEST_F(PhysicsFixture, LayerMaskSelectsObjectLayers) {
    Object* tile = Box("tile", {0, 0, 0});
    tile->layer = 8;
    Object* fx = Box("fx", {0, 0, 0});
    fx->layer = 5;
    EXPECT_EQ(HitObject({0, 0}, 1 << 8), tile);
    EXPECT_EQ(HitObject({0, 0}, 1 << 5), fx);
    EXPECT_EQ(HitObject({0, 0}, 1 << 9), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, (1 << 8) | (1 << 9)).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
}

TEST_F(PhysicsFixture, NearestColliderWinsThenTheOneEnabledFirst) {
    Object* back = Box("back", {0, 0, 1});
    Object* first = Box("first", {0, 0, 0});
    Object* second = Box("second", {0.2f, 0, 0});
    EXPECT_EQ(HitObject({0.1f, 0}), first);
    auto all = Physics2D::OverlapPointAll({0.1f, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0]->object(), first);
    EXPECT_EQ(&all[1]->object(), second);
    EXPECT_EQ(&all[2]->object(), back);

    back->transform().localPosition.z = -1;  // now in front
    EXPECT_EQ(HitObject({0.1f, 0}), back);
}

TEST_F(PhysicsFixture, CopiedCollidersGetBodiesOfTheirOwn) {
    Object* original = Box("tile", {0, 0, 0});
    Object* copy = Instantiate(*original);
    copy->transform().localPosition = {3, 0, 0};
    EXPECT_EQ(HitObject({0, 0}), original);
    EXPECT_EQ(HitObject({3, 0}), copy);
    Destroy(original);
    Frames(1);
    EXPECT_EQ(HitObject({0, 0}), nullptr);
    EXPECT_EQ(HitObject({3, 0}), copy);
}

TEST_F(PhysicsFixture, ACopiedBodyFliesOnItsOwnFromTheOriginalsSpeed) {
    Object* original = Box("piece", {0, 0, 0});
    // Two solid bodies in one place would push each other apart; triggers pass through.
    original->GetComponent<BoxCollider2D>()->isTrigger = true;
    auto* rb = original->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(0.5f);
    rb->AddForce({1, 0}, ForceMode2D::Impulse);  // 2 units per second
    Frames(30);
    Object* copy = Instantiate(*original);
    auto* crb = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(crb, nullptr);
    EXPECT_FLOAT_EQ(crb->mass(), 0.5f);
    EXPECT_NEAR(crb->velocity().x, 2, 1e-4f);
    crb->AddForce({0, 1}, ForceMode2D::Impulse);  // only the copy turns upwards
    Frames(30);
    EXPECT_NEAR(original->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(original->transform().position().y, 0, 1e-4f);
    EXPECT_NEAR(copy->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(copy->transform().position().y, 1, 1e-3f);
    EXPECT_EQ(HitObject({2, 1}), copy);
    EXPECT_EQ(HitObject({2, 0}), original);
}

// Semi-implicit Euler, as Box2D integrates: after n steps the fall is g dt^2 n (n + 1) / 2.
TEST_F(PhysicsFixture, DynamicBodyFallsUnderScaledGravity) {
    Object* a = Box("a", {0, 10, 0});
    a->AddComponent<Rigidbody2D>();
    Object* b = Box("b", {5, 10, 0});
    b->AddComponent<Rigidbody2D>()->SetGravityScale(2);
    Object* still = Box("still", {-5, 10, 0});
    still->AddComponent<Rigidbody2D>()->SetGravityScale(0);

    const int n = 60;
    Frames(n);
    const float fall = 9.81f * FRAME * FRAME * n * (n + 1) / 2;
    EXPECT_NEAR(a->transform().position().y, 10 - fall, 0.02f);
    EXPECT_NEAR(b->transform().position().y, 10 - 2 * fall, 0.04f);
    EXPECT_NEAR(still->transform().position().y, 10, 1e-4f);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().y, -2 * 9.81f * n * FRAME, 0.05f);
    // Its collider went with it.
    EXPECT_EQ(HitObject({5, 10 - 2 * fall}), b);
    EXPECT_EQ(HitObject({5, 10}), nullptr);
}

// A child's collider rides on its parent's body: the part turns and falls with it, and the body is
// not held up by its own part.
TEST_F(PhysicsFixture, ChildCollidersRideOnTheirParentsBody) {
    Object* parent = Box("parent", {0, 0, 0});
    auto* rb = parent->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    Object* arm = Box("arm", {1, 0, 0}, {1, 0.5f}, parent);
    arm->transform().localRotation = 90;  // 0.5 wide and 1 tall, beside the parent
    // A quarter turn per second about the centre of mass, given before the body exists: the
    // arm's weight moves that centre off the origin, and the centre must stay where it is.
    rb->SetAngularVelocity(90);
    EXPECT_EQ(HitObject({1.2f, 0.45f}), arm);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
    Frames(60);
    EXPECT_EQ(arm->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    EXPECT_NEAR(parent->transform().rotation(), 90, 0.01f);
    // Now turned 180 degrees in all: 1 wide and 0.5 tall, above the parent.
    const Vec2 at = arm->transform().position().xy();
    EXPECT_NEAR(at.y - parent->transform().position().y, 1, 1e-4f);
    EXPECT_EQ(HitObject(at + Vec2(0.45f, 0.2f)), arm);
    EXPECT_EQ(HitObject(at + Vec2(0.0f, 0.3f)), nullptr);
    EXPECT_EQ(HitObject(at + Vec2(0.55f, 0.0f)), nullptr);

    rb->SetGravityScale(1);
    rb->SetAngularVelocity(0);
    const float startY = parent->transform().position().y;
    Frames(60);
    const float fall = 9.81f * FRAME * FRAME * 60 * 61 / 2;
    EXPECT_NEAR(parent->transform().position().y, startY - fall, 0.02f);
    EXPECT_EQ(HitObject(arm->transform().position().xy()), arm);
}

TEST_F(PhysicsFixture, ImpulsesMoveAndTurnTheTransform) {
    Object* o = Box("piece", {0, 0, 0});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
    // A 1 x 1 box of mass 2 has inertia 2 (1 + 1) / 12 = 1/3 about its centre.
    EXPECT_NEAR(rb->inertia(), 1.0f / 3, 1e-4f);
    rb->AddTorque(1, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 3 * RAD_TO_DEG, 0.01f);

    Frames(30);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(o->transform().rotation(), 1.5f * RAD_TO_DEG, 0.1f);

    // Moving it by hand teleports the body; the velocity carries on from there.
    o->transform().localPosition = {-10, 0, 0};
    Frames(30);
    EXPECT_NEAR(o->transform().position().x, -9.0f, 1e-3f);
}

// The life-loss piece: a copied picture with no collider, thrown up with an impulse and a spin.
TEST_F(PhysicsFixture, BodyWithoutCollidersStillTakesImpulseAndSpin) {
    Object* piece = CreateObject("TempEffect");
    auto* rb = piece->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(6);
    rb->AddForce({-2, 14}, ForceMode2D::Impulse);
    rb->AddTorque(5, ForceMode2D::Impulse);
    Frames(10);
    const Vec3 p = piece->transform().position();
    EXPECT_LT(p.x, -0.3f);
    EXPECT_GT(p.y, 1.0f);  // still rising
    EXPECT_GT(std::fabs(piece->transform().rotation()), 45.0f);
    Frames(50);
    EXPECT_LT(piece->transform().position().y, 0.0f);  // and fallen past where it started
}

TEST_F(PhysicsFixture, BodyTypesMoveAsTheirKindSays) {
    struct Case {
        RigidbodyType2D type;
        Vec2 expected;
    } cases[] = {
        {RigidbodyType2D::Dynamic, {1, -9.81f * 61 / 120}},
        {RigidbodyType2D::Kinematic, {1, 0}},
        {RigidbodyType2D::Static, {0, 0}},
    };
    for (const Case& c : cases) {
        Object* o = Box("body", {0, 0, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(c.type);
        rb->SetVelocity({1, 0});
        Frames(60);
        EXPECT_NEAR(o->transform().position().x, c.expected.x, 0.01f) << int(c.type);
        EXPECT_NEAR(o->transform().position().y, c.expected.y, 0.02f) << int(c.type);
        Destroy(o);
        Frames(1);
    }
}

class DestroyAtFrame : public Behaviour {
  public:
    DestroyAtFrame(int frame, Object* target) : frame_(frame), target_(target) {}
    void Update() override {
        if (--frame_ == 0) Destroy(target_.Get());
    }

  private:
    int frame_;
    Ref<Object> target_;
};

TEST_F(PhysicsFixture, BodiesDestroyedMidSimulationLeaveTheOthersRunning) {
    std::vector<Object*> falling;
    for (int i = 0; i < 6; ++i) {
        falling.push_back(Box("falling", {float(i) * 2, 0, 0}));
        falling.back()->AddComponent<Rigidbody2D>();
    }
    Ref<Object> doomed = falling[1];
    Object* killer = CreateObject("killer");
    killer->AddComponent<DestroyAtFrame>(5, falling[1]);
    Frames(10);
    EXPECT_FALSE(doomed);

    // Losing only the rigidbody: the collider stays where the body left it, on a body of its own.
    auto* rb = falling[2]->GetComponent<Rigidbody2D>();
    Destroy(rb);
    Frames(1);
    const float stoppedAt = falling[2]->transform().position().y;
    EXPECT_EQ(falling[2]->GetComponent<Rigidbody2D>(), nullptr);
    // A body deactivated mid-fall stops, and picks up its velocity again when it comes back.
    falling[3]->SetActive(false);
    const float pausedAt = falling[3]->transform().position().y;
    // And one whose collider goes first keeps falling without it.
    Destroy(falling[4]->GetComponent<BoxCollider2D>());
    Frames(20);
    EXPECT_FLOAT_EQ(falling[2]->transform().position().y, stoppedAt);
    EXPECT_EQ(HitObject({4, stoppedAt}), falling[2]);
    EXPECT_FLOAT_EQ(falling[3]->transform().position().y, pausedAt);
    const float pausedSpeed = falling[3]->GetComponent<Rigidbody2D>()->velocity().y;
    EXPECT_LT(pausedSpeed, -1.0f);
    falling[3]->SetActive(true);
    Frames(1);
    EXPECT_NEAR(falling[3]->GetComponent<Rigidbody2D>()->velocity().y, pausedSpeed - 9.81f * FRAME, 1e-3f);
    EXPECT_LT(falling[3]->transform().position().y, pausedAt + pausedSpeed * FRAME + 1e-4f);
    EXPECT_LT(falling[4]->transform().position().y, falling[5]->transform().position().y + 1e-3f);
    EXPECT_EQ(HitObject(falling[4]->transform().position().xy()), nullptr);
    EXPECT_NEAR(falling[0]->transform().position().y, falling[5]->transform().position().y, 1e-4f);
    EXPECT_LT(falling[0]->transform().position().y, -1.0f);
}
