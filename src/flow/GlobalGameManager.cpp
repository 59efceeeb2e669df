#include "flow/GlobalGameManager.h"

#include "ads/AdTool.h"
#include "flow/GameData.h"
#include "flow/GameSceneSetup.h"

namespace brixel {

void GlobalGameManager::ToHome(std::string_view source) {
    AdTool::inst().RequestDefault(source);
    // Until the level map exists, home is the next level to play.
    LoadLevel(GameData::NextLevel());
}

}  // namespace brixel
