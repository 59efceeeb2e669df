#pragma once
// The analytics plug-in: session start and stop and tracked events, each recorded as one JSON
// line in "analytics.jsonl" in the persistent data folder, so anyone can read exactly what the
// game reports. Lines are only ever appended; a line cut short by a crash is closed off before
// the next one, so every later line still parses. At MAX_FILE_BYTES the record moves to
// "analytics.jsonl.1" (replacing the older one) and starts afresh.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace brixel {

using AnalyticsParams = std::map<std::string, std::string>;

class TalkingDataPlugin {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr uintmax_t MAX_FILE_BYTES = 4u << 20;

    static void SessionStarted(std::string_view appId, std::string_view channelId);
    static void SessionStopped();
    // `params` null: the event carries no parameter map at all.
    static void TrackEvent(std::string_view eventId, std::string_view label, const AnalyticsParams* params);
};

}  // namespace brixel
