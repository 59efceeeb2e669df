#pragma once
// Fonts for UI text: the system's CJK-capable sans font found through fontconfig, opened with
// SDL2_ttf at the pixel sizes asked for and kept open until the engine's services reset.
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace host::ui {

struct FontFile {
    std::string path;  // empty when nothing was found
    int index = 0;     // face inside a collection (.ttc)
};

// The first font fontconfig offers for `pattern` that has the character 中 (for Chinese text).
FontFile FindFont(const std::string& pattern);
// Starts FindFont(pattern) on a worker; the next FindFont of that pattern takes its answer.
// (The first look-up reads fontconfig's whole configuration, which a start can do meanwhile.)
void FindFontAhead(const std::string& pattern);
// FindFont("sans:lang=zh-cn"), looked up once.
const FontFile& DefaultFont();
// Starts the default font's look-up on a worker, for DefaultFont to take.
void LookUpDefaultFontAhead();

// Open font at this pixel size (with an outline of that many pixels, a font of its own), or null
// (logged once per file and size).
_TTF_Font* GetFont(const FontFile& file, int pixelSize, int outlinePx = 0);

struct TextLine {
    std::string text;
    int width = 0;
};
int MeasureWidth(_TTF_Font* font, std::string_view text);
// Lines of `text` no wider than maxWidth pixels where breaks allow (maxWidth <= 0: only at
// newlines). Latin breaks at spaces, CJK between any two characters, but never before closing
// or after opening punctuation.
std::vector<TextLine> WrapText(_TTF_Font* font, std::string_view text, int maxWidth);

}  // namespace host::ui
