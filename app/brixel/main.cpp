#include "host/Log.h"

int main() {
    host::Log::Info("brixel starting");
    return 0;
}
