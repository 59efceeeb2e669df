// Browser fonts: the page has no system fonts to ask, so the data package carries the UI font
// (tools/web subsets it to the characters the language file uses) at one fixed path.
#include <filesystem>

#include "host/ui/Font.h"

namespace host::ui {

FontFile FindFont(const std::string&) {
    static const char* kBundled = "/fonts/ui.ttf";
    std::error_code ec;
    if (!std::filesystem::exists(kBundled, ec)) return {};
    return FontFile{kBundled, 0};
}

// The bundled font is found at once.
void FindFontAhead(const std::string&) {}

}  // namespace host::ui
