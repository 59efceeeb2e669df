/*
 * Builds a tip with its number and text fixed at construction; content is not looked up again
 * here.
 */
#include "ui/TipContext.h"

#include "core/LangProxy.h"
#include "services/ServiceSlot.h"

namespace brixel {
int TipContext::NextId() {
    // Increments first, so a count of 0 gives 1.
    return ++ServiceValue<int, struct LastTipIdTag>();
}

TipContext::TipContext(const UIType& viewType, std::string_view key, float duration,
                       std::function<void()> onCompleted)
    : BaseContext(viewType),
      id(NextId()),
      content(LangProxy::Instance().getText(key)),
      duraction(duration),
      completed(std::move(onCompleted)) {}

}  // namespace brixel
