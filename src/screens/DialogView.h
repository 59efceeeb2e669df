#pragma once
// The two-button dialog of a DialogContext, used for the plain dialog (DialogView), the exit and quit
// confirmations (ExitAffirmView) and the item-use confirmation (ItemUseView). The button that closed
// it picks the action; the action runs when the dialog starts to close or after its exit animation
// (the context says which), at most once, and an interstitial may follow the exit animation.
#include <functional>
#include <memory>
#include <optional>

#include "host/Object.h"
#include "ui/AnimateView.h"

namespace host::ui {
class Button;
}

namespace brixel {

class LocalizedLabel;

class DialogView : public AnimateView {
  public:
    host::Ref<host::ui::Button> btnOk;
    host::Ref<host::ui::Button> btnCenter;  // optional
    host::Ref<host::ui::Button> btnClose;   // optional
    host::Ref<LocalizedLabel> txtTitle, txtContent, txtOk, txtCenter;
    std::function<void()> onOk;
    std::function<void()> onCenter;
    bool isOk = false;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnExitAnimateEnd(std::shared_ptr<BaseContext> context) override;

    void OnOkClick();
    void OnCenterClick();

    // The dialog as the view table's template for `type` builds it: a card over a darkened screen
    // with a title, a message, OK and a second button, and a close button in the corner.
    static void Build(host::Object& root, const UIType& type);

  private:
    // What a closing dialog still owes: its chosen action (unless it already ran) and the
    // interstitial, both due when the exit animation ends.
    struct Closing {
        std::function<void()> action;
        bool isShowAD = false;
        bool isExitAnimCall = true;
    };
    void SetButtonsClickable(bool clickable);
    std::function<void()> TakeChosenAction();
    void FinishClosing();

    std::optional<Closing> closing_;
    bool open_ = false;  // on the stack: its buttons may close it
    int entries_ = 0;    // counts OnEnter calls
};

}  // namespace brixel
