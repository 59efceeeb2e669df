#pragma once
// The configuration table of the reward features, loaded once at start-up from the packed
// resource "Data/GameConfig" (a zlib stream holding one zorvo.GameConfigAll) and kept, read-only,
// for the rest of the run. Until a load succeeds there is no table: readers get null and show
// their screens without entries.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>

#include "config/GameConfig.pb.h"
#include "core/ItemType.h"

namespace zorvo {

class ZorvoConfig {
  public:
    static constexpr const char* RESOURCE = "Data/GameConfig";
    static constexpr size_t CHUNK = 2000;  // bytes handed to the inflater at a time

    static ZorvoConfig& Instance();  // made on first use

    // Loads the table on a later frame (at once without a running engine, or with `atOnce` for a
    // start-up that has no frame to wait on). `complete` runs once when the attempt has ended,
    // loaded or not.
    void Init(std::function<void()> complete = {}, bool atOnce = false);
    bool IsLoaded() const { return isLoaded_; }
    // Decodes a packed table. A stream that does not inflate or parse leaves the table as it was
    // and returns false (with a log line). A reward box of an unknown reward type becomes a box of
    // its coins alone.
    bool LoadData(std::span<const std::uint8_t> asset);

    // The table, or null before a successful load. References stay valid for the run.
    static const GameConfigAll* getConfig();
    // The constants block, or null when the table or its constants are absent.
    static const GameConfigConstant* Const();

    // What one box holds, by item kind. Coins are always present; a RANDOM box adds one booster
    // drawn by `roll` (0 to 100, the other overload draws it). Throws std::invalid_argument
    // "Convert error {0}" for a booster kind outside 0 to 3.
    static std::map<brixel::ItemType, float> GetRewardDic(const GameConfigRewardBox& box);
    static std::map<brixel::ItemType, float> GetRewardDic(const GameConfigRewardBox& box, int roll);

    static void ResetForTests();

  private:
    ZorvoConfig() = default;
    static void KeepBoxesOfUnknownType(GameConfigAll& all);
    std::unique_ptr<GameConfigAll> ConfigAll;
    bool isLoaded_ = false;
};

}  // namespace zorvo
