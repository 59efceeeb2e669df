#include "host/Log.h"

int main() {
    host::Log::Info("brixel-sim starting");
    return 0;
}
