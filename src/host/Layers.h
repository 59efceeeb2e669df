#pragma once
// Host layers: the `layer` number of an object, which decides the cameras that show it. The
// interface camera shows "ForwardUI" and not "OutUI", so moving a view between the two hides
// or shows it without touching the view itself.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace host {

class Layers {
  public:
    static constexpr int DEFAULT = 0;
    static constexpr int UI = 5;
    static constexpr int FORWARD_UI = 8;
    static constexpr int OUT_UI = 9;
    static constexpr int DIALOG_UI = 10;
    static constexpr int FORWARD_EFFECT = 11;
    static constexpr int COUNT = 32;

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // "" for a number without a name.
    static std::string_view LayerToName(int layer);
    // Culling mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < COUNT ? (1u << layer) : 0u; }
    static constexpr uint32_t EVERYTHING = 0xffffffffu;
};

}  // namespace host
