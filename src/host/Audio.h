#pragma once
// Sound: clips by resource path and the AudioSource player component.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/AudioBackend.h"
#include "host/Object.h"

namespace host {

class AudioClip {
  public:
    AudioClip(std::string path, std::string file, float length)
        : path_(std::move(path)), file_(std::move(file)), length_(length) {}

    // By resource path without extension ("audio/Game/CubePress"), from the asset roots, as
    // ".wav" or else ".ogg". Null and a log line when it is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    // The last part of the path, as the game names its sounds.
    std::string name() const;
    float length() const { return length_; }  // seconds

  private:
    std::string path_, file_;
    float length_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// The process's audio backend, started on first use in the mode of the engine's options and
// shut down with the engine.
class Audio {
  public:
    static AudioBackend& Backend();
    // The recording, when the engine records sound; else null.
    static RecordingAudioBackend* Recording();
    static void Shutdown();

  private:
    friend class AudioSource;
    static AudioBackend* BackendIfStarted();
    static uint64_t Generation();
};

// A player for music or effects. Time runs on the engine's real clock, unscaled, so a paused
// game (time scale 0) does not stop the music. Disabling or destroying the player stops it.
class AudioSource : public Cloneable<AudioSource, Behaviour> {
  public:
    AudioClipPtr clip;
    bool loop = false;  // read when Play starts

    AudioSource() = default;
    // A copy takes the settings; it is not playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0 to 1, applied at once
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // From the start (again, when already playing).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // False while paused and once a clip that does not loop has run to its end.
    bool isPlaying() const;
    // Seconds into the clip; 0 when stopped or ended.
    float time() const;

    void OnDisable() override;

  private:
    double Elapsed() const;
    float Effective() const { return mute_ ? 0.0f : volume_; }
    AudioBackend* LiveBackend() const;

    float volume_ = 1;
    bool mute_ = false;
    bool playing_ = false, paused_ = false, looping_ = false;
    double startedAt_ = 0, playedBefore_ = 0;
    VoiceId voice_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace host
