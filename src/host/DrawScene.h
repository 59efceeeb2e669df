#pragma once
// One frame of the loaded scenes into any `Graphics`: for each camera by depth, the drawables on
// the layers it shows, sorted by (sorting layer rank, sorting order, hierarchy order); then the
// overlay drawables, sorted the same way.
#include "host/Graphics.h"

namespace host {

void DrawScene(Graphics& graphics);

}  // namespace host
