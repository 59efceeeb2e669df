// The audio backends: SDL2_mixer on the device, silence, and the recording used by tests.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "host/Audio.h"
#include "host/AudioBackend.h"
#include "host/Files.h"
#include "host/Log.h"

namespace host {
namespace {

constexpr int MIX_RATE = 44100;
// In sample frames: 1024 at 44100 Hz is about 23 ms of sound per buffer.
constexpr int MIX_BUFFER = 1024;
constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64. The clamp matters below zero too, since
// Mix_Volume takes a negative volume as a query and changes nothing.
int MixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Needs four readable bytes at p. The top byte is widened to unsigned before the shift, because a
// value of 128 or more would otherwise run into the sign bit of int.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) {
    return Le32(p) | (uint64_t(Le32(p + 4)) << 32);
}

// Ogg Vorbis: the sample rate from the identification header on the first page, the sample
// count from the granule position of the last page.
std::optional<float> ProbeOgg(const std::vector<unsigned char>& d) {
    // The fixed part of an Ogg page header. Its last byte, at offset 26, counts the entries of the
    // segment table that follows, and the packet data starts after that table: with one segment,
    // at byte 28.
    constexpr size_t PAGE_HEADER = 27;
    if (d.size() < PAGE_HEADER || std::memcmp(d.data(), "OggS", 4) != 0) return std::nullopt;
    const size_t segments = d[26];
    const size_t packet = PAGE_HEADER + segments;
    // The 16 bytes hold the packet type (1 is the identification header), "vorbis", a four-byte
    // version, the channel count and the four-byte sample rate at offset 12.
    if (d.size() < packet + 16 || d[packet] != 1 || std::memcmp(&d[packet + 1], "vorbis", 6) != 0)
        return std::nullopt;
    const uint32_t rate = Le32(&d[packet + 12]);
    if (rate == 0) return std::nullopt;
    // Searches backwards for the last page. The condition lowers i before the body runs, so the
    // first offset tried is size - 27, the last at which a whole page header fits; for 100 bytes
    // that is 73. This also keeps the granule read at i + 6 within the data.
    for (size_t i = d.size() - PAGE_HEADER + 1; i-- > 0;) {
        if (std::memcmp(&d[i], "OggS", 4) != 0) continue;
        const uint64_t granule = Le64(&d[i + 6]);
        if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
        // 441000 samples at 44100 Hz give 10 seconds.
        return float(double(granule) / rate);
    }
    return std::nullopt;
}

}  // namespace

// Walks the RIFF chunks from offset 12 and stops at the data chunk. The format chunk has to come
// first: without it rate and blockAlign are still 0 and the answer is nothing.
std::optional<float> ProbeWavHeader(const std::vector<unsigned char>& head, uintmax_t fileSize) {
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(&head[8], "WAVE", 4) != 0)
        return std::nullopt;
    uint32_t rate = 0, blockAlign = 0;
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint32_t size = Le32(&head[at + 4]);
        const size_t body = at + 8;
        if (std::memcmp(&head[at], "fmt ", 4) == 0) {
            // The fields read below lie in the first 16 bytes of the chunk, so both its stated
            // size and the bytes at hand must cover them.
            if (size < 16 || body + 16 > head.size()) return std::nullopt;
            const unsigned tag = head[body] | (head[body + 1] << 8);
            // Tag 1 is PCM and 3 is float. Any other tag, the extensible one included, leaves the
            // length to the full decode.
            if (tag != 1 && tag != 3) return std::nullopt;  // compressed: SDL knows those
            rate = Le32(&head[body + 4]);
            blockAlign = head[body + 12] | (head[body + 13] << 8);
        } else if (std::memcmp(&head[at], "data", 4) == 0) {
            // Checked against the size of the whole file, not of head, which normally ends long
            // before the sound data does.
            if (rate == 0 || blockAlign == 0 || body + uintmax_t(size) > fileSize) return std::nullopt;
            // The inner division is in whole frames and drops a partial one at the end. With
            // 176400 data bytes, 4 bytes per frame and 44100 Hz this is 44100 frames, or 1 second.
            return float(double(size / blockAlign) / rate);
        }
        // A chunk of 5 bytes with its body at 20 puts the next header at 26. A chunk reaching past
        // head ends the loop, and the caller gets nothing.
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

