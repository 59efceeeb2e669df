#pragma once
// Frame time as game code sees it. Read once per frame by the engine, so every caller in a
// frame sees the same moment.
#include <cstdint>

namespace host {

struct Time {
    static float DeltaTime();          // scaled game time of this frame
    static float UnscaledDeltaTime();  // real time of this frame
    static double GameTime();          // scaled time since the engine started
    static double RealtimeSinceStartup();
    static double TimeSinceLevelLoad();
    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace host
