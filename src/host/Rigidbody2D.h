#pragma once
// A simulated body. Dynamic bodies fall under gravity (times the gravity scale) and answer
// forces and impulses; kinematic ones move only by their velocity; static ones stay put. After
// every physics step the body's pose is written back into the object's transform; moving the
// transform by hand teleports the body. Angles are degrees, counter-clockwise.
#include "host/Math.h"
#include "host/Object.h"

class b2Body;

namespace host {

class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Cloneable<Rigidbody2D, Behaviour> {
  public:
    Rigidbody2D() = default;
    // A copy gets the settings and the velocities; its body is made when it is first needed.
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // The mass is the body's whatever its colliders; their shapes only give the inertia.
    float mass() const { return mass_; }
    void SetMass(float mass);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Force: applied during the next step. Impulse: changes the velocity at once by impulse / mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Impulse: changes the angular velocity at once by impulse / inertia (radians per second).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    float inertia() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;
    friend class Collider2D;
    void DestroyBody();
    void UpdateMass();

    Physics2D* physics_ = nullptr;  // set while registered (enabled and active)
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    // Kept while there is no body, and across deactivation.
    Vec2 velocity_;
    float angularVelocity_ = 0;  // radians per second
    bool massDirty_ = true;
    bool velocityPending_ = false;  // a new body still to be given velocity_ and angularVelocity_
    Vec2 writtenPosition_;
    float writtenAngle_ = 0;
};

}  // namespace host
