#include "screens/InGamePopups.h"

#include "board/BaseScene.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "player/LivesSystem.h"
#include "screens/GameView.h"
#include "ui/AudioManager.h"
#include "ui/DialogArt.h"
#include "ui/UIManager.h"

namespace brixel {

using namespace host;
using namespace host::ui;

namespace {

// The object looked up for the lives when a level is left.
constexpr const char* BRIXEL_MANAGER = "BrixelManager";
constexpr const char* SETTINGS_BUTTON = "SettingsButton";
constexpr const char* LIFTED_LAYER = "OutUI";
constexpr int LIFTED_ORDER = 99;

// Null for a missing button and for an entry built without an off picture, so callers test the
// result.
SpriteSwapper* SwapperOf(Button* button) {
    return button ? button->object().GetComponentInChildren<SpriteSwapper>(true) : nullptr;
}

// Popups shrink away in the half second before they go, and pop in when they start.
void AddPopupAnimation(Object& root, const char* cardPath) {
    auto* animator = root.AddComponent<Animator>();
    // The path names the part that scales, so whatever lies outside the card keeps its size.
    // Closing takes 0.2 seconds, which fits in the half second before the popup goes.
    animator->AddState("Open", dialogart::PopInClip("Open", cardPath));
    animator->AddState(
        "Close",
        AnimationClip::Keyframed("Close", 0.2f, {AnimationTrack::Scale({{0, 1}, {0.2f, 0.01f}}, cardPath)}));
}

// A round icon button with its caption beside it; the icon can swap between two pictures.
Button* Entry(Object* card, std::string name, float y, std::string_view icon, std::string_view offIcon,
              art::ButtonStyle style, std::string_view key) {
    Button* button = dialogart::IconButton(card, std::move(name), icon, style, {0, 1}, {150, 150}, {110, y});
    // An empty off picture means a plain button: no swapper and no flip on a press.
    if (!offIcon.empty()) {
        auto* image = button->object().transform().Find("Icon")->object().GetComponent<Image>();
        auto* swapper = image->object().AddComponent<SpriteSwapper>();
        swapper->image = image;
        swapper->enabledSprite = LoadPicture(icon);
        swapper->disabledSprite = LoadPicture(offIcon);
        Ref<SpriteSwapper> ref(swapper);
        // The press flips the picture without asking for the real sound state. The two stay in
        // step because Start sets the picture from that state and a press toggles both once.
        button->onClick.Add([ref] {
            if (ref) ref->Swap();
        });
    }
    Text* caption =
        art::Label(card, std::string(key), "", 50, art::TEXT_DARK, {0, 1}, {0, 1}, {210, 100}, {305, y});
    caption->alignment = TextAnchor::MiddleLeft;
    dialogart::Localize(*caption, key);
    return button;
}

}  // namespace

void SpriteSwapper::SetEnabled(bool enabled) {
    // The state is kept even when the image is gone, so Swap and isEnabled still agree.
    isEnabled_ = enabled;
    if (Image* img = image.Get()) img->picture = enabled ? enabledSprite : disabledSprite;
}

namespace {

// Null unless the game screen is built and active, so callers do nothing or fall back when the
// popup shows without it.
GameView* TheGameView() {
    Object* o = UIManager::Instance().FindBuiltUI(UIType::GameView);
    return o && o->activeSelf() ? o->GetComponent<GameView>() : nullptr;
}

}  // namespace

void LiftSettingButton(bool lifted) {
    GameView* view = TheGameView();
    Button* button = view ? view->settingBtn.Get() : nullptr;
    Canvas* canvas = button ? button->object().GetComponent<Canvas>() : nullptr;
    // Without a game screen, a button or a canvas on it there is nothing to lift. Repeated calls
    // with the same value just set the same sorting again.
    if (canvas == nullptr) return;
    // Back to normal it draws with the game screen again: the screen shares the board's camera,
    // where a canvas of its own on "Default" would sit under the board's curtain.
    canvas->overrideSorting = lifted;
    canvas->sortingLayerName = lifted ? LIFTED_LAYER : "Default";
    canvas->sortingOrder = lifted ? LIFTED_ORDER : 0;
}

// ---------------------------------------------------------------------------------------------
// Settings popup

void InGameSettingsPopup::Start() {
    Popup::Start();
    // Closed before it ever started (a press in its first frame): nothing to lift.
    if (isClosing()) return;
    AudioManager* audio = AudioManager::Instance();
    // The swapper's enabled picture stands for sound on, hence the negation. Without an audio
    // manager both entries show as on.
    if (SpriteSwapper* s = SwapperOf(soundButton.Get())) s->SetEnabled(!(audio && audio->IsSoundMuted()));
    if (SpriteSwapper* s = SwapperOf(musicButton.Get())) s->SetEnabled(!(audio && audio->IsMusicMuted()));
    LiftSettingButton(true);
    // The stand-in sits exactly where the game screen has its button (both canvases map the same
    // reference size onto the whole screen).
    GameView* view = TheGameView();
    if (Button* own = settingsButton.Get(); own && view && view->settingBtn) {
        const RectTransform& from = RectOf(view->settingBtn->object());
        RectTransform& to = RectOf(own->object());
        // Anchors and pivot are copied along with position and size, since the last two only mean
        // the same place under the same anchors.
        to.anchorMin = from.anchorMin;
        to.anchorMax = from.anchorMax;
        to.pivot = from.pivot;
        to.anchoredPosition = from.anchoredPosition;
        to.sizeDelta = from.sizeDelta;
        // And looks like it, whatever the game screen draws on its button.
        auto* fromImage = view->settingBtn->object().GetComponent<Image>();
        auto* toImage = own->object().GetComponent<Image>();
        if (fromImage && toImage) toImage->picture = fromImage->picture;
        // The label is copied as well as the picture, but only where both buttons have one.
        auto* fromLabel = view->settingBtn->object().GetComponentInChildren<Text>();
        auto* toLabel = own->object().GetComponentInChildren<Text>();
        if (fromLabel && toLabel) {
            toLabel->text = fromLabel->text;
            toLabel->fontSize = fromLabel->fontSize;
        }
    }
    if (Object* anchor = Object::Find(SETTINGS_BUTTON)) {
        const float x = anchor->transform().position().x;
        for (int i = 0; i < transform().childCount(); ++i) {
            Transform& child = transform().GetChild(i);
            Vec3 p = child.position();
            p.x = x;
            child.SetPosition(p);
        }
    }
}

void InGameSettingsPopup::Close() {
    if (isClosing()) return;
    // Done before the base class starts the close, so the button is back in line while the popup
    // shrinks. The test above keeps a second call from doing it again.
    LiftSettingButton(false);
    Popup::Close();
}

void InGameSettingsPopup::OnSoundButtonPressed() {
    // Only the sound is switched here; the entry's picture is flipped by the listener that Entry
    // added.
    if (AudioManager* audio = AudioManager::Instance()) audio->ToggleSound();
}

void InGameSettingsPopup::OnMusicButtonPressed() {
    if (AudioManager* audio = AudioManager::Instance()) audio->ToggleMusic();
}

void InGameSettingsPopup::OnExitButtonPressed() {
    if (isClosing()) return;
    // Put back here too, so it doesn't depend on how the scene closes the popup. If Close runs
    // afterwards, it sets the same values once more.
    LiftSettingButton(false);
    Tessel::BaseScene* scene = parentScene.Get();
    // Without a scene there is no stack to open the next popup on, so this one closes and the
    // player stays in the level.
    if (scene == nullptr) {
        Log::Error("InGameSettingsPopup: not on a scene's popup stack, cannot open {}", ExitGamePopup::PATH);
        Close();
        return;
    }
    // Closing comes first, because it acts on whichever popup is current, and after the open that
    // could be the new one.
    scene->CloseCurrentPopup();
    scene->OpenPopup(ExitGamePopup::PATH, {}, true);
}

void InGameSettingsPopup::OnSettingsButtonPressed() {
    if (GameView* view = TheGameView()) {
        view->OnSettingBtnClick();
    } else {
        Close();
    }
}

void InGameSettingsPopup::Build(Object& root) {
    // A drop-down under the game screen's settings button (top left).
    Object* card = dialogart::Card(root, {440, 600}, {0, 0});
    RectTransform& rect = RectOf(*card);
    // Anchor and pivot are both the top left corner, so the card starts 30 units in and 120 down
    // and grows to the right and downwards.
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.anchoredPosition = {30, -120};
    auto* popup = root.AddComponent<InGameSettingsPopup>();
    // The entries are 190 units apart and their icons 150 high, which leaves 40 between them.
    // Another entry needs a taller card.
    popup->soundButton = Entry(card, "SoundButton", -110, "UI/Sound", "UI/SoundOff", art::ButtonStyle::Blue,
                               "LB_SETTING_SOUND");
    popup->musicButton = Entry(card, "MusicButton", -300, "UI/Music", "UI/MusicOff", art::ButtonStyle::Blue,
                               "LB_SETTING_MUSIC");
    popup->exitButton =
        Entry(card, "ExitButton", -490, "UI/Exit", "", art::ButtonStyle::Orange, "LB_SETTING_EXIT");
    // The listeners hold the bare popup pointer, so these buttons must not outlive the root object
    // that carries the popup.
    popup->soundButton->onClick.Add([popup] { popup->OnSoundButtonPressed(); });
    popup->musicButton->onClick.Add([popup] { popup->OnMusicButtonPressed(); });
    popup->exitButton->onClick.Add([popup] { popup->OnExitButtonPressed(); });
    // A child of the root rather than the card, so its position counts from the popup's own
    // corner, as Start expects when it copies the real button's rectangle.
    popup->settingsButton = dialogart::IconButton(&root, "SettingBtn", "UI/Settings", art::ButtonStyle::Blue,
                                                  {0, 1}, {110, 90}, {75, -52}, 0.8f);
    popup->settingsButton->onClick.Add([popup] { popup->OnSettingsButtonPressed(); });
    AddPopupAnimation(root, "Panel");
}

// ---------------------------------------------------------------------------------------------
// Leave-level popup

void ExitGamePopup::OnExitButtonPressed() {
    // leaving_ is set before the life is taken and isn't cleared again, so two quick presses cost
    // one life. A switch already running blocks the press, so no life goes for a level that is
    // being left anyway.
    if (leaving_ || isClosing() || Navigation::Instance().Switching()) return;
    leaving_ = true;
    // A missing manager or lives component is logged and doesn't keep the player in the level. The
    // life is taken before the switch is asked for.
    Object* manager = Object::Find(BRIXEL_MANAGER);
    if (auto* lives = manager ? manager->GetComponent<LivesSystem>() : nullptr)
        lives->RemoveLife();
    else
        Log::Error("ExitGamePopup: no lives on {}; leaving without taking one", BRIXEL_MANAGER);
    // The popup's own way to the map: the level is left, not stopped from outside (the home
    // route's "game stop" is the exit confirmation's).
    Navigation::Instance().SwitchScene(LEVEL_SCENE);
}

void ExitGamePopup::Build(Object& root) {
    Object* card = dialogart::Card(root, {880, 760}, {0, 40});
    dialogart::Localize(*dialogart::Ribbon(*card, ""), "LB_EXIT_GAME_TITLE");
    // Anchored across the card's full width, so -140 is a margin: 880 - 140 gives 740 units for
    // the wrapped text.
    Text* desc = art::Label(card, "Desc", "", 50, art::TEXT_DARK, {0, 1}, {1, 1}, {-140, 150}, {0, -200});
    desc->wrap = true;
    dialogart::Localize(*desc, "LB_EXIT_GAME_DESC");
    Object* cost =
        &art::Panel(card, "Cost", "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 140}, {0, 0})->object();
    art::Picture(cost, "Life", LoadPicture("prefabs/Items/Live"), {0, 0.5f}, {100, 100}, {75, 0});
    // Stretched over the slot but 120 narrower and moved 55 to the right, to leave room for the
    // picture. The "-1" is fixed text and has to agree with the single RemoveLife call on exit.
    art::Label(cost, "Amount", "-1", 64, art::TEXT_GOLD, {0, 0}, {1, 1}, {-120, 0}, {55, 0});

    Text* resumeLabel = nullptr;
    Text* exitLabel = nullptr;
    // MakeButton fills in the label pointer, which Localize needs below. The two buttons stand 380
    // apart and are 340 wide, so 40 units stay between them.
    Button* resume = art::MakeButton(card, "ResumeButton", "", art::ButtonStyle::Green, {0.5f, 0}, {340, 140},
                                     {190, 120}, &resumeLabel);
    Button* exit = art::MakeButton(card, "ExitButton", "", art::ButtonStyle::Orange, {0.5f, 0}, {340, 140},
                                   {-190, 120}, &exitLabel);
    dialogart::Localize(*resumeLabel, "LB_EXIT_GAME_BTN_RESUME");
    dialogart::Localize(*exitLabel, "LB_EXIT_GAME_BTN_EXIT");
    Button* close = dialogart::CloseButton(*card);

    auto* popup = root.AddComponent<ExitGamePopup>();
    popup->closeButton = close;
    popup->resumeButton = resume;
    popup->exitButton = exit;
    // The close and resume buttons do the same: the popup goes, the level goes on and no life is
    // taken.
    close->onClick.Add([popup] { popup->Close(); });
    resume->onClick.Add([popup] { popup->Close(); });
    exit->onClick.Add([popup] { popup->OnExitButtonPressed(); });
    AddPopupAnimation(root, "Panel");
}

}  // namespace brixel
