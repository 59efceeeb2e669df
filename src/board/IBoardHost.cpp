/*
 * Stands in for the game's screens by noting what the board asks for. popupsOpened and contexts
 * only grow here, as a history, while openPopups holds the names still open and loses the newest
 * match on closing. The guide is the exception, since it gets a real popup object whose onClose
 * handler removes its name. Wins also move the stored next level forward.
 */
#include "board/IBoardHost.h"

#include <algorithm>

#include "board/GameScene.h"
#include "board/Popup.h"
#include "boosters/GuideSystem.h"
#include "host/Prefs.h"
#include "host/Task.h"

namespace Tessel {

void RecordingBoardHost::OpenPopup(std::string_view name, GameScene&) {
    popupsOpened.emplace_back(name);
    openPopups.emplace_back(name);
}

void RecordingBoardHost::OpenBuyBoostersPopup(GameScene& scene, BuyBoosterButton& button) {
    OpenPopup("Popups/BuyBoostersPopup", scene);
    buyPopupButton = &button;
}

namespace {
constexpr std::string_view GUIDE_POPUP = "Popups/GuidePopup";

host::Task OpenGuideLater(host::Ref<Popup> popup, std::function<void(Popup*)> onOpened) {
    // The callback runs a frame after opening, so the popup may be gone by then and the reference
    // is checked again.
    co_await host::WaitFrames(1);
    if (popup && onOpened) onOpened(popup.Get());
}
}  // namespace

void RecordingBoardHost::OpenGuidePopup(GameScene& scene, std::function<void(Popup*)> onOpened) {
    popupsOpened.emplace_back(GUIDE_POPUP);
    openPopups.emplace_back(GUIDE_POPUP);
    host::Object* o = host::CreateObject("GuidePopup", &scene.object());
    auto* popup = o->AddComponent<RecordingGuidePopup>();
    guidePopup = popup;
    // The handler captures this host, which must therefore outlive the popup.
    popup->onClose.Add([this] {
        auto it = std::find(openPopups.rbegin(), openPopups.rend(), GUIDE_POPUP);
        // A reverse iterator's base points one past its element, so stepping on first makes erase
        // hit the match itself.
        if (it != openPopups.rend()) openPopups.erase(std::next(it).base());
    });
    // Owned by the popup, so a board rebuild does not leave it half open.
    popup->StartTask(OpenGuideLater(popup, std::move(onOpened)));
}

void RecordingBoardHost::ClosePopup(std::string_view name) {
    if (name == GUIDE_POPUP)
        if (Popup* popup = guidePopup.Get(); popup && !popup->isClosing()) {
            // The name is left to the onClose handler; erasing it here too could remove a second
            // entry.
            popup->Close();
            return;
        }
    auto it = std::find(openPopups.rbegin(), openPopups.rend(), name);
    if (it != openPopups.rend()) openPopups.erase(std::next(it).base());
}

void RecordingBoardHost::PushWinContext(GameScene& scene) {
    contexts.emplace_back("win");
    openPopups.emplace_back("win");
    RecordWin(scene.level.id, GetStars(scene.level, scene.gameState.score), scene.gameState.score);
}

int RecordingBoardHost::NextLevel() const {
    const int n = host::Prefs::GetInt("next_level", 0);
    // A missing or non-positive stored value means level 1.
    return n <= 0 ? 1 : n;
}

void RecordingBoardHost::RecordWin(int level, int won, int score) {
    // Replaying an earlier level doesn't move progress: winning 3 while 7 is next leaves 7.
    if (level == NextLevel()) host::Prefs::SetInt("next_level", level + 1);
    // A worse replay never lowers the stars or the best score.
    stars[level] = std::max(StoredStars(level), won);
    bestScores[level] = std::max(bestScores[level], score);
}

void RecordingBoardHost::PushLoseContext(GameScene&) {
    contexts.emplace_back("lose");
    openPopups.emplace_back("lose");
}

void RecordingBoardHost::PushNoMovesContext(GameScene&, int price) {
    // The price goes only into the history; the open list keeps the bare name that ClosePopup
    // looks for.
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
