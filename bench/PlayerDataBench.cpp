// The player record is small and the whole save file is rewritten by every saving setter; these
// measure what that costs with a record at the end of the game (450 levels, boxes, items).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/Files.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Services.h"
#include "player/GameData.h"
#include "player/PrefsManager.h"
#include "services/JsonHelper.h"

namespace {

struct FullPlayer {
    std::filesystem::path dir;
    FullPlayer() {
        host::Log::SetEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "brixel-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        host::Files::SetDataDir(dir);
        host::Services::ResetAll();
        brixel::PrefsManager::ResetForTests();
        brixel::GameData::ResetForTests();
        brixel::PrefsManager::Initialize(false, "");
        brixel::GameData::Init();
        auto& p = brixel::GameData::Prefs();
        for (int level = 1; level <= brixel::GameData::MAX_LEVEL; ++level) {
            p.levelStars[level] = 3;
            p.levelGuides[level] = level % 7 == 0;
        }
        for (int box = 0; box < 40; ++box) p.starRewardBoxs.push_back(30);
        for (int item = 1; item <= 7; ++item) p.itemLists[item] = 99;
        brixel::GameData::SaveData(true);
    }
    ~FullPlayer() {
        host::Services::ResetAll();
        brixel::PrefsManager::ResetForTests();
        brixel::GameData::ResetForTests();
        host::Files::ResetDataDir();
        std::filesystem::remove_all(dir);
    }
};

// One saving setter: serialise the record, store it in the model, rewrite the file safely.
void BM_SavingSetterFullRecord(benchmark::State& state) {
    FullPlayer player;
    int n = 0;
    for (auto _ : state) brixel::GameData::SetStarCount(1 + (n++ % 450), 3);
    state.counters["file_bytes"] = double(std::filesystem::file_size(brixel::PrefsManager::FilePath()));
}
BENCHMARK(BM_SavingSetterFullRecord)->Unit(benchmark::kMillisecond);

// The same work without the disk: what the main thread spends before the write.
void BM_SerialiseFullRecord(benchmark::State& state) {
    FullPlayer player;
    for (auto _ : state) brixel::GameData::SaveData(false);
}
BENCHMARK(BM_SerialiseFullRecord)->Unit(benchmark::kMicrosecond);

// Start-up: reading the save file and the record.
void BM_ReadFullSaveFile(benchmark::State& state) {
    FullPlayer player;
    const std::string text = brixel::PrefsManager::GetSaveFileAsJson();
    for (auto _ : state) {
        auto model = brixel::PrefsManager::ParseModel(text);
        auto record = host::json::FromText<brixel::PrefsInfo>(model.StringData.front().Value, "record");
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ReadFullSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
