/*
 * Begin turns clock readings into step lengths, and End decides whether the following Begins may
 * skip.
 */
#include "host/StillPacer.h"

#include <algorithm>

namespace host {

double StillPacer::Begin(double now, bool inputWaiting) {
    double idled = 0;
    if (still_) {
        if (now < stillUntil_ && !inputWaiting) return -1;
        idled = now - stillSince_;
        still_ = false;
    }
    // After 3 s asleep the limit is 3.1 s, so slept time counts in full; a clock that runs back
    // gives 0.
    const double dt = std::clamp(now - last_, 0.0, MAX_STEP + idled);
    last_ = now;
    return dt;
}

void StillPacer::End(double now, bool drawn, double idleSeconds) {
    if (drawn || idleSeconds <= FRAME_SECONDS) return;
    still_ = true;
    stillSince_ = now;
    stillUntil_ = now + idleSeconds;
}

void StillPacer::Restart(double now) {
    last_ = now;
    still_ = false;
}

}  // namespace host
