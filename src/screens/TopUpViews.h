#pragma once
// The two top-up dialogs pushed by the level map's counters: more lives (AddVitView: the refill
// countdown, a refill for coins, lives for a rewarded video) and more coins (AddCoinView: hosts the
// coin shop popup, plus coins for a rewarded video).
#include <chrono>
#include <memory>

#include "host/Object.h"
#include "ui/AnimateView.h"

namespace host::ui {
class Button;
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

class LivesSystem;

class AddVitView : public AnimateView {
  public:
    host::Ref<host::ui::Text> timeText, countText, coinText;
    host::Ref<host::ui::Image> progress;
    host::Ref<host::ui::Button> adBtn, coinBtn;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnExitAnimateEnd(std::shared_ptr<BaseContext> context) override;
    void OnDestroy() override;

    void OnCountdownUpdated(std::chrono::seconds timeSpan, int lives);
    void OnCountdownFinished(int lives);
    void OnCoinClick();
    void OnADClick();
    void OnAdReward();

  private:
    LivesSystem* Lives() const;
    bool OnStack() const;  // false once popped, while the closing plays
};

class AddCoinView : public AnimateView {
  public:
    host::Ref<host::ui::Text> adCoinText;
    host::Ref<host::ui::Button> adBtn;
    int adGetCoin = 0;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExitAnimateEnd(std::shared_ptr<BaseContext> context) override;

    void OnADClick();
    void OnAdReward();
};

// Registers both dialogs' templates with the view table.
void RegisterTopUpViews();

}  // namespace brixel
