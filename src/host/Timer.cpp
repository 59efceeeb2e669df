#include "host/Timer.h"
namespace host {
void TimerManager::Tick(float, float) {}
}  // namespace host
