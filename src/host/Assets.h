#pragma once
// Where resources live on disk. A resource is named by a path without extension
// ("Levels/12", "Tiles/Block1"); the roots are searched in order (built assets first, then the
// source assets), so a compiled resource shadows its source.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Assets {
  public:
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // The first existing file for `path` + one of `exts` (each with its dot, "" for none).
    static std::optional<std::string> Resolve(std::string_view path,
                                              std::initializer_list<std::string_view> exts);
    // True when `path` stays inside the roots: no absolute paths, no "..".
    static bool IsSafePath(std::string_view path);
};

}  // namespace host
