/*
 * Points Files at a folder of the test's own and resets Prefs in SetUp; TearDown clears the write
 * fault and puts both back before deleting the folder.
 */
#pragma once
// A fresh, empty data folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/Files.h"
#include "host/Prefs.h"

namespace host::testing {

class TempDataDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-test-XXXXXX").string();
        // mkdtemp writes the real name over the X's, so dir_ is taken from pattern only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Files::SetDataDir(dir_);
        Prefs::ResetForTests();
    }
    void TearDown() override {
        Files::SetWriteFaultForTests(nullptr);
        Prefs::ResetForTests();
        Files::ResetDataDir();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

}  // namespace host::testing
