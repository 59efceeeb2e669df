/*
 * Runs the one shared audio backend and the AudioSource players that drive voices on it. Loading a
 * clip finds its file through Assets and has the backend measure it, so a load already starts the
 * backend. Play stores the voice id together with the backend's generation, and later calls reach
 * the backend only while that generation is current. The position in a clip is worked out from the
 * engine's real time, not asked of the backend.
 */
#include "host/Audio.h"

#include <algorithm>
#include <cmath>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Services.h"

namespace host {

std::unique_ptr<AudioBackend> OpenDeviceAudio();  // AudioBackends.cpp
std::unique_ptr<AudioBackend> MakeSilentAudio();

namespace {

std::unique_ptr<AudioBackend> g_backend;
// Points into g_backend without owning it, so the two must be cleared together.
RecordingAudioBackend* g_recording = nullptr;
// Counts backend starts and is not set back by Shutdown, so voices from before a restart can be
// told from new ones.
uint64_t g_generation = 0;
bool g_resetRegistered = false;

double Now() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->realTime() : 0.0;
}

}  // namespace

// ---- AudioClip ----------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    // Root order outranks extension order: an .ogg in the first root wins over a .wav in the
    // second.
    auto file = Assets::Resolve(path, {".wav", ".ogg"});
    if (!file) {
        Log::Warn("audio clip not found: {}", path);
        return nullptr;
    }
    auto length = Audio::Backend().Probe(*file);
    if (!length) {
        Log::Warn("audio clip cannot be decoded: {}", *file);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::string(path), std::move(*file), *length);
}

std::string AudioClip::name() const {
    const size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// ---- Audio --------------------------------------------------------------------------------

AudioBackend& Audio::Backend() {
    if (g_backend) return *g_backend;
    if (!g_resetRegistered) {
        g_resetRegistered = true;
        Services::OnReset([] { Audio::Shutdown(); });
    }
    const Engine* e = Engine::CurrentOrNull();
    switch (e ? e->options().audio : AudioMode::Device) {
        case AudioMode::Recording: {
            auto rec = std::make_unique<RecordingAudioBackend>();
            g_recording = rec.get();
            g_backend = std::move(rec);
            break;
        }
        case AudioMode::Silent:
            g_backend = MakeSilentAudio();
            break;
        case AudioMode::Device:
            g_backend = OpenDeviceAudio();
            if (!g_backend) {
                Log::Warn("no audio output at all; the game runs without sound");
                g_backend = MakeSilentAudio();
            }
            break;
    }
    ++g_generation;
    return *g_backend;
}

RecordingAudioBackend* Audio::Recording() {
    // Starts the backend first, so the answer is right even before any sound was asked for.
    Backend();
    return g_recording;
}

void Audio::Shutdown() {
    g_recording = nullptr;
    g_backend.reset();
}

AudioBackend* Audio::BackendIfStarted() {
    return g_backend.get();
}
uint64_t Audio::Generation() {
    return g_generation;
}

// ---- AudioSource --------------------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& o)
    : Cloneable(o), clip(o.clip), loop(o.loop), volume_(o.volume_), mute_(o.mute_) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::OnDisable() {
    Stop();
}

AudioBackend* AudioSource::LiveBackend() const {
    // A voice of a backend that has since been shut down means nothing to its successor.
    AudioBackend* b = Audio::BackendIfStarted();
    // Backends here number their voices from 1, so after a restart an old id could name another
    // source's new sound; the generation check prevents that.
    return b && generation_ == Audio::Generation() ? b : nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* b = playing_ ? LiveBackend() : nullptr) b->SetVolume(voice_, Effective());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* b = playing_ ? LiveBackend() : nullptr) b->SetVolume(voice_, Effective());
}

void AudioSource::Play() {
    Stop();
    if (!clip) {
        Log::Warn("AudioSource on {} has no clip to play", object().name);
        return;
    }
    AudioBackend& b = Audio::Backend();
    // Must follow Backend(), which may start a backend and raise the generation.
    generation_ = Audio::Generation();
    voice_ = b.Play(*clip, Effective(), loop);
    playing_ = true;
    paused_ = false;
    // Kept apart from the public loop flag, so changing that flag mid-play does not upset the
    // timing of the running voice.
    looping_ = loop;
    playedBefore_ = 0;
    startedAt_ = Now();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    // Banks the time played so far. Play at 10 s, pause at 12.5, resume at 20: at 21 Elapsed gives
    // 2.5 + 1 = 3.5 s.
    playedBefore_ += Now() - startedAt_;
    paused_ = true;
    if (AudioBackend* b = LiveBackend()) b->Pause(voice_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    startedAt_ = Now();
    if (AudioBackend* b = LiveBackend()) b->Resume(voice_);
}

void AudioSource::Stop() {
    if (!playing_) return;
    if (AudioBackend* b = LiveBackend()) b->Stop(voice_);
    playing_ = paused_ = false;
    voice_ = 0;
    playedBefore_ = 0;
}

double AudioSource::Elapsed() const {
    if (!playing_) return 0;
    return playedBefore_ + (paused_ ? 0.0 : Now() - startedAt_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    // The backend does not report an end, so playing_ stays true after the clip runs out and the
    // clock decides here.
    return looping_ || Elapsed() < clip->length();
}

float AudioSource::time() const {
    if (!playing_ || !clip) return 0;
    const double t = Elapsed(), len = clip->length();
    // A looping 3 s clip at 7.5 s elapsed gives 1.5; a zero length would make fmod return NaN.
    if (looping_) return len > 0 ? float(std::fmod(t, len)) : 0.0f;
    return t < len ? float(t) : 0.0f;
}

}  // namespace host
