/*
 * Opens and caches fonts, and breaks text into lines that fit a pixel width. Fonts, failed
 * attempts and the default font's look-up share one cache, which a services reset empties, so a
 * font pointer must not be kept across a reset. WrapText splits its text with BreakUnits, packs
 * the units greedily into lines by MeasureWidth, and cuts a unit between characters when it is too
 * wide by itself. Both splitting steps walk the text with NextCodepoint, so a valid UTF-8 sequence
 * is not cut in half.
 */
#include "host/ui/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <utility>

#include "host/Log.h"
#include "host/Services.h"

namespace host::ui {
namespace {

// Owns the open fonts. Failures are kept under the same keys, so a bad file is tried and logged
// once per size and outline until the reset.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> open;  // (path#index, size)
    std::map<std::pair<std::string, int>, bool> failed;
    std::optional<FontFile> defaultFont;
    bool ttfStarted = false;
};

// The reset hook is registered on first use. It closes the fonts before TTF_Quit, because SDL_ttf
// must still be running when a font is closed, and clears ttfStarted so that the next GetFont
// starts the library again.
FontCache& Cache() {
    static FontCache cache;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Services::OnReset([] {
            FontCache& c = Cache();
            for (auto& [key, font] : c.open) TTF_CloseFont(font);
            c.open.clear();
            c.failed.clear();
            c.defaultFont.reset();
            if (c.ttfStarted) TTF_Quit();
            c.ttfStarted = false;
        });
    }
    return cache;
}

// Decodes one UTF-8 sequence at i; malformed bytes come out as U+FFFD, one byte each.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, and 0 marks a byte that cannot start a sequence.
    // For 中 (E4 B8 AD) the length is 3, and the payload bits 4, 38 and 2D join to U+4E2D.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        // Not a continuation byte: step over the lead byte alone, so the byte found here gets
        // decoded as a possible start of its own.
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += size_t(len);
    return cp;
}

// These ranges also hold CJK punctuation such as 。 and 「, so BreakUnits has to test IsClosing
// before this.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Must not start a line.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view CLOSING = U"，。、！？；：）」』”’》〉】…,.!?;:)]}%";
    return CLOSING.find(c) != std::u32string_view::npos;
}

// Must not end a line.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view OPENING = U"（「『“‘《〈【";
    return OPENING.find(c) != std::u32string_view::npos;
}

// Pieces that stay on one line: a Latin word with its trailing spaces, one CJK character with
// the closing punctuation after it, a newline.
std::vector<std::string> BreakUnits(std::string_view text) {
    std::vector<std::string> units;
    std::string cur;
    bool curCjk = false, glue = false;
    auto flush = [&] {
        if (!cur.empty()) units.push_back(std::move(cur));
        cur.clear();
        curCjk = glue = false;
    };
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const char32_t cp = NextCodepoint(text, i);
        const std::string_view bytes = text.substr(from, i - from);
        if (cp == U'\n') {
            flush();
            // A newline is a unit by itself, which WrapText recognises by comparing with "\n".
            units.emplace_back("\n");
        } else if (IsClosing(cp)) {
            cur += bytes;
        } else if (IsCjk(cp) || IsOpening(cp)) {
            if (!glue) flush();
            cur += bytes;
            curCjk = true;
            glue = IsOpening(cp);
        } else if (cp == U' ') {
            cur += bytes;
            // Each space ends its unit, so a further space in a run becomes a unit of its own.
            flush();
        } else {
            // A Latin letter after a CJK character starts a new unit, unless an opening mark holds
            // the two together.
            if (curCjk && !glue) flush();
            cur += bytes;
            curCjk = glue = false;
        }
    }
    flush();
    return units;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string TrimLeft(std::string s) {
    size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return s.substr(n);
}

constexpr const char* DEFAULT_FONT = "sans:lang=zh-cn";

}  // namespace

void LookUpDefaultFontAhead() {
    if (!Cache().defaultFont) FindFontAhead(DEFAULT_FONT);
}

