// A sound's length is read from the file's start and end where the format allows, and agrees with
// SDL's decode of the whole file; odd files still get the whole decode and its verdict.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/AudioBackend.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Lowest byte first, as RIFF stores its numbers: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The size field leaves out the pad byte: a 13-byte body is written with size 13 and then one
// zero, so the next chunk starts at an even offset. A `claimed` of 0 means the true size; any
// other value changes the field only, and the body keeps its real length.
void Chunk(Bytes& b, const char* id, const Bytes& body, uint32_t claimed = 0) {
    b.insert(b.end(), id, id + 4);
    Put32(b, claimed ? claimed : uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// A WAV of `frames` frames; `extra` chunks go before the data, `claimed` overstates its size.
Bytes Wav(unsigned tag, unsigned channels, unsigned bits, uint32_t rate, uint32_t frames,
          std::vector<std::pair<const char*, Bytes>> extra = {}, uint32_t claimed = 0) {
    // The order of these writes is the layout of the chunk, 16 bytes in all. For 16-bit stereo at
    // 22050 the byte rate comes to 88200 and the frame size to 4.
    Bytes fmt;
    Put16(fmt, tag);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    Bytes body{'W', 'A', 'V', 'E'};
    Chunk(body, "fmt ", fmt);
    for (auto& [id, b] : extra) Chunk(body, id, b);
    Bytes data(size_t(frames) * channels * bits / 8);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    Chunk(body, "data", data, claimed);
    Bytes file{'R', 'I', 'F', 'F'};
    // Counts what follows this field, "WAVE" included, and stays true even when the data chunk
    // overstates its own size.
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

class SoundProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-probe-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and `pattern` holds
        // the real folder name only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a failed cleanup does not throw out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const Bytes& b) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return path;
    }
    // The length SDL gives after decoding the whole file, as the probe did for every file.
    static std::optional<float> Decoded(const std::string& path) {
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) return std::nullopt;
        SDL_FreeWAV(buf);
        // Decoded bytes over bytes per second: 88200 / (44100 * 1 * 2) is 1 second.
        return float(len / (double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8)));
    }
    std::filesystem::path dir_;
};

}  // namespace

// Expected seconds are frames over rate, as in 33075 / 22050 = 1.5. No value means the header
// cannot settle the length: the 5000-byte junk chunk pushes the data chunk past the 4096 bytes
// handed over, and the overlong file claims 1000000 bytes of data but holds 88200.
TEST(SoundProbeHeader, PlainWavLengthFromTheHeaderAlone) {
    struct Case {
        const char* name;
        Bytes file;
        std::optional<float> seconds;
    } cases[] = {
        {"mono16", Wav(1, 1, 16, 44100, 44100), 1.0f},
        {"stereo16", Wav(1, 2, 16, 22050, 33075), 1.5f},
        {"mono8", Wav(1, 1, 8, 8000, 80000), 10.0f},
        // an odd-sized chunk before the data is padded to an even size
        {"listed", Wav(1, 1, 16, 44100, 44100, {{"LIST", Bytes(13, 'x')}, {"junk", Bytes(200, 0)}}), 1.0f},
        {"float", Wav(3, 1, 32, 44100, 22050), 0.5f},
        {"adpcm", Wav(2, 1, 4, 44100, 44100), std::nullopt},  // compressed: decoded whole
        {"overlong", Wav(1, 1, 16, 44100, 44100, {}, 1000000), std::nullopt},
        {"data beyond the head", Wav(1, 1, 16, 44100, 100, {{"junk", Bytes(5000, 0)}}), std::nullopt},
        {"not riff", Bytes(5000, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        const Bytes head(c.file.begin(), c.file.begin() + long(std::min<size_t>(4096, c.file.size())));
        // The full size goes in separately because the head is cut short, and an overstated data
        // size cannot be told from the head alone.
        const std::optional<float> got = host::ProbeWavHeader(head, c.file.size());
        // Stops the test on a mismatch, so the expected value is known to exist where it is
        // dereferenced below.
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-5f) << c.name;
        }
    }
}

TEST_F(SoundProbe, BigWavLengthsAgreeWithTheDecode) {
    const Bytes files[] = {
        Wav(1, 1, 16, 44100, 44100), Wav(1, 2, 16, 22050, 33075, {{"LIST", Bytes(13, 'x')}}),
        Wav(3, 1, 32, 44100, 22050),
        Wav(1, 1, 16, 44100, 44100, {}, 1000000),  // SDL's verdict on it, as before
    };
    int n = 0;
    for (const Bytes& f : files) {
        const std::string path = Write(std::to_string(n++) + ".wav", f);
        const std::optional<float> probed = host::ProbeSoundFile(path);
        const std::optional<float> decoded = Decoded(path);
        // No fixed answer is written down for the overstated file: whether SDL accepts or rejects
        // it, the probe must do the same.
        ASSERT_EQ(probed.has_value(), decoded.has_value()) << path;
        if (probed) {
            EXPECT_NEAR(*probed, *decoded, 1e-4f) << path;
        }
    }
}
