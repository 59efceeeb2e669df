#include "config/NumberConfig.h"

#include <memory>

#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "services/AesUtil.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

template <class T>
T& LazyInstance() {
    auto* const slot = &ServiceValue<std::unique_ptr<T>>();
    if (!*slot) *slot = std::make_unique<T>();
    return **slot;
}

}  // namespace

NumberConfig NumberConfig::FromResourceText(const std::string& text) {
    return host::json::FromText<NumberConfig>(AesUtil::PlainJsonText(text), RESOURCE);
}

NumberConfig& NumberConfig::Instance() {
    auto* const slot = &ServiceValue<std::unique_ptr<NumberConfig>>();
    if (*slot) return **slot;
    *slot = std::make_unique<NumberConfig>();
    if (auto text = host::Resources::LoadText(RESOURCE)) {
        try {
            **slot = FromResourceText(*text);
        } catch (const std::exception& e) {
            host::Log::Error("NumberConfig: {} cannot be read ({}); the built-in numbers are used", RESOURCE,
                             e.what());
        }
    }
    return **slot;
}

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
