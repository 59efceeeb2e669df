#pragma once
// The context stack: every screen and dialog is shown by pushing a context that names its view type,
// and hidden by popping it. A push pauses the view below (when asked), a pop resumes the new top.
// After each change the top view is on the visible interface layer "ForwardUI"; the views below stay
// visible under an overlay or dialog top and move to the hidden "OutUI" under a full-screen top.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/Timer.h"
#include "ui/BaseContext.h"

namespace host {
class Object;
}

namespace brixel {

class BaseView;

class ContextManager {
  public:
    static ContextManager& Instance();
    static void Create();
    static void Reset();

    void Push(std::shared_ptr<BaseContext> next, bool isCallPause = true);
    static void PushContext(std::shared_ptr<BaseContext> next, bool isCallPause = true);
    // Removes the lowest context of that view type, wherever it is, and exits its view; the top view
    // is resumed when `needResume`, also when no context of the type was on the stack.
    void Pop(const UIType& viewType, bool needResume = true);
    // From the top down, pops (with resume) every context whose view type is not kept.
    void PopAll(std::span<const UIType* const> keep = {});
    void PopAll(std::initializer_list<const UIType*> keep) { PopAll(std::span(keep.begin(), keep.size())); }
    std::shared_ptr<BaseContext> PeekOrNull() const;

    // A tip replaces the visible one; it never pauses the view below.
    void PushTip(std::string_view text, float duration);
    void PushGameTip(std::string_view text, float duration);
    void PushTipDebug(std::string_view text, float duration) { PushTip(text, duration); }
    // A 2 s tip saying the network failed, with the message after ":" when there is one.
    void HintNetError(std::string_view message = {});
    void SetBanner(bool) {}

    const std::vector<std::shared_ptr<BaseContext>>& contexts() const { return _contextStack; }
    // The built view showing a context, or null.
    static BaseView* ViewOf(const BaseContext& context);
    void RefreshLayer();

    const int FORWARD_UI_LAYER;
    const int OUTUI;
    std::shared_ptr<BaseContext> popPreContext;
    host::Timer _timer;

    // Cancels the pending timer while there is still an engine to cancel it in.
    ~ContextManager();

  private:
    ContextManager();
    void PushTipOf(const UIType& viewType, std::string_view text, float duration);

    std::vector<std::shared_ptr<BaseContext>> _contextStack;
};

}  // namespace brixel