// An empty answer is stored too, so a failed search is logged once and not repeated before the
// reset.
const FontFile& DefaultFont() {
    FontCache& c = Cache();
    if (!c.defaultFont) {
        c.defaultFont = FindFont(DEFAULT_FONT);
        if (c.defaultFont->path.empty())
            Log::Error("no font with Chinese characters found (fontconfig 'sans:lang=zh-cn')");
        else
            Log::Info("UI font: {} (face {})", c.defaultFont->path, c.defaultFont->index);
    }
    return *c.defaultFont;
}

// The cache keeps ownership, so callers must not close the font. An empty path or a size of 0 or
// less gives null without a log line. Face 0 of a.ttc with a 2 pixel outline has the key
// "a.ttc#0/o2" plus its size.
TTF_Font* GetFont(const FontFile& file, int pixelSize, int outlinePx) {
    if (file.path.empty() || pixelSize <= 0) return nullptr;
    FontCache& c = Cache();
    // An outlined face is a font of its own: switching one font's outline on and off empties its
    // glyph cache both times, so every outlined text would load all its glyphs twice.
    const auto key = std::make_pair(file.path + "#" + std::to_string(file.index) +
                                        (outlinePx > 0 ? "/o" + std::to_string(outlinePx) : ""),
                                    pixelSize);
    if (auto it = c.open.find(key); it != c.open.end()) return it->second;
    if (c.failed.contains(key)) return nullptr;
    if (!c.ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error("SDL_ttf could not start: {}", TTF_GetError());
            // Only this key is marked, so another file or size tries TTF_Init again.
            c.failed[key] = true;
            return nullptr;
        }
        c.ttfStarted = true;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) {
        Log::Error("font {} could not open at {} px: {}", file.path, pixelSize, TTF_GetError());
        c.failed[key] = true;
        return nullptr;
    }
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    c.open[key] = font;
    return font;
}

int MeasureWidth(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

// With 10 pixels per character and maxWidth 50, "ab cde f" becomes "ab" and "cde f": "ab cde"
// would take 60, while "cde f" takes exactly 50. A null font measures everything as 0, so just the
// newlines break.
std::vector<TextLine> WrapText(TTF_Font* font, std::string_view text, int maxWidth) {
    std::vector<TextLine> lines;
    std::string line;
    auto push = [&](std::string s) {
        s = TrimRight(std::move(s));
        lines.push_back({s, MeasureWidth(font, s)});
    };
    // Starts true so that empty text still yields one empty line; in the same way "a\n" yields "a"
    // and an empty line.
    bool lastWasBreak = true;
    for (std::string& unit : BreakUnits(text)) {
        if (unit == "\n") {
            push(std::move(line));
            line.clear();
            lastWasBreak = true;
            continue;
        }
        lastWasBreak = false;
        // Measured without trailing spaces, so a space at the end does not push a word to the next
        // line.
        if (maxWidth <= 0 || line.empty() || MeasureWidth(font, TrimRight(line + unit)) <= maxWidth) {
            line += unit;
        } else {
            push(std::move(line));
            line = TrimLeft(unit);
        }
        // A single word wider than the line is cut between characters.
        while (maxWidth > 0 && MeasureWidth(font, TrimRight(line)) > maxWidth) {
            std::string head;
            size_t i = 0;
            while (i < line.size()) {
                size_t next = i;
                NextCodepoint(line, next);
                // The head takes at least one character even if that is too wide, otherwise the
                // loop would make no progress.
                if (!head.empty() && MeasureWidth(font, line.substr(0, next)) > maxWidth) break;
                head = line.substr(0, next);
                i = next;
            }
            // Everything left went into the head, as with a single character wider than the line;
            // it stays as the current line.
            if (i >= line.size()) break;
            push(head);
            line = TrimLeft(line.substr(i));
        }
    }
    if (!line.empty() || lastWasBreak) push(std::move(line));
    return lines;
}

}  // namespace host::ui
