#pragma once
// A component that exists once per type for the whole run: the first access takes the one already in
// the loaded scenes, or makes a host object named after the type carrying one, kept across scene
// loads. Once the application has begun to quit, access gives null, so nothing is recreated while
// the scenes are torn down.
//
//     class AudioManager : public PersistentSingleton<AudioManager> { static constexpr const char* NAME = ...
//     };
#include <string_view>

#include "host/Engine.h"
#include "host/Object.h"
#include "host/Services.h"

namespace brixel {

template <class T>
class PersistentSingleton : public host::Behaviour {
  public:
    static T* Instance() {
        RegisterReset();
        if (quitting_) return nullptr;
        if (T* live = instance_.Get(); live != nullptr && !live->object().destroyPending()) return live;
        auto* engine = host::Engine::CurrentOrNull();
        if (engine == nullptr) return nullptr;
        T* found = nullptr;
        engine->scenes().ForEachRoot([&](host::Object& root) {
            if (found == nullptr) found = root.GetComponentInChildren<T>(true);
        });
        if (found == nullptr || found->object().destroyPending()) {
            host::Object* o = host::CreateObject(std::string(T::NAME));
            host::DontDestroyOnLoad(o);
            found = o->template AddComponent<T>();
        }
        instance_ = found;
        return found;
    }
    static bool ApplicationIsQuitting() { return quitting_; }

    void OnApplicationQuit() override { quitting_ = true; }

  private:
    static void RegisterReset() {
        if (resetRegistered_) return;
        resetRegistered_ = true;
        host::Services::OnReset([] {
            quitting_ = false;
            instance_.Reset();
        });
    }
    static inline host::Ref<T> instance_;
    static inline bool quitting_ = false;
    static inline bool resetRegistered_ = false;
};

}  // namespace brixel
