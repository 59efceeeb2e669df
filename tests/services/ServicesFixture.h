#pragma once
// A clean process for the service tests: an empty data folder, no singletons, the real asset roots,
// the clock stopped at a known moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host/Assets.h"
#include "host/Files.h"
#include "host/Prefs.h"
#include "host/Services.h"
#include "services/Clock.h"

namespace brixel::testing {

class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        host::Files::SetDataDir(dir);
        host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
        host::Services::ResetAll();
        host::Prefs::ResetForTests();
        now = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2} + std::chrono::hours{3};
        GameClock::SetNowForTests([this] { return now; });
    }
    void TearDown() override {
        host::Services::ResetAll();
        host::Prefs::ResetForTests();
        host::Assets::SetRoots({});
        host::Files::ResetDataDir();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    GameClock::TimePoint now;
};

}  // namespace brixel::testing