namespace {

// Reads up to count bytes. A file that ends sooner is not a failure: the result is cut to what was
// read.
std::optional<std::vector<unsigned char>> ReadRange(std::ifstream& in, uintmax_t from, size_t count) {
    std::vector<unsigned char> out(count);
    // An earlier read that hit the end leaves the stream failed, and seekg would then do nothing.
    in.clear();
    in.seekg(std::streamoff(from));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
    if (in.bad()) return std::nullopt;
    out.resize(size_t(in.gcount()));
    return out;
}

}  // namespace

std::optional<float> ProbeSoundFile(const std::string& file) {
    // A game's music is megabytes, and every boot probes it: a plain WAV's header says its length.
    constexpr size_t HEAD = 4096;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // A file that fits in HEAD is read whole below anyway, so a separate header read would gain
    // nothing. A failed size query also goes on to the full read.
    if (!ec && size > HEAD) {
        std::ifstream in(file, std::ios::binary);
        const auto head = in ? ReadRange(in, 0, HEAD) : std::nullopt;
        if (head)
            if (auto length = ProbeWavHeader(*head, size)) return length;
    }
    const auto bytes = Files::ReadBytes(file);
    if (!bytes) return std::nullopt;
    const std::vector<uint8_t>& d = *bytes;
    if (d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(&d[8], "WAVE", 4) == 0) {
        // SDL decodes every WAV flavour it knows into PCM without needing a device.
        SDL_AudioSpec wav;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // The 1 has SDL close the memory stream itself, on failure too. The stream only refers to
        // d, which outlives the call.
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(d.data(), int(d.size())), 1, &wav, &buf, &len))
            return std::nullopt;
        // Only len is needed from here on, so the samples are released before the early return
        // below can skip it.
        SDL_FreeWAV(buf);
        // 16-bit stereo at 44100 Hz makes 176400 bytes per second, so 88200 decoded bytes last
        // half a second.
        const double bytesPerSecond = double(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
        if (bytesPerSecond <= 0) return std::nullopt;
        return float(len / bytesPerSecond);
    }
    return ProbeOgg(d);
}

// ---- silence ------------------------------------------------------------------------------

namespace {

// Makes no sound but still measures files and hands out fresh non-zero ids, so clips load and
// sources keep time as they would on a device.
class SilentAudioBackend : public AudioBackend {
  public:
    std::optional<float> Probe(const std::string& file) override { return ProbeSoundFile(file); }
    VoiceId Play(const AudioClip&, float, bool) override { return ++next_; }
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}

  private:
    VoiceId next_ = 0;
};

// ---- SDL2_mixer ---------------------------------------------------------------------------

