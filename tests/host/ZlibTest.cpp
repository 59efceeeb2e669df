/*
 * Checks zlib packing and unpacking, both of whole buffers and of a stream fed in pieces, by
 * comparing the output with the bytes that went in. The damage cases are altered copies of one
 * good stream. A failed whole-buffer inflate must test false and leave a log line, which a
 * LogRecorder set up beforehand catches.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/Log.h"
#include "host/Random.h"
#include "host/Zlib.h"

using host::Inflater;
using host::Zlib;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes Sample() {
    // Compressible text with a stretch of noise, a bit over 1 MB.
    Bytes data;
    host::Rng rng(5);
    // The 450 different lines come round about 44 times, so this part packs well; the noise after
    // it hardly packs, which keeps the packed stream long.
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "level " + std::to_string(i % 450) + " stars 3\n";
        data.insert(data.end(), line.begin(), line.end());
    }
    for (int i = 0; i < 600000; ++i) data.push_back(uint8_t(rng.Next()));
    return data;
}

}  // namespace

TEST(Zlib, InflatesAStreamMadeElsewhere) {
    // zlib.compress(b"hello") from another implementation.
    const Bytes stream{0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
    EXPECT_EQ(Zlib::Inflate(stream), Text("hello"));
}

TEST(Zlib, RoundTripWholeAndInChunks) {
    const Bytes data = Sample();
    const Bytes packed = Zlib::Deflate(data);
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(packed[0], 0x78);  // a zlib header, not raw deflate or gzip
    EXPECT_EQ(Zlib::Inflate(packed), data);
    EXPECT_EQ(Zlib::Inflate(Zlib::Deflate(data, 9)), data);
    EXPECT_EQ(Zlib::Inflate(Zlib::Deflate({})), Bytes());

    // Chunks of 1 split even the two-byte header across writes, while 1 << 20 exceeds the packed
    // size, so std::min turns it into one write of everything.
    for (size_t chunk : {1u, 7u, 2000u, 1u << 20}) {
        Inflater inflater;
        for (size_t i = 0; i < packed.size(); i += chunk)
            ASSERT_TRUE(inflater.Write(std::span(packed).subspan(i, std::min(chunk, packed.size() - i))));
        EXPECT_EQ(inflater.Finish(), data) << chunk;
    }
}

TEST(Zlib, DamagedStreamsGiveNothingAndALogLine) {
    const Bytes packed =
        Zlib::Deflate(Text("a configuration table that is long enough to damage in the middle"));
    Bytes flipped = packed;
    flipped[packed.size() / 2] ^= 0x55;
    Bytes badChecksum = packed;
    // The last byte belongs to the Adler-32 checksum, so the data unpacks in full and only the
    // final comparison fails.
    badChecksum.back() ^= 0x01;
    Bytes trailing = packed;
    trailing.push_back(0);
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"flipped", flipped},
        {"checksum", badChecksum},
        {"truncated", Bytes(packed.begin(), packed.end() - 3)},
        {"header only", Bytes(packed.begin(), packed.begin() + 2)},
        {"empty", Bytes()},
        {"not zlib", Text("plain text")},
        {"trailing", trailing},
    };
    for (const auto& [name, bytes] : cases) {
        host::LogRecorder log;
        EXPECT_FALSE(Zlib::Inflate(bytes)) << name;
        EXPECT_TRUE(log.Contains("Zlib: inflate failed")) << name;
    }

    Inflater inflater;
    EXPECT_FALSE(inflater.Write(flipped) && inflater.Finish());
    Inflater truncated;
    // Only checksum bytes are cut off, so Write meets nothing wrong; Finish alone can tell that
    // the stream stopped early.
    EXPECT_TRUE(truncated.Write(Bytes(packed.begin(), packed.end() - 3)));
    EXPECT_FALSE(truncated.Finish());
}

TEST(Zlib, RefusesOutputBeyondTheLimit) {
    const Bytes zeros(1 << 20, 0);
    const Bytes packed = Zlib::Deflate(zeros);
    host::LogRecorder log;
    // The limit is inclusive: 1048575 fails for 1048576 zeros, and 1048576 passes.
    EXPECT_FALSE(Zlib::Inflate(packed, zeros.size() - 1));
    EXPECT_TRUE(log.Contains("output too large"));
    EXPECT_EQ(Zlib::Inflate(packed, zeros.size()), zeros);
}
