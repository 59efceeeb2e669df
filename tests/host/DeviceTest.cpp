/*
 * Checks the screen size and safe area that Device reports, with and without a window, and how it
 * handles vibration on a machine that cannot rumble. Device is called statically and takes its
 * sizes from the engine alive at the time, so each test builds its engine first.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "host/Device.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Window.h"

using namespace host;

TEST(Device, HeadlessScreenIsTheConfiguredSizeAndTheSafeAreaIsAllOfIt) {
    EngineOptions o;
    o.width = 720;
    o.height = 1280;
    Engine engine(o);
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::ScreenHeight(), 1280);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 720, 1280}));
}

// SDL's dummy video driver gives a real window and renderer without a display.
TEST(Device, WindowedScreenIsTheDrawableSizeAndFollowsAResize) {
    EngineOptions o;
    o.headless = false;
    Engine engine(o);
    ASSERT_NE(engine.window(), nullptr);
    EXPECT_EQ(Device::ScreenWidth(), engine.window()->width());
    EXPECT_EQ(Device::ScreenHeight(), engine.window()->height());
    EXPECT_GT(Device::ScreenWidth(), 0);
    SDL_SetWindowSize(engine.window()->sdlWindow(), 300, 500);
    // The new size is checked after a step, which gives the engine the chance to take up the
    // resize.
    engine.Step(1.0f / 60);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(engine.window()->sdlRenderer(), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, float(w), float(h)}));
}

TEST(Device, VibratingWithoutARumbleDeviceLogsOnce) {
    Engine engine;
    // SDL returns 0 on success. The probe closes the subsystem again so that Vibrate starts from a
    // clean state.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        const int n = SDL_NumHaptics();
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        if (n > 0) GTEST_SKIP() << "this machine has a haptic device";
    }
    LogRecorder log;
    Device::Vibrate();
    Device::Vibrate();
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("vibration unavailable") != std::string::npos; }),
              1);
    // Nothing else may be logged either, by the first call or the second.
    EXPECT_EQ(lines.size(), 1u);
}
