#pragma once
// Where resources live on disk: an ordered list of root folders. A resource path is written
// without its extension ("audio/Game/CubePress"); the first root holding it with one of the
// given extensions wins.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Assets {
public:
    // Until roots are set, paths are looked up from the working folder.
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // The file for `path` + one of `exts` (tried in order, per root), or nothing.
    static std::optional<std::string> Resolve(std::string_view path, std::initializer_list<std::string_view> exts);
};

}  // namespace host
