/*
 * Carries out the board's requests with the game's own services: popups go to the board scene's
 * popup stack, screens to the context stack, sounds to the audio manager and records to the player
 * data. Requests to show, play or track something are first passed to the listener, if one is set,
 * and then carried out here. Popups load with a delay, so OpenPopup and ClosePopup share
 * closeOnOpen_, a list of names whose close came before the popup did. Sounds that are playing are
 * kept by id so that StopSound can find them again.
 */
#include "screens/GameBoardHost.h"

#include <algorithm>

#include "board/BaseScene.h"
#include "board/GameScene.h"
#include "board/Popup.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "player/GameData.h"
#include "screens/BoosterPopups.h"
#include "screens/EndScreens.h"
#include "screens/GameContexts.h"
#include "screens/GameView.h"
#include "screens/LoadingView.h"
#include "services/AnalyticsTool.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace brixel {

namespace {

// "Popups/WinPopup" gives "WinPopup", and a path without a slash comes back whole. The result
// points into the argument and must not outlive it.
std::string_view LastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Null while the screen is not built or is switched off, so a tip for a hidden game screen is
// dropped.
GameView* TheGameView() {
    host::Object* o = UIManager::Instance().FindBuiltUI(UIType::GameView);
    return o && o->activeSelf() ? o->GetComponent<GameView>() : nullptr;
}

}  // namespace

GameBoardHost::GameBoardHost(Tessel::BaseScene* popupScene) : popupScene_(popupScene) {}

void GameBoardHost::PushGameContext(Tessel::GameScene& scene) {
    if (listener) listener->PushGameContext(scene);
    // The loading screen, on its way out, is the scene switch's to take down.
    ContextManager::Instance().PopAll({&UIType::SceneLoadingView});
    // Pushed after the clearing above, which would otherwise take the new context down as well.
    ContextManager::PushContext(std::make_shared<GameContext>(&scene));
}

void GameBoardHost::PopGameContext() {
    if (listener) listener->PopGameContext();
    ContextManager::Instance().Pop(UIType::GameView, false);
}

bool GameBoardHost::IsScreenCovered() const {
    // The whole stack is searched, not just its top, because PushGameContext can put the game
    // screen over a loading screen that is still there.
    for (const auto& c : ContextManager::Instance().contexts())
        if (auto* loading = dynamic_cast<const SceneLoadingContext*>(c.get()); loading && !loading->leaving)
            return true;
    return false;
}

void GameBoardHost::PlaySound(std::string_view audioId) {
    if (listener) listener->PlaySound(audioId);
    AudioManager* audio = AudioManager::Instance();
    host::AudioSource* player = audio ? audio->Play(audioId) : nullptr;
    // Players that are gone are dropped with each new sound, so the list does not grow for as long
    // as the board runs.
    std::erase_if(playing_, [](const auto& p) { return !p.second; });
    // An id that sounds twice at once has two entries, and StopSound stops both.
    if (player) playing_.emplace_back(std::string(audioId), host::Ref<host::AudioSource>(player));
}

void GameBoardHost::StopSound(std::string_view audioId) {
    if (listener) listener->StopSound(audioId);
    AudioManager* audio = AudioManager::Instance();
    for (auto& [id, player] : playing_)
        if (id == audioId && player && audio) audio->Stop(player.Get());
    // Done even without an audio manager, so no entry for this id is left behind.
    std::erase_if(playing_, [audioId](const auto& p) { return !p.second || p.first == audioId; });
}

void GameBoardHost::OpenPopup(std::string_view name, Tessel::GameScene& scene) {
    if (listener) listener->OpenPopup(name, scene);
    Tessel::BaseScene* stack = popupScene_.Get();
    if (!stack) return;
    // A close still waiting from an earlier request for this name is forgotten, or it would shut
    // the new popup as soon as it arrived.
    std::erase(closeOnOpen_, std::string(name));
    host::Ref<Tessel::GameScene> board(&scene);
    // The callback can run after this call has returned, so it holds its own copy of the name and
    // a reference that tells whether the board still exists.
    stack->OpenPopup(std::string(name), [this, board, key = std::string(name)](Tessel::Popup* popup) {
        if (!popup) return;
        // ClosePopup was called while this popup was loading: it closes at once, unfilled, and the
        // entry is used up.
        if (auto it = std::find(closeOnOpen_.begin(), closeOnOpen_.end(), key); it != closeOnOpen_.end()) {
            closeOnOpen_.erase(it);
            popup->Close();
            return;
        }
        if (auto* goals = dynamic_cast<LevelGoalsPopup*>(popup); goals && board) goals->Fill(*board);
    });
}

void GameBoardHost::ClosePopup(std::string_view name) {
    if (listener) listener->ClosePopup(name);
    Tessel::BaseScene* stack = popupScene_.Get();
    if (!stack) return;
    // Searched from the newest down, and popups already closing are passed over, so a second close
    // with the same name reaches the next one below.
    for (auto it = stack->currentPopups.rbegin(); it != stack->currentPopups.rend(); ++it) {
        host::Object* o = it->Get();
        if (!o || o->name != LastPart(name)) continue;
        if (auto* popup = o->GetComponent<Tessel::Popup>(); popup && !popup->isClosing()) {
            popup->Close();
            return;
        }
    }
    // Reached when no open popup matched. If one is loading, the name waits for OpenPopup's
    // callback; if not, the request is dropped.
    if (stack->IsLoadingPopup()) closeOnOpen_.emplace_back(name);
}

