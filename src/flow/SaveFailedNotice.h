#pragma once
// A save that cannot be written is told to the player once a run, as a tip over whatever screen
// they are on: the launch screen, the map or the board. A scene switch closes every tip, and the
// launcher switches to the map or the first level a moment after the first save of a new player
// fails, so a tip closed before it has been up for its time is shown again once the switch is
// over. It waits while a switch is under way or another tip is showing.
namespace brixel {

class SaveFailedNotice {
  public:
    static constexpr const char* TEXT = "LB_SAVE_FAILED";
    static constexpr float SECONDS = 4.0f;

    // Hands the player record's write-failure handler to the notice; call once the screens can
    // show a tip (a failure from before is told at the next update).
    static void Install();
    // Once a frame (the flow controller's update): shows a notice that waits, and notes how long
    // the shown one has been up.
    static void Update();
    // Raises the notice as a failed write does.
    static void Raise();
};

}  // namespace brixel
