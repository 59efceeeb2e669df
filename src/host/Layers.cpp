/*
 * Looks up layer names and numbers in one small table and builds culling masks from the names.
 */
#include "host/Layers.h"

#include <array>
#include <utility>

namespace host {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 6> TABLE = {{
    {Layers::DEFAULT, "Default"},
    {Layers::UI, "UI"},
    {Layers::FORWARD_UI, "ForwardUI"},
    {Layers::OUT_UI, "OutUI"},
    {Layers::DIALOG_UI, "DialogUI"},
    {Layers::FORWARD_EFFECT, "ForwardEffect"},
}};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (auto& [n, s] : TABLE)
        if (s == name) return n;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (auto& [n, s] : TABLE)
        if (n == layer) return s;
    return {};
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // NameToLayer gives -1 for an unknown name, which Bit turns into 0; "UI" and "ForwardUI" give
    // 32 | 256 = 288.
    for (auto name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace host
