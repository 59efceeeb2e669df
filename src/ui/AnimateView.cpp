/*
 * Turns the stack's callbacks into animator states and reports when each state has run its length.
 * The four lifecycle overrides go through SetAnimatorState, which plays the state and either
 * starts a timer for the clip's length or, with no length, goes straight to AnimateEnd; that picks
 * the end hook from the state name. All states share animatorTimer, so starting one drops the
 * pending end of the one before. OnInit has to run first, as it finds the animator and its layer.
 */
#include "ui/AnimateView.h"

#include <algorithm>
#include <exception>

#include "host/Engine.h"
#include "host/Log.h"
#include "ui/AudioManager.h"
#include "ui/ContextManager.h"

namespace brixel {
namespace {

// Sub-animations are decoration: one that fails must not stop the others or the view.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        host::Log::Error("AnimateView {} error: {}", what, e.what());
    } catch (...) {
        host::Log::Error("AnimateView {} error: unknown exception", what);
    }
}

// The manager is fetched after the wait, because it can be gone by then if the application quits
// during the delay.
host::Task PlayLater(float delay, eAudioId id) {
    co_await host::WaitSeconds(delay);
    if (auto* audio = AudioManager::Instance()) audio->PlayOneShot(id);
}

}  // namespace

void AnimateView::OnInit() {
    BaseView::OnInit();
    if (!_animator) _animator = object().GetComponentInChildren<host::Animator>(true);
    if (host::Animator* animator = _animator.Get()) {
        clips = animator->clips();
        // A negative index is raised to 0, so HasState is asked about layer 0 instead.
        animatorLayer = std::max(0, animator->GetLayerIndex(host::Animator::BASE_LAYER));
        exitAnimationLength = animator->GetClipLength("OnExit");
    }
}

void AnimateView::OnEnter(std::shared_ptr<BaseContext> context) {
    mContext = context;
    BaseView::OnEnter(context);
    PlayFlyInAudio();
    // With no clip to wait for, OnEnterAnimateEnd runs inside this call, before the sub-animations
    // below are told to enter. OnExit has the same order.
    SetAnimatorState(context, "OnEnter");
    for (auto& anim : anims)
        if (ViewAnimation* a = anim.Get()) Guarded("OnEnter", [a] { a->OnEnter(); });
}

void AnimateView::OnExit(std::shared_ptr<BaseContext> context) {
    BaseView::OnExit(context);
    PlayFlyOutAudio(FLY_OUT_DELAY);
    SetAnimatorState(context, "OnExit");
    for (auto& anim : anims)
        if (ViewAnimation* a = anim.Get()) Guarded("OnExit", [a] { a->OnExit(); });
}

void AnimateView::OnPause(std::shared_ptr<BaseContext> context) {
    SetAnimatorState(context, "OnPause");
}

void AnimateView::OnResume(std::shared_ptr<BaseContext> context) {
    mContext = context;
    SetAnimatorState(context, "OnResume");
}

void AnimateView::UIPopSelf(const UIType& viewType) {
    ContextManager::Instance().Pop(viewType, true);
}

void AnimateView::SetAnimatorState(std::shared_ptr<BaseContext> context, std::string_view stateName) {
    // Comes first so that an interrupted state cannot report its end later: a view popped while
    // entering gets only the exit hook.
    ResetTimer();
    float duration = 0;
    host::Animator* animator = _animator.Get();
    if (animator != nullptr && animator->HasState(animatorLayer, stateName)) {
        // The length is looked up by a clip named like the state. If there is none it is 0, so the
        // state still plays but its end is reported at once.
        duration = animator->GetClipLength(stateName);
        animator->Play(stateName, -1, 0);
        animator->Advance(0);
    }
    if (duration > 0) {
        // The name is copied into a string because the view passed in may not outlive this call,
        // and the captured shared_ptr keeps the context alive until the timer fires.
        animatorTimer = host::Timer::Register(
            duration, [this, context, name = std::string(stateName)] { AnimateEnd(context, name); }, {},
            false, false, this);
    } else {
        AnimateEnd(std::move(context), std::string(stateName));
    }
}

void AnimateView::AnimateEnd(std::shared_ptr<BaseContext> context, const std::string& stateName) {
    // "Open" and "Close" share the enter and exit hooks, for callers that pass those names to
    // SetAnimatorState themselves.
    if (stateName == "OnEnter" || stateName == "Open") {
        OnEnterAnimateEnd(std::move(context));
    } else if (stateName == "OnPause") {
        OnPauseAnimateEnd(std::move(context));
    } else if (stateName == "OnResume") {
        OnResumeAnimateEnd(std::move(context));
    } else if (stateName == "OnExit" || stateName == "Close") {
        OnExitAnimateEnd(std::move(context));
    } else {
        // A state with another name may have played, but no end hook follows it.
        host::Log::Warn("SetAnimatorState failured:{} {}", animatorLayer, stateName);
    }
}

float AnimateView::PlayAnimation(std::string_view stateName, int layer, float normalizedTime) {
    host::Animator* animator = _animator.Get();
    if (animator == nullptr) return 0;
    animator->Play(stateName, layer, normalizedTime);
    return animator->GetClipLength(stateName);
}

host::TweenHandle AnimateView::PlayBreathAnim(host::Object* root, float timeScale) {
    if (root == nullptr) {
        host::Log::Warn("PlayBreathAnim error: ,rootTf is null");
        return {};
    }
    return host::Tweens::Scale(root->transform(), 1.1f, 1.0f)
        .SetLoops(-1, host::LoopType::Yoyo)
        .SetTimeScale(timeScale);
}

void AnimateView::PlayFlyInAudio() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOneShot(eAudioId::audio_pause_in);
}

void AnimateView::PlayFlyOutAudio() {
    if (auto* audio = AudioManager::Instance()) audio->PlayOneShot(eAudioId::audio_pause_out);
}

void AnimateView::PlayFlyInAudio(float delay) {
    StartTask(PlayLater(delay, eAudioId::audio_pause_in));
}

void AnimateView::PlayFlyOutAudio(float delay) {
    StartTask(PlayLater(delay, eAudioId::audio_pause_out));
}

void AnimateView::ResetTimer() {
    animatorTimer.Cancel();
}

}  // namespace brixel
