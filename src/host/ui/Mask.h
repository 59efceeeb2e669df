#pragma once
// Clipping for scroll viewports: the subtree below draws and takes the pointer only inside the
// object's rectangle. Both clip to the rectangle (Graphics clips by rectangle); Mask also
// draws the object's own graphic when showMaskGraphic is set.
#include "host/Object.h"

namespace host::ui {

class RectMask2D : public Cloneable<RectMask2D, Behaviour> {};

class Mask : public Cloneable<Mask, Behaviour> {
  public:
    bool showMaskGraphic = true;
};

}  // namespace host::ui
