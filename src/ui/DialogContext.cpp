/*
 * Packs a question, its button texts and its two actions into a context and pushes it on the
 * ContextManager, pausing the view below. The board's confirmation also pauses play and raises a
 * shared flag before the push; each of its two actions must undo both. The quit confirmation
 * touches neither.
 */
#include "ui/DialogContext.h"

#include <memory>

#include "core/Message.h"
#include "core/MsgType.h"
#include "core/Navigation.h"
#include "host/Engine.h"
#include "host/Services.h"
#include "services/ServiceSlot.h"
#include "ui/ContextManager.h"

namespace brixel {

bool& DialogContext::isOpenExit() {
    // The tag type sets this flag apart from other bool values kept as services.
    return ServiceValue<bool, struct ExitOpenTag>();
}

DialogContext::DialogContext(const UIType& viewType, std::string title, std::string content, bool isShowAD,
                             std::function<void()> onOk, std::function<void()> onCenter)
    : BaseContext(viewType),
      title(std::move(title)),
      content(std::move(content)),
      isShowAD(isShowAD),
      onOk(std::move(onOk)),
      onCenter(std::move(onCenter)) {}

void DialogContext::PushDialog(std::string title, std::string content, std::function<void()> ok,
                               std::function<void()> center, bool isShowAd, const UIType* viewType) {
    auto dialog =
        std::make_shared<DialogContext>(viewType ? *viewType : UIType::DialogView, std::move(title),
                                        std::move(content), isShowAd, std::move(ok), std::move(center));
    // Turns off the default, so the chosen action does not wait for the exit animation.
    dialog->isExitAnimCall = false;
    ContextManager::PushContext(std::move(dialog), true);
}

void DialogContext::PushExitAffirm(std::string_view source, std::function<void()> ok) {
    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
    isOpenExit() = true;
    // Owns a copy of `source`, since the caller's string may be gone when the button is pressed.
    // Play is resumed and the flag cleared before GoHome; `ok` runs last and is tested because
    // calling an empty std::function throws.
    auto onOk = [source = std::string(source), ok = std::move(ok)] {
        Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
        isOpenExit() = false;
        Navigation::Instance().GoHome(source);
        if (ok) ok();
    };
    // Also run when the dialog goes without a choice (a scene change clears the stack), so the back
    // key is never left blocked.
    auto onCenter = [] {
        isOpenExit() = false;
        Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
    };
    auto dialog = std::make_shared<DialogContext>(UIType::ExitAffirmView, "LB_DIALOG_EXITAFFIRM_TITLE",
                                                  "LB_DIALOG_EXITAFFIRM_CONTEXT", true, std::move(onOk),
                                                  std::move(onCenter));
    dialog->okText = "LB_DIALOG_EXITAFFIRM_BTN_OK";
    dialog->centerText = "LB_DIALOG_EXITAFFIRM_BTN_CENTER";
    // Without a close button the choice is between the two actions, both of which resume play.
    dialog->hasCloseBtn = false;
    dialog->isExitAnimCall = false;
    dialog->isNoHideAnim = true;
    ContextManager::PushContext(std::move(dialog), true);
}

void DialogContext::PushQuitAffirm() {
    auto quit = [] {
        // Looks the engine up when pressed, not when the dialog is made; with no engine the press
        // does nothing.
        if (host::Engine* engine = host::Engine::CurrentOrNull()) engine->RequestQuit();
    };
    // Shares its view type with the board's confirmation, so Push keeps the first one, actions
    // included, if either is pushed while the other is on top. The null center action becomes an
    // empty function, which must be tested before a call.
    auto dialog = std::make_shared<DialogContext>(UIType::ExitAffirmView, "退出游戏", "确定退出游戏吗？",
                                                  false, std::move(quit), nullptr);
    dialog->okText = "退出游戏";
    dialog->centerText = "继续游戏";
    ContextManager::PushContext(std::move(dialog), true);
}

}  // namespace brixel
