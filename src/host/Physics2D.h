#pragma once
// 2D physics on Box2D, owned by the engine and stepped once per frame after the tweens.
//
// Colliders follow their object's world transform (position, z rotation, lossy scale); a
// Rigidbody2D on the same object carries them and writes its simulated pose back into the
// transform after every step. Box2D bodies are made on first need (a step or a query) and die
// with their component or when the object goes inactive, so an inactive object is never hit.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/Math.h"

class b2World;

namespace host {

class Collider2D;
class Object;
class Rigidbody2D;

class Physics2D {
  public:
    static constexpr int ALL_LAYERS = -1;
    static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.81f};

    // The collider at a world point on the layers of `layerMask` (bit n = object layer n), or
    // null. When several overlap, the one nearest the camera (lowest world z) wins; on equal z
    // the one enabled first.
    static Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask = ALL_LAYERS);
    // Every collider at the point, in the order OverlapPoint chooses from.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, int layerMask = ALL_LAYERS);

    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);

    // Engine side.
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    void Step(float dt);

  private:
    friend class Collider2D;
    friend class Rigidbody2D;

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Register(Rigidbody2D* r);
    void Unregister(Rigidbody2D* r);
    // Brings every body and fixture in line with the transforms (creating them when missing).
    void Sync();
    std::vector<Collider2D*> Query(Vec2 point, int layerMask, bool firstOnly);

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> rigidbodies_;
    // The object each rigidbody sits on, made again when one comes or goes: a collider finds its
    // body by walking up its parents, without asking every component on the way what it is.
    std::unordered_map<const Object*, Rigidbody2D*> bodyOwners_;
    bool bodyOwnersDirty_ = true;
    uint64_t nextSerial_ = 1;
};

}  // namespace host
