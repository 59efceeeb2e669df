#pragma once
// The two-button dialog and the exit confirmations, as contexts of the context stack.
#include <functional>
#include <string>
#include <string_view>

#include "ui/BaseContext.h"

namespace brixel {

class DialogContext : public BaseContext {
  public:
    DialogContext(const UIType& viewType, std::string title, std::string content, bool isShowAD,
                  std::function<void()> onOk, std::function<void()> onCenter);

    std::string title;  // text keys
    std::string content;
    bool isShowAD = false;  // an interstitial after the dialog has closed
    std::string okText = "确定";
    std::string centerText = "取消";
    std::function<void()> onOk;
    std::function<void()> onCenter;
    bool hasCloseBtn = true;
    bool isExitAnimCall = true;  // run the chosen action after the exit animation
    bool isNoHideAnim = false;
    // An exit confirmation is open; the flag outlives views and scenes, a test run starts without it.
    static bool& isOpenExit();

    static void PushDialog(std::string title, std::string content, std::function<void()> ok,
                           std::function<void()> center, bool isShowAd, const UIType* viewType = nullptr);
    // The board's exit confirmation ("GAME_HOME"): OK goes home.
    static void PushExitAffirm(std::string_view source, std::function<void()> ok = {});
    // The quit confirmation outside the board: OK quits the application.
    static void PushQuitAffirm();
};

}  // namespace brixel
