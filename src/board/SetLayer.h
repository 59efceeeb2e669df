#pragma once
// Applying a layer to a visual and everything under it.
#include <string_view>

#include "host/Object.h"

namespace Tessel::GameUtil {

// Sets the object's host layer and its renderer's sorting layer; sets the renderer's order when
// `sortOrder` is 0 or more. Child i (from 0) gets order `sortOrder` x 2 + i, and so on down.
void SetLayer(host::Object& object, int layer, std::string_view sortLayer, int sortOrder);

}  // namespace Tessel::GameUtil
