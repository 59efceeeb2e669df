#pragma once
// Frame-driven timers (filled in by the timer work).
namespace host {
class TimerManager {
public:
    void Tick(float dt, float unscaledDt);
};
}  // namespace host
