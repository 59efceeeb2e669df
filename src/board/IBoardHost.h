#pragma once
// What the board asks of the game around it: sounds, the scene's popups and end-of-level
// contexts, tips, texts and analytics. The screens fill it in; tests and the simulator use the
// recording host below.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/BoardTypes.h"
#include "host/Object.h"

namespace Tessel {

class BuyBoosterButton;
class GameScene;
class Popup;

using EventParams = std::map<std::string, std::string>;

class IBoardHost {
  public:
    virtual ~IBoardHost() = default;
    // The game screen's context (the moves or time, the score bar, the goal panel), pushed when
    // the board scene starts and popped when it goes.
    virtual void PushGameContext(GameScene& scene) = 0;
    virtual void PopGameContext() = 0;
    // A screen the level must not start under covers the game (the loading screen of a scene
    // switch); the board starts once it has gone.
    virtual bool IsScreenCovered() const { return false; }
    // `audioId` is an eAudioId name ("CubePress"); played once, without a loop.
    virtual void PlaySound(std::string_view audioId) = 0;
    // The scene's popup stack, by template name ("Popups/LevelGoalsPopup").
    virtual void OpenPopup(std::string_view name, GameScene& scene) = 0;
    virtual void ClosePopup(std::string_view name) = 0;
    virtual bool IsPopupOpen() const = 0;
    // The end-of-level contexts. The no-moves dialog calls scene.Continue() on a purchase and
    // scene.OpenLosePopup() when declined.
    virtual void PushWinContext(GameScene& scene) = 0;
    virtual void PushLoseContext(GameScene& scene) = 0;
    virtual void PushNoMovesContext(GameScene& scene, int price) = 0;
    virtual void ShowTip(std::string_view text, float seconds) = 0;
    virtual void ShowAlert(std::string_view text) = 0;
    virtual void TrackEvent(std::string_view name, const EventParams& params) = 0;
    // Stars stored for a level after its win screen (the player record).
    virtual int StoredStars(int level) const = 0;

    // The player's stock of a stockpiled booster kind (HorizontalBomb ... ColorBomb) and whether
    // its one free use is spent; both are player data and outlive the level.
    virtual int GetItemCnt(BoosterType kind) const = 0;
    virtual void ChangeItemCnt(BoosterType kind, int delta) = 0;
    virtual bool HasFinishUseItem(BoosterType kind) const = 0;
    virtual void SetFinishUseItem(BoosterType kind, bool done) = 0;
    // Opens "Popups/BuyBoostersPopup" on the scene's popup stack and, once it is open, gives it
    // the button it was opened for.
    virtual void OpenBuyBoostersPopup(GameScene& scene, BuyBoosterButton& button) = 0;

    // Whether a level's guide has been shown to the end (player data), and recording that it was.
    virtual bool HasDoneGuide(int level) const = 0;
    virtual void SetDoneGuide(int level) = 0;
    // Opens "Popups/GuidePopup" on the scene's popup stack, without the stack's darkening (the
    // guide darkens the screen around its highlights itself). Once it is up `onOpened` gets it;
    // it gets null when the popup cannot be opened.
    virtual void OpenGuidePopup(GameScene& scene, std::function<void(Popup*)> onOpened) = 0;
};

// Keeps everything it is asked to do, for tests and the simulator.
class RecordingBoardHost : public IBoardHost {
  public:
    struct Event {
        std::string name;
        EventParams params;
    };
    bool gameContextOpen = false;
    std::vector<std::string> sounds;
    std::vector<std::string> popupsOpened;
    std::vector<std::string> openPopups;  // the popup stack now
    std::vector<std::string> contexts;    // "win", "lose", "no_moves:<price>"
    std::vector<std::string> tips;
    std::vector<std::string> alerts;
    std::vector<Event> events;
    std::map<int, int> stars;
    std::map<int, int> bestScores;
    std::map<BoosterType, int> stock;
    std::set<BoosterType> freeUseSpent;
    BuyBoosterButton* buyPopupButton = nullptr;  // the button the purchase popup was opened for

    void PushGameContext(GameScene&) override { gameContextOpen = true; }
    void PopGameContext() override { gameContextOpen = false; }
    void PlaySound(std::string_view audioId) override { sounds.emplace_back(audioId); }
    void OpenPopup(std::string_view name, GameScene&) override;
    void ClosePopup(std::string_view name) override;
    bool IsPopupOpen() const override { return !openPopups.empty(); }
    // The win and no-moves contexts count as open popups until closed; the win screen stores
    // the stars and the best score as the real one does.
    void PushWinContext(GameScene& scene) override;
    void PushLoseContext(GameScene& scene) override;
    void PushNoMovesContext(GameScene& scene, int price) override;
    void ShowTip(std::string_view text, float) override { tips.emplace_back(text); }
    void ShowAlert(std::string_view text) override { alerts.emplace_back(text); }
    void TrackEvent(std::string_view name, const EventParams& params) override {
        events.push_back({std::string(name), params});
    }
    int StoredStars(int level) const override {
        auto it = stars.find(level);
        return it == stars.end() ? 0 : it->second;
    }

    int GetItemCnt(BoosterType kind) const override {
        auto it = stock.find(kind);
        return it == stock.end() ? 0 : it->second;
    }
    void ChangeItemCnt(BoosterType kind, int delta) override {
        stock[kind] = std::max(0, GetItemCnt(kind) + delta);
    }
    bool HasFinishUseItem(BoosterType kind) const override { return freeUseSpent.count(kind) > 0; }
    void SetFinishUseItem(BoosterType kind, bool done) override {
        if (done)
            freeUseSpent.insert(kind);
        else
            freeUseSpent.erase(kind);
    }
    // Opens "Popups/BuyBoostersPopup" like any popup and remembers the button.
    void OpenBuyBoostersPopup(GameScene& scene, BuyBoosterButton& button) override;

    std::set<int> guidesDone;
    bool HasDoneGuide(int level) const override { return guidesDone.count(level) > 0; }
    void SetDoneGuide(int level) override { guidesDone.insert(level); }
    // A RecordingGuidePopup under the board, opened a frame later as the popup stack opens one;
    // it stays in `openPopups` until it closes.
    void OpenGuidePopup(GameScene& scene, std::function<void(Popup*)> onOpened) override;
    host::Ref<Popup> guidePopup;  // the last one opened

    // The no-moves dialog's two buttons.
    void BuyContinue(GameScene& scene);
    void GiveUp(GameScene& scene);
    int SoundCount(std::string_view id) const;
};

}  // namespace Tessel
