/*
 * Draws the shared look of the screens from SVG text and assembles it into UI objects. The picture
 * functions pick an SVG source and a cache name and pass both to Svg, which rasterises on the
 * first request and afterwards returns the stored picture. The builders create an object under a
 * parent, add the components and set them up; MakeButton also uses Label for its caption. Sizes in
 * the SVG sources and the slice borders in Panel and MakeButton belong together: a change to a
 * corner radius has to be checked against the border.
 */
#include "ui/ScreenArt.h"

#include <map>

#include "host/Pictures.h"
#include "host/Services.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "services/ServiceSlot.h"

namespace brixel::art {

using namespace host;
using namespace host::ui;

namespace {

// Three stacked rectangles, back to front: the dark one ends at y 118 and the rim at 112, which
// leaves a 6-unit lip below the card. The corners have radius 30 from x 2, so they end at 32,
// inside the 40 border that Panel sets.
constexpr const char* CARD_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff6df"/>
<stop offset="1" stop-color="#f3dcae"/></linearGradient></defs>
<rect x="2" y="4" width="116" height="114" rx="30" fill="#7a4a22"/>
<rect x="2" y="2" width="116" height="110" rx="30" fill="#c98d45"/>
<rect x="8" y="8" width="104" height="98" rx="24" fill="url(#g)"/></svg>)svg";

constexpr const char* BAR_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<rect x="0" y="0" width="120" height="120" rx="32" fill="#14203f" fill-opacity="0.82"/>
<rect x="4" y="4" width="112" height="112" rx="28" fill="none" stroke="#6f8fd6" stroke-opacity="0.7" stroke-width="4"/></svg>)svg";

constexpr const char* SLOT_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<rect x="0" y="0" width="120" height="120" rx="40" fill="#0b1430" fill-opacity="0.75"/></svg>)svg";

constexpr const char* SHADE_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">
<rect x="0" y="0" width="8" height="8" fill="#060a1c"/></svg>)svg";

// Radius 30 is half the height of 60, which makes the ends full half circles.
constexpr const char* TRACK_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60" viewBox="0 0 120 60">
<rect x="0" y="0" width="120" height="60" rx="30" fill="#0b1430"/>
<rect x="4" y="4" width="112" height="52" rx="26" fill="#223563"/></svg>)svg";

constexpr const char* FILL_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="60" viewBox="0 0 400 60">
<defs><linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff18a"/>
<stop offset="0.55" stop-color="#ffc21e"/><stop offset="1" stop-color="#e68a00"/></linearGradient></defs>
<rect x="0" y="0" width="400" height="60" rx="30" fill="url(#f)"/>
<rect x="14" y="8" width="372" height="12" rx="6" fill="#ffffff" fill-opacity="0.45"/></svg>)svg";

// The arguments go in as top, bottom, edge: the first two are the gradient's stops and edge fills
// the plate behind. The plate ends at y 120 and the face at 110, so 10 units of edge colour show
// below.
std::string ButtonSvg(const char* top, const char* bottom, const char* edge) {
    return std::string(
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120" viewBox="0 0 160 120">
<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color=")svg") +
           top + R"svg("/><stop offset="1" stop-color=")svg" + bottom + R"svg("/></linearGradient></defs>
<rect x="0" y="6" width="160" height="114" rx="40" fill=")svg" +
           edge + R"svg("/>
<rect x="0" y="0" width="160" height="110" rx="40" fill="url(#b)"/>
<rect x="18" y="10" width="124" height="26" rx="13" fill="#ffffff" fill-opacity="0.35"/></svg>)svg";
}

constexpr const char* STAR_ON_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff38a"/>
<stop offset="1" stop-color="#f5a300"/></linearGradient></defs>
<polygon points="50,4 62,36 96,37 69,58 79,92 50,72 21,92 31,58 4,37 38,36" fill="#a85d00"/>
<polygon points="50,9 60,38 91,39 66,57 75,87 50,69 25,87 34,57 9,39 40,38" fill="url(#s)"/>
<ellipse cx="42" cy="36" rx="10" ry="6" fill="#ffffff" fill-opacity="0.6"/></svg>)svg";

// Same two polygons as the lit star, so switching between them changes the colours and not the
// outline.
constexpr const char* STAR_OFF_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<polygon points="50,4 62,36 96,37 69,58 79,92 50,72 21,92 31,58 4,37 38,36" fill="#5b4a3a"/>
<polygon points="50,9 60,38 91,39 66,57 75,87 50,69 25,87 34,57 9,39 40,38" fill="#9c8b78"/></svg>)svg";

constexpr const char* TICK_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="46" fill="#1f8a2e"/><circle cx="50" cy="50" r="40" fill="#47c655"/>
<path d="M28 52 L44 68 L74 34" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";

