/*
 * Wraps zlib's streaming calls, with compression done in one call and decompression fed in chunks.
 * Each chunk passes through a 16384-byte stack buffer into a growing vector, and the first failure
 * is remembered, so every later step refuses. One-shot inflation is a single write followed by the
 * finish, which decides whether there is a result.
 */
#include "host/Zlib.h"

#include <zlib.h>

#include <algorithm>

#include "host/Log.h"

namespace host {

// Lives on the heap at a fixed address: zlib's internal state points back to its z_stream, so z
// must not be moved or copied once inflateInit has run.
struct Inflater::State {
    z_stream z{};
    bool ready = false;
    bool failed = false;
    bool ended = false;
    size_t maxOutput = 0;
    std::vector<uint8_t> out;

    // Only the first failure is logged; zlib may leave its message null, hence the fallback text.
    void Fail(const char* what) {
        if (!failed) Log::Error("Zlib: inflate failed: {}", what ? what : "corrupt data");
        failed = true;
    }
};

Inflater::Inflater(size_t maxOutput) : s_(std::make_unique<State>()) {
    s_->maxOutput = maxOutput;
    s_->ready = inflateInit(&s_->z) == Z_OK;
    if (!s_->ready) s_->Fail("cannot start");
}

Inflater::~Inflater() {
    if (s_->ready) inflateEnd(&s_->z);
}

bool Inflater::Write(std::span<const uint8_t> chunk) {
    State& s = *s_;
    if (s.failed) return false;
    // Accepted even after the stream has ended, since no bytes follow it.
    if (chunk.empty()) return true;
    if (s.ended) {
        s.Fail("data after the end of the stream");
        return false;
    }
    size_t offset = 0;
    uint8_t buffer[16384];
    while (offset < chunk.size() && !s.ended) {
        // zlib counts in 32-bit units; take huge chunks in slices.
        const size_t slice = std::min<size_t>(chunk.size() - offset, 1u << 30);
        s.z.next_in = const_cast<Bytef*>(chunk.data() + offset);
        s.z.avail_in = uInt(slice);
        do {
            s.z.next_out = buffer;
            s.z.avail_out = sizeof buffer;
            const int rc = inflate(&s.z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                s.Fail(s.z.msg);
                return false;
            }
            // Checked before appending, so out never exceeds maxOutput; reaching it exactly is
            // allowed.
            const size_t produced = sizeof buffer - s.z.avail_out;
            if (s.out.size() + produced > s.maxOutput) {
                s.Fail("output too large");
                return false;
            }
            s.out.insert(s.out.end(), buffer, buffer + produced);
            if (rc == Z_STREAM_END) s.ended = true;
            if (rc == Z_BUF_ERROR && produced == 0) break;  // needs more input
        } while (!s.ended && (s.z.avail_in > 0 || s.z.avail_out == 0));
        // Input is left over only when the stream ended early: 100 bytes with the end at 90 leave
        // avail_in 10, so offset stops at 90 and the chunk is refused below.
        offset += slice - s.z.avail_in;
    }
    if (offset < chunk.size()) {
        s.Fail("data after the end of the stream");
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Inflater::Finish() {
    State& s = *s_;
    if (!s.failed && !s.ended) s.Fail("truncated stream");
    if (s.failed) return std::nullopt;
    return std::move(s.out);
}

std::vector<uint8_t> Zlib::Deflate(std::span<const uint8_t> data, int level) {
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<uint8_t> out;
    uint8_t buffer[16384];
    size_t offset = 0;
    int rc = Z_OK;
    do {
        const size_t slice = std::min<size_t>(data.size() - offset, 1u << 30);
        z.next_in = const_cast<Bytef*>(data.data() + offset);
        z.avail_in = uInt(slice);
        offset += slice;
        // Empty data gets Z_FINISH on the first pass, so it still yields a complete stream.
        const int flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    } while (rc != Z_STREAM_END && offset < data.size());
    deflateEnd(&z);
    return out;
}

std::optional<std::vector<uint8_t>> Zlib::Inflate(std::span<const uint8_t> data, size_t maxOutput) {
    Inflater inflater(maxOutput);
    // The result can be ignored: a failure sticks in the state and Finish reports it.
    inflater.Write(data);
    return inflater.Finish();
}

}  // namespace host
