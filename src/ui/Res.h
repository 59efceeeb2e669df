#pragma once
// The game's resource loader for icons, texts and other assets by path, synchronous or on a later
// frame. The load kind and the group are accepted for the callers' sake and not used: the type asked
// for decides what is loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Audio.h"
#include "host/Graphics.h"
#include "host/Resources.h"
#include "services/Singleton.h"

namespace brixel {

class Res : public host::Behaviour {
  public:
    // The one loader of the run (a persistent component); null once the application quits.
    static Res* Instance() { return PersistentSingleton<Res>::Instance(); }

    static constexpr const char* GROUP_COMMON = "common";
    static constexpr const char* GROUP_DATA = "data";
    static constexpr const char* GROUP_AUDIO = "audio";

    enum LoadKind : std::int32_t {
        NONE = 0,
        TXT_BYTES = 1,
        SPRITE = 2,
        AUDIO_AUTO = 3,
        AUDIO_WAV = 4,
        AUDIO_MP3 = 5,
        AUDIO_OGG = 6,
    };

    using Bytes = std::vector<std::uint8_t>;

    // T is std::string (text), Bytes, host::PicturePtr or host::AudioClipPtr. A missing resource
    // gives an empty result (nullopt or null).
    template <class T>
    static auto Load(std::string_view path, LoadKind kind = NONE, std::string_view group = GROUP_COMMON);

    // Completes on a later frame; the callback gets the asset, or an empty one when it is missing or
    // of another type.
    template <class T>
    void LoadAsync(std::string path, LoadKind kind, std::function<void(decltype(Load<T>("")))> callback,
                   std::string_view group = GROUP_COMMON);

  private:
    static void LogStart(std::string_view path);
    static void LogSuccess(std::string_view path);
    static void LogCallBack(std::string_view asset);
    void Later(std::function<void()> work);
};

template <class T>
auto Res::Load(std::string_view path, LoadKind, std::string_view) {
    if constexpr (std::is_same_v<T, std::string>) {
        return host::Resources::LoadText(path);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return host::Resources::LoadBytes(path);
    } else if constexpr (std::is_same_v<T, host::PicturePtr>) {
        return host::LoadPicture(path);
    } else {
        static_assert(std::is_same_v<T, host::AudioClipPtr>, "Res loads texts, bytes, pictures and clips");
        return host::AudioClip::Load(path);
    }
}

template <class T>
void Res::LoadAsync(std::string path, LoadKind kind, std::function<void(decltype(Load<T>("")))> callback,
                    std::string_view group) {
    LogStart(path);
    Later([path = std::move(path), kind, callback = std::move(callback), group = std::string(group)] {
        auto asset = Load<T>(path, kind, group);
        LogSuccess(path);
        if (!callback) return;
        LogCallBack(asset ? path : std::string("null"));
        callback(std::move(asset));
    });
}

}  // namespace brixel
