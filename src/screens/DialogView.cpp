/*
 * Takes a dialog from its push to the settling of what it owes. OnEnter copies texts and actions
 * from the context; a press records the choice in isOk and pops the view, which leads to OnExit.
 * There the chosen action runs at once or waits in closing_ until OnExitAnimateEnd hides the view
 * and calls FinishClosing. The same view can be entered again while it is still closing, so the
 * order of these steps matters.
 */
#include "screens/DialogView.h"

#include <utility>

#include "ads/AdTool.h"
#include "host/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "ui/DialogArt.h"
#include "ui/DialogContext.h"
#include "ui/LocalizedLabel.h"

namespace brixel {

using namespace host;
using namespace host::ui;

void DialogView::OnInit() {
    AnimateView::OnInit();
    if (Button* ok = btnOk.Get()) ok->onClick.Add([this] { OnOkClick(); });
    if (Button* center = btnCenter.Get()) center->onClick.Add([this] { OnCenterClick(); });
    // The corner button shares the centre handler, so closing the dialog there runs onCenter.
    if (Button* close = btnClose.Get()) close->onClick.Add([this] { OnCenterClick(); });
}

void DialogView::OnEnter(std::shared_ptr<BaseContext> context) {
    // Pushed again before the last dialog's exit animation ended: settle what that one still owes.
    FinishClosing();
    // Lets OnExit notice that the action it ran has entered this view again.
    ++entries_;
    auto dialog = std::dynamic_pointer_cast<DialogContext>(context);
    if (!dialog) Log::Error("DialogView {}: shown without a dialog context", source);
    if (dialog) {
        // An empty key keeps the template's own text (the item-use dialog has its own).
        if (LocalizedLabel* t = txtTitle.Get()) t->TextID(dialog->title);
        if (LocalizedLabel* t = txtContent.Get()) t->TextID(dialog->content);
        if (LocalizedLabel* t = txtOk.Get()) t->TextID(dialog->okText);
        if (LocalizedLabel* t = txtCenter.Get()) t->TextID(dialog->centerText);
        Log::Info("{} {}", dialog->okText, dialog->centerText);
    }
    // Copies: a push of the same dialog class re-enters this context, which must still carry them.
    onOk = dialog ? dialog->onOk : nullptr;
    onCenter = dialog ? dialog->onCenter : nullptr;
    // Until OK is pressed the choice is the second button, so a dialog popped in some other way
    // runs onCenter.
    isOk = false;
    open_ = true;
    SetButtonsClickable(true);
    SetActive(true);
    if (Button* close = btnClose.Get()) close->object().SetActive(!dialog || dialog->hasCloseBtn);
    AnimateView::OnEnter(context);
}

void DialogView::OnOkClick() {
    // A press after the dialog has begun to leave is ignored, so one dialog pops the stack once.
    if (!open_) return;
    isOk = true;
    UIPopSelf();
}

void DialogView::OnCenterClick() {
    if (!open_) return;
    isOk = false;
    UIPopSelf();
}

void DialogView::OnExit(std::shared_ptr<BaseContext> context) {
    open_ = false;
    SetButtonsClickable(false);
    auto dialog = std::dynamic_pointer_cast<DialogContext>(context);
    // Without a dialog context there is no action and no interstitial; the closing simply waits
    // for the animation.
    const bool afterAnimation = !dialog || dialog->isExitAnimCall;
    const bool hideNow = dialog && dialog->isNoHideAnim;
    std::function<void()> action = TakeChosenAction();
    // Run at once, or kept for the end of the closing animation.
    std::function<void()> runNow;
    // The exchange leaves action empty, so closing_ holds nothing to run a second time, though it
    // may still owe the interstitial.
    if (!afterAnimation) runNow = std::exchange(action, nullptr);
    // Set before the base class starts the exit, so the debt is in place whenever the animation's
    // end is reported.
    closing_ = Closing{std::move(action), dialog && dialog->isShowAD, afterAnimation};
    // If entries_ is 3 here and the action pushes this view again, it becomes 4 and the hide below
    // is skipped, keeping the new dialog visible.
    const int entry = entries_;
    AnimateView::OnExit(context);
    if (runNow) runNow();
    // Unless the action opened this view again for another dialog.
    if (hideNow && entry == entries_) SetActive(false);
}

void DialogView::OnExitAnimateEnd(std::shared_ptr<BaseContext>) {
    // Hidden before the action runs: an action that opens this view again would otherwise have its
    // new dialog hidden.
    SetActive(false);
    FinishClosing();
}

void DialogView::SetButtonsClickable(bool clickable) {
    for (Button* b : {btnOk.Get(), btnCenter.Get(), btnClose.Get()})
        if (b) b->interactable = clickable;
}

// Moves out the chosen action and clears both, so neither can run later and what the other one
// captured is released.
std::function<void()> DialogView::TakeChosenAction() {
    std::function<void()> chosen = isOk ? std::move(onOk) : std::move(onCenter);
    onOk = nullptr;
    onCenter = nullptr;
    return chosen;
}

void DialogView::FinishClosing() {
    if (!closing_) return;
    Closing closing = std::move(*closing_);
    // Emptied before the action runs. The action may push this dialog again, and the
    // FinishClosing() in OnEnter must then find nothing, or the action would run twice.
    closing_.reset();
    if (closing.isShowAD) {
        // The action travels with the ad request as its callback instead of running here.
        AdTool::Instance().ShowIntAd(AdTool::IntType::Type2, source, [action = std::move(closing.action)] {
            if (action) action();
        });
    } else if (closing.action) {
        closing.action();
    }
}

// ---------------------------------------------------------------------------------------------
// Template

namespace {

struct DefaultTexts {
    const char* title;
    const char* content;
};

// Types are compared by address, so only the UIType objects themselves match; a copy would get the
// plain alert texts.
DefaultTexts DefaultsOf(const UIType& type) {
    if (&type == &UIType::ExitAffirmView)
        return {"LB_DIALOG_EXITAFFIRM_TITLE", "LB_DIALOG_EXITAFFIRM_CONTEXT"};
    if (&type == &UIType::ItemUseView) return {"LB_ITEM_USE_TITLE", "LB_ITEM_USE_CONTENT"};
    return {"LB_COMMONT_ALERT", ""};
}

}  // namespace

void DialogView::Build(Object& root, const UIType& type) {
    dialogart::Backdrop(root);
    Object* card = dialogart::Card(root, {880, 660}, {0, 40});
    const DefaultTexts texts = DefaultsOf(type);

    Text* title = dialogart::Ribbon(*card, "");
    Text* content =
        art::Label(card, "Content", "", 50, art::TEXT_DARK, {0, 0}, {1, 1}, {-140, -360}, {0, 40});
    content->wrap = true;
    content->lineSpacing = 1.15f;

    Text* centerLabel = nullptr;
    Text* okLabel = nullptr;
    // The leaving dialogs lay out their buttons as the board's leave popup does: the way out on the
    // left in orange, staying on the right in green.
    const bool leaving = &type == &UIType::ExitAffirmView;
    // The two buttons swap sides for a leaving dialog: centre at +190 and OK at -190, otherwise
    // centre at -190 and OK at +190.
    Button* center =
        art::MakeButton(card, "BtnCenter", "", leaving ? art::ButtonStyle::Green : art::ButtonStyle::Blue,
                        {0.5f, 0}, {340, 140}, {leaving ? 190.0f : -190.0f, 120}, &centerLabel);
    Button* ok =
        art::MakeButton(card, "BtnOk", "", leaving ? art::ButtonStyle::Orange : art::ButtonStyle::Green,
                        {0.5f, 0}, {340, 140}, {leaving ? -190.0f : 190.0f, 120}, &okLabel);
    Button* close = dialogart::CloseButton(*card);

    auto* animator = root.AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}));
    animator->AddState("OnEnter", dialogart::PopInClip("OnEnter"));
    animator->AddState("OnExit", dialogart::PopOutClip("OnExit"));

    auto* view = root.AddComponent<DialogView>();
    view->btnOk = ok;
    view->btnCenter = center;
    view->btnClose = close;
    // These keys are the starting texts, which stay when the context passes an empty key.
    view->txtTitle = dialogart::Localize(*title, texts.title);
    view->txtContent = dialogart::Localize(*content, texts.content);
    view->txtOk = dialogart::Localize(*okLabel, "确定");
    view->txtCenter = dialogart::Localize(*centerLabel, "取消");
}

}  // namespace brixel
