/*
 * Plays fixture sounds through AudioSource in three audio modes: Recording, whose backend keeps a
 * list of events to compare, Device, which runs SDL_mixer, and Silent. The fixtures set the asset
 * roots first, then build an engine, load an empty scene and step it once, so that a test can
 * create objects straight away. Tests then start sources, step the engine in frames of 1/60 s and
 * check what the sources, the log, the event list or SDL_mixer itself report.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Audio.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"

using namespace host;
using Kind = RecordingAudioBackend::Kind;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const std::string ROOT1 = std::string(BRIXEL_TEST_DIR) + "/fixtures/sound/root1";
const std::string ROOT2 = std::string(BRIXEL_TEST_DIR) + "/fixtures/sound/root2";

EngineOptions WithAudio(AudioMode mode) {
    EngineOptions o;
    o.audio = mode;
    return o;
}

// Points the asset roots at the fixture folders for as long as it lives.
struct FixtureRoots {
    // Initialised before the constructor body runs, so it holds the roots as they were before
    // SetRoots replaces them. Scopes can therefore nest: an inner one gives back the outer one's
    // roots.
    std::vector<std::string> saved = Assets::Roots();
    explicit FixtureRoots(std::vector<std::string> roots) { Assets::SetRoots(std::move(roots)); }
    ~FixtureRoots() { Assets::SetRoots(saved); }
};

struct AudioFixture : ::testing::Test {
    // Declared before the engine so that it is built first and destroyed last; the engine then
    // never sees the real roots.
    FixtureRoots roots{{ROOT1, ROOT2}};
    Engine engine;
    explicit AudioFixture(AudioMode mode = AudioMode::Recording) : engine(WithAudio(mode)) {
        engine.scenes().Register("Empty", [](Scene&) {});
        engine.scenes().LoadScene("Empty");
        engine.Step(FRAME);
    }
    // Engine time moves by n/60 s: Frames(15) is a quarter of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(FRAME);
    }
    // A path that does not load leaves the clip null, and the source is still returned; the test
    // of playing without a clip relies on that.
    AudioSource* Source(const char* clipPath) {
        auto* s = CreateObject("AudioSource")->AddComponent<AudioSource>();
        s->clip = AudioClip::Load(clipPath);
        return s;
    }
};

struct DeviceAudioFixture : AudioFixture {
    DeviceAudioFixture() : AudioFixture(AudioMode::Device) {}
};

}  // namespace

TEST_F(AudioFixture, ClipsResolveFromTheRootsAsWavThenOgg) {
    struct Case {
        const char* path;
        const char* file;  // under the fixture folder; null: no clip
        float length;
        const char* log;
    } cases[] = {
        {"sfx/beep", "root1/sfx/beep.wav", 0.5f, nullptr},  // a .ogg of the same name loses
        {"sfx/hum", "root1/sfx/hum.ogg", 0.75f, nullptr},
        {"sfx/late", "root2/sfx/late.wav", 0.25f, nullptr},  // only in the second root
        {"sfx/none", nullptr, 0, "audio clip not found: sfx/none"},
        {"sfx/broken", nullptr, 0, "audio clip cannot be decoded"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps an earlier case's message from satisfying, or
        // spoiling, the checks of this one.
        LogRecorder log;
        AudioClipPtr clip = AudioClip::Load(c.path);
        if (!c.file) {
            EXPECT_EQ(clip, nullptr) << c.path;
            EXPECT_TRUE(log.Contains(c.log)) << c.path;
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.path;
        // The full path shows which root and which extension won.
        EXPECT_EQ(clip->file(), std::string(BRIXEL_TEST_DIR) + "/fixtures/sound/" + c.file);
        EXPECT_NEAR(clip->length(), c.length, 0.005f) << c.path;
        EXPECT_TRUE(log.Lines().empty()) << c.path;
    }
    EXPECT_EQ(AudioClip::Load("sfx/beep")->name(), "beep");
}

TEST_F(AudioFixture, RecordingShowsClipVolumeLoopAndEveryChange) {
    AudioSource* music = Source("sfx/hum");
    music->loop = true;
    music->SetVolume(0.8f);
    music->Play();
    AudioSource* effect = Source("sfx/beep");
    effect->Play();

    RecordingAudioBackend* rec = Audio::Recording();
    // Recording() is null in the Device and Silent modes, so this also proves the fixture's mode.
    ASSERT_NE(rec, nullptr);
    auto plays = rec->Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "sfx/hum");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[1].clip, "sfx/beep");
    EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
    EXPECT_FALSE(plays[1].loop);

    // Mute keeps the music running at volume 0; the volume set meanwhile comes back with unmute.
    rec->Clear();
    // The two plays were cleared, so the events start here. Muting reports volume 0, setting 0.5
    // while muted reports 0 again, and unmuting reports the 0.5 that was kept.
    music->SetMute(true);
    music->SetVolume(0.5f);
    music->SetMute(false);
    music->Pause();
    music->UnPause();
    Destroy(&effect->object());
    // The destruction is carried out within this frame, before the music stops, which puts the
    // effect's Stop at index 5 and the music's at 6. One frame is far short of the effect's 0.5 s,
    // so that Stop cannot come from the clip running out.
    Frames(1);
    music->Stop();
    std::vector<std::pair<Kind, float>> seen;
    for (auto& e : rec->events()) seen.emplace_back(e.kind, e.volume);
    const std::vector<std::pair<Kind, float>> expected{
        {Kind::Volume, 0.0f}, {Kind::Volume, 0.0f}, {Kind::Volume, 0.5f}, {Kind::Pause, 0.5f},
        {Kind::Resume, 0.5f}, {Kind::Stop, 1.0f},   {Kind::Stop, 0.5f},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rec->events()[5].clip, "sfx/beep");  // destroying the object stopped the effect
}

TEST_F(AudioFixture, TimeAndPlayingFollowTheUnscaledEngineClock) {
    AudioSource* once = Source("sfx/beep");   // 0.5 s
    AudioSource* looped = Source("sfx/hum");  // 0.75 s
    looped->loop = true;
    once->Play();
    looped->Play();
    Time::SetTimeScale(0);  // a paused game does not stop sound
    // 15 frames of 1/60 s make 0.25 s, half of the short clip, although the time scale is 0.
    Frames(15);
    EXPECT_NEAR(once->time(), 0.25f, 1e-4f);
    EXPECT_TRUE(once->isPlaying());

    once->Pause();
    // Half a second of pause: if the position still moved it would reach 0.75 s, past the clip's
    // end.
    Frames(30);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.25f, 1e-4f);
    once->UnPause();
    // 15 + 14 frames played are 0.483 s, just short of the end; the two frames after that make
    // 0.517 s. Stepping past 0.5 s instead of exactly onto it keeps rounding out of the result.
    Frames(14);
    EXPECT_TRUE(once->isPlaying());
    Frames(2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);

    // 61 frames in: 1.0167 s, a quarter-second and a bit into the second round.
    EXPECT_TRUE(looped->isPlaying());
    // 15 + 30 + 14 + 2 = 61 frames, since pausing the other source does not hold this one. One
    // length is taken off for the finished round, leaving about 0.267 s.
    EXPECT_NEAR(looped->time(), 61 * FRAME - 0.75f, 1e-3f);

    looped->Play();  // from the start again
    EXPECT_EQ(looped->time(), 0.0f);
    // The first play of each source and the restart make three; resuming with UnPause does not
    // count as a play.
    EXPECT_EQ(Audio::Recording()->Plays().size(), 3u);
}

TEST_F(AudioFixture, ACopiedPlayerKeepsItsSettingsButIsSilent) {
    AudioSource* s = Source("sfx/beep");
    s->SetVolume(0.3f);
    s->SetMute(true);
    s->Play();
    // The copy takes over clip, volume and mute but not the running playback, and copying leaves
    // the original playing.
    Object* copy = Instantiate(s->object());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_TRUE(c->mute());
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFixture, PlayingWithoutAClipLogsAndPlaysNothing) {
    // Also catches the message of the failed load in Source, so the check below looks for a text
    // instead of counting lines.
    LogRecorder log;
    AudioSource* s = Source("sfx/none");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("has no clip"));
    // Play gives up before it reaches the backend, so not even a Stop is recorded.
    EXPECT_TRUE(Audio::Recording()->events().empty());
}

// Under the test runner SDL_AUDIODRIVER is "dummy": the real mixer path runs without a device.
TEST_F(DeviceAudioFixture, TheMixerDecodesAndPlaysOnTheDummyDriver) {
    // The engine already exists at this point, so the "audio: " message has to come from the
    // Recording() call below: the device is opened on first use, not with the engine.
    LogRecorder log;
    EXPECT_EQ(Audio::Recording(), nullptr);
    EXPECT_TRUE(log.Contains("audio: "));
    EXPECT_FALSE(log.Contains("without sound"));
    AudioClipPtr wav = AudioClip::Load("sfx/late");
    AudioClipPtr ogg = AudioClip::Load("sfx/hum");
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    // Lengths from the decoded, resampled sound agree with the files.
    EXPECT_NEAR(wav->length(), 0.25f, 0.005f);
    EXPECT_NEAR(ogg->length(), 0.75f, 0.005f);
    {
        LogRecorder broken;
        EXPECT_EQ(AudioClip::Load("sfx/broken"), nullptr);
        EXPECT_EQ(broken.Lines().size(), 1u);
        EXPECT_TRUE(broken.Contains("audio clip cannot be decoded"));
    }

    // More players than the mixer starts with channels for.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        AudioSource* s = CreateObject("AudioSource")->AddComponent<AudioSource>();
        // Odd indexes get the 0.25 s clip, even ones the 0.75 s clip, and multiples of three loop.
        // So 6 is a looping long one and 7 a short one that plays once.
        s->clip = i % 2 ? wav : ogg;
        s->loop = i % 3 == 0;
        s->Play();
        sources.push_back(s);
    }
    sources[0]->SetVolume(0.2f);
    sources[1]->Pause();
    sources[1]->UnPause();
    sources[2]->SetMute(true);
    sources[3]->Stop();
    // A second Stop on a source that is already stopped has to pass without trouble.
    sources[3]->Stop();
    Frames(60);
    // Destroys 0, 5, 10 and so on up to 35, while others still play. 6 and 7 are not among them,
    // so their pointers stay valid for the checks below.
    for (int i = 0; i < 40; i += 5) Destroy(&sources[size_t(i)]->object());
    Frames(1);
    EXPECT_TRUE(sources[6]->isPlaying());   // a looping one
    EXPECT_FALSE(sources[7]->isPlaying());  // a 0.25 s one, long over
}

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, float seconds, int rate = 44100) {
    // Two bytes a sample: 0.5 s at 44100 Hz is 22050 samples and 44100 bytes of data.
    const uint32_t samples = uint32_t(seconds * float(rate)), data = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the value as it lies in memory, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make the 36.
    out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    u32(uint32_t(rate)), u32(uint32_t(rate) * 2), u16(2), u16(16), out.write("data", 4), u32(data);
    // The sign flips after 50 samples, so a period is 100 samples, 441 Hz at the default rate. The
    // cast keeps the bit pattern of a signed 16-bit -800.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 800 : -800));
}

}  // namespace

// Music (a long looping file) streams from its file instead of being decoded whole; short loops
// and effects play from memory as before.
TEST_F(DeviceAudioFixture, ALongLoopingSoundStreamsAndAShortOnePlaysFromMemory) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brixel_music_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "music");
    WriteWav(dir / "music/long.wav", 12.0f);  // about 1 MB
    WriteWav(dir / "music/short.wav", 0.5f);
    FixtureRoots musicRoot{{dir.string()}};
    AudioClipPtr music = AudioClip::Load("music/long");
    AudioClipPtr loop = AudioClip::Load("music/short");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_NEAR(music->length(), 12.0f, 0.01f);
    EXPECT_NEAR(loop->length(), 0.5f, 0.01f);

    AudioSource* shortLoop = CreateObject("Loop")->AddComponent<AudioSource>();
    shortLoop->clip = loop;
    shortLoop->loop = true;
    shortLoop->Play();
    // Looping alone does not make a sound stream: SDL_mixer's music player is still idle.
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    AudioSource* player = CreateObject("Music")->AddComponent<AudioSource>();
    player->clip = music;
    player->loop = true;
    player->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    player->SetVolume(0.5f);
    // Passing -1 asks for the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    player->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    player->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Frames(30);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(shortLoop->isPlaying());
    player->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Removed after Stop, when the music is no longer being read from its file.
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceAudioFixture, WithoutAUsableDriverSoundFallsBackToTheDummyOne) {
    // The override priority beats the SDL_AUDIODRIVER variable of the test runner. It still takes
    // effect here because the device is not opened until the Load below.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
    LogRecorder log;
    AudioClipPtr clip = AudioClip::Load("sfx/beep");
    // Hints are global to the process, so this one is taken back as soon as the device is open,
    // before a check can end the test.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_TRUE(log.Contains("using SDL's dummy driver"));
    EXPECT_TRUE(log.Contains("audio: dummy driver"));
    ASSERT_NE(clip, nullptr);
    AudioSource* s = CreateObject("AudioSource")->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSilent, SilentModeProbesClipsAndPlaysQuietly) {
    FixtureRoots roots({ROOT1});
    Engine engine(WithAudio(AudioMode::Silent));
    // No scene is loaded here, so the object is a local; declared after the engine, it is
    // destroyed before it.
    Object o;
    auto* s = o.AddComponent<AudioSource>();
    s->clip = AudioClip::Load("sfx/hum");
    ASSERT_NE(s->clip, nullptr);
    EXPECT_NEAR(s->clip->length(), 0.75f, 0.005f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::Recording(), nullptr);
}
