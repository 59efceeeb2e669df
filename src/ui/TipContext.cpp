#include "ui/TipContext.h"

#include "core/LangProxy.h"
#include "host/Services.h"

namespace brixel {
namespace {

int g_lastTipId = 0;

}  // namespace

int TipContext::NextId() {
    static const bool registered = [] {
        host::Services::OnReset([] { g_lastTipId = 0; });
        return true;
    }();
    (void)registered;
    return ++g_lastTipId;
}

TipContext::TipContext(const UIType& viewType, std::string_view key, float duration,
                       std::function<void()> onCompleted)
    : BaseContext(viewType),
      id(NextId()),
      content(LangProxy::GetSingleton().getText(key)),
      duraction(duration),
      completed(std::move(onCompleted)) {}

}  // namespace brixel
