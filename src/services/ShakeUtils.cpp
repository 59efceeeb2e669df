#include "services/ShakeUtils.h"

#include <SDL.h>

#include <memory>

#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Services.h"

namespace brixel {
namespace {

struct State {
    std::unique_ptr<ShakeUtils> instance;
    std::function<void()> vibrator;
};

State& S() {
    static auto* s = [] {
        auto* st = new State();
        host::Services::OnReset([st] {
            st->instance.reset();
            st->vibrator = nullptr;
        });
        return st;
    }();
    return *s;
}

// Desktop builds have no vibrator; a haptic device (game pad) is used when one is present.
void DeviceVibrate() {
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        host::Log::Info("ShakeUtils: vibrate (no haptic device)");
        return;
    }
    if (SDL_NumHaptics() <= 0) return;
    if (SDL_Haptic* haptic = SDL_HapticOpen(0)) {
        if (SDL_HapticRumbleInit(haptic) == 0) SDL_HapticRumblePlay(haptic, 0.5f, 100);
        SDL_HapticClose(haptic);
    }
}

}  // namespace

ShakeUtils& ShakeUtils::Instance() {
    auto& s = S();
    if (!s.instance) s.instance.reset(new ShakeUtils());
    return *s.instance;
}

ShakeUtils::ShakeUtils() { SetIsEnable(host::Prefs::GetInt(KEY_SHAKE_SWITCH, 1) == 1); }

void ShakeUtils::SetIsEnable(bool enable) {
    isEnable = enable;
    host::Prefs::SetInt(KEY_SHAKE_SWITCH, enable ? 1 : 0);
}

void ShakeUtils::Toggle() {
    SetIsEnable(!isEnable);
    if (isEnable) Vibrate();
}

void ShakeUtils::Vibrate() {
    if (!isEnable) return;
    auto& v = S().vibrator;
    if (v) v();
    else DeviceVibrate();
}

void ShakeUtils::SetVibratorForTests(std::function<void()> vibrator) { S().vibrator = std::move(vibrator); }

}  // namespace brixel
