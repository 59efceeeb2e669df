/*
 * Keeps a Box2D world matched to the scene's transforms and answers point queries against it.
 * Components register when enabled, but their bodies and fixtures are built later by Sync, which
 * also carries hand-made transform changes into the world. Step runs Sync, advances the world and
 * writes the resulting poses back to the transforms; queries run Sync alone. Components and world
 * point at each other with raw pointers, so whoever destroys a body or fixture must also clear the
 * pointers to it. Box2D works in radians, transforms and the public angular velocity in degrees.
 */
#include "host/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "host/Collider2D.h"
#include "host/Engine.h"
#include "host/Rigidbody2D.h"

namespace host {
namespace {

// Box2D rejects degenerate polygons; a collider scaled to nothing keeps a speck of a shape.
constexpr float MIN_EXTENT = 0.001f;
// The inertia of a body without colliders: a disc of radius 1 and the body's mass, so an
// angular impulse still turns it at a plausible rate.
constexpr float BARE_INERTIA_PER_MASS = 0.5f;
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

Physics2D* CurrentPhysics() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->physics() : nullptr;
}

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}

// Tells a real move from rounding noise. Angles are in radians, and a difference in x, y or angle
// alone is enough.
bool Moved(Vec2 a, Vec2 b, float angleA, float angleB) {
    constexpr float EPS = 1e-6f;
    return std::fabs(a.x - b.x) > EPS || std::fabs(a.y - b.y) > EPS || std::fabs(angleA - angleB) > EPS;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Turns counter-clockwise for positive angles: (1, 0) by a quarter turn gives (0, 1).
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Shapes are compared with a tolerance: a child's pose relative to its body, recomputed from
// world transforms every step, wobbles in the last bits.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    constexpr float EPS = 1e-5f;
    auto near = [](float x, float y) { return std::fabs(x - y) <= EPS; };
    return a.circle == b.circle && near(a.center.x, b.center.x) && near(a.center.y, b.center.y) &&
           near(a.angle, b.angle) && near(a.halfExtents.x, b.halfExtents.x) &&
           near(a.halfExtents.y, b.halfExtents.y) && near(a.radius, b.radius);
}

// Destruction waits until the end of the frame, so a queued object still has its colliders. The
// walk goes up through the parents because a child goes with its parent.
bool Doomed(Object& o) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().destroyPending()) return true;
    return false;
}

bool OnLayers(const Object& o, int mask) {
    // The full mask accepts layer numbers outside 0 to 31 too; with other masks those match
    // nothing, as they have no bit and a shift that wide would be undefined. Layer 3 matches when
    // the mask contains 8.
    if (mask == Physics2D::ALL_LAYERS) return true;
    if (o.layer < 0 || o.layer > 31) return false;
    return (uint32_t(mask) >> uint32_t(o.layer)) & 1u;
}

template <class T>
void EraseOne(std::vector<T*>& v, T* p) {
    // Erasing keeps the order of the rest, and a pointer that is not in the list is ignored.
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// ---- Physics2D ----------------------------------------------------------------------------

Physics2D::Physics2D() : world_(std::make_unique<b2World>(B2(DEFAULT_GRAVITY))) {}

Physics2D::~Physics2D() {
    // Components that outlive the engine must not reach into the world once it is gone.
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->carrier_ = nullptr;
        // With physics_ null, a later OnDisable or destructor skips Unregister and so does not
        // touch this object.
        c->physics_ = nullptr;
    }
    for (Rigidbody2D* r : rigidbodies_) {
        r->body_ = nullptr;
        r->physics_ = nullptr;
    }
}

Vec2 Physics2D::Gravity() {
    const b2Vec2 g = Engine::Current().physics().world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) {
    Engine::Current().physics().world_->SetGravity(B2(gravity));
}

void Physics2D::Register(Collider2D* c) {
    c->physics_ = this;
    // Every registration takes a new number, so a collider that is disabled and enabled again
    // moves behind its equals in depth when a query sorts its hits.
    c->serial_ = nextSerial_++;
    colliders_.push_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
    c->DropFixture();
    EraseOne(colliders_, c);
    c->physics_ = nullptr;
}

void Physics2D::Register(Rigidbody2D* r) {
    // No body is made here; the next Sync creates it.
    r->physics_ = this;
    rigidbodies_.push_back(r);
}

void Physics2D::Unregister(Rigidbody2D* r) {
    // Must come before physics_ is cleared: DestroyBody walks physics_->colliders_ to detach the
    // fixtures that go with the body.
    r->DestroyBody();
    EraseOne(rigidbodies_, r);
    r->physics_ = nullptr;
}

