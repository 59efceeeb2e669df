#pragma once
// The transient tip (TipView, GameTipView): a strip with a line of text (a text wider than the
// screen wraps to more lines) that fades in, stays for the tip's duration and fades out. A new tip replaces a
// visible one (the context stack pops the old tip first, and this one view shows the new).
#include <memory>

#include "host/Object.h"
#include "ui/AnimateView.h"

namespace host::ui {
class CanvasGroup;
class ContentSizeFitter;
class Text;
}  // namespace host::ui

namespace brixel {

class TipContext;

class TipView : public AnimateView {
  public:
    // The display time starts this long after the tip was shown, once it has faded in.
    static constexpr float START_DELAY = 0.15f;
    // The widest text, and the height of one line's box, in canvas units (the screen is 1080 wide).
    static constexpr float MAX_TEXT_WIDTH = 860;
    static constexpr float TEXT_HEIGHT = 90;

    host::Ref<host::ui::Text> contextTxt;
    host::Ref<host::ui::CanvasGroup> canvasGroup;
    host::Ref<host::Object> panel;
    host::Ref<host::ui::ContentSizeFitter> fitter;
    float showTime = 0;
    bool isStart = false;

    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnExitAnimateEnd(std::shared_ptr<BaseContext> context) override;
    void Update() override;

    static void Build(host::Object& root);

  private:
    void FitText(host::ui::Text& text);
    host::Task StartDisplayTime();
    std::shared_ptr<TipContext> tip_;
    host::TaskId startTask_ = 0;
};

}  // namespace brixel
