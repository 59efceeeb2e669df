/*
 * Collects stateless helpers around one shared format buffer. The time stamp functions all end in
 * RoundHalfEven, the "UtcNow" forms by passing GameClock::Now to the "ByDateTime" forms, so a test
 * clock reaches them too. The failure helpers serve the TryCatchAction template in the header.
 */
#include "services/GameUtil.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <istream>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "host/Device.h"
#include "host/Log.h"

namespace brixel {
namespace {

constexpr std::size_t FORMAT_BUFFER_CAPACITY = 1024;
constexpr std::streamsize COPY_CHUNK = 2000;

// The capacity is reserved once and survives clear(), so texts that fit need no growth of the
// buffer.
std::string& FormatBuffer() {
    static std::string buffer = [] {
        std::string b;
        b.reserve(FORMAT_BUFFER_CAPACITY);
        return b;
    }();
    return buffer;
}

// Integer division of a count of `unit` parts, rounded to nearest with halves to even. Works for
// moments before 1970 too (floor division first).
int64_t RoundHalfEven(int64_t value, int64_t unit) {
    // Division truncates towards zero, so a negative remainder is shifted up to make q the floor.
    // With unit 1000, -2500 gives q -2 and r -500, then q -3 and r 500.
    int64_t q = value / unit;
    int64_t r = value % unit;
    if (r < 0) {
        r += unit;
        q -= 1;
    }
    const int64_t twice = 2 * r;
    // An exact half moves up only from an odd quotient: 2500 stays at 2, 3500 becomes 4, and -2500
    // goes from -3 to -2.
    if (twice > unit || (twice == unit && (q & 1) != 0)) ++q;
    return q;
}

// A 64-bit count of nanoseconds spans about 292 years either side of 1970.
int64_t NanosSinceEpoch(GameClock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::string GameUtil::VFormat(const char* format, fmt::format_args args) {
    std::string& buffer = FormatBuffer();
    buffer.clear();
    try {
        fmt::vformat_to(std::back_inserter(buffer), format, args);
    } catch (const fmt::format_error& e) {
        host::Log::Warn("GameUtil.Format \"{}\": {}", format, e.what());
        // Output written before the error was found is still in the buffer; drop it so the caller
        // gets empty text rather than half a line.
        buffer.clear();
    }
    // Returned by value, so the caller's text is a copy that the next Format call cannot alter.
    return buffer;
}

void GameUtil::Failed(const std::string& message, const std::string& type, const OnFailure& onFailure) {
    // C++ exceptions carry no stack trace; the exception's type is the best pointer we have.
    host::Log::Error("TryCatchAction Exception (callback)  , error : {0} , stackTrace: {1} .", message, type);
    // Calling an empty std::function would throw, and the callback is optional.
    if (onFailure) onFailure(message);
}

std::string GameUtil::TypeNameOf(const std::exception& e) {
    // The reference is to a polymorphic type, so typeid names the exception actually thrown, not
    // std::exception.
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

int64_t GameUtil::CopyStream(std::istream& input, std::ostream& output, int64_t totalLength) {
    std::array<char, COPY_CHUNK> chunk;
    int64_t copied = 0;
    while (totalLength < 0 || copied < totalLength) {
        std::streamsize want = COPY_CHUNK;
        // Keeps the read from consuming input past the limit: a totalLength of 5000 is read as
        // 2000, 2000 and 1000.
        if (totalLength > 0) want = std::min<int64_t>(want, totalLength - copied);
        input.read(chunk.data(), want);
        const std::streamsize got = input.gcount();
        if (got <= 0) break;
        output.write(chunk.data(), got);
        copied += got;
        // A short read means the input ended or failed, so there is nothing more to ask for.
        if (got < want) break;
    }
    output.flush();
    return copied;
}

host::Rect GameUtil::GetSafeArea() {
    return host::Device::SafeArea();
}

std::string GameUtil::Log(std::string_view channel, std::string_view content) {
    return fmt::format("{} Debug {}{}", GameClock::LocalDateTimeMillis(GameClock::Now()), channel, content);
}

int64_t GameUtil::Time::GetTimeStampByUtcNow() {
    return GetTimeStampByDateTime(GameClock::Now());
}

int64_t GameUtil::Time::GetMillisecondsByUtcNow() {
    return GetMillisecondsByDateTime(GameClock::Now());
}

int64_t GameUtil::Time::GetTimeStampByDateTime(GameClock::TimePoint time) {
    return RoundHalfEven(NanosSinceEpoch(time), 1'000'000'000);
}

int64_t GameUtil::Time::GetMillisecondsByDateTime(GameClock::TimePoint time) {
    return RoundHalfEven(NanosSinceEpoch(time), 1'000'000);
}

}  // namespace brixel
