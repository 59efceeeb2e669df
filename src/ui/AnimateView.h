#pragma once
// A view whose lifecycle plays animator states: "OnEnter", "OnExit", "OnPause", "OnResume". When a
// state's clip has played, the matching ...AnimateEnd call follows. Screens built on it typically show
// themselves in OnEnter and hide themselves in OnExitAnimateEnd, so a popped screen stays visible
// while its exit animation plays.
#include <string_view>
#include <vector>

#include "host/Animator.h"
#include "host/Timer.h"
#include "host/Tween.h"
#include "ui/BaseView.h"

namespace brixel {

// A sub-animation of a view (a panel sliding in, a glow), told when the view enters and exits.
class ViewAnimation : public host::Behaviour {
  public:
    virtual void OnEnter() {}
    virtual void OnExit() {}
};

class AnimateView : public BaseView {
  public:
    static constexpr float FLY_OUT_DELAY = 0.1f;

    host::Ref<host::Animator> _animator;
    std::vector<host::ClipPtr> clips;
    host::Timer animatorTimer;
    int animatorLayer = 0;
    float exitAnimationLength = 0;
    std::vector<host::Ref<ViewAnimation>> anims;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnPause(std::shared_ptr<BaseContext> context) override;
    void OnResume(std::shared_ptr<BaseContext> context) override;
    using BaseView::UIPopSelf;
    // Pops without deactivating: the exit animation still has to play.
    void UIPopSelf(const UIType& viewType) override;

    virtual void OnEnterAnimateEnd(std::shared_ptr<BaseContext>) {}
    virtual void OnPauseAnimateEnd(std::shared_ptr<BaseContext>) {}
    virtual void OnResumeAnimateEnd(std::shared_ptr<BaseContext>) {}
    virtual void OnExitAnimateEnd(std::shared_ptr<BaseContext>) {}

    void SetAnimatorState(std::shared_ptr<BaseContext> context, std::string_view stateName);
    // Plays a state and gives the length of the clip of that name (0 without one).
    float PlayAnimation(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Scales the object up to 1.1 and back in 1 s each way, for ever, at the given time scale.
    // Returns the tween, an empty handle without an object.
    host::TweenHandle PlayBreathAnim(host::Object* root, float timeScale = 1);
    void PlayFlyInAudio();
    void PlayFlyOutAudio();
    void PlayFlyInAudio(float delay);
    void PlayFlyOutAudio(float delay);
    void ResetTimer();

  private:
    void AnimateEnd(std::shared_ptr<BaseContext> context, const std::string& stateName);
};

}  // namespace brixel
