#include "screens/GoalAnimations.h"

#include <cmath>
#include <memory>

#include "board/GameUi.h"
#include "board/TileAnimations.h"
#include "host/Animator.h"
#include "host/Assets.h"
#include "host/Time.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "screens/GameView.h"
#include "ui/ScreenArt.h"

namespace brixel {

namespace {

constexpr float PI = 3.14159265f;
constexpr const char* GOAL_ACHIEVED = "GoalAchieved";

// A pop: up to `amount` larger and back, with a small overshoot below rest.
host::ClipPtr PopClip(float length, float amount) {
    return host::AnimationClip::FromCallback(GOAL_ACHIEVED, length, [amount](host::Object& o, float t) {
        auto* pose = o.GetComponent<Tessel::TilePose>();
        if (!pose) return;
        const float k = 1 + amount * std::sin(PI * t) * (1 - 0.6f * t) - 0.06f * std::sin(2 * PI * t) * t;
        pose->Set({}, 0, {k, k});
    });
}

// The shine behind a met goal: it turns, grows and fades out.
host::ClipPtr ShineClip() {
    return host::AnimationClip::FromCallback(GOAL_ACHIEVED, 0.9f, [](host::Object& o, float t) {
        auto* img = o.GetComponent<host::ui::Image>();
        if (img) img->color.a = std::sin(PI * t);
        o.transform().localRotation = 120 * t;
        const float s = 0.6f + 0.8f * t;
        o.transform().localScale = {s, s, 1};
    });
}

void AddPop(host::Object& o, host::ClipPtr clip) {
    if (o.GetComponent<host::Animator>()) return;
    if (!o.GetComponent<Tessel::TilePose>()) o.AddComponent<Tessel::TilePose>();
    auto* a = o.AddComponent<host::Animator>();
    a->AddState("Idle", nullptr);
    a->AddState(GOAL_ACHIEVED, std::move(clip));
    a->AddTriggerTransition("Any State", GOAL_ACHIEVED, GOAL_ACHIEVED);
    a->AddExitTransition(GOAL_ACHIEVED, "Idle");
}

void Fire(host::Object* o) {
    if (!o) return;
    if (auto* a = o->GetComponent<host::Animator>()) a->SetTrigger(GOAL_ACHIEVED);
}

}  // namespace

void GoalAnimState::Update() {
    // The element grows over 0.3 s when a tile lands in it, and is set back when the board says.
    if (target > 1 && grow_ < 0) grow_ = 0;
    if (target <= 1) grow_ = -1;
    float s = 1;
    if (grow_ >= 0) {
        grow_ += host::Time::DeltaTime();
        s = host::mathf::Lerp(1, target, host::mathf::Clamp01(grow_ / 0.3f));
    }
    transform().localScale = {s, s, 1};
}

void AddGoalAnimations(GoalIcon& w) {
    if (!w.root || w.root->GetComponent<GoalAnimState>()) return;
    w.root->AddComponent<GoalAnimState>();
    if (w.icon) {
        host::PicturePtr shinePicture = host::Assets::Resolve("Effects/Shine", {".svg", ".png"})
                                            ? host::LoadPicture("Effects/Shine")
                                            : nullptr;
        const host::Vec2 size = {w.icon->rectTransform().sizeDelta.x * 1.7f,
                                 w.icon->rectTransform().sizeDelta.y * 1.7f};
        // Behind the picture: first among the element's children, on the picture's spot.
        host::ui::Image* shine = art::Picture(w.root, "Shine", shinePicture, {0.5f, 1}, size,
                                              w.icon->rectTransform().anchoredPosition);
        shine->color.a = 0;
        shine->object().transform().SetAsFirstSibling();
        if (!shine->object().GetComponent<host::Animator>()) {
            auto* a = shine->object().AddComponent<host::Animator>();
            a->AddState("Idle", nullptr);
            a->AddState(GOAL_ACHIEVED, ShineClip());
            a->AddTriggerTransition("Any State", GOAL_ACHIEVED, GOAL_ACHIEVED);
            a->AddExitTransition(GOAL_ACHIEVED, "Idle");
        }
        AddPop(w.icon->object(), PopClip(0.45f, 0.3f));
    }
    if (w.tick) AddPop(w.tick->object(), PopClip(0.4f, 0.5f));
    if (w.amount) AddPop(w.amount->object(), PopClip(0.3f, 0.35f));
}

void PlayGoalAnimations(GoalIcon& w, const Tessel::GoalUiElement& e) {
    auto* state = w.root ? w.root->GetComponent<GoalAnimState>() : nullptr;
    if (!state) return;
    state->target = e.scale;
    // What was fired before the icon first showed the element is history, not news.
    if (!state->synced) {
        state->synced = true;
        state->seen = e.triggers.size();
        return;
    }
    for (; state->seen < e.triggers.size(); ++state->seen) {
        if (e.triggers[state->seen] != GOAL_ACHIEVED) continue;
        // The trigger of a met goal goes to the picture and the tick; any other to the count.
        if (e.tickImage && state->seen + 1 == e.triggers.size()) {
            Fire(w.icon ? &w.icon->object() : nullptr);
            Fire(w.tick ? &w.tick->object() : nullptr);
            if (w.root)
                if (host::Transform* shine = w.root->transform().Find("Shine")) Fire(&shine->object());
        } else {
            Fire(w.amount ? &w.amount->object() : nullptr);
        }
    }
}

}  // namespace brixel
