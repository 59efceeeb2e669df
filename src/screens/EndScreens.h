#pragma once
// The board's popups and the end-of-level screens. The level-goals panel and the award banner open
// on the board scene's popup stack; the win, lose and out-of-moves screens are views (WinView,
// LoseView, NoMovesView) that each host one puzzle popup ("Popups/WinPopup", "Popups/LosePopup",
// "Popups/NoMovesOrTimePopup"), fill it with the result and pop themselves when it is gone.
#include <functional>
#include <memory>
#include <string>

#include "board/GameScene.h"
#include "board/Popup.h"
#include "host/Object.h"
#include "ui/BaseView.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

// Start of a level: its number, the goals (or the score to reach), closed by the board after 2.4 s.
class LevelGoalsPopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> levelText, headline;
    host::Ref<host::Object> goalGroup;
    void Fill(const Tessel::GameScene& scene);
};

// Shown before the remaining moves turn into boosters.
class BoosterAwardPopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> titleText;
};

class EndGamePopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> levelText, scoreText;
    host::Ref<host::Object> goalGroup;
    host::Ref<Tessel::GameScene> gameScene;
    void SetLevel(int level);
    void SetScore(int score);
    // Copies of the board's goal elements, each showing whether its goal was met.
    void CopyGoals(const Tessel::GameUi& gameUi);
    // Replay: with a life the board restarts and the popup closes; without one the lives dialog
    // opens over the popup, which stays open.
    void OnReplay();
};

class WinPopup : public EndGamePopup {
  public:
    static constexpr const char* AD_SOURCE = "GameWin";

    host::Ref<host::ui::Image> stars[3];
    int shownStars = 0;
    // Once the popup has opened (after its "Open" state, if it has one): the win interstitial.
    void Start() override;
    void SetStars(int count);
    // Back to the level map, which then opens the next level's start screen.
    void OnNext();

  private:
    host::Task AfterOpening(float seconds);
};

class LosePopup : public EndGamePopup {
  public:
    // The level's three stars, all unearned.
    host::Ref<host::ui::Image> stars[3];
    // Home to the level map.
    void OnMap();
};

class NoMovesOrTimePopup : public Tessel::Popup {
  public:
    host::Ref<host::ui::Text> numCoinsText, title1Text, title2Text, numExtraMovesText, costText;
    host::Ref<Tessel::GameScene> gameScene;
    int cost = 0;
    void Start() override;
    void SetGameScene(Tessel::GameScene* scene, int price);
    // Shows the coins the player has now.
    void RefreshCoins();
    // Buys the continue when the coins suffice; else opens the coin shop over the offer.
    void OnPlay();
    // Gives up: the lose screen.
    void OnExit();
};

class WinView : public BaseView {
  public:
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    int storedStars = 0;  // the stars shown this time
};

class LoseView : public BaseView {
  public:
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
};

class NoMovesView : public BaseView {
  public:
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnPause(std::shared_ptr<BaseContext> context) override;
    void OnResume(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
};

// Stars the win screen shows for a score and stores given the stars stored before: 3 and 2
// replace fewer, 1 replaces 0 or 1, 0 stores nothing. Returns {shown, stored}.
std::pair<int, int> WinStars(const Tessel::Level& level, int score, int previous);

// A coin count as the dialogs show it: 12,345.
std::string ThousandsSeparated(int n);

// Registers the game screen's, the board popups' and the end screens' templates.
void RegisterGameScreens();

}  // namespace brixel
