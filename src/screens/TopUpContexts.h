#pragma once
// The contexts of the two top-up dialogs: more lives (AddVitView) and more coins (AddCoinView).
#include "ui/BaseContext.h"

namespace brixel {

struct AddVitContext : BaseContext {
    AddVitContext() : BaseContext(UIType::AddVitView) {}
};

struct AddCoinContext : BaseContext {
    AddCoinContext() : BaseContext(UIType::AddCoinView) {}
};

}  // namespace brixel
