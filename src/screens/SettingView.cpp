/*
 * Builds and drives a dialog whose controls pass each change straight to its owner: Prefs for the
 * avatar, AudioManager for sound and music, ShakeUtils for vibration and LangProxy for the
 * language. Build makes the object tree and hands the controls to the view, OnInit hooks their
 * events to the handlers, and OnEnter sets the controls from the stored state without firing those
 * events. Closing takes two steps: OnCloseClick starts the "Close" state, and OnExitAnimateEnd
 * hides the view and pops its context.
 */
#include "screens/SettingView.h"

#include <algorithm>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"
#include "host/Pictures.h"
#include "host/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "services/ShakeUtils.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogArt.h"

namespace brixel {

using namespace host;
using namespace host::ui;

// Hooks every control to its handler. Each reference is tested first, so a control that was not
// set is skipped and the others still work.
void SettingView::OnInit() {
    AnimateView::OnInit();
    if (Button* close = closeBtn.Get()) close->onClick.Add([this] { OnCloseClick(); });
    for (int i = 0; i < 2; ++i)
        if (Toggle* t = avatarToggles[i].Get())
            t->onValueChanged.Add([this, i](bool on) {
                // An event with on = false is dropped, so the toggle that loses the choice stores
                // nothing; only the newly chosen index reaches the handler.
                if (on) OnAvatarSelected(i);
            });
    if (Slider* s = soundSlider.Get()) s->onValueChanged.Add([this](float v) { OnSoundChanged(v); });
    if (Slider* s = musicSlider.Get()) s->onValueChanged.Add([this](float v) { OnMusicChanged(v); });
    if (Slider* s = shockSlider.Get()) s->onValueChanged.Add([this](float v) { OnShockChanged(v); });
    for (int i = 0; i < 2; ++i)
        if (Toggle* t = languageToggles[i].Get())
            t->onValueChanged.Add([this, i](bool on) {
                if (on) OnLanguageSelected(i);
            });
}

// Reads all the values again at each opening, because the same settings can change while the
// dialog is hidden.
void SettingView::OnEnter(std::shared_ptr<BaseContext> context) {
    // Clears the flag before anything else; if it stayed set, OnCloseClick would ignore every
    // press.
    closing_ = false;
    AnimateView::OnEnter(context);
    SetActive(true);
    SetAnimatorState(context, "Open");

    int avatar = Prefs::GetInt(AVATAR_SELECTED, 0);
    // The value indexes avatarToggles, which has two entries, so it must be 0 or 1 from here on. A
    // stored 5, say, is shown as 0, but the preference itself is left as it is until the player
    // chooses.
    if (avatar != 0 && avatar != 1) {
        Log::Warn("SettingView: {} is {}, showing the girl avatar", AVATAR_SELECTED, avatar);
        avatar = 0;
    }
    currentAvatar = avatar;
    // Showing the stored choice is not a new choice: no store, no message.
    if (Toggle* t = avatarToggles[avatar].Get()) t->SetIsOn(true, false);

    AudioManager* audio = AudioManager::Instance();
    // The && binds before the ?:, so a missing audio manager gives 1 and the switch shows on.
    currentSound = audio && audio->IsSoundMuted() ? 0 : 1;
    currentMusic = audio && audio->IsMusicMuted() ? 0 : 1;
    // Here too, false leaves the handler out, so opening the dialog does not write the mute state
    // back.
    if (Slider* s = soundSlider.Get()) s->SetValue(float(currentSound), false);
    if (Slider* s = musicSlider.Get()) s->SetValue(float(currentMusic), false);
    currentShock = ShakeUtils::Instance().IsEnable() ? 1 : 0;
    if (Slider* s = shockSlider.Get()) s->SetValue(float(currentShock), false);

    const std::string& language = LangProxy::Instance().currentLang;
    // A current language that matches neither entry leaves both toggles as they are.
    for (int i = 0; i < 2; ++i)
        if (language == LangProxy::LANGUAGES[i])
            if (Toggle* t = languageToggles[i].Get()) t->SetIsOn(true, false);
}

void SettingView::OnAvatarSelected(int index) {
    currentAvatar = index;
    Prefs::SetInt(AVATAR_SELECTED, index);
    // Sent after the preference is stored, so a listener that reads AVATAR_SELECTED finds the new
    // value.
    Message::Send(MsgType::CHANGE_AVATAR, index == 0 ? MsgSubType::AvatarGirl : MsgSubType::AvatarBoy);
}

// Switch builds the slider with whole numbers from 0 to 1, so the cast gives exactly 0 or 1. The
// audio manager keeps the opposite sense: 0 on the slider means muted is true.
void SettingView::OnSoundChanged(float value) {
    currentSound = int(value);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetIsSoundMuted(currentSound == 0);
}

// Works as OnSoundChanged does; without an audio manager only currentMusic changes.
void SettingView::OnMusicChanged(float value) {
    currentMusic = int(value);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetIsMusicMuted(currentMusic == 0);
}

void SettingView::OnShockChanged(float value) {
    currentShock = int(value);
    // Toggle flips the state instead of setting it, so it may run only when the state differs from
    // the switch. With vibration on and a value of 1 nothing happens; an unchecked flip would turn
    // it off.
    ShakeUtils& shake = ShakeUtils::Instance();
    // Switching it on buzzes once, so the player feels what was switched.
    if (shake.IsEnable() != (currentShock != 0)) shake.Toggle();
}

void SettingView::OnLanguageSelected(int index) {
    LangProxy& lang = LangProxy::Instance();
    // Choosing the language already in use does not start a language change.
    if (lang.currentLang != LangProxy::LANGUAGES[index]) lang.ChangeLanguage(LangProxy::LANGUAGES[index]);
}

void SettingView::OnCloseClick() {
    // Presses that come while the closing plays are dropped, so the "Close" state is not started
    // again from its beginning.
    if (closing_) return;
    closing_ = true;
    SetAnimatorState(mContext, "Close");
}

// Runs when the closing animation has ended. The view is hidden first, whatever started the
// closing.
void SettingView::OnExitAnimateEnd(std::shared_ptr<BaseContext>) {
    SetActive(false);
    // Reads the flag and clears it in one step. If the button did not start this exit, the method
    // ends here and leaves the stack alone.
    if (!std::exchange(closing_, false)) return;
    // Closed by its button: the dialog leaves the stack too, and the map below resumes.
    const auto& stack = ContextManager::Instance().contexts();
    // The context may have left the stack while the animation ran, so it is looked up before the
    // pop.
    if (mContext && std::find(stack.begin(), stack.end(), mContext) != stack.end()) UIPopSelf();
}

// ---------------------------------------------------------------------------------------------
// Template

namespace {

// A row of the card: an icon, a caption and room on the right for the control.
Object* Row(Object* card, std::string name, float y, std::string_view icon, std::string_view key) {
    // The anchors stretch the row along the card's top edge, so a width of -120 means the card's
    // width less 120: 880 - 120 = 760. A negative y moves the row down from that edge.
    Object* row = CreateUiObject(std::move(name), card, {0, 1}, {1, 1}, {-120, 160}, {0, y});
    if (!icon.empty()) {
        // The light glyph sits in a dark well to read on the cream card.
        Object* well =
            &art::Panel(row, "IconWell", "Slot", {0, 0.5f}, {0, 0.5f}, {130, 130}, {65, 0})->object();
        art::Picture(well, "Icon", LoadPicture(icon), {0.5f, 0.5f}, {96, 96});
    }
    // Without an icon the caption moves 140 to the left, into the place of the 130 wide well and
    // the gap of 10 after it.
    const float x = icon.empty() ? 130 : 270;
    Text* caption =
        art::Label(row, "Caption", "", 52, art::TEXT_DARK, {0, 0.5f}, {0, 0.5f}, {260, 100}, {x, 0});
    caption->alignment = TextAnchor::MiddleLeft;
    dialogart::Localize(*caption, key);
    return row;
}

// An on/off switch made from a slider with two stops. The Slider sits on the track object, with
// the fill and the knob as its moving parts.
Slider* Switch(Object* row) {
    Object* track = &art::Panel(row, "Switch", "Track", {1, 0.5f}, {1, 0.5f}, {220, 96}, {-130, 0})->object();
    auto* trackImage = track->GetComponent<Image>();
    // Only the track takes presses; the fill and the knob have raycasts off, so a press anywhere
    // on the switch lands on the object that holds the Slider.
    trackImage->raycastTarget = true;
    Object* fillArea = CreateUiObject("Fill Area", track, {0, 0}, {1, 1}, {-16, -16});
    Object* fill = CreateUiObject("Fill", fillArea, {0, 0}, {1, 1}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->picture = art::BarFillPicture();
    fillImage->type = ImageType::Sliced;
    fillImage->border = {28, 28, 28, 28};
    fillImage->raycastTarget = false;
    // The knob's area is narrower than the track by the knob's own width, 96, so the knob stays
    // inside at both ends and travels 220 - 96 = 124.
    Object* handleArea = CreateUiObject("Handle Slide Area", track, {0, 0}, {1, 1}, {-96, 0});
    Object* handle = CreateUiObject("Handle", handleArea, {0, 0}, {0, 1}, {96, 0});
    auto* knob = handle->AddComponent<Image>();
    knob->picture = art::ButtonPicture(art::ButtonStyle::Blue);
    knob->type = ImageType::Sliced;
    knob->border = {40, 40, 40, 40};
    knob->raycastTarget = false;
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = &RectOf(*fill);
    slider->handleRect = &RectOf(*handle);
    slider->minValue = 0;
    slider->maxValue = 1;
    // With a range of 0 to 1 this leaves no values in between. The int casts in the change
    // handlers depend on it: 0.9 would be cut to 0.
    slider->wholeNumbers = true;
    slider->flipOnTap = true;
    slider->transition = Transition::None;
    return slider;
}

Toggle* AvatarToggle(Object* row, std::string name, std::string_view picture, float x, ToggleGroup* group) {
    Object* o = &art::Panel(row, std::move(name), "Slot", {1, 0.5f}, {1, 0.5f}, {170, 170}, {x, 0})->object();
    o->GetComponent<Image>()->raycastTarget = true;
    art::Picture(o, "Avatar", LoadPicture(picture), {0.5f, 0.5f}, {140, 140});
    Image* check = art::Picture(o, "Checkmark", art::TickPicture(), {1, 0}, {70, 70}, {-18, 18});
    auto* toggle = o->AddComponent<Toggle>();
    // The tick is the graphic by which the toggle shows that it is chosen; the shared group keeps
    // the choices exclusive.
    toggle->graphic = check;
    toggle->transition = Transition::Scale;
    toggle->SetGroup(group);
    return toggle;
}

// A choice of language, named in its own language.
Toggle* LanguageToggle(Object* row, std::string name, std::string_view key, float x, ToggleGroup* group) {
    Object* o =
        &art::Panel(row, std::move(name), "Slot", {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 120}, {x, 0})->object();
    o->GetComponent<Image>()->raycastTarget = true;
    Text* label = art::Label(o, "Label", "", 44, art::TEXT_LIGHT, {0, 0}, {1, 1}, {-40, 0});
    dialogart::Localize(*label, key);
    Image* check = art::Picture(o, "Checkmark", art::TickPicture(), {1, 0}, {60, 60}, {-10, 10});
    auto* toggle = o->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->transition = Transition::Scale;
    toggle->SetGroup(group);
    return toggle;
}

}  // namespace

// Builds the tree from the card down, then the animator, then the view with its references. The
// array positions given at the end are the indexes that the handlers receive.
void SettingView::Build(Object& root) {
    dialogart::Backdrop(root);
    Object* card = dialogart::Card(root, {880, 1220}, {0, 0});
    dialogart::Localize(*dialogart::Ribbon(*card, ""), "LB_SETTING_TITLE");
    Button* close = dialogart::CloseButton(*card);

    Object* avatarRow = Row(card, "AvatarRow", -230, "", "LB_SETTING_AVATAR");
    auto* group = avatarRow->AddComponent<ToggleGroup>();
    // One avatar stays chosen: pressing the chosen toggle again cannot clear it.
    group->allowSwitchOff = false;
    Toggle* girl = AvatarToggle(avatarRow, "GirlToggle", "UI/AvatarGirl", -300, group);
    Toggle* boy = AvatarToggle(avatarRow, "BoyToggle", "UI/AvatarBoy", -100, group);

    // From here to the language row the rows are 170 apart and 160 high, which leaves 10 between
    // them. A row put in between must move those below it and may need a taller card.
    Object* soundRow = Row(card, "SoundRow", -420, "UI/Sound", "LB_SETTING_SOUND");
    Object* musicRow = Row(card, "MusicRow", -590, "UI/Music", "LB_SETTING_MUSIC");
    Object* shockRow = Row(card, "ShockRow", -760, "UI/Vibrate", "LB_SETTING_SHOCK");

    // This row holds only the icon and caption. The two 320 wide toggles at -180 and 180 span 680,
    // too much to stand beside a caption in a 760 wide row, so they get a strip of their own 155
    // lower.
    Row(card, "LanguageRow", -930, "UI/Language", "LB_SETTING_LANGUAGE");
    Object* choices = CreateUiObject("LanguageChoices", card, {0, 1}, {1, 1}, {-120, 130}, {0, -1085});
    auto* languages = choices->AddComponent<ToggleGroup>();
    languages->allowSwitchOff = false;
    Toggle* chinese = LanguageToggle(choices, "ChineseToggle", "LB_LANG_CHINESESIMPLIFIED", -180, languages);
    Toggle* english = LanguageToggle(choices, "EnglishToggle", "LB_LANG_ENGLISH", 180, languages);

    auto* animator = root.AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}));
    // The names "Open" and "Close" must match those that OnEnter and OnCloseClick pass to
    // SetAnimatorState.
    animator->AddState("Open", dialogart::PopInClip("Open"));
    animator->AddState("Close", dialogart::PopOutClip("Close"));

    auto* view = root.AddComponent<SettingView>();
    view->avatarToggleGroup = group;
    // The index is also the value stored under AVATAR_SELECTED, so swapping these two would show
    // saved choices as the other avatar.
    view->avatarToggles[0] = girl;
    view->avatarToggles[1] = boy;
    view->soundSlider = Switch(soundRow);
    view->musicSlider = Switch(musicRow);
    view->shockSlider = Switch(shockRow);
    view->languageToggleGroup = languages;
    // The order must follow LangProxy::LANGUAGES, because OnEnter and OnLanguageSelected use the
    // same index for the toggle and the language.
    view->languageToggles[0] = chinese;
    view->languageToggles[1] = english;
    view->closeBtn = close;
}

}  // namespace brixel