// Runs in three passes whose order matters: bodies first, because colliders attach to them; then
// colliders, because they decide the mass; then masses and the velocities that were waiting. It
// can run several times between steps, and where nothing changed it leaves the fixtures alone.
void Physics2D::Sync() {
    for (Rigidbody2D* r : rigidbodies_) {
        const Transform& t = r->transform();
        const Vec2 pos = t.position().xy();
        const float angle = t.rotation() * DEG_TO_RAD;
        if (!r->body_) {
            b2BodyDef def;
            def.type = ToB2(r->type_);
            def.position = B2(pos);
            def.angle = angle;
            def.gravityScale = r->gravityScale_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(r);
            r->body_ = world_->CreateBody(&def);
            // Mass and velocity wait for the last pass, when the body has its fixtures.
            r->massDirty_ = true;
            r->velocityPending_ = true;
        } else if (Moved(pos, r->writtenPosition_, angle, r->writtenAngle_)) {
            r->body_->SetTransform(B2(pos), angle);
            // SetTransform does not wake a sleeping body, which would otherwise stay hanging where
            // it was put.
            if (r->type_ != RigidbodyType2D::Static) r->body_->SetAwake(true);
        }
        r->writtenPosition_ = pos;
        r->writtenAngle_ = angle;
    }

    for (Collider2D* c : colliders_) {
        const Transform& t = c->transform();
        // The search starts at the collider's own object and stops at the nearest rigidbody. If
        // that one has no body, the collider becomes static; a rigidbody higher up is not tried.
        Rigidbody2D* carrier = c->object().GetComponentInParent<Rigidbody2D>();
        if (carrier && !carrier->body_) carrier = nullptr;  // disabled or inactive
        const Vec3 scale = t.lossyScale();
        // The shape comes back scaled but unrotated, in the collider's own frame. On the
        // rigidbody's own object that is already the body's frame.
        ColliderShape shape = c->Shape({scale.x, scale.y});
        const Vec2 pos = t.position().xy();
        const float angle = t.rotation() * DEG_TO_RAD;
        if (carrier && &carrier->object() != &c->object()) {
            // Into the frame of the ancestor's body.
            const float bodyAngle = carrier->writtenAngle_;
            // Uses the pose the first pass just recorded. For a body at (10, 0) turned 90 degrees
            // and a child at (10, 2), the difference (0, 2) turned back by 90 degrees puts the
            // child at (2, 0) in the body's frame; the collider's own offset is then added, turned
            // by the relative angle.
            shape.angle = angle - bodyAngle;
            shape.center =
                Rotate(pos - carrier->writtenPosition_, -bodyAngle) + Rotate(shape.center, shape.angle);
        }

        // A fixture is replaced, not edited, when its shape, trigger flag or carrier differs from
        // what it was built with. A null fixture_ also covers colliders whose carrier's body was
        // destroyed.
        if (!c->fixture_ || carrier != c->carrier_ || !SameShape(shape, c->builtShape_) ||
            c->isTrigger != c->builtTrigger_) {
            // Has to run before the new values are stored: it marks the old carrier's mass as
            // dirty and frees the collider's own body, and it resets both pointers.
            c->DropFixture();
            b2Body* body = carrier ? carrier->body_ : nullptr;
            // Without a carrier the collider gets a static body at its own pose, so the shape can
            // stay in the collider's local frame.
            if (!body) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = B2(pos);
                def.angle = angle;
                def.userData.pointer = reinterpret_cast<uintptr_t>(c);
                body = c->ownBody_ = world_->CreateBody(&def);
                c->builtPosition_ = pos;
                c->builtAngle_ = angle;
            }
            // Both shapes are declared outside the branches because fd.shape points at one of them
            // until CreateFixture, which makes its own copy.
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            if (shape.circle) {
                circle.m_p = B2(shape.center);
                circle.m_radius = std::max(shape.radius, MIN_EXTENT);
                fd.shape = &circle;
            } else {
                box.SetAsBox(std::max(shape.halfExtents.x, MIN_EXTENT),
                             std::max(shape.halfExtents.y, MIN_EXTENT), B2(shape.center), shape.angle);
                fd.shape = &box;
            }
            // The density only sets how mass is spread over the fixtures by area; UpdateMass
            // scales the total to the rigidbody's mass.
            fd.density = 1.0f;
            fd.isSensor = c->isTrigger;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
            c->fixture_ = body->CreateFixture(&fd);
            c->carrier_ = carrier;
            c->builtShape_ = shape;
            c->builtTrigger_ = c->isTrigger;
            if (carrier) carrier->massDirty_ = true;
        }
        // A collider on its own body is moved in place, with no rebuild. One built just above
        // compares equal here and is skipped.
        if (c->ownBody_ && Moved(pos, c->builtPosition_, angle, c->builtAngle_)) {
            c->ownBody_->SetTransform(B2(pos), angle);
            c->builtPosition_ = pos;
            c->builtAngle_ = angle;
        }
    }

    for (Rigidbody2D* r : rigidbodies_) {
        if (r->massDirty_) r->UpdateMass();
        // Velocities are the centre of mass's: given only once the colliders have placed it, or
        // Box2D would shift them to keep the body's origin moving as it was.
        if (r->velocityPending_) {
            r->velocityPending_ = false;
            r->body_->SetLinearVelocity(B2(r->velocity_));
            r->body_->SetAngularVelocity(r->angularVelocity_);
        }
    }
}

