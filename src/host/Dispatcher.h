#pragma once
// The main-thread queue (filled in by the timer work).
namespace host {
class Dispatcher {
public:
    void Run(double realtime);
};
}  // namespace host
