#pragma once
// View and popup templates are factories registered by resource path ("View/Dialogs/TipView",
// "Popups/WinPopup"). This one builds the root inactive, under the parent, named after the last part
// of the path, with a rectangle stretched over the parent; `build` fills it; then the root is
// activated, so every component wakes with the whole view in place (a view wires its buttons when it
// wakes).
#include <functional>
#include <string>

#include "host/Object.h"

namespace brixel {

void RegisterViewTemplate(std::string path, std::function<void(host::Object& root)> build);

}  // namespace brixel
