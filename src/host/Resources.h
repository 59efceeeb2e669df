#pragma once
// Resources by path without extension: text, bytes and templates (object factories registered
// by the game under "Tiles/Block1", "View/MapView", "Popups/WinPopup"). Pictures and audio clips
// load through LoadPicture and AudioClip, which use the same roots. A missing resource gives an
// absent result and a log line, never an exception.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Object;

class Resources {
  public:
    using Bytes = std::vector<uint8_t>;
    using TemplateFactory = std::function<Object*(Object* parent)>;

    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<Bytes> LoadBytes(std::string_view path);
    // Whether LoadText/LoadBytes would find a file for `path`, without reading it or a log line.
    static bool Exists(std::string_view path);

    static void RegisterTemplate(std::string path, TemplateFactory factory);
    static bool HasTemplate(std::string_view path);
    static Object* Instantiate(std::string_view path, Object* parent = nullptr);

    // Asynchronous forms complete on a later frame, on the main thread.
    static void LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done);
    static void LoadBytesAsync(std::string path, std::function<void(std::optional<Bytes>)> done);
    static void InstantiateAsync(std::string path, Object* parent, std::function<void(Object*)> done);

    // Caches (pictures, clips) register how to drop what nobody holds any more.
    static void OnUnloadUnused(std::function<void()> release);
    static void UnloadUnusedAssets();
};

}  // namespace host
