#pragma once
// The effect shown where a combo booster forms: the pictures of the two boosters that merged.
#include "board/TileEntity.h"
#include "host/Graphics.h"

namespace Tessel {

class ComboBoosterEffect : public host::Cloneable<ComboBoosterEffect, host::Component> {
  public:
    host::PicturePtr spr1, spr2;
    // Takes the pictures the two boosters show now.
    void SetInfo(const TileEntity* booster1, const TileEntity* booster2);
};

}  // namespace Tessel