// Each picture is rasterised once per run; the screens ask for them every frame.
PicturePtr Svg(const std::string& name, std::string_view svg) {
    // The key is the name alone: a second drawing under a used name would return the first one's
    // picture, so each drawing needs a name of its own.
    auto* const cache = &ServiceValue<std::map<std::string, PicturePtr>, struct SvgCacheTag>();
    auto it = cache->find(name);
    if (it == cache->end()) it = cache->emplace(name, MakeSvgPicture(name, svg)).first;
    return it->second;
}

}  // namespace

PicturePtr PanelPicture(std::string_view kind) {
    if (kind == "Card") return Svg("UiCard", CARD_SVG);
    if (kind == "Slot") return Svg("UiSlot", SLOT_SVG);
    if (kind == "Track") return Svg("UiTrack", TRACK_SVG);
    if (kind == "Shade") return Svg("UiShade", SHADE_SVG);
    // Bar, and also any kind not listed above: the match is exact, so card in lower case ends up
    // here.
    return Svg("UiBar", BAR_SVG);
}

PicturePtr ButtonPicture(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return Svg("UiButtonGreen", ButtonSvg("#8fe35a", "#3fa82a", "#23661a"));
        case ButtonStyle::Blue:
            return Svg("UiButtonBlue", ButtonSvg("#7cc8ff", "#2f7fd6", "#1b4c87"));
        // Orange, and any value outside the enum, so every path returns a picture.
        default:
            return Svg("UiButtonOrange", ButtonSvg("#ffd15a", "#f08a12", "#9a4f05"));
    }
}

PicturePtr StarPicture(bool lit) {
    return lit ? Svg("UiStarOn", STAR_ON_SVG) : Svg("UiStarOff", STAR_OFF_SVG);
}
PicturePtr BarFillPicture() {
    return Svg("UiBarFill", FILL_SVG);
}
PicturePtr TickPicture() {
    return Svg("UiTick", TICK_SVG);
}

Image* Panel(Object* parent, std::string name, std::string_view kind, Vec2 anchorMin, Vec2 anchorMax,
             Vec2 size, Vec2 pos) {
    Object* o = CreateUiObject(std::move(name), parent, anchorMin, anchorMax, size, pos);
    auto* img = o->AddComponent<Image>();
    img->picture = PanelPicture(kind);
    img->type = ImageType::Sliced;
    // Opposite borders have to fit the picture: the track is 60 high, so 28 + 28 = 56 leaves 4 to
    // stretch, while 40 + 40 would overlap.
    const float b = kind == "Track" ? 28 : 40;
    img->border = {b, b, b, b};
    img->raycastTarget = false;
    return img;
}

Text* Label(Object* parent, std::string name, std::string_view text, float size, Color color, Vec2 anchorMin,
            Vec2 anchorMax, Vec2 sizeDelta, Vec2 pos) {
    Object* o = CreateUiObject(std::move(name), parent, anchorMin, anchorMax, sizeDelta, pos);
    auto* t = o->AddComponent<Text>();
    t->text = std::string(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    // Decided by the colour passed in: white and gold get the dark outline, TEXT_DARK and other
    // colours do not.
    t->outline = color == TEXT_LIGHT || color == TEXT_GOLD;
    t->outlineColor = Color::RGB8(40, 24, 10);
    t->outlineWidth = 3;
    return t;
}

Button* MakeButton(Object* parent, std::string name, std::string_view text, ButtonStyle style, Vec2 anchor,
                   Vec2 size, Vec2 pos, Text** label) {
    Object* o = CreateUiObject(std::move(name), parent, anchor, anchor, size, pos);
    auto* img = o->AddComponent<Image>();
    img->picture = ButtonPicture(style);
    img->type = ImageType::Sliced;
    // 60 + 60 of 160 wide and 50 + 50 of 120 high leave a 40 by 20 middle that stretches; the
    // radius-40 corners stay outside it.
    img->border = {60, 50, 60, 50};
    auto* button = o->AddComponent<Button>();
    button->transition = Transition::Scale;
    // A button 100 high gets a font size of 42 and a label 92 high. Label turns its own
    // raycastTarget off, so the pointer reaches the button's image, where the flag is left alone.
    Text* t = Label(o, "Label", text, size.y * 0.42f, TEXT_LIGHT, {0, 0}, {1, 1}, {0, -8}, {0, 4});
    if (label) *label = t;
    return button;
}

Image* Picture(Object* parent, std::string name, PicturePtr picture, Vec2 anchor, Vec2 size, Vec2 pos) {
    Object* o = CreateUiObject(std::move(name), parent, anchor, anchor, size, pos);
    auto* img = o->AddComponent<Image>();
    img->picture = std::move(picture);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

}  // namespace brixel::art
