#pragma once
// How the safe area (the screen cut-out) of a view is painted: a colour and an optional image.
#include <string>

#include "host/Math.h"

namespace brixel {

struct CutoutConfig {
    static constexpr host::Color normalColor = host::Color::RGB8(0xF6, 0xF6, 0xF6, 0xFF);
    static constexpr host::Color grayClolor = host::Color::RGB8(0x47, 0x4B, 0x4F, 0xFF);

    host::Color colorForCutout = normalColor;
    std::string imgCutout;  // image name; empty for none

    CutoutConfig& SetColor(host::Color color) {
        colorForCutout = color;
        return *this;
    }
    // "imgCutout:{0},colorForCutout:{1}"
    std::string ToString() const;

    bool operator==(const CutoutConfig&) const = default;

    static const CutoutConfig BLACK_CUTOUTCONFIG;  // no image, grey
    static const CutoutConfig SHOP_CUTOUTCONFIG;   // the shop's title image, normal colour
};

inline const CutoutConfig CutoutConfig::BLACK_CUTOUTCONFIG{grayClolor, ""};
inline const CutoutConfig CutoutConfig::SHOP_CUTOUTCONFIG{normalColor, "title-shop"};

}  // namespace brixel
