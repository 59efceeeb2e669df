#include "host/Dispatcher.h"
namespace host {
void Dispatcher::Run(double) {}
}  // namespace host
