/*
 * Shows one tip at a time and takes it off the context stack when its time is up. OnEnter clears
 * what the last tip left, fits the strip to the text and starts a short wait; when the wait ends,
 * isStart lets Update count the display time and pop the view. OnExit stops the wait and the
 * count, and OnExitAnimateEnd hides the view and then calls the tip's completed callback. A
 * startTask_ of 0 means that no wait is pending.
 */
#include "screens/TipView.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Time.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/ScreenArt.h"
#include "ui/TipContext.h"

namespace brixel {

using namespace host;
using namespace host::ui;

void TipView::OnEnter(std::shared_ptr<BaseContext> context) {
    isStart = false;
    // A wait left over from the last tip would set isStart too early and cut the new tip's time
    // short.
    if (startTask_) Engine::Current().tasks().Stop(startTask_);
    startTask_ = 0;
    // The last tip's exit disabled the animator; the entry clip needs it running.
    if (Animator* animator = _animator.Get()) animator->SetEnabled(true);
    AnimateView::OnEnter(context);
    tip_ = std::dynamic_pointer_cast<TipContext>(context);
    if (!tip_) Log::Error("TipView {}: shown without a tip context", source);
    // Matches the first key of the "OnEnter" clip, so the strip starts out clear.
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
    if (Text* text = contextTxt.Get()) {
        text->SetText(tip_ ? tip_->content : std::string());
        FitText(*text);
    }
    SetActive(true);
    // The strip takes the width of the new text before it is drawn.
    if (Object* p = panel.Get()) RunLayout(*p);
    // The id is kept so that an exit or a new entry can cancel the wait.
    startTask_ = StartTask(StartDisplayTime());
}

void TipView::FitText(Text& text) {
    Object* strip = panel.Get();
    auto* row = strip ? strip->GetComponent<HorizontalLayoutGroup>() : nullptr;
    auto* stripRect = strip ? strip->GetComponent<RectTransform>() : nullptr;
    ContentSizeFitter* stripFitter = fitter.Get();
    if (!row || !stripRect || !stripFitter) return;
    // Wrapping must be off while measuring, so that the width is that of the whole text on one
    // line.
    text.wrap = false;
    const bool wide = text.PreferredWidth() > MAX_TEXT_WIDTH;
    // A short text keeps its one line and the strip takes its width; a longer one wraps inside a
    // strip of the widest size, which grows in height to hold its lines.
    text.wrap = wide;
    // For a wide text the layout and the fitter must leave the widths alone, since they are set by
    // hand below. A text of 900 is wrapped at 860 in a strip of 860 + 60 + 60 = 980.
    row->childControlWidth = !wide;
    stripFitter->horizontalFit = wide ? FitMode::Unconstrained : FitMode::PreferredSize;
    RectTransform& textRect = text.rectTransform();
    if (wide) {
        textRect.sizeDelta.x = MAX_TEXT_WIDTH;
        // Measured after the width is set, because the height of wrapped text depends on it. The
        // result is never less than one line's box.
        textRect.sizeDelta.y = std::max(TEXT_HEIGHT, text.PreferredHeight());
        stripRect->sizeDelta.x = MAX_TEXT_WIDTH + row->padding.left + row->padding.right;
    } else {
        textRect.sizeDelta.y = TEXT_HEIGHT;
    }
    // The strip's height is always set by hand: one line gives 90 + 20 + 20 = 130, the size that
    // Build starts with.
    stripRect->sizeDelta.y = textRect.sizeDelta.y + row->padding.top + row->padding.bottom;
}

Task TipView::StartDisplayTime() {
    co_await WaitSeconds(START_DELAY);
    // The wait is over, so the id is cleared; OnExit then has no finished task to stop.
    startTask_ = 0;
    showTime = float(Time::TimeSinceLevelLoad());
    isStart = true;
}

void TipView::Update() {
    if (!isStart || !tip_) return;
    // With a showTime of 10 and a duration of 2, at 11.5 there is 0.5 left and a step is requested
    // within that time; from 12 on the tip is popped.
    if (const float left = showTime + tip_->duraction - float(Time::TimeSinceLevelLoad()); left > 0) {
        if (Engine* engine = Engine::CurrentOrNull())
            engine->RequestStepWithin(left);  // wakes a still window
        return;
    }
    // Cleared before the pop, so later updates during the fade-out do not pop a second time.
    isStart = false;
    UIPopSelf();
}

void TipView::OnExit(std::shared_ptr<BaseContext> context) {
    // Plays "OnExit"; the view hides when it ends.
    AnimateView::OnExit(context);
    // A tip can also be popped from outside, even during the start delay, so both the count and
    // the wait are ended here.
    isStart = false;
    if (startTask_) Engine::Current().tasks().Stop(startTask_);
    startTask_ = 0;
}

void TipView::OnExitAnimateEnd(std::shared_ptr<BaseContext>) {
    SetActive(false);
    // The tip is taken out of the member before its callback runs, because the callback may show
    // another tip in this same view and so set tip_ again. The local pointer keeps the old context
    // alive through the call.
    std::shared_ptr<TipContext> gone = std::move(tip_);
    tip_.reset();
    if (Animator* animator = _animator.Get()) animator->SetEnabled(false);
    if (gone && gone->completed) gone->completed();
}

void TipView::Build(Object& root) {
    // Presses go through to the screen below: a tip never blocks the game.
    auto* group = root.AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;

    Object* strip =
        &art::Panel(&root, "Panel", "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, TEXT_HEIGHT + 40}, {0, 260})
             ->object();
    auto* row = strip->AddComponent<HorizontalLayoutGroup>();
    row->padding = {60, 60, 20, 20};
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = true;
    // FitText sets the text's height itself, so the layout must not control it.
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    auto* fitter = strip->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;

    Text* text =
        art::Label(strip, "Content", "", 50, art::TEXT_LIGHT, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, TEXT_HEIGHT});
    text->wrap = false;

    auto* animator = root.AddComponent<Animator>();
    // Makes a track that drives the CanvasGroup's alpha. It is given no child path, unlike the
    // scale track for "Panel": the whole tip fades while only the strip grows.
    auto alpha = [](std::vector<Keyframe> keys) {
        return AnimationTrack::Custom(
            [](Object& o, float a) {
                if (auto* g = o.GetComponent<CanvasGroup>()) g->alpha = a;
            },
            std::move(keys));
    };
    animator->AddState("Idle", AnimationClip::Keyframed("Idle", 0, {}));
    // Full opacity comes at 0.15 seconds, the same as START_DELAY; change the two together.
    animator->AddState("OnEnter",
                       AnimationClip::Keyframed("OnEnter", 0.2f,
                                                {alpha({{0, 0}, {0.15f, 1}}),
                                                 AnimationTrack::Scale({{0, 0.8f}, {0.2f, 1}}, "Panel")}));
    animator->AddState("OnExit", AnimationClip::Keyframed("OnExit", 0.25f, {alpha({{0, 1}, {0.25f, 0}})}));

    auto* view = root.AddComponent<TipView>();
    view->contextTxt = text;
    view->canvasGroup = group;
    view->panel = strip;
    view->fitter = fitter;
}

}  // namespace brixel
