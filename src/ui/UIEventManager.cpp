/*
 * Does the logging for the event manager template: an error for a throwing handler, a warning for
 * an id without a slot.
 */
#include "ui/UIEventManager.h"

#include "host/Log.h"

namespace brixel::ui_event_detail {

void LogDispatchFailure(std::string_view idName, std::string_view error) {
    host::Log::Error("dispatchUIEvent failure:{}    {}", idName, error);
}

void LogBadId(std::string_view operation, long long id) {
    host::Log::Warn("{}: no UI event slot {}", operation, id);
}

}  // namespace brixel::ui_event_detail
