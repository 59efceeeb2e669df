/*
 * Builds the showcase's overlay interface in one pass: a canvas with its scaler, then the title
 * strip, the card strip and the sound button as its children. Sizes and offsets are in the 1080 x
 * 1920 reference units, which the scaler fits to the screen. BuildShowcaseCanvas returns plain
 * pointers to the main parts, usable only while those objects live.
 */
#include "showcase/ShowcaseUi.h"

#include <fmt/format.h>

#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

constexpr Color PANEL = Color::RGB8(30, 36, 64, 220);
constexpr Color BUTTON = Color::RGB8(255, 176, 46);
constexpr Color BUTTON_TEXT = Color::RGB8(92, 44, 6);
// Cards take these in turn, so the sixth card has the first colour again.
constexpr Color CARD_COLORS[] = {Color::RGB8(236, 84, 84), Color::RGB8(74, 168, 240),
                                 Color::RGB8(96, 200, 104), Color::RGB8(250, 206, 64),
                                 Color::RGB8(170, 110, 230)};
constexpr int CARDS = 12;

// Anchors from (0, 0) to (1, 1) with no extra size make the label fill its parent, whatever that
// measures. It is no raycast target, so a press on the words reaches the button or strip beneath.
Text* AddLabel(Object* parent, const std::string& text, float size, Color color) {
    Object* o = CreateUiObject("Text", parent, {0, 0}, {1, 1}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

}  // namespace

ShowcaseUi BuildShowcaseCanvas(Object* parent, std::function<void()> playSound) {
    ShowcaseUi ui;
    Object* root = CreateObject("ShowcaseCanvas", parent);
    root->AddComponent<RectTransform>();
    ui.canvas = root->AddComponent<Canvas>();
    ui.canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    ui.canvas->sortingLayerName = "ForwardUI";
    ui.canvas->sortingOrder = 100;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    scaler->matchWidthOrHeight = 1;

    // Title strip near the top, under the scene's ribbon and above the board.
    Object* header = CreateUiObject("Header", root, {0, 1}, {1, 1}, {-80, 120}, {0, -270});
    RectOf(*header).pivot = {0.5f, 1};
    header->AddComponent<Image>()->color = PANEL;
    ui.title = AddLabel(header, "你好，世界！欢迎来到方块乐园", 52, Color::White());
    ui.title->outline = true;
    ui.title->outlineColor = Color::RGB8(20, 20, 40);

    // Level cards in a strip that scrolls sideways, clipped to its viewport, under the board.
    Object* view = CreateUiObject("Scroll View", root, {0, 0}, {1, 0}, {-80, 220}, {0, 190});
    RectOf(*view).pivot = {0.5f, 0};
    view->AddComponent<Image>()->color = PANEL;
    view->AddComponent<RectMask2D>();
    ui.scroll = view->AddComponent<ScrollRect>();
    ui.scroll->vertical = false;
    ui.scroll->movementType = MovementType::Elastic;
    ui.scroll->scrollSensitivity = 60;
    Object* content = CreateUiObject("Content", view, {0, 0}, {0, 1}, {0, 0});
    // With the pivot on the left edge the strip widens to the right, and the first card stays at
    // the start.
    RectOf(*content).pivot = {0, 0.5f};
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    // Top and bottom padding take 40 of the strip's 220, leaving exactly the cards' height of 180.
    row->padding = {20, 20, 20, 20};  // left, right, top, bottom
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleLeft;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // The content starts with no width and gets it from its cards. Twelve at 200, eleven gaps of
    // 20 and 40 of padding come to 2660, more than the 1000 in view, so there is something to
    // scroll.
    content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    ui.scroll->content = &RectOf(*content);
    for (int i = 0; i < CARDS; ++i) {
        Object* card =
            CreateUiObject(fmt::format("Card{}", i + 1), content, {0, 0.5f}, {0, 0.5f}, {200, 180});
        card->AddComponent<Image>()->color = CARD_COLORS[i % std::size(CARD_COLORS)];
        AddLabel(card, fmt::format("第{}关", i + 1), 48, Color::White());
    }

    // The sound button under the strip.
    Object* buttonObj = CreateUiObject("SoundButton", root, {0.5f, 0}, {0.5f, 0}, {440, 140}, {0, 30});
    RectOf(*buttonObj).pivot = {0.5f, 0};
    buttonObj->AddComponent<Image>()->color = BUTTON;
    ui.button = buttonObj->AddComponent<Button>();
    ui.button->transition = Transition::Scale;
    ui.buttonLabel = AddLabel(buttonObj, "播放音效", 60, BUTTON_TEXT);
    // Without a function the button is still built but has no handler; calling an empty
    // std::function would throw.
    if (playSound) ui.button->onClick.Add(std::move(playSound));
    return ui;
}

}  // namespace brixel
