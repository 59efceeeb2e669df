#pragma once
// Object pools: every tile, blocker and effect on the board comes from one and goes back to it.
#include <functional>
#include <string>
#include <vector>

#include "host/Object.h"

namespace Tessel {

class ObjectPool;

// Marks an object made by a pool, so it can go back to the right one.
class PooledObject : public host::Cloneable<PooledObject, host::Component> {
  public:
    host::Ref<ObjectPool> pool;
};

class ObjectPool : public host::Behaviour {
  public:
    // Makes one copy of the pool's template under `parent` (usually a registered template path).
    using Factory = std::function<host::Object*(host::Object* parent)>;

    Factory prefab;
    std::string prefabPath;  // for logs
    int initialSize = 0;
    std::vector<host::Ref<host::Object>> instances;

    // Fills the stack with `initialSize` inactive objects.
    void Init();
    host::Object* GetObject();
    void ReturnObject(host::Object* obj);
    // Returns every active pooled object under the pool.
    void Reset();
    host::Object* CreateInstance();
    int createdCount() const { return created_; }

  private:
    int created_ = 0;
};

// Returns its object to its pool after `lifetime` seconds of being active.
class PooledObjectAutoReturn : public host::Cloneable<PooledObjectAutoReturn, host::Behaviour> {
  public:
    float lifetime = 2.0f;
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

  private:
    float elapsed_ = 0;
};

// Puts `obj` back into the pool that made it; an object from no pool is destroyed.
void ReturnToPool(host::Object* obj);

}  // namespace Tessel
