// Arbitrary bytes as a zlib stream, whole and in chunks. Both ways must agree, never crash,
// and what inflates must survive a deflate/inflate round trip.
#include <cstdlib>

#include "host/Log.h"
#include "host/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (host::Log::SetEnabled(false), true);
    (void)quiet;
    const std::span<const uint8_t> input(data, size);
    constexpr size_t LIMIT = 1 << 24;
    const auto whole = host::Zlib::Inflate(input, LIMIT);

    host::Inflater chunked(LIMIT);
    const size_t step = size > 0 ? size_t(data[0] % 13) + 1 : 1;
    for (size_t i = 0; i < size; i += step) chunked.Write(input.subspan(i, std::min(step, size - i)));
    const auto streamed = chunked.Finish();
    if (whole != streamed) std::abort();

    if (whole && host::Zlib::Inflate(host::Zlib::Deflate(*whole), LIMIT) != whole) std::abort();
    return 0;
}
