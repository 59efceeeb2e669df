/*
 * Checks that log lines still reach an in-memory recorder and a size-limited file while console
 * output is off. The console switch is static state shared by the tests, so each turns it back on
 * after logging.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/Files.h"
#include "host/Log.h"

TEST(Log, CaptureSeesLinesEvenWhenConsoleOutputIsOff) {
    host::Log::SetEnabled(false);
    host::LogRecorder rec;
    host::Log::Warn("missing resource {}", "Tiles/Block9");
    host::Log::SetEnabled(true);
    EXPECT_TRUE(rec.Contains("missing resource Tiles/Block9"));
    EXPECT_FALSE(rec.Contains("Block8"));
}

// The launcher switches console output off; warnings and errors still reach the log file, which
// stays within its size by moving the older half aside.
TEST(Log, WarningsAndErrorsGoToARotatingFileWhateverTheConsoleSetting) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brixel-log-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string file = (dir / host::Log::FILE_NAME).string();
    host::Log::SetEnabled(false);
    host::Log::OpenFile(file, 400);
    host::Log::Info("not kept");
    host::Log::Error("save failed: disk full");
    EXPECT_EQ(std::filesystem::exists(file + ".1"), false);
    auto text = host::Files::ReadText(file).value_or("");
    EXPECT_NE(text.find("[error] save failed: disk full"), std::string::npos) << text;
    EXPECT_EQ(text.find("not kept"), std::string::npos);
    // The message texts alone come to 10 x 16 + 30 x 17 = 670 characters, past the limit of 400,
    // so the file has to rotate.
    for (int i = 0; i < 40; ++i) host::Log::Warn("warning number {}", i);
    host::Log::OpenFile("");
    host::Log::SetEnabled(true);
    std::error_code ec;
    EXPECT_LE(std::filesystem::file_size(file, ec), 400u + 100u);
    // Given an error code, file_size returns the largest uintmax_t for a missing file, so this
    // bound also fails if no rotation took place.
    EXPECT_LE(std::filesystem::file_size(file + ".1", ec), 400u + 100u);
    EXPECT_NE(host::Files::ReadText(file).value_or("").find("warning number 39"), std::string::npos);
    std::filesystem::remove_all(dir, ec);
}