void Physics2D::Step(float dt) {
    Sync();
    // Even with no time to simulate, as in a pause, the Sync above has brought the world up to
    // date.
    if (dt <= 0) return;
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    for (Rigidbody2D* r : rigidbodies_) {
        if (!r->body_ || r->type_ == RigidbodyType2D::Static) continue;
        Transform& t = r->transform();
        const b2Vec2 p = r->body_->GetPosition();
        // The world is flat, so the transform keeps its own z, which queries use for ordering.
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetRotation(r->body_->GetAngle() * RAD_TO_DEG);
        // What the transform reads back, so that only a move by hand teleports the body.
        r->writtenPosition_ = t.position().xy();
        r->writtenAngle_ = t.rotation() * DEG_TO_RAD;
    }
}

std::vector<Collider2D*> Physics2D::Query(Vec2 point, int layerMask, bool firstOnly) {
    // Makes the answer reflect transforms moved since the last step.
    Sync();
    struct Callback : b2QueryCallback {
        b2Vec2 p;
        int mask = ALL_LAYERS;
        std::vector<Collider2D*> hits;
        // Box2D calls this for fixtures whose bounding boxes touch the search box; TestPoint then
        // decides exactly. Triggers count as hits too. Returning true continues the search.
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (c && f->TestPoint(p) && OnLayers(c->object(), mask) && !Doomed(c->object()))
                hits.push_back(c);
            return true;
        }
    } cb;
    cb.p = B2(point);
    cb.mask = layerMask;
    // Only gives the search box some area; it does not widen the hit test, which uses the point
    // itself.
    constexpr float PAD = 1e-4f;
    b2AABB box;
    box.lowerBound = {point.x - PAD, point.y - PAD};
    box.upperBound = {point.x + PAD, point.y + PAD};
    world_->QueryAABB(&cb, box);

    // Smaller z comes first, then the earlier registration. Serials differ between colliders, so
    // the order does not depend on how Box2D happens to report them.
    auto before = [](Collider2D* a, Collider2D* b) {
        const float za = a->transform().position().z, zb = b->transform().position().z;
        return za != zb ? za < zb : a->serial_ < b->serial_;
    };
    // One pass finds the same collider that sorting would put in front.
    if (firstOnly && cb.hits.size() > 1) {
        auto best = std::min_element(cb.hits.begin(), cb.hits.end(), before);
        return {*best};
    }
    std::sort(cb.hits.begin(), cb.hits.end(), before);
    // The hits are a member of cb, not a local variable, so a plain return would copy them.
    return std::move(cb.hits);
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint, int layerMask) {
    Physics2D* p = CurrentPhysics();
    if (!p) return nullptr;
    auto hits = p->Query(worldPoint, layerMask, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint, int layerMask) {
    Physics2D* p = CurrentPhysics();
    return p ? p->Query(worldPoint, layerMask, false) : std::vector<Collider2D*>{};
}

// ---- Collider2D ---------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Covers a collider freed while still registered; after OnDisable physics_ is null and nothing
    // is left to do.
    if (physics_) physics_->Unregister(this);
}

