#pragma once
// The rule of a frame loop the display drives (the browser's animation frames): after a step that
// drew nothing, the screen is still, and the frames that follow step nothing until input waits or
// the engine's next due moment comes; the time slept is real game time. One call a frame.
namespace host {

class StillPacer {
  public:
    // The display's frame: a sleep shorter than one is not worth taking.
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    // Longest step after a stall that was not a still screen (a slow frame, a debugger).
    static constexpr double MAX_STEP = 0.1;

    // The seconds to step the engine by at `now` (seconds on any steady clock), or a negative
    // number while the still screen sleeps on.
    double Begin(double now, bool inputWaiting);
    // After the step: whether it drew, and how long the engine may sleep (Engine::IdleSeconds).
    void End(double now, bool drawn, double idleSeconds);
    // The next frame steps, counting from `now` (the tab came back, the loop starts).
    void Restart(double now);

    bool still() const { return still_; }

  private:
    double last_ = 0;
    double stillSince_ = 0;
    double stillUntil_ = 0;
    bool still_ = false;
};

}  // namespace host
