#pragma once
// Object pools: every tile, blocker and effect on the board comes from one and goes back to it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "host/Object.h"

namespace Tessel {

class ObjectPool;

// Marks an object made by a pool, so it can go back to the right one.
class PooledObject : public host::Cloneable<PooledObject, host::Component> {
  public:
    host::Ref<ObjectPool> pool;
    // How many times the pool has handed the object out. A recycled object is the same object
    // in memory, so a plain Ref still reads it; a PooledRef compares this count instead.
    uint32_t uses = 0;
};

// A Ref for one use of a pooled object (or a component on it): it reads as null once the object
// is destroyed, and also once its pool has handed it out again, so a tile that went back to its
// pool and came out as another cell's tile is never taken for the old one. On an object from no
// pool it is a plain Ref.
template <class T>
class PooledRef {
  public:
    PooledRef() = default;
    PooledRef(std::nullptr_t) {}  // NOLINT: null converts implicitly, as with a pointer
    PooledRef(T* p) : ref_(p) {   // NOLINT: same
        if (!p) return;
        if constexpr (std::is_base_of_v<host::Object, T>)
            mark_ = p->template GetComponent<PooledObject>();
        else
            mark_ = p->object().template GetComponent<PooledObject>();
        pooled_ = bool(mark_);
        if (pooled_) use_ = mark_->uses;
    }
    template <class U>
    PooledRef(const PooledRef<U>& other)  // NOLINT: upcast
        : ref_(other.ref_), mark_(other.mark_), pooled_(other.pooled_), use_(other.use_) {}

    T* Get() const {
        T* p = ref_.Get();
        if (!p) return nullptr;
        if (!pooled_) return p;
        const PooledObject* mark = mark_.Get();
        return mark && mark->uses == use_ ? p : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const PooledRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = PooledRef(); }

  private:
    template <class U>
    friend class PooledRef;
    host::Ref<T> ref_;
    host::Ref<PooledObject> mark_;
    bool pooled_ = false;
    uint32_t use_ = 0;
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
    // Every object the pool has made (destroyed ones read null), for the board's pool check.
    const std::vector<host::Ref<host::Object>>& made() const { return made_; }

  private:
    int created_ = 0;
    std::vector<host::Ref<host::Object>> made_;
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
