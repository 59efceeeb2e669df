/*
 * Holds the vibration switch in memory and mirrors each change to the preferences. The instance
 * and the replacement vibrator share one service slot, so a reset drops both.
 */
#include "services/ShakeUtils.h"

#include <memory>

#include "host/Device.h"
#include "host/Prefs.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

struct State {
    std::unique_ptr<ShakeUtils> instance;
    std::function<void()> vibrator;
};

State& S() {
    return ServiceValue<State>();
}

}  // namespace

ShakeUtils& ShakeUtils::Instance() {
    auto& s = S();
    // The constructor is private, so std::make_unique could not call it.
    if (!s.instance) s.instance.reset(new ShakeUtils());
    return *s.instance;
}

ShakeUtils::ShakeUtils() {
    // Only a stored 1 counts as on; another number, such as 2, reads as off and is written back as
    // 0.
    SetIsEnable(host::Prefs::GetInt(KEY_SHAKE_SWITCH, 1) == 1);
}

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
    if (v)
        v();
    else
        host::Device::Vibrate();
}

void ShakeUtils::SetVibratorForTests(std::function<void()> vibrator) {
    S().vibrator = std::move(vibrator);
}

}  // namespace brixel