class SdlAudioBackend : public AudioBackend {
  public:
    // Tries the real device, then the dummy driver. Null means both failed, and Audio::Backend
    // then turns to the silent backend.
    static std::unique_ptr<SdlAudioBackend> Open() {
        if (!OpenMixer()) {
            Log::Warn("no audio device ({}); using SDL's dummy driver", SDL_GetError());
            // The dummy driver is only ever used when asked for by name.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            // The result is held back so that the hint is reset whether or not the open worked.
            const bool opened = OpenMixer();
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!opened) return nullptr;
        }
        auto b = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
        Mix_Init(MIX_INIT_OGG);
        // Until this runs owners_ is empty, and Play would have no slot in which to note a voice.
        b->Allocate(FIRST_CHANNELS);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info("audio: {} driver", driver ? driver : "unknown");
        return b;
    }

    // The order matters: channels stop before the chunks they read from are freed, and the chunks
    // go before the mixer closes. The last call balances the SDL_InitSubSystem in OpenMixer.
    ~SdlAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Decodes the whole file and keeps it, so the first Play of the clip finds it ready.
    std::optional<float> Probe(const std::string& file) override {
        Mix_Chunk* chunk = Chunk(file);
        if (!chunk) return std::nullopt;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // Chunks are converted to the format the mixer really opened with, so the length is
        // reckoned from that format and not from MIX_RATE.
        if (!Mix_QuerySpec(&freq, &format, &channels)) return std::nullopt;
        const double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        return float(chunk->alen / bytesPerSecond);
    }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = Chunk(clip.file());
        if (!chunk) return 0;
        int channel = Mix_GroupAvailable(-1);
        // The channels double when all are busy: 32, 64, 128, 256. Once 256 are in use a new sound
        // is dropped with a warning, and no running one is cut off.
        if (channel < 0 && int(owners_.size()) < MAX_CHANNELS) {
            Allocate(int(owners_.size()) * 2);
            channel = Mix_GroupAvailable(-1);
        }
        if (channel < 0) {
            Log::Warn("no free audio channel for {}", clip.path());
            return 0;
        }
        // Set before the start, so the sound does not begin at the volume left by the channel's
        // last user.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warn("audio clip {} could not play: {}", clip.path(), Mix_GetError());
            return 0;
        }
        // Overwrites the id of the sound that ended here, so calls with that older id no longer
        // find a channel.
        owners_[size_t(channel)] = ++next_;
        return next_;
    }

    void Pause(VoiceId v) override {
        if (int c = Channel(v); c >= 0) Mix_Pause(c);
    }
    void Resume(VoiceId v) override {
        if (int c = Channel(v); c >= 0) Mix_Resume(c);
    }
    void Stop(VoiceId v) override {
        if (int c = Channel(v); c >= 0) {
            Mix_HaltChannel(c);
            owners_[size_t(c)] = 0;
        }
    }
    void SetVolume(VoiceId v, float volume) override {
        if (int c = Channel(v); c >= 0) Mix_Volume(c, MixVolume(volume));
    }

  private:
    SdlAudioBackend() = default;

    // The audio subsystem and the mixer together, or neither.
    static bool OpenMixer() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(MIX_RATE, MIX_DEFAULT_FORMAT, 2, MIX_BUFFER) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // Keeps owners_ as long as the mixer's channel list, since a channel number indexes both. New
    // slots hold 0, for no voice.
    void Allocate(int n) {
        n = std::min(n, MAX_CHANNELS);
        Mix_AllocateChannels(n);
        owners_.resize(size_t(n), 0);
    }

    // The channel still playing this voice; a channel that finished and was given to another
    // sound belongs to that one.
    int Channel(VoiceId v) const {
        // Free slots hold 0 as well, so without this check "no voice" would match one of them.
        if (v == 0) return -1;
        for (size_t c = 0; c < owners_.size(); ++c)
            if (owners_[c] == v) return Mix_Playing(int(c)) ? int(c) : -1;
        return -1;
    }

    // The map owns the chunk and the destructor frees it; callers only borrow the pointer.
    Mix_Chunk* Chunk(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        // A file that fails stays failed; AudioClip::Load reports it.
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        chunks_.emplace(file, chunk);
        return chunk;
    }

    // Decoded sounds stay for the backend's life: the game keeps every clip it played anyway.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<VoiceId> owners_;  // per mixer channel, the voice that last started on it
    VoiceId next_ = 0;
};

}  // namespace

// This and MakeSilentAudio stand outside the unnamed namespace because Audio.cpp declares them
// itself and links to them; a changed signature must be changed there too.
std::unique_ptr<AudioBackend> OpenDeviceAudio() {
    return SdlAudioBackend::Open();
}
std::unique_ptr<AudioBackend> MakeSilentAudio() {
    return std::make_unique<SilentAudioBackend>();
}

// ---- recording ----------------------------------------------------------------------------

std::optional<float> RecordingAudioBackend::Probe(const std::string& file) {
    return ProbeSoundFile(file);
}

VoiceId RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // A voice stays listed until Stop, as nothing here runs to an end: a Pause long after the
    // clip's length is still recorded.
    voices_.push_back({++next_, clip.path(), volume, loop});
    events_.push_back({Kind::Play, clip.path(), volume, loop, next_});
    return next_;
}

// An id that is not listed leaves no event, so stopping a voice twice records one Stop. The volume
// argument counts for Kind::Volume alone; other events carry the voice's current volume.
void RecordingAudioBackend::Note(Kind kind, VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) {
            if (kind == Kind::Volume) v.volume = volume;
            events_.push_back({kind, v.clip, v.volume, v.loop, voice});
            return;
        }
}

void RecordingAudioBackend::Pause(VoiceId voice) {
    Note(Kind::Pause, voice, 0);
}
void RecordingAudioBackend::Resume(VoiceId voice) {
    Note(Kind::Resume, voice, 0);
}
void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    Note(Kind::Volume, voice, volume);
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    // Has to come before the erase, since Note looks the voice up to fill in the event.
    Note(Kind::Stop, voice, 0);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Plays() const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == Kind::Play) out.push_back(e);
    return out;
}

}  // namespace host
