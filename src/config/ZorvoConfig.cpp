/*
 * Loads the packed reward table and works out what a reward box gives. Init fetches the bytes;
 * LoadData inflates, parses, repairs and checks them in a fresh object, which replaces the held
 * table only when all of that has passed. The single instance sits in a service slot that the
 * loader and the static readers share, so getConfig and Const give null until a load succeeds.
 * GetRewardDic does not consult the table: it works from the box passed in and a roll.
 */
#include "config/ZorvoConfig.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <google/protobuf/unknown_field_set.h>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Zlib.h"
#include "player/GameData.h"
#include "services/ServiceSlot.h"

namespace zorvo {
namespace {

using brixel::ItemType;

std::unique_ptr<ZorvoConfig>& Slot() {
    return brixel::ServiceValue<std::unique_ptr<ZorvoConfig>>();
}

// The booster kind is a list entry's own number or a random entry's position; kind 2, Dynamite,
// becomes item 6.
ItemType BoosterItem(int boosterKind) {
    return brixel::GameData::Convert(static_cast<brixel::BoosterType>(boosterKind));
}

}  // namespace

ZorvoConfig& ZorvoConfig::Instance() {
    if (!Slot()) Slot().reset(new ZorvoConfig());
    return *Slot();
}

void ZorvoConfig::ResetForTests() {
    Slot().reset();
}

void ZorvoConfig::Init(std::function<void()> complete, bool atOnce) {
    isLoaded_ = false;
    // Whatever happens to the bytes, start-up waits for `complete` and must get it.
    auto finish = [complete = std::move(complete)](std::optional<host::Resources::Bytes> bytes) {
        // Looked up when the bytes arrive, not captured, so a load that ends after ResetForTests
        // fills the new instance and does not touch the freed one.
        ZorvoConfig& self = Instance();
        if (!bytes) {
            host::Log::Warn("ZorvoConfig: {} is missing; the reward tables are empty", RESOURCE);
        } else {
            try {
                self.LoadData(*bytes);
            } catch (const std::exception& e) {
                host::Log::Error("ZorvoConfig: {} could not be read: {}", RESOURCE, e.what());
            }
        }
        if (complete) {
            try {
                complete();
            } catch (const std::exception& e) {
                host::Log::Error("ZorvoConfig: the completion of the load failed: {}", e.what());
            }
        }
        // Set after a failed attempt too, and only once complete has returned: true means the
        // attempt is over, not that a table exists.
        self.isLoaded_ = true;
    };
    if (atOnce || host::Engine::CurrentOrNull() == nullptr) {
        finish(host::Resources::LoadBytes(RESOURCE));
        return;
    }
    host::Resources::LoadBytesAsync(RESOURCE, std::move(finish));
}

bool ZorvoConfig::LoadData(std::span<const std::uint8_t> asset) {
    host::Inflater inflater;
    // An asset of 4500 bytes goes in as 2000, 2000 and 500. When Write returns false the feeding
    // stops, and Finish tells whether there is a payload.
    for (size_t at = 0; at < asset.size(); at += CHUNK) {
        if (!inflater.Write(asset.subspan(at, std::min(CHUNK, asset.size() - at)))) break;
    }
    const std::optional<std::vector<std::uint8_t>> payload = inflater.Finish();
    if (!payload) {
        host::Log::Error("ZorvoConfig: {} is not a complete zlib stream; the table stays as it was",
                         RESOURCE);
        return false;
    }
    auto parsed = std::make_unique<GameConfigAll>();
    // Partial parsing accepts missing required fields, which lets KeepBoxesOfUnknownType fill in
    // reward types before IsInitialized is asked.
    const bool read = parsed->ParsePartialFromArray(payload->data(), static_cast<int>(payload->size()));
    if (read) KeepBoxesOfUnknownType(*parsed);
    // A message that still lacks a required field is refused like a broken one.
    if (!read || !parsed->IsInitialized()) {
        host::Log::Error("ZorvoConfig: {} does not hold a GameConfigAll; the table stays as it was",
                         RESOURCE);
        return false;
    }
    ConfigAll = std::move(parsed);
    return true;
}

void ZorvoConfig::KeepBoxesOfUnknownType(GameConfigAll& all) {
    // A reward type this build does not know is kept aside by the decoder, which leaves the
    // required field unset and would refuse the whole table for it. Such a box gives its coins.
    constexpr int REWARD_TYPE_TAG = GameConfigRewardBox::kRewardTypeFieldNumber;
    for (GameConfigRewardBox& box : *all.mutable_rewardboxs()) {
        if (box.has_rewardtype()) continue;
        const google::protobuf::UnknownFieldSet& unknown = box.GetReflection()->GetUnknownFields(box);
        // A box with no reward type at all is not repaired; it stays incomplete, and LoadData
        // refuses the table.
        bool hasType = false;
        for (int i = 0; i < unknown.field_count(); ++i)
            hasType |= unknown.field(i).number() == REWARD_TYPE_TAG;
        if (!hasType) continue;
        host::Log::Warn(
            "ZorvoConfig: reward box {} has a reward type this game does not know; it gives only its "
            "{} coins",
            box.uid(), box.rewardcoin());
        // With both lists empty and the type LIST, GetRewardDic returns the coin entry alone.
        box.clear_rewards();
        box.clear_randomrewards();
        box.set_rewardtype(GameConfigRewardBox::LIST);
        box.GetReflection()->MutableUnknownFields(&box)->DeleteByNumber(REWARD_TYPE_TAG);
    }
}

const GameConfigAll* ZorvoConfig::getConfig() {
    return Instance().ConfigAll.get();
}

const GameConfigConstant* ZorvoConfig::Const() {
    const GameConfigAll* all = getConfig();
    // Protobuf returns a default instance for an unset message field, so the presence check is
    // what turns absence into null.
    return all && all->has_constants() ? &all->constants() : nullptr;
}

std::map<ItemType, float> ZorvoConfig::GetRewardDic(const GameConfigRewardBox& box) {
    return GetRewardDic(box, host::Random::Range(0, 101));
}

std::map<ItemType, float> ZorvoConfig::GetRewardDic(const GameConfigRewardBox& box, int roll) {
    std::map<ItemType, float> dic;
    dic[ItemType::Coin] = float(box.rewardcoin());
    if (box.rewardtype() == GameConfigRewardBox::RANDOM) {
        int sum = 0;
        ItemType won = ItemType::HorizontalBomb;  // also when the weights never reach the roll
        // The position p is the booster kind. With weights 30, 30 and 40, a roll of 45 passes 30
        // and stops at 60, so p is 1 and VerticalBomb is won; a roll of 30 still wins entry 0.
        for (int p = 0; p < box.randomrewards_size(); ++p) {
            sum += box.randomrewards(p).weight();
            if (sum >= roll) {
                won = BoosterItem(p);
                break;
            }
        }
        dic[won] = 1;
    } else if (box.rewardtype() == GameConfigRewardBox::LIST) {
        for (const GameConfigReward& r : box.rewards())
            dic[BoosterItem(r.rewardboostertype())] = float(r.rewardvalue());
    }
    return dic;
}

}  // namespace zorvo
