#pragma once
// What sprites, particles, lines and piece effects share: a sorting layer by name and an order.
// Game code that re-sorts a visual (and its children) works on this base.
#include <string>

#include "host/Drawable.h"
#include "host/SortingLayers.h"

namespace host {

class Renderer : public Drawable {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int SortingLayerRank() const override { return SortingLayers::Rank(sortingLayerName); }
    int SortingOrder() const override { return sortingOrder; }
};

// A world point to output pixels through a camera, and a world length at that camera's scale.
Vec2 WorldToPixels(const Camera& camera, Vec3 world);

}  // namespace host
