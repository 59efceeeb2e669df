/*
 * Keeps one manager object registered in a shared slot and starts its lives and coins from the
 * game configuration. Awake claims the slot first, then reads the configuration, and hands its
 * numbers to the lives system and the player record. Start, OnDestroy and Create compare against
 * that slot, so a rejected copy neither loads icons nor unregisters the first one.
 */
#include "config/BrixelManager.h"

#include <exception>

#include "board/GameScene.h"
#include "board/JsonFileLoader.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Services.h"
#include "player/GameData.h"
#include "player/LivesSystem.h"
#include "services/ServiceSlot.h"

namespace Tessel {

// The braces fill LivesSettings by position, so this order must follow the order of its fields.
brixel::LivesSettings LivesSettingsOf(const GameConfiguration& config) {
    return {config.maxLives, config.timeToNextLife, config.livesRefillCost};
}
namespace {

host::Ref<BrixelManager>& Registered() {
    return brixel::ServiceValue<host::Ref<BrixelManager>>();
}

// Switches the player has never touched start on.
constexpr const char* SWITCH_KEYS[] = {"sound_enabled", "music_enabled", "notifications_enabled"};

}  // namespace

BrixelManager* BrixelManager::Instance() {
    return Registered().Get();
}

// The lives and coins systems are added before the manager because its Awake looks them up on the
// same object.
BrixelManager* BrixelManager::Create() {
    host::Object* o = host::CreateObject(OBJECT_NAME);
    host::DontDestroyOnLoad(o);
    o->AddComponent<brixel::LivesSystem>();
    o->AddComponent<brixel::CoinsSystem>();
    auto* manager = o->AddComponent<BrixelManager>();
    // When another manager already held the slot, Awake has marked this new object for
    // destruction, and the earlier manager is returned instead.
    return Instance() == manager ? manager : Instance();
}

void BrixelManager::Awake() {
    if (Registered() && Registered().Get() != this) {
        // Destroys the whole object, so the copy's own lives and coins systems go with it.
        host::Destroy(&object());
        return;
    }
    Registered() = this;
    if (!livesSystem) livesSystem = object().GetComponent<brixel::LivesSystem>();
    if (!coinsSystem) coinsSystem = object().GetComponent<brixel::CoinsSystem>();
    try {
        RegisterLevelTypes();
        gameConfig = JsonFileLoader(BoardDecryptor()).LoadJsonFile<GameConfiguration>("game_configuration");
        // Set after the load returns; a throw leaves it false and the block below is skipped.
        hasGameConfig = true;
    } catch (const std::exception& e) {
        // The board reports the same file when it starts; lives and coins keep their defaults.
        host::Log::Error("BrixelManager: {}", e.what());
    }
    if (hasGameConfig) {
        if (livesSystem) livesSystem->settings = LivesSettingsOf(gameConfig);
        if (brixel::GameData::HasInit())
            brixel::GameData::GrantStartingStock(gameConfig.maxLives, gameConfig.initialCoins);
        else
            host::Log::Error("BrixelManager: the player record is not loaded; no starting stock");
    }
    // Testing for the key first keeps a stored 0, so a switch the player turned off stays off at
    // the next start.
    for (const char* key : SWITCH_KEYS)
        if (!host::Prefs::HasKey(key)) host::Prefs::SetInt(key, 1);
}

void BrixelManager::Start() {
    if (Registered().Get() == this) cacheItemDic.PreloadAsync(this);
}

void BrixelManager::TakeBoardResult(const GameScene& board) {
    lastSelectedLevel = board.level.id;
    unlockedNextLevel = board.unlockedNextLevel;
}

// A rejected copy also gets here; without the check it would clear the slot of the manager still
// in use.
void BrixelManager::OnDestroy() {
    if (Registered().Get() == this) Registered() = nullptr;
}

}  // namespace Tessel
