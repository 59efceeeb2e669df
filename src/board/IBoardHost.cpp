#include "board/IBoardHost.h"

#include <algorithm>

#include "board/GameScene.h"

namespace Tessel {

void RecordingBoardHost::OpenPopup(std::string_view name, GameScene&) {
    popupsOpened.emplace_back(name);
    openPopups.emplace_back(name);
}

void RecordingBoardHost::OpenBuyBoostersPopup(GameScene& scene, BuyBoosterButton& button) {
    OpenPopup("Popups/BuyBoostersPopup", scene);
    buyPopupButton = &button;
}

void RecordingBoardHost::ClosePopup(std::string_view name) {
    auto it = std::find(openPopups.rbegin(), openPopups.rend(), name);
    if (it != openPopups.rend()) openPopups.erase(std::next(it).base());
}

void RecordingBoardHost::PushWinContext(GameScene& scene) {
    contexts.emplace_back("win");
    openPopups.emplace_back("win");
    const int id = scene.level.id;
    stars[id] = std::max(StoredStars(id), GetStars(scene.level, scene.gameState.score));
    bestScores[id] = std::max(bestScores[id], scene.gameState.score);
}

void RecordingBoardHost::PushLoseContext(GameScene&) {
    contexts.emplace_back("lose");
    openPopups.emplace_back("lose");
}

void RecordingBoardHost::PushNoMovesContext(GameScene&, int price) {
    contexts.emplace_back("no_moves:" + std::to_string(price));
    openPopups.emplace_back("no_moves");
}

void RecordingBoardHost::BuyContinue(GameScene& scene) {
    ClosePopup("no_moves");
    scene.Continue();
}

void RecordingBoardHost::GiveUp(GameScene& scene) {
    ClosePopup("no_moves");
    scene.OpenLosePopup();
}

int RecordingBoardHost::SoundCount(std::string_view id) const {
    return int(std::count(sounds.begin(), sounds.end(), id));
}

}  // namespace Tessel
