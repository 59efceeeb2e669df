/*
 * Creates the number records on first use and stands in for a remote refresh with a task that logs
 * and ends.
 */
#include "config/NumberConfig.h"

#include <memory>

#include "host/Log.h"
#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

// One instance per type T, owned by its slot; later calls return the same object.
template <class T>
T& LazyInstance() {
    auto* const slot = &ServiceValue<std::unique_ptr<T>>();
    if (!*slot) *slot = std::make_unique<T>();
    return **slot;
}

}  // namespace

NumberConfig& NumberConfig::Instance() {
    return LazyInstance<NumberConfig>();
}

// A record already present, such as one filled through Fields, is returned unchanged.
AdConfig& NumberConfig::GetAdConfig() {
    if (!adConfig) adConfig.emplace();
    return *adConfig;
}

NumberHelper& NumberHelper::Instance() {
    return LazyInstance<NumberHelper>();
}

host::Task NumberHelper::RequestRemoteConfig(std::function<void()> /*callback*/) {
    host::Log::Info("NumberHelper RequestRemoteConfig: no remote configuration, built-in numbers are used");
    co_return;
}

void NumberHelper::OnSuccess(double /*startTime*/, const std::string& /*netInfo*/) {}

}  // namespace brixel
