#pragma once
// A fresh player on a fresh device per test: an empty data folder, an empty host preference store,
// no save file model, an empty bus, the clock stopped at a known moment, the real asset roots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/Message.h"
#include "host/Assets.h"
#include "host/Files.h"
#include "host/Prefs.h"
#include "host/Services.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "services/Clock.h"

namespace brixel::testing {

class PlayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-player-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        host::Files::SetDataDir(dir);
        host::Assets::SetRoots({BRIXEL_BUILD_ASSET_DIR, BRIXEL_ASSET_DIR});
        Fresh();
        SetNow(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{12});
    }
    void TearDown() override {
        host::Files::SetWriteFaultForTests(nullptr);
        Fresh();
        host::Assets::SetRoots({});
        host::Files::ResetDataDir();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Forgets everything held in memory, as when the process ends; the files stay.
    static void Fresh() {
        host::Services::ResetAll();
        Message::Reset();
        PrefsManager::ResetForTests();
        GameData::ResetForTests();
        host::Prefs::ResetForTests();
    }

    // The start-up order of the game: the store with no automatic saving and no code word, then
    // the record.
    static void StartUp(const std::string& codeword = "") {
        PrefsManager::Initialize(false, codeword);
        GameData::Init();
    }
    // Ends this run and starts the next one on the same device.
    void Restart(const std::string& codeword = "") {
        const auto now = now_;
        Fresh();
        SetNow(now);
        StartUp(codeword);
    }

    void SetNow(GameClock::TimePoint t) {
        now_ = t;
        GameClock::SetNowForTests([this] { return now_; });
    }
    void Advance(std::chrono::milliseconds by) { SetNow(now_ + by); }
    GameClock::TimePoint Now() const { return now_; }

    std::filesystem::path SavePath() const { return dir / PrefsManager::FILE_NAME; }
    std::filesystem::path CorruptPath() const {
        return dir / (std::string(PrefsManager::FILE_NAME) + ".corrupt");
    }
    std::string ReadFile(const std::filesystem::path& p) const {
        return host::Files::ReadText(p).value_or("<missing>");
    }
    void WriteFile(const std::filesystem::path& p, const std::string& text) const {
        ASSERT_TRUE(host::Files::WriteFileAtomic(p, text));
    }
    // The player record as stored on disk right now.
    host::json::Tree StoredRecord() const {
        auto model = PrefsManager::ParseModel(ReadFile(SavePath()));
        for (const auto& e : model.StringData)
            if (e.Key == GameData::RecordKey()) return host::json::ParseTree(e.Value, "record");
        return nullptr;
    }

    std::filesystem::path dir;

  private:
    GameClock::TimePoint now_;
};

}  // namespace brixel::testing
