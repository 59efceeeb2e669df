#include "flow/SaveFailedNotice.h"

#include <algorithm>

#include "flow/Transition.h"
#include "host/Time.h"
#include "player/PrefsManager.h"
#include "services/ServiceSlot.h"
#include "ui/ContextManager.h"
#include "ui/TipContext.h"
#include "ui/UIType.h"

namespace brixel {
namespace {

struct State {
    bool raised = false;   // a write failed this run
    bool waiting = false;  // to be shown when no switch is under way
    bool up = false;       // shown, and not yet seen to go
    std::weak_ptr<BaseContext> tip;
    double upFor = 0;  // seconds the tip has stood on the stack
    int shown = 0;
};

// A tip closed again and again (each switch closes it) is not put up without end.
constexpr int MAX_SHOWS = 3;

State& S() {
    return ServiceValue<State, struct SaveFailedNoticeTag>();
}

bool OnStack(const std::shared_ptr<BaseContext>& context) {
    const auto& stack = ContextManager::Instance().contexts();
    return context && std::find(stack.begin(), stack.end(), context) != stack.end();
}

// Another tip showing is not pushed aside: the notice waits for it to go.
bool ATipIsUp() {
    const auto& stack = ContextManager::Instance().contexts();
    return std::any_of(stack.begin(), stack.end(),
                       [](const auto& c) { return c->ViewType == &UIType::TipView; });
}

}  // namespace

void SaveFailedNotice::Install() {
    PrefsManager::SetWriteFailedHandler([] { Raise(); });
}

void SaveFailedNotice::Raise() {
    State& s = S();
    if (s.raised) return;
    s.raised = true;
    s.waiting = true;  // shown at the next update: the failing write may be in the middle of a screen change
}

void SaveFailedNotice::Update() {
    State& s = S();
    if (s.up) {
        if (OnStack(s.tip.lock())) {
            s.upFor += host::Time::UnscaledDeltaTime();
            return;
        }
        // Gone: by its own time, or closed before the player could read it (a switch closes
        // every tip; another tip takes the tip's place).
        s.up = false;
        s.tip.reset();
        s.waiting = s.upFor < SECONDS && s.shown < MAX_SHOWS;
    }
    if (!s.waiting || Transition::IsRunning() || ATipIsUp()) return;
    ContextManager& contexts = ContextManager::Instance();
    contexts.PushTip(TEXT, SECONDS);
    auto top = contexts.PeekOrNull();
    s.waiting = false;
    ++s.shown;
    if (top && top->ViewType == &UIType::TipView) {
        s.tip = top;
        s.up = true;
        s.upFor = 0;
    }
}

}  // namespace brixel
