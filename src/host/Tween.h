#pragma once
// Tweens (filled in by the tween work).
namespace host {
class TweenManager {
public:
    void Tick(float dt, float unscaledDt);
};
}  // namespace host
