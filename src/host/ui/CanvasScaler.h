#pragma once
// How canvas units become screen pixels. The game designs its interface at 1080 x 1920 and
// scales it to the window.
#include "host/Math.h"
#include "host/Object.h"

namespace host::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// Numbered as the view table stores them: 0 match width or height, 1 expand, 2 shrink.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Cloneable<CanvasScaler> {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0;

    float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace host::ui
