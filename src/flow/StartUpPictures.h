#pragma once
// The pictures a start-up draws, rasterised ahead. Each run notes which rasters (picture and
// size) the launch screen made, and which the first screen after it made until it took input,
// in the data folder's "startup_rasters.txt"; the next run has a worker thread make the launch
// screen's while the window opens and the first screen's while the launch screen waits, so their
// first frames take them ready. Nothing else changes: a list that does not fit (another window
// size, other art, a broken file) only leaves rasters unused, which go when the start-up ends.
#include <string>
#include <string_view>
#include <vector>

namespace brixel {

class StartUpPictures {
  public:
    static constexpr const char* FILE_NAME = "startup_rasters.txt";
    static constexpr size_t MAX_LINES = 256;

    // Before the window opens: reads the list, starts on the launch screen's rasters and begins
    // noting what this run makes.
    static void Begin();
    // The launch screen has drawn and now waits: starts on the next screen's rasters.
    static void PrepareNextScreen();
    // The launch screen is gone: what is made from here on belongs to the next screen.
    static void LaunchScreenDone();
    // The first screen takes input: keeps the list for the next run (written when it changed),
    // stops noting and frees the rasters nobody took.
    static void End();
};

}  // namespace brixel
