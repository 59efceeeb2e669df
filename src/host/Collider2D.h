#pragma once
// Box and circle colliders. They follow their object's world transform: position, z rotation
// and lossy scale (a circle takes the larger of the two scale axes). With a Rigidbody2D on the
// object or an ancestor they ride on its body (so a body never collides with its own parts);
// otherwise each has a static body of its own.
#include <cstdint>

#include "host/Math.h"
#include "host/Object.h"

class b2Body;
class b2Fixture;

namespace host {

class Physics2D;
class Rigidbody2D;

// A collider's shape in its body's frame, already scaled.
struct ColliderShape {
    bool circle = false;
    Vec2 center;
    float angle = 0;   // radians, boxes on an ancestor's body
    Vec2 halfExtents;  // boxes
    float radius = 0;  // circles
};

class Collider2D : public Behaviour {
  public:
    Vec2 offset;
    bool isTrigger = false;

    ~Collider2D() override;

    // The rigidbody carrying this collider, or null while it sits on its own static body.
    Rigidbody2D* attachedRigidbody() const { return carrier_; }
    // Whether the world point lies inside this collider as it stands now.
    bool OverlapPoint(Vec2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider2D() = default;
    // A copy gets the settings only; its body is made when it is first needed.
    Collider2D(const Collider2D& o) : Behaviour(o), offset(o.offset), isTrigger(o.isTrigger) {}
    virtual ColliderShape Shape(Vec2 lossyScale) const = 0;

  private:
    friend class Physics2D;
    friend class Rigidbody2D;
    // Removes the fixture (and the own body). Safe to call at any time.
    void DropFixture();

    Physics2D* physics_ = nullptr;  // set while registered (enabled and active)
    b2Body* ownBody_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    Rigidbody2D* carrier_ = nullptr;
    ColliderShape builtShape_;
    bool builtTrigger_ = false;
    Vec2 builtPosition_;
    float builtAngle_ = 0;
    uint64_t serial_ = 0;  // enable order, for tie-breaks in point queries
};

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
  public:
    Vec2 size{1, 1};

  protected:
    ColliderShape Shape(Vec2 lossyScale) const override;
};

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;

  protected:
    ColliderShape Shape(Vec2 lossyScale) const override;
};

}  // namespace host
