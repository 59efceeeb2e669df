// Desktop fonts: whatever fontconfig knows on this machine.
#include <fontconfig/fontconfig.h>

#include "host/Log.h"
#include "host/Services.h"
#include "host/ui/Font.h"

namespace host::ui {
namespace {

// fontconfig is started on the first look-up and shut down with the engine's services.
void NoteFontconfigStarted() {
    static bool started = false;
    static bool registered = false;
    started = true;
    if (registered) return;
    registered = true;
    Services::OnReset([] {
        if (started) FcFini();
        started = false;
    });
}

}  // namespace

FontFile FindFont(const std::string& pattern) {
    FontFile found;
    if (!FcInit()) {
        Log::Error("fontconfig could not start");
        return found;
    }
    NoteFontconfigStarted();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return found;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && found.path.empty(); ++i) {
            FcPattern* f = set->fonts[i];
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, 0x4E2D))
                continue;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            int index = 0;
            FcPatternGetInteger(f, FC_INDEX, 0, &index);
            found.path = reinterpret_cast<const char*>(file);
            found.index = index;
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return found;
}

}  // namespace host::ui
