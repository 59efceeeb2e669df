#include <gtest/gtest.h>

#include "host/Log.h"

TEST(Log, CaptureSeesLinesEvenWhenConsoleOutputIsOff) {
    host::Log::SetEnabled(false);
    host::LogRecorder rec;
    host::Log::Warn("missing resource {}", "Tiles/Block9");
    host::Log::SetEnabled(true);
    EXPECT_TRUE(rec.Contains("missing resource Tiles/Block9"));
    EXPECT_FALSE(rec.Contains("Block8"));
}
