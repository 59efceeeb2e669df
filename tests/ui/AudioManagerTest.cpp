/*
 * Tests sound playback against a recording audio back end, which lets a test count the plays and
 * read their clip paths. A sound id is turned into its name, the name is looked up in the folders
 * under "audio", the clip is cached in the manager's dictionary and played by a child object of
 * the manager. The mute switches live in PrefsManager and so outlast a restart. Buttons, toggles
 * and the ad message are tested through the same manager, by raising clicks and messages by hand
 * and running frames where work is deferred.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ViewFixture.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Assets.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "player/PrefsManager.h"
#include "services/ShakeUtils.h"
#include "ui/AudioManager.h"
#include "ui/AutoToggle.h"
#include "ui/ButtonAudio.h"
#include "ui/UIManager.h"

namespace brixel::testing {
namespace {

using Kind = host::RecordingAudioBackend::Kind;

class AudioManagerTest : public ViewFixture {
  protected:
    AudioManager& Audio() { return *AudioManager::Instance(); }
    // The back end also holds plays from earlier steps, so tests call Clear() just before the part
    // they count.
    static host::RecordingAudioBackend& Rec() { return *host::Audio::Recording(); }
};

TEST_F(AudioManagerTest, TheIdTableNamesAll72Sounds) {
    const auto& entries = host::EnumTable<eAudioId>::Get().Entries();
    ASSERT_EQ(entries.size(), 72u);
    // Values must run from 0 to 71 without gaps, in table order. Inserting a sound in the middle
    // would shift the later ones, which the check on combo_merge also catches.
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(int(entries[i].value), int(i));
    EXPECT_EQ(host::EnumName(eAudioId::audio_btn), "audio_btn");
    EXPECT_EQ(host::EnumName(eAudioId::item_lightbulb_trasform), "item_lightbulb_trasform");
    EXPECT_EQ(host::EnumName(eAudioId::chest_collect), "chest_collect");
    EXPECT_EQ(int(eAudioId::combo_merge), 59);
}

TEST_F(AudioManagerTest, EverySoundIdFindsItsClip) {
    for (const auto& e : host::EnumTable<eAudioId>::Get().Entries()) {
        SCOPED_TRACE(e.name);
        // The enum name doubles as the clip name, so renaming one without the other fails here,
        // and the trace names the sound.
        EXPECT_NE(Audio().Get(e.name), nullptr);
    }
}

TEST_F(AudioManagerTest, WakingStartsTheMusicLoopAndPreloadsTheCacheList) {
    AudioManager& audio = Audio();
    ASSERT_TRUE(audio.musicAS);
    EXPECT_TRUE(audio.musicAS->isPlaying());
    EXPECT_TRUE(audio.musicAS->loop);
    EXPECT_FLOAT_EQ(audio.musicAS->volume(), AudioManager::MAX_MUSIC_VOL);
    EXPECT_EQ(audio.musicAS->clip->path(), "audio/bgm");
    // This clip was not asked for by the test, so its presence comes from the preloading.
    EXPECT_TRUE(audio.dictionary.contains("item_special_rocket"));
    EXPECT_EQ(AudioManager::Instance(), &audio);
    EXPECT_EQ(host::Object::Find("AudioManager"), &audio.object());
}

TEST_F(AudioManagerTest, MutedSoundSilencesOnlyPlaysThatCheckTheSwitch) {
    // A play is dropped only when the sound is muted and the caller asks for the check. With check
    // false the sound is heard even while muted.
    struct Case {
        bool muted;
        bool check;
        bool plays;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    AudioManager& audio = Audio();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "muted " << c.muted << " check " << c.check);
        audio.SetIsSoundMuted(c.muted);
        Rec().Clear();
        host::AudioSource* player = audio.Play(eAudioId::Button, false, c.check);
        // A dropped play returns null, so callers have to test the result before using it.
        EXPECT_EQ(player != nullptr, c.plays);
        EXPECT_EQ(Rec().Plays().size(), c.plays ? 1u : 0u);
        if (player) {
            EXPECT_EQ(player->clip->path(), "audio/UI/Button");
            EXPECT_FLOAT_EQ(player->volume(), AudioManager::MAX_MUSIC_VOL);
            EXPECT_EQ(player->object().name, "AudioSource");
            // Players hang below the manager's own object.
            EXPECT_EQ(player->object().transform().parent(), &audio.object().transform());
        }
    }
}

TEST_F(AudioManagerTest, MuteSwitchesAreKeptInTheSaveFile) {
    Audio().SetIsSoundMuted(true);
    Audio().SetIsMusicMuted(true);
    Restart();  // a new run reads the file
    EXPECT_EQ(PrefsManager::GetInt("sound_effect"), 1);
    EXPECT_EQ(PrefsManager::GetInt("sound_music"), 1);
    // Any value other than 1 reads as not muted, and the music switch is not touched by it.
    PrefsManager::SetInt("sound_effect", 2);  // only 1 means muted
    EXPECT_FALSE(Audio().IsSoundMuted());
    EXPECT_TRUE(Audio().IsMusicMuted());
}

TEST_F(AudioManagerTest, MutingMusicKeepsItRunningAtVolumeZero) {
    AudioManager& audio = Audio();
    audio.SetIsMusicMuted(true);
    // The music source keeps playing while muted, so unmuting is a change of volume and not a new
    // start.
    EXPECT_TRUE(audio.musicAS->isPlaying());
    EXPECT_FLOAT_EQ(audio.musicAS->volume(), 0);
    audio.SetMusicVolume(true);  // the switch wins
    EXPECT_FLOAT_EQ(audio.musicAS->volume(), 0);
    audio.ToggleMusic();
    EXPECT_FLOAT_EQ(audio.musicAS->volume(), AudioManager::MAX_MUSIC_VOL);
    // With the switch open again, passing false still silences the music.
    audio.SetMusicVolume(false);
    EXPECT_FLOAT_EQ(audio.musicAS->volume(), 0);
}

TEST_F(AudioManagerTest, MusicStartsSilentWhenTheSwitchWasSaved) {
    // The switch is stored before this test first asks for the manager, so the music source
    // already has volume 0 when it is looked at.
    PrefsManager::SetInt("sound_music", 1);
    EXPECT_FLOAT_EQ(Audio().musicAS->volume(), 0);
    EXPECT_TRUE(Audio().musicAS->isPlaying());
}

TEST_F(AudioManagerTest, WatchingAVideoPausesTheMusicAndResumesItAfter) {
    AudioManager& audio = Audio();
    Message::Send(MsgType::ADS_WATCH_CHANGE, true);
    EXPECT_FALSE(audio.musicAS->isPlaying());
    Message::Send(MsgType::ADS_WATCH_CHANGE, false);
    EXPECT_TRUE(audio.musicAS->isPlaying());
    host::Destroy(&audio.object());
    // Destruction takes effect with the next frame, so one is run before looking for the listener.
    Frames(1);
    EXPECT_FALSE(Message::HasKey(MsgType::ADS_WATCH_CHANGE));  // its listener left with it
}

TEST_F(AudioManagerTest, AClipFoundOnlyUnderTheItemFolderIsLoadedFromThereAndCached) {
    AudioManager& audio = Audio();
    // Recording starts after the manager has been woken, so its waking cannot add lines to the
    // empty log expected below.
    host::LogRecorder log;
    host::AudioClipPtr clip = audio.Get("item_fish");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path(), "audio/Item/item_fish");
    // The cache key is the bare name, without the folder the clip was found in.
    EXPECT_EQ(audio.dictionary.at("item_fish"), clip);
    EXPECT_EQ(audio.Get("item_fish"), clip);
    EXPECT_TRUE(log.Lines().empty());  // the folders without it were passed over quietly
}

TEST_F(AudioManagerTest, AMissingClipPlaysNothingAndIsLookedUpAgainNextTime) {
    AudioManager& audio = Audio();
    host::LogRecorder log;
    Rec().Clear();
    EXPECT_EQ(audio.Play("no_such_sound", false, false), nullptr);
    EXPECT_TRUE(log.Contains("play audio no_such_sound"));
    EXPECT_TRUE(log.Contains("load audioclip failured:audio/Item/no_such_sound"));
    EXPECT_TRUE(Rec().Plays().empty());
    ASSERT_TRUE(audio.dictionary.contains("no_such_sound"));
    // The failed lookup leaves a null entry behind. Such an entry does not count as an answer, so
    // a later Get() searches the folders again.
    EXPECT_EQ(audio.dictionary.at("no_such_sound"), nullptr);

    // The clip turns up (a later download, a second root): the next request finds it.
    const auto root = dir / "extra";
    std::filesystem::create_directories(root / "audio" / "GameUI");
    std::filesystem::copy_file(std::filesystem::path(BRIXEL_ASSET_DIR) / "audio/UI/Button.wav",
                               root / "audio/GameUI/no_such_sound.wav");
    // The list is set as a whole, so the two usual roots are given again together with the new
    // one.
    host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR, root.string()});
    host::AudioClipPtr found = audio.Get("no_such_sound");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path(), "audio/GameUI/no_such_sound");
}

TEST_F(AudioManagerTest, AOneShotPlayerGoesTwoSecondsAfterItsClipAndALoopStays) {
    AudioManager& audio = Audio();
    // Ref turns false once the player is destroyed, which lets the test watch its lifetime without
    // a dangling pointer.
    host::Ref<host::AudioSource> once = audio.PlayOneShot(eAudioId::Button);
    host::Ref<host::AudioSource> loop = audio.PlayLoop(eAudioId::Button);
    ASSERT_TRUE(once && loop);
    EXPECT_FALSE(once->loop);
    EXPECT_TRUE(loop->loop);
    // The length is read now because the player and its clip reference will be gone later.
    const float length = once->clip->length();
    // At 1.9 seconds past the clip's end the player is still there. The next 0.2 seconds cross the
    // 2 second mark and it goes, while the looping one stays.
    RunFor(length + 1.9f);
    EXPECT_TRUE(once);
    RunFor(0.2f);
    EXPECT_FALSE(once);
    EXPECT_TRUE(loop);

    audio.Stop(loop.Get());
    EXPECT_FALSE(loop->isPlaying());
    // Stop() silences the player at once but removes its object a little later, here within 0.12
    // seconds.
    RunFor(0.12f);
    EXPECT_FALSE(loop);
    EXPECT_TRUE(audio.musicAS);
}

TEST_F(AudioManagerTest, PlayedClipsAreRememberedOnce) {
    AudioManager& audio = Audio();
    // Three plays of one clip must leave a single entry in the list of played sounds.
    for (int i = 0; i < 3; ++i) audio.PlayOneShot(eAudioId::Bomb);
    EXPECT_EQ(std::count_if(audio._curPlaySounds.begin(), audio._curPlaySounds.end(),
                            [](const auto& c) { return c->name() == "Bomb"; }),
              1);
}

TEST_F(AudioManagerTest, NoManagerOnceTheApplicationQuits) {
    ASSERT_NE(AudioManager::Instance(), nullptr);
    engine->RequestQuit();
    Frames(1);
    // The earlier non-null check shows that quitting is the cause. No new manager is made for late
    // callers during shutdown.
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

// A button on a canvas-less object: enough for clicks raised by hand.
host::ui::Button* MakeButton(const char* name) {
    host::Object* o = host::CreateObject(name);
    return o->AddComponent<host::ui::Button>();
}

TEST_F(AudioManagerTest, ButtonsOfAViewClickWithTheirSoundUnlessMarkedSilent) {
    host::Object* root = host::CreateObject("View");
    auto* plain = host::CreateObject("Plain", root)->AddComponent<host::ui::Button>();
    host::Object* silentObject = host::CreateObject("Silent", root);
    auto* silent = silentObject->AddComponent<host::ui::Button>();
    silentObject->AddComponent<ButtonAudioIgnore>();
    host::Object* hidden = host::CreateObject("Hidden", root);
    hidden->AddComponent<host::ui::Button>();
    // An inactive button must be wired too, since the view may show it later without another call
    // to InitButtonAudio.
    hidden->SetActive(false);

    UIManager::InitButtonAudio(*root);
    UIManager::InitButtonAudio(*root);  // once only
    // The second call found the component already there and added no other, so a click does not
    // sound twice.
    EXPECT_EQ(plain->object().GetComponents<ButtonAudio>().size(), 1u);
    EXPECT_EQ(silent->object().GetComponent<ButtonAudio>(), nullptr);
    EXPECT_EQ(hidden->GetComponents<ButtonAudio>().size(), 1u);

    // Asking for the manager before Clear() keeps anything recorded at its waking out of the
    // count.
    Audio();
    Rec().Clear();
    plain->onClick();
    silent->onClick();
    ASSERT_EQ(Rec().Plays().size(), 1u);
    EXPECT_EQ(Rec().Plays()[0].clip, "audio/UI/audio_btn");

    // Another sound, the mute switch, a disabled component, a marker added later.
    auto* sound = plain->object().GetComponent<ButtonAudio>();
    // The id is read at the click, so it can be changed after the button has been wired.
    sound->audioId = eAudioId::select;
    Rec().Clear();
    plain->onClick();
    Audio().SetIsSoundMuted(true);
    plain->onClick();
    Audio().SetIsSoundMuted(false);
    sound->SetEnabled(false);
    plain->onClick();
    sound->SetEnabled(true);
    // The marker is looked for at the click as well, not just when the view is set up.
    plain->object().AddComponent<ButtonAudioIgnore>();
    plain->onClick();
    ASSERT_EQ(Rec().Plays().size(), 1u);
    EXPECT_EQ(Rec().Plays()[0].clip, "audio/UI/select");
}

TEST_F(AudioManagerTest, ToggleSwitchesShowTheirStateAndFlipTheirSetting) {
    int buzzes = 0;
    ShakeUtils::SetVibratorForTests([&] { ++buzzes; });
    // isOn reads the setting from its store, independently of the toggle. The two sound values
    // mean muted, so 1 is off there, while for push 1 is on.
    struct Case {
        AutoToggleType type;
        std::function<bool()> isOn;
    } cases[] = {
        {AutoToggleType::SoundEffect, [] { return PrefsManager::GetInt("sound_effect") != 1; }},
        {AutoToggleType::Music, [] { return PrefsManager::GetInt("sound_music") != 1; }},
        {AutoToggleType::Shock, [] { return ShakeUtils::Instance().IsEnable(); }},
        {AutoToggleType::Push, [] { return PrefsManager::GetInt("enable_push") == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        host::ui::Button* button = MakeButton("Switch");
        host::Object* on = host::CreateObject("On", &button->object());
        host::Object* off = host::CreateObject("Off", &button->object());
        auto* toggle = button->object().AddComponent<AutoToggle>();
        // The type and both objects are filled in before the first frame, because Start uses them
        // to wire the button and show the state.
        toggle->type = c.type;
        toggle->onObj = on;
        toggle->offObj = off;
        Frames(1);  // Start wires the button
        const bool before = c.isOn();
        EXPECT_EQ(on->activeSelf(), before);
        EXPECT_EQ(off->activeSelf(), !before);
        // Two clicks per row flip the setting and then put it back, so the test does not depend on
        // which state it starts in.
        button->onClick();
        EXPECT_EQ(c.isOn(), !before);
        EXPECT_EQ(on->activeSelf(), !before);
        EXPECT_EQ(off->activeSelf(), before);
        button->onClick();
        EXPECT_EQ(c.isOn(), before);
    }
    // Whatever the starting state, exactly one of the two clicks in the Shock row switches
    // vibration on.
    EXPECT_EQ(buzzes, 1);  // vibration switched back on buzzes once
    // The replacement refers to the local counter, so it is removed before that counter goes out
    // of scope.
    ShakeUtils::SetVibratorForTests(nullptr);
}

}  // namespace
}  // namespace brixel::testing
