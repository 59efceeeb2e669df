// Feeds arbitrary text to the level and configuration mappings: any input must either map or
// throw JsonError, never crash. The text is parsed once and the tree mapped both ways (the parse
// is most of a run).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Tessel::RegisterLevelTypes(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::json::Tree tree;
    try {
        tree = host::json::ParseTree(text, "fuzz");
    } catch (const host::JsonError&) {
        return 0;
    }
    try {
        (void)host::json::FromTree<Tessel::Level>(tree, "fuzz");
    } catch (const host::JsonError&) {
    }
    try {
        (void)host::json::FromTree<Tessel::GameConfiguration>(tree, "fuzz");
    } catch (const host::JsonError&) {
    }
    return 0;
}
