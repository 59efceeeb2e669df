/*
 * Answers questions about the machine and plays a rumble through SDL. The haptic device is opened
 * on the first vibration and kept in a global until the services are reset, after which the next
 * vibration opens it again. Screen sizes come from the current engine, and the locale from SDL
 * unless one is pinned.
 */
#include "host/Device.h"

#include <SDL.h>

#include <string>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Services.h"
#include "host/Window.h"

namespace host {
namespace {

constexpr float RUMBLE_STRENGTH = 0.75f;
constexpr Uint32 RUMBLE_MS = 400;

struct Haptics {
    bool tried = false;
    bool subsystem = false;
    bool missingLogged = false;
    SDL_Haptic* rumble = nullptr;
    // Copied when opening fails, because later SDL calls may replace the text of SDL_GetError.
    std::string why;
};
Haptics g_haptics;
// Kept outside Haptics so that CloseHaptics does not clear it and the hook is registered only
// once.
bool g_resetRegistered = false;
// Deliberately not reset with the services: it stands for the machine, not for a run.
std::optional<std::string> g_pinnedLocale;

void CloseHaptics() {
    if (g_haptics.rumble) SDL_HapticClose(g_haptics.rumble);
    // Quits the subsystem only if OpenHaptics started it, and after the device is closed.
    if (g_haptics.subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    g_haptics = Haptics{};
}

void OpenHaptics() {
    Haptics& h = g_haptics;
    // Set before anything can fail, so a failed search is not repeated on each vibration, only
    // after a reset.
    h.tried = true;
    if (!g_resetRegistered) {
        g_resetRegistered = true;
        Services::OnReset(CloseHaptics);
    }
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        h.why = SDL_GetError();
        return;
    }
    h.subsystem = true;
    // Keeps the first device that can rumble and closes the ones that cannot.
    for (int i = 0; i < SDL_NumHaptics() && !h.rumble; ++i) {
        SDL_Haptic* dev = SDL_HapticOpen(i);
        if (!dev) continue;
        if (SDL_HapticRumbleSupported(dev) == SDL_TRUE && SDL_HapticRumbleInit(dev) == 0)
            h.rumble = dev;
        else
            SDL_HapticClose(dev);
    }
    if (!h.rumble) h.why = SDL_NumHaptics() == 0 ? "no haptic device" : "no haptic device can rumble";
}

}  // namespace

void Device::Vibrate() {
    if (!g_haptics.tried) OpenHaptics();
    if (!g_haptics.rumble) {
        if (!g_haptics.missingLogged) {
            g_haptics.missingLogged = true;
            Log::Info("vibration unavailable: {}", g_haptics.why);
        }
        return;
    }
    if (SDL_HapticRumblePlay(g_haptics.rumble, RUMBLE_STRENGTH, RUMBLE_MS) != 0)
        Log::Warn("vibration failed: {}", SDL_GetError());
}

int Device::ScreenWidth() {
    const Engine* e = Engine::CurrentOrNull();
    if (!e) return 0;
    return e->window() ? e->window()->width() : e->options().width;
}

int Device::ScreenHeight() {
    const Engine* e = Engine::CurrentOrNull();
    if (!e) return 0;
    return e->window() ? e->window()->height() : e->options().height;
}

Rect Device::SafeArea() {
    return {0, 0, float(ScreenWidth()), float(ScreenHeight())};
}

std::string Device::SystemLocale() {
    // A pinned empty string counts as pinned and is returned as it is.
    if (g_pinnedLocale) return *g_pinnedLocale;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string out;
    if (locales[0].language) {
        out = locales[0].language;
        if (locales[0].country) out += std::string("_") + locales[0].country;
    }
    // The strings belong to this single allocation, so they are copied into out before it is
    // freed.
    SDL_free(locales);
    return out;
}

void Device::SetSystemLocale(std::optional<std::string> locale) {
    g_pinnedLocale = std::move(locale);
}

}  // namespace host
