#include "host/Services.h"

#include <vector>

namespace host {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;  // the registry itself lives for the process
    return resets;
}
}  // namespace

void Services::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void Services::ResetAll() {
    // Newest first: later services may depend on earlier ones.
    auto& r = Resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

}  // namespace host
