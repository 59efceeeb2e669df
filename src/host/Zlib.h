#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32 trailer), as the packed data files
// use them. A corrupt, truncated or oversized stream gives an absent result and a log line.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace host {

class Zlib {
  public:
    // Inflated sizes above this are refused, so a tiny hostile file cannot eat the memory.
    static constexpr size_t DEFAULT_MAX_OUTPUT = size_t(256) << 20;

    static std::vector<uint8_t> Deflate(std::span<const uint8_t> data, int level = -1);
    // The input must be exactly one complete stream; bytes after its end are refused.
    static std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> data,
                                                       size_t maxOutput = DEFAULT_MAX_OUTPUT);
};

// Inflates a stream that arrives in chunks.
class Inflater {
  public:
    explicit Inflater(size_t maxOutput = Zlib::DEFAULT_MAX_OUTPUT);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // False once the stream has failed; later chunks are then ignored.
    bool Write(std::span<const uint8_t> chunk);
    // The whole output, or absent when the stream failed or has not reached its end.
    std::optional<std::vector<uint8_t>> Finish();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace host
