#pragma once
// The four ways a process-wide service of the game exists, all kept in a ServiceValue (so each
// forgets its instance when the engine's services are reset, and a test or the next engine starts
// clean) and all reached as `Instance()`: a reference for a plain object, a pointer for a
// component (which may be gone).
//
//   Singleton<T>            a plain object: made by Create at start-up, or by the first Instance.
//   SimpleSingleton<T>      a plain object made by the first Instance.
//   PersistentSingleton<T>  a component, one per type: the first Instance takes one already in
//                           the loaded scenes, or makes an object carrying one, kept across scene
//                           loads. Once the application has begun to quit, Instance gives null.
//   SelfCreatingSingleton<T> a component on a new object named after the type, made by the first
//                           Instance and kept across scene loads.
#include <memory>
#include <string>
#include <typeinfo>

#include "host/Engine.h"
#include "host/Object.h"
#include "services/JsonHelper.h"
#include "services/ServiceSlot.h"

namespace brixel {

template <class T>
class Singleton {
  public:
    static T& Create() {
        Slot() = std::make_unique<T>();
        return *Slot();
    }
    static T& Instance() { return Slot() ? *Slot() : Create(); }
    static bool Exists() { return Slot() != nullptr; }

  private:
    static std::unique_ptr<T>& Slot() { return ServiceValue<std::unique_ptr<T>>(); }
};

template <class T>
class SimpleSingleton {
  public:
    static T& Instance() { return Singleton<T>::Instance(); }
};

namespace singleton_detail {

template <class T>
host::Ref<T>& Cached() {
    return ServiceValue<host::Ref<T>>();
}

template <class T>
T* MakeOnPersistentObject() {
    host::Object* object = host::CreateObject(JsonHelper::ShortTypeName(typeid(T)));
    host::DontDestroyOnLoad(object);
    return object->AddComponent<T>();
}

}  // namespace singleton_detail

template <class T>
class PersistentSingleton {
  public:
    static T* Instance() {
        host::Engine* engine = host::Engine::CurrentOrNull();
        if (engine == nullptr || engine->quitRequested()) return nullptr;
        auto& cached = singleton_detail::Cached<T>();
        if (cached) return cached.Get();
        T* found = nullptr;
        engine->scenes().ForEachRoot([&](host::Object& root) {
            if (found == nullptr) found = root.GetComponentInChildren<T>(true);
        });
        if (found == nullptr) found = singleton_detail::MakeOnPersistentObject<T>();
        cached = found;
        return found;
    }
};

template <class T>
class SelfCreatingSingleton {
  public:
    static T& Instance() {
        auto& cached = singleton_detail::Cached<T>();
        if (!cached) cached = singleton_detail::MakeOnPersistentObject<T>();
        return *cached;
    }
};

}  // namespace brixel
