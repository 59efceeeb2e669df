#pragma once
// A picture (or a plain colour when there is none) filling its rectangle: whole, nine-sliced,
// or partly filled for bars and countdown rings.
#include "host/Graphics.h"
#include "host/ui/Graphic.h"

namespace host::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

// Border widths in picture pixels, for sliced images.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Cloneable<Image, Graphic> {
  public:
    PicturePtr picture;
    ImageType type = ImageType::Simple;
    Border border;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: draws the centre part too.
    bool fillCenter = true;

    void SetNativeSize();
    void DrawGraphic(Graphics& graphics, const GraphicDrawArgs& args) override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

  private:
    void DrawPart(Graphics& g, const GraphicDrawArgs& args, const Rect& dst, const Rect& uv, Vec2 rasterSize);
    void DrawSliced(Graphics& g, const GraphicDrawArgs& args, const Rect& dst);
    void DrawFilled(Graphics& g, const GraphicDrawArgs& args, const Rect& dst);
    void DrawRadial(Graphics& g, const GraphicDrawArgs& args, const Rect& dst);
};

}  // namespace host::ui
