/*
 * Recycles objects: a request takes the most recently returned live one or makes another, and a
 * return deactivates it and puts it back on the free list. The pool link set at creation leads
 * ReturnToPool to the owner and lets ReturnObject tell its own objects from strangers, which it
 * destroys.
 */
#include "board/ObjectPool.h"

#include "host/Log.h"
#include "host/Time.h"

namespace Tessel {

void ObjectPool::Init() {
    for (int i = 0; i < initialSize; ++i) {
        host::Object* o = CreateInstance();
        // A missing template would fail again on each pass, so one logged error ends the fill.
        if (!o) break;
        o->SetActive(false);
        instances.emplace_back(o);
    }
}

host::Object* ObjectPool::CreateInstance() {
    host::Object* o = prefab ? prefab(&object()) : nullptr;
    if (!o) {
        host::Log::Error("ObjectPool: no template for {}", prefabPath);
        return nullptr;
    }
    if (o->transform().parent() != &transform()) o->transform().SetParent(&transform(), false);
    auto* po = o->GetComponent<PooledObject>();
    if (!po) po = o->AddComponent<PooledObject>();
    po->pool = this;
    ++created_;
    made_.emplace_back(o);
    return o;
}

host::Object* ObjectPool::GetObject() {
    host::Object* o = nullptr;
    // Entries that were destroyed, or are about to be, are dropped until a live one turns up or
    // the list runs out.
    while (!instances.empty() && !o) {
        o = instances.back().Get();
        instances.pop_back();
        if (o && o->destroyPending()) o = nullptr;
    }
    if (!o) o = CreateInstance();
    if (!o) return nullptr;
    // Ends earlier PooledRefs: one taken at count 1 reads null once this makes it 2, though it
    // still read the object while that lay in the pool.
    if (auto* po = o->GetComponent<PooledObject>()) ++po->uses;
    o->SetActive(true);
    return o;
}

void ObjectPool::ReturnObject(host::Object* obj) {
    if (!obj) return;
    auto* po = obj->GetComponent<PooledObject>();
    if (!po || po->pool.Get() != this) {
        host::Log::Warn("pooledObject.pool not this:{}", obj->name);
        host::Destroy(obj);
        return;
    }
    // Never push an object twice: it would be handed out to two users.
    for (const auto& r : instances)
        if (r.Get() == obj) return;
    obj->SetActive(false);
    if (obj->transform().parent() != &transform()) obj->transform().SetParent(&transform(), false);
    instances.emplace_back(obj);
}

void ObjectPool::Reset() {
    std::vector<PooledObject*> pooled = object().GetComponentsInChildren<PooledObject>(true);
    // Free objects are inactive and skipped; one reparented outside the pool is not found.
    for (PooledObject* p : pooled)
        if (p->object().activeSelf() && p->pool.Get() == this) ReturnObject(&p->object());
}

void PooledObjectAutoReturn::Update() {
    elapsed_ += host::Time::DeltaTime();
    if (elapsed_ >= lifetime) ReturnToPool(&object());
}

void ReturnToPool(host::Object* obj) {
    if (!obj) return;
    auto* po = obj->GetComponent<PooledObject>();
    if (po && po->pool) {
        po->pool->ReturnObject(obj);
        return;
    }
    host::Log::Warn("pooledObject.pool not this:{}", obj->name);
    host::Destroy(obj);
}

}  // namespace Tessel
