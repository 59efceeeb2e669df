#pragma once
// One background cell behind the board: a two-tone fill with rounded outer corners, edge strips
// along the field's outline and inner corners where it bends. Cells outside the field stay clear.
#include <vector>

#include "host/Math.h"
#include "host/Object.h"

namespace Tessel {

class GameScene;

class BgTile : public host::Cloneable<BgTile, host::Component> {
  public:
    int idx = 0;
    // Per quadrant: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    std::vector<host::Ref<host::Object>> normalBgs, roundBgs, normalSides, outConors, innerConors;
    host::Color _color;

    void SetInfo(int index, host::Color color) {
        idx = index;
        _color = color;
    }
    void RefreshBg(const GameScene& scene);
    void RefreshColor();
};

// The background cell template, built in code from the board pictures, for cells `cell` apart.
host::Object* MakeBgTile(host::Object* parent, float cell);

}  // namespace Tessel
