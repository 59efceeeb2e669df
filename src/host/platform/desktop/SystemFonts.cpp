// Desktop fonts: whatever fontconfig knows on this machine.
#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>

#include "host/Log.h"
#include "host/Services.h"
#include "host/ui/Font.h"

namespace host::ui {
namespace {

// A look-up under way on a worker, for the next FindFont of its pattern.
struct Ahead {
    std::string pattern;
    std::future<std::optional<FontFile>> found;
};

Ahead& Pending() {
    static Ahead ahead;
    return ahead;
}

// fontconfig is started on the first look-up and shut down with the engine's services, after
// any look-up still running on a worker.
void NoteFontconfigStarted() {
    static bool started = false;
    static bool registered = false;
    started = true;
    if (registered) return;
    registered = true;
    Services::OnReset([] {
        if (Pending().found.valid()) Pending().found.wait();
        Pending() = Ahead();
        if (started) FcFini();
        started = false;
    });
}

// Safe on any thread (fontconfig locks its own state); logs nothing: none means fontconfig
// did not start.
std::optional<FontFile> LookUp(const std::string& pattern) {
    FontFile found;
    if (!FcInit()) return std::nullopt;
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

}  // namespace

void FindFontAhead(const std::string& pattern) {
    NoteFontconfigStarted();  // first: its reset waits for the worker
    Ahead& ahead = Pending();
    if (ahead.found.valid()) return;
    ahead.pattern = pattern;
    ahead.found = std::async(std::launch::async, [pattern] { return LookUp(pattern); });
}

FontFile FindFont(const std::string& pattern) {
    NoteFontconfigStarted();
    Ahead& ahead = Pending();
    std::optional<FontFile> found;
    if (ahead.found.valid() && ahead.pattern == pattern) {
        found = ahead.found.get();
        ahead = Ahead();
    } else {
        found = LookUp(pattern);
    }
    if (!found) {
        Log::Error("fontconfig could not start");
        return {};
    }
    return *found;
}

}  // namespace host::ui
