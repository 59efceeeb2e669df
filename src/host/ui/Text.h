#pragma once
// A UTF-8 label drawn with SDL2_ttf. Rendered at the canvas's pixel size so it stays sharp;
// the texture is kept until the text, its size, colour or box changes.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "host/ui/Font.h"
#include "host/ui/Graphic.h"

namespace host::ui {

class Text : public Cloneable<Text, Graphic> {
  public:
    std::string text;
    float fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines only end at newlines and may overflow the rectangle
    float lineSpacing = 1;
    // Shrinks (or grows) the size between minSize and maxSize to the largest that fits.
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2;  // canvas units
    // Empty: the system's CJK font.
    FontFile font;

    Text() = default;
    Text(const Text& o);  // the copy renders its own texture

    void SetText(std::string_view s) { text = s; }

    void DrawGraphic(Graphics& graphics, const GraphicDrawArgs& args) override;
    // Width of the longest line without wrapping; height when wrapped to the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    // The size best fit picks for the current rectangle (fontSize without best fit).
    float ResolvedFontSize() const;
    // Lines as laid out at the given pixel size and width (tests, layout).
    std::vector<TextLine> LayoutLines(int pixelSize, int maxWidthPx) const;

  private:
    const FontFile& FontFileToUse() const;
    // A measurement kept until what it was measured from changes: layouts ask for preferred
    // sizes, and drawing for the best-fit size, every frame.
    struct MeasureKey {
        std::string text, fontPath;
        int fontIndex = 0;
        std::array<float, 6> numbers{};
        bool operator==(const MeasureKey&) const = default;
    };
    struct Measured {
        MeasureKey key;
        float value = 0;
        bool valid = false;
    };
    MeasureKey KeyOf(std::array<float, 6> numbers) const;
    template <class F>
    float Remember(Measured& m, MeasureKey key, F measure) const;
    float MeasureResolvedFontSize() const;
    mutable Measured width_, height_, fit_;
    struct CacheKey {
        std::string text;
        int pixelSize = 0, wrapWidth = 0, outlinePx = 0;
        Color color, outlineColor;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1;
        bool operator==(const CacheKey&) const = default;
        // The same text laid out the same way, only at another scale (an animation).
        bool ScaledFrom(const CacheKey& o) const;
    };
    CacheKey key_;
    int lastAskedPx_ = 0;  // the pixel size the last draw asked for
    int steadyDraws_ = 0;  // draws at that size since it changed
    std::shared_ptr<Texture> texture_;
    Graphics* textureOwner_ = nullptr;
};

}  // namespace host::ui