void Collider2D::OnEnable() {
    // A second OnEnable must not put the collider in the list twice.
    if (physics_) return;
    if (Physics2D* p = CurrentPhysics()) p->Register(this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

// A disabled collider has no physics_ and so contains no point. fixture_ is read only after Sync,
// which may build or replace it.
bool Collider2D::OverlapPoint(Vec2 worldPoint) {
    if (!physics_ || Doomed(object())) return false;
    physics_->Sync();
    return fixture_ && fixture_->TestPoint(B2(worldPoint));
}

// A fixture on a carrier is removed alone and the carrier's mass is recomputed later; a collider's
// own static body goes as well. Calling it with nothing built is harmless.
void Collider2D::DropFixture() {
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
        if (carrier_) carrier_->massDirty_ = true;
    }
    if (ownBody_) {
        ownBody_->GetWorld()->DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    carrier_ = nullptr;
}

// A negative scale mirrors the offset but not the extents: offset 1, size 2 and scale -3 on an
// axis give centre -3 and half extent 3.
ColliderShape BoxCollider2D::Shape(Vec2 s) const {
    ColliderShape shape;
    shape.center = {offset.x * s.x, offset.y * s.y};
    shape.halfExtents = {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
    return shape;
}

ColliderShape CircleCollider2D::Shape(Vec2 s) const {
    ColliderShape shape;
    shape.circle = true;
    shape.center = {offset.x * s.x, offset.y * s.y};
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2, 3)
    // becomes 1.5.
    shape.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    return shape;
}

// ---- Rigidbody2D --------------------------------------------------------------------------

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Cloneable(o), type_(o.type_), gravityScale_(o.gravityScale_), mass_(o.mass_) {
    // Read through the getters, so a copy of a moving body starts with its current velocity, not
    // the last stored one. The angular getter answers in degrees, hence the conversion back. The
    // body and registration are not copied.
    velocity_ = o.velocity();
    angularVelocity_ = o.angularVelocity() * DEG_TO_RAD;
}

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->Unregister(this);
}

void Rigidbody2D::OnEnable() {
    if (physics_) return;
    if (Physics2D* p = CurrentPhysics()) p->Register(this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

// Saves the velocities first, so that a rigidbody enabled again resumes its motion when Sync
// builds a new body.
void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    const b2Vec2 v = body_->GetLinearVelocity();
    velocity_ = {v.x, v.y};
    angularVelocity_ = body_->GetAngularVelocity();
    // The body takes its fixtures with it; the colliders go back to bodies of their own.
    for (Collider2D* c : physics_->colliders_)
        if (c->carrier_ == this) {
            // Cleared before the body is destroyed, or DropFixture would later destroy a fixture
            // that no longer exists.
            c->fixture_ = nullptr;
            c->carrier_ = nullptr;
        }
    body_->GetWorld()->DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::UpdateMass() {
    massDirty_ = false;
    // Box2D gives mass only to dynamic bodies; SetBodyType calls this again when the type changes.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    if (body_->GetFixtureList()) {
        // Recomputes mass, centre and inertia from the fixtures, then scales the inertia with the
        // mass: if the fixtures weigh 4 and mass_ is 2, k is 0.5 and the inertia halves. The
        // centre stays where the shapes put it.
        body_->ResetMassData();
        body_->GetMassData(&md);
        const float k = md.mass > 0 ? mass_ / md.mass : 1.0f;
        md.I *= k;
    } else {
        md.center = {0, 0};
        md.I = BARE_INERTIA_PER_MASS * mass_;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (body_) {
        body_->SetType(ToB2(type));
        // SetType makes Box2D recompute the mass from the fixtures' density, so the configured
        // mass has to be applied again.
        massDirty_ = true;
        UpdateMass();
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    // Zero and negative masses become 0.0001.
    mass_ = std::max(mass, 1e-4f);
    massDirty_ = true;
    if (body_) UpdateMass();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Stored as well as applied, so a velocity set before the body exists is handed over by Sync once
// it does.
void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * RAD_TO_DEG;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond * DEG_TO_RAD;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0;
    return body_->GetInertia();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!physics_ || type_ != RigidbodyType2D::Dynamic) return;
    // Lets a force work right after the component is enabled or its colliders change: Sync builds
    // the missing body and updates the mass. An impulse changes the velocity at once, (4, 0) on
    // mass 2 adding 2 along x, while a force acts during the next step.
    if (!body_ || massDirty_) physics_->Sync();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(B2(force), true);
    else
        body_->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!physics_ || type_ != RigidbodyType2D::Dynamic) return;
    // The inertia must be current, since it divides the impulse. A body of mass 2 without
    // colliders has inertia 1, so an impulse of 3 adds 3 radians per second.
    if (!body_ || massDirty_) physics_->Sync();
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

}  // namespace host
