#pragma once
// Where sound goes. The engine's options pick the backend when the first sound needs it:
// the device (SDL2_mixer; SDL's dummy driver when there is no device; silence with a log line
// when even that fails), a recording for tests, or silence.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

class AudioClip;

enum class AudioMode { Device, Recording, Silent };

// A playing sound, as the backend knows it; 0 is none. An id stays harmless after its sound
// has ended: the backend ignores ids it no longer plays.
using VoiceId = uint64_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Seconds of sound in the file, or nothing when it cannot be decoded.
    virtual std::optional<float> Probe(const std::string& file) = 0;
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

// Plays nothing and writes down everything it was asked, for tests.
class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Kind { Play, Pause, Resume, Stop, Volume };
    struct Event {
        Kind kind;
        std::string clip;  // the clip's resource path
        float volume = 0;
        bool loop = false;
        VoiceId voice = 0;
    };

    std::optional<float> Probe(const std::string& file) override;
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> Plays() const;
    void Clear() { events_.clear(); }

  private:
    void Note(Kind kind, VoiceId voice, float volume);
    struct Voice {
        VoiceId id;
        std::string clip;
        float volume;
        bool loop;
    };
    std::vector<Voice> voices_;
    std::vector<Event> events_;
    VoiceId next_ = 0;
};

// Seconds of sound in a WAV or Ogg Vorbis file without an audio device, or nothing.
std::optional<float> ProbeSoundFile(const std::string& file);
// Seconds of a plain PCM or float WAV from the start of its file (`head`, the RIFF header and the
// chunks before the data) and the file's size. Nothing for any other flavour, a header that does
// not reach the data chunk, or a data chunk longer than the file: those are decoded whole.
std::optional<float> ProbeWavHeader(const std::vector<unsigned char>& head, uintmax_t fileSize);

}  // namespace host
