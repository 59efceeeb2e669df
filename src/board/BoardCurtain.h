#pragma once
// The strip of backdrop above the board. New tiles start their fall above the top row; the
// curtain, drawn in the camera's background colour over ordinary tiles, hides them until they
// slide in over the board's top edge. Flights to the goal panel sort above it.
#include "host/Renderer.h"

namespace Tessel {

class BoardCurtain : public host::Cloneable<BoardCurtain, host::Renderer> {
  public:
    float bottomY = 0;  // world height of the curtain's lower edge; it reaches up past the screen

    BoardCurtain() {
        sortingLayerName = "Game";
        sortingOrder = -1;
    }
    void Draw(host::Graphics& graphics, const host::Camera* camera) override;
};

}  // namespace Tessel
