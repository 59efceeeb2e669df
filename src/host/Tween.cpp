#include "host/Tween.h"
namespace host {
void TweenManager::Tick(float, float) {}
}  // namespace host