bool GameBoardHost::IsPopupOpen() const {
    if (Tessel::BaseScene* stack = popupScene_.Get();
        stack && (stack->OpenPopupCount() > 0 || stack->IsLoadingPopup()))
        return true;
    // An empty context stack counts as nothing open; a top context other than the game screen
    // counts as a popup.
    auto top = ContextManager::Instance().PeekOrNull();
    return top && !dynamic_cast<GameContext*>(top.get());
}

void GameBoardHost::PushWinContext(Tessel::GameScene& scene) {
    if (listener) listener->PushWinContext(scene);
    ContextManager::PushContext(std::make_shared<WinContext>(&scene));
}

void GameBoardHost::PushLoseContext(Tessel::GameScene& scene) {
    if (listener) listener->PushLoseContext(scene);
    ContextManager::PushContext(std::make_shared<LoseContext>(&scene));
}

void GameBoardHost::PushNoMovesContext(Tessel::GameScene& scene, int price) {
    if (listener) listener->PushNoMovesContext(scene, price);
    ContextManager::PushContext(std::make_shared<NoMovesContext>(&scene, price));
}

void GameBoardHost::ShowTip(std::string_view text, float seconds) {
    if (listener) listener->ShowTip(text, seconds);
    if (GameView* view = TheGameView()) view->ShowTip(text, seconds);
}

void GameBoardHost::ShowAlert(std::string_view text) {
    if (listener) listener->ShowAlert(text);
    // With zero seconds the view starts no hiding task, so an alert stays until something else
    // changes the tip.
    if (GameView* view = TheGameView()) view->ShowTip(text, 0);
}

void GameBoardHost::TrackEvent(std::string_view name, const Tessel::EventParams& params) {
    if (listener) listener->TrackEvent(name, params);
    if (params.empty()) {
        AnalyticsTool::Instance().EventBuild(name);
        return;
    }
    // The dictionary belongs to the analytics tool and is filled by reference, just before the
    // event that uses it is built.
    AnalyticsParams& shared = AnalyticsTool::Instance().GetTempDic();
    for (const auto& [k, v] : params) shared[k] = v;
    AnalyticsTool::Instance().EventBuild(name, &shared);
}

// The calls from here to SetFinishUseItem go straight to the player data, and the listener is not
// told of them.
int GameBoardHost::StoredStars(int level) const {
    return GameData::GetStarCount(level);
}

int GameBoardHost::NextLevel() const {
    return GameData::NextLevel();
}

void GameBoardHost::RecordWin(int level, int stars, int score) {
    GameData::RecordWin(level, stars, score);
}

int GameBoardHost::GetItemCnt(Tessel::BoosterType kind) const {
    return GameData::GetItemCnt(kind);
}

void GameBoardHost::ChangeItemCnt(Tessel::BoosterType kind, int delta) {
    GameData::ChangeItemCnt(kind, delta);
}

bool GameBoardHost::HasFinishUseItem(Tessel::BoosterType kind) const {
    return GameData::HasFinishUseItem(kind);
}

void GameBoardHost::SetFinishUseItem(Tessel::BoosterType kind, bool done) {
    GameData::SetFinishUseItem(kind, done);
}

void GameBoardHost::OpenBuyBoostersPopup(Tessel::GameScene& scene, Tessel::BuyBoosterButton& button) {
    if (listener) listener->OpenBuyBoostersPopup(scene, button);
    Tessel::BaseScene* stack = popupScene_.Get();
    if (!stack) return;
    // The button is a field of the board: found again by kind once the popup is there.
    host::Ref<Tessel::GameScene> board(&scene);
    const Tessel::BoosterType kind = button.boosterType;
    stack->OpenPopup("Popups/BuyBoostersPopup", [board, kind](Tessel::Popup* p) {
        auto* popup = dynamic_cast<BuyBoostersPopup*>(p);
        Tessel::BuyBoosterButton* b = board ? board->BoosterButton(kind) : nullptr;
        if (popup && b) popup->SetBooster(*b);
    });
}

// The guide's popup and its record are the game's own: a listener is told only that it was done.
bool GameBoardHost::HasDoneGuide(int level) const {
    return GameData::GetHasGuide(level);
}

void GameBoardHost::SetDoneGuide(int level) {
    if (listener) listener->SetDoneGuide(level);
    GameData::SetDoneGuide(level);
}

// The caller's callback also runs when the popup cannot be opened, with null, so a guide waiting
// for it is not left hanging. It must therefore accept a null popup.
void GameBoardHost::OpenGuidePopup(Tessel::GameScene&, std::function<void(Tessel::Popup*)> onOpened) {
    constexpr const char* GUIDE_POPUP = "Popups/GuidePopup";
    Tessel::BaseScene* stack = popupScene_.Get();
    if (!stack || !host::Resources::HasTemplate(GUIDE_POPUP)) {
        host::Log::Error("GameBoardHost: {} cannot be opened", GUIDE_POPUP);
        if (onOpened) onOpened(nullptr);
        return;
    }
    stack->OpenPopup(std::string(GUIDE_POPUP), std::move(onOpened), false);
}

}  // namespace brixel
