/*
 * Turns a cutout setting into one line of text, each colour channel with three decimals (1 prints
 * as 1.000).
 */
#include "ui/CutoutConfig.h"

#include <fmt/format.h>

namespace brixel {

std::string CutoutConfig::ToString() const {
    auto color = fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", colorForCutout.r, colorForCutout.g,
                             colorForCutout.b, colorForCutout.a);
    return fmt::format("imgCutout:{},colorForCutout:{}", imgCutout, color);
}

}  // namespace brixel
