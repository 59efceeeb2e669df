/*
 * Measures and draws text through SDL_ttf, keeping the result of each costly step. The preferred
 * sizes and the best-fit size are remembered under a key of their inputs, and the drawn block
 * lives in a texture that is remade when its own key or the Graphics changes. DrawGraphic first
 * settles the font size, then decides whether to reuse, stretch or remake the texture, and finally
 * places it by alignment. Fonts open at whole pixel sizes, so the measuring code scales its
 * results back to the requested size.
 */
#include "host/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "host/Log.h"

namespace host::ui {
namespace {

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(mathf::Clamp01(v) * 255)); };
    // Glyphs are rendered opaque; DrawGraphic applies the text's alpha through the tint.
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

int LineSkip(TTF_Font* f, float spacing) {
    return std::max(1, int(std::lround(TTF_FontLineSkip(f) * spacing)));
}

int BlockHeight(TTF_Font* f, size_t lines, float spacing) {
    if (lines == 0) return 0;
    // The last line counts with its full font height, not the line step, so three lines take two
    // steps plus one height, and tight spacing does not cut off the bottom.
    return int(lines - 1) * LineSkip(f, spacing) + TTF_FontHeight(f);
}

void Blit(SDL_Surface* src, SDL_Surface* dst, int x, int y, SDL_BlendMode mode) {
    SDL_SetSurfaceBlendMode(src, mode);
    SDL_Rect r{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &r);
}

}  // namespace

// A copy starts with no texture and no owner, so it renders its own on its first visible draw.
Text::Text(const Text& o) : Cloneable<Text, Graphic>(o), key_(), texture_(), textureOwner_(nullptr) {}

const FontFile& Text::FontFileToUse() const {
    return font.path.empty() ? DefaultFont() : font;
}

std::vector<TextLine> Text::LayoutLines(int pixelSize, int maxWidthPx) const {
    TTF_Font* f = GetFont(FontFileToUse(), pixelSize);
    if (!f) return {};
    return WrapText(f, text, wrap ? maxWidthPx : 0);
}

Text::MeasureKey Text::KeyOf(std::array<float, 6> numbers) const {
    const FontFile& f = FontFileToUse();
    return {text, f.path, f.index, numbers};
}

template <class F>
float Text::Remember(Measured& m, MeasureKey key, F measure) const {
    // The key must hold everything the measurement reads; an input left out would leave an old
    // value in place after it changed.
    if (!m.valid || !(m.key == key)) {
        m.value = measure();
        m.key = std::move(key);
        m.valid = true;
    }
    return m.value;
}

float Text::PreferredWidth() const {
    if (text.empty()) return 0;
    return Remember(width_, KeyOf({fontSize}), [&] {
        const int px = std::max(1, int(std::lround(fontSize)));
        TTF_Font* f = GetFont(FontFileToUse(), px);
        if (!f) return 0.0f;
        int widest = 0;
        for (auto& l : WrapText(f, text, 0)) widest = std::max(widest, l.width);
        // Undoes the rounding of the font size: at 12.4 the font opens at 12, and a measured width
        // of 120 is returned as 124.
        return float(widest) * fontSize / float(px);
    });
}

float Text::PreferredHeight() const {
    if (text.empty()) return 0;
    const float size = ResolvedFontSize();
    const float boxWidth = wrap ? rectTransform().Size().x : 0;
    return Remember(height_, KeyOf({size, boxWidth, float(wrap), lineSpacing}), [&] {
        const int px = std::max(1, int(std::lround(size)));
        TTF_Font* f = GetFont(FontFileToUse(), px);
        if (!f) return 0.0f;
        const int width = wrap ? int(std::floor(boxWidth * float(px) / size)) : 0;
        return float(BlockHeight(f, WrapText(f, text, std::max(1, width)).size(), lineSpacing)) * size /
               float(px);
    });
}

float Text::ResolvedFontSize() const {
    if (!bestFit) return fontSize;
    const Vec2 box = rectTransform().Size();
    // The search may lay the text out once per candidate size, so its result is kept until the
    // text, font, box or limits change.
    return Remember(fit_, KeyOf({box.x, box.y, float(minSize), float(maxSize), float(wrap), lineSpacing}),
                    [&] { return MeasureResolvedFontSize(); });
}

float Text::MeasureResolvedFontSize() const {
    const Vec2 box = rectTransform().Size();
    // Tries sizes from the largest down and takes the first that fits both ways. With limits 10
    // and 14 it measures 14, 13, 12 and 11; 10 is returned unmeasured, so text at the minimum may
    // still overflow.
    for (int size = maxSize; size > minSize; --size) {
        TTF_Font* f = GetFont(FontFileToUse(), size);
        if (!f) continue;
        const auto lines = WrapText(f, text, wrap ? std::max(1, int(box.x)) : 0);
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, l.width);
        if (widest <= box.x && BlockHeight(f, lines.size(), lineSpacing) <= box.y) return float(size);
    }
    return float(minSize);
}

bool Text::CacheKey::ScaledFrom(const CacheKey& o) const {
    if (text != o.text || !(color == o.color) || !(outlineColor == o.outlineColor) ||
        alignment != o.alignment || lineSpacing != o.lineSpacing || (outlinePx > 0) != (o.outlinePx > 0) ||
        (wrapWidth > 0) != (o.wrapWidth > 0) || pixelSize <= 0 || o.pixelSize <= 0)
        return false;
    // Wrapped, the width must have scaled with it, or the lines would break elsewhere.
    if (wrapWidth > 0) {
        // Compares the wrap width per pixel of font size. 300 at size 20 and 450 at size 30 both
        // give 15 and match; 300 at size 30 gives 10, and the lines could break differently. The 3
        // percent of slack absorbs rounding to whole pixels.
        const float now = float(wrapWidth) / float(pixelSize),
                    before = float(o.wrapWidth) / float(o.pixelSize);
        if (std::fabs(now - before) > 0.03f * before) return false;
    }
    return true;
}

