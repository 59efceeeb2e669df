/*
 * Builds the shared parts of a dialog and the clips that animate them. The two sides meet through
 * object names and components: the clips find the backdrop and the card by path, then fade the
 * Image of one and the CanvasGroup of the other. A dialog therefore needs Backdrop and Card under
 * the object the clips play on, or a matching `cardPath`.
 */
#include "ui/DialogArt.h"

#include <algorithm>

#include "host/Pictures.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/LocalizedLabel.h"

namespace brixel::dialogart {

using namespace host;
using namespace host::ui;

namespace {

// Names the object in Backdrop and the track path in BackdropAlpha; if the two differed, the fade
// would not reach the image.
constexpr const char* MASK = "Mask";

AnimationTrack BackdropAlpha(std::vector<Keyframe> keys) {
    return AnimationTrack::Custom(
        [](Object& o, float a) {
            // Changes only the alpha, so the tint stays; an object without an Image is left alone.
            if (auto* img = o.GetComponent<Image>()) img->color.a = a;
        },
        std::move(keys), MASK);
}

AnimationTrack GroupAlpha(std::vector<Keyframe> keys, std::string path) {
    return AnimationTrack::Custom(
        [](Object& o, float a) {
            if (auto* group = o.GetComponent<CanvasGroup>()) group->alpha = a;
        },
        std::move(keys), std::move(path));
}

}  // namespace

Image* Backdrop(Object& root, float alpha) {
    Object* o = CreateUiObject(MASK, &root, {0, 0}, {1, 1}, {0, 0});
    auto* img = o->AddComponent<Image>();
    img->picture = art::PanelPicture("Shade");
    img->color = Color::White().WithAlpha(alpha);
    return img;
}

Object* Card(Object& root, Vec2 size, Vec2 pos) {
    Object* card = &art::Panel(&root, "Panel", "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos)->object();
    // GroupAlpha fades the card through this component and does nothing without it.
    card->AddComponent<CanvasGroup>();
    return card;
}

Text* Ribbon(Object& card, std::string_view text) {
    Object* ribbon = &art::Panel(&card, "Ribbon", "Bar", {0.5f, 1}, {0.5f, 1}, {640, 130}, {0, 10})->object();
    return art::Label(ribbon, "Title", text, 60, art::TEXT_GOLD, {0, 0}, {1, 1}, {-40, 0});
}

LocalizedLabel* Localize(Text& text, std::string_view key) {
    auto* label = text.object().AddComponent<LocalizedLabel>();
    label->TextID(key);
    return label;
}

Button* IconButton(Object* parent, std::string name, std::string_view picture, art::ButtonStyle style,
                   Vec2 anchor, Vec2 size, Vec2 pos, float iconScale) {
    Object* o = CreateUiObject(std::move(name), parent, anchor, anchor, size, pos);
    auto* img = o->AddComponent<Image>();
    img->picture = art::ButtonPicture(style);
    img->type = ImageType::Sliced;
    // Sliced drawing keeps these margins unstretched, so the corners hold their shape at different
    // button sizes.
    img->border = {60, 50, 60, 50};
    auto* button = o->AddComponent<Button>();
    button->transition = Transition::Scale;
    // The shorter side sets the icon size, so it stays square on a wide button: the close button
    // gets 120 * 0.62 = 74.4.
    const float side = std::min(size.x, size.y) * iconScale;
    art::Picture(o, "Icon", LoadPicture(picture), {0.5f, 0.5f}, {side, side}, {0, 4});
    return button;
}

Button* CloseButton(Object& card) {
    return IconButton(&card, "BtnClose", "UI/Close", art::ButtonStyle::Orange, {1, 1}, {120, 120}, {-20, -20},
                      0.62f);
}

ClipPtr PopInClip(std::string name, std::string cardPath, float backdropAlpha) {
    // The card overshoots to 1.06 at 0.16 s and settles at 1 by the end, with both fades finished
    // before that. POP_IN_TIME must stay above 0.16 to keep the keys in order.
    return AnimationClip::Keyframed(
        std::move(name), POP_IN_TIME,
        {AnimationTrack::Scale({{0, 0.6f}, {0.16f, 1.06f}, {POP_IN_TIME, 1}}, cardPath),
         GroupAlpha({{0, 0}, {0.12f, 1}}, cardPath), BackdropAlpha({{0, 0}, {0.15f, backdropAlpha}})});
}

ClipPtr PopOutClip(std::string name, std::string cardPath, float backdropAlpha) {
    // The three tracks end together. The backdrop starts from `backdropAlpha`, so pass the value
    // used for the pop-in or it jumps on the first frame.
    return AnimationClip::Keyframed(std::move(name), POP_OUT_TIME,
                                    {AnimationTrack::Scale({{0, 1}, {POP_OUT_TIME, 0.7f}}, cardPath),
                                     GroupAlpha({{0, 1}, {POP_OUT_TIME, 0}}, cardPath),
                                     BackdropAlpha({{0, backdropAlpha}, {POP_OUT_TIME, 0}})});
}

}  // namespace brixel::dialogart