void Text::DrawGraphic(Graphics& g, const GraphicDrawArgs& args) {
    if (text.empty() || args.screenRect.w <= 0) return;
    // Far off the screen (the map's hundreds of numbered buttons): no texture is made for it.
    // The margin leaves room for text that overflows its rectangle.
    const Vec2 out = g.OutputSize();
    if (out.x > 0 && out.y > 0) {
        const Rect& r = args.screenRect;
        // The margin is at least half the output width. On an output 1000 wide, a label 100 by 40
        // is skipped on the right only once its left edge passes 1500.
        const float m = std::max({r.w, r.h, out.x * 0.5f});
        if (r.x + r.w + m < 0 || r.y + r.h + m < 0 || r.x - m > out.x || r.y - m > out.y) return;
    }
    const float size = ResolvedFontSize();
    // Both colours enter the key without their alpha, so fading the text does not render it again.
    CacheKey key{text,
                 std::max(1, int(std::lround(size * args.scaleFactor))),
                 wrap ? std::max(1, int(std::floor(args.screenRect.w))) : 0,
                 outline ? std::max(1, int(std::lround(outlineWidth * args.scaleFactor))) : 0,
                 color.WithAlpha(1),
                 outline ? outlineColor.WithAlpha(1) : Color::Clear(),
                 alignment,
                 lineSpacing};
    // While its size changes draw after draw (a panel scaling in), the text is drawn scaled from
    // what is there instead of laid out and rendered again every frame; once the size holds, it is
    // made sharp at that size. A single change is rendered at once.
    const bool resizing = key.pixelSize != lastAskedPx_ && lastAskedPx_ != 0 && steadyDraws_ == 0;
    // This must follow the test above, which needs the values of the previous draw. For sizes 20,
    // 20, 21, 22, 23, 23 the draw at 21 is rendered at once, as the size had held before; 22 and
    // the first 23 stretch the texture made at 21; the second 23 is rendered sharp.
    steadyDraws_ = key.pixelSize == lastAskedPx_ ? steadyDraws_ + 1 : 0;
    lastAskedPx_ = key.pixelSize;
    float scale = 1.0f;
    if (resizing && texture_ && textureOwner_ == &g && !(key == key_) && key.ScaledFrom(key_))
        scale = float(key.pixelSize) / float(key_.pixelSize);
    else if (!texture_ || textureOwner_ != &g || !(key == key_)) {
        // Dropped before anything can fail: a return further down then leaves texture_ null, which
        // makes the next draw try again.
        texture_.reset();
        key_ = key;
        textureOwner_ = &g;
        TTF_Font* f = GetFont(FontFileToUse(), key.pixelSize);
        if (!f) return;
        const auto lines = WrapText(f, text, key.wrapWidth);
        const int o = key.outlinePx;
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, l.width);
        // The outline sticks out on both sides, hence twice its width.
        const int w = widest + 2 * o, h = BlockHeight(f, lines.size(), lineSpacing) + 2 * o;
        if (w <= 0 || h <= 0) return;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas) {
            Log::Error("text surface {}x{} could not be made: {}", w, h, SDL_GetError());
            return;
        }
        SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
        const int skip = LineSkip(f, lineSpacing);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.empty()) continue;
            // Shorter lines are aligned within the widest one here; the block as a whole is
            // aligned within the rectangle at the end.
            const int x = int(std::lround(float(widest - lines[i].width) * AnchorX(alignment)));
            const int y = int(i) * skip;
            if (o > 0) {
                // The outlined glyphs are larger by o on each side, so they go in at x, y and the
                // fill goes in o further along both axes, which centres it on them.
                TTF_Font* of = GetFont(FontFileToUse(), key.pixelSize, o);
                if (SDL_Surface* s =
                        of ? TTF_RenderUTF8_Blended(of, lines[i].text.c_str(), ToSdl(key.outlineColor))
                           : nullptr) {
                    Blit(s, canvas, x, y, SDL_BLENDMODE_NONE);
                    SDL_FreeSurface(s);
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].text.c_str(), ToSdl(key.color))) {
                // Fill over its outline blends; alone it is copied so edges keep their colour.
                Blit(s, canvas, x + o, y + o, o > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_FreeSurface(s);
            }
        }
        texture_ = g.CreateTexture(canvas);
        SDL_FreeSurface(canvas);
    }
    if (!texture_) return;
    const Rect& r = args.screenRect;
    const float tw = float(texture_->width()) * scale, th = float(texture_->height()) * scale;
    DrawParams p;
    // Whole pixel positions keep the glyph edges sharp. Text wider than its rectangle makes the
    // difference negative, so at a factor of 0.5 it overhangs equally on both sides.
    p.dst = {std::round(r.x + (r.w - tw) * AnchorX(alignment)),
             std::round(r.y + (r.h - th) * AnchorYFromTop(alignment)), tw, th};
    Color tint = transitionTint;
    // The text's own alpha comes in here because the texture was rendered without it.
    tint.a *= color.a * args.alpha;
    p.tint = tint;
    g.DrawTexture(*texture_, p);
}

}  // namespace host::ui
