/*
 * Finds or creates the check-in component on the puzzle manager, and lets two map widgets poll it
 * each frame. LoginSystem::Instance caches the component in a shared slot; the button and the red
 * dot go through it and accept null while no manager exists. The wheel's dot bypasses it and reads
 * the player record.
 */
#include "config/LoginSystem.h"

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/ui/CanvasGroup.h"
#include "player/GameData.h"
#include "services/ServiceSlot.h"

namespace brixel {

LoginSystem* LoginSystem::Instance() {
    // Asked for every frame by the map's buttons: the search of the scenes by name is done once.
    host::Ref<LoginSystem>& known = ServiceValue<host::Ref<LoginSystem>>();
    // A component whose object is about to be destroyed is passed over, and the search below
    // replaces the cached reference.
    if (LoginSystem* system = known.Get(); system && !system->object().destroyPending()) return system;
    host::Object* manager = host::Object::Find("BrixelManager");
    // Nothing is cached here, so the next call searches again and finds a manager created in the
    // meantime.
    if (manager == nullptr) return nullptr;
    LoginSystem* system = manager->GetComponent<LoginSystem>();
    if (!system) system = manager->AddComponent<LoginSystem>();
    known = host::Ref<LoginSystem>(system);
    return system;
}

void LoginSystem::RequestData() {
    if (!isRequesting) isRequesting = true;
}

// The listener is bound to this instance, so OnDestroy has to remove it with the same method and
// message type, or the message would reach a destroyed object.
void LoginSystem::Awake() {
    Message::AddListener<&LoginSystem::OnTomorrowComming>(MsgType::TOMORROW_COMMING, this);
}

void LoginSystem::OnDestroy() {
    Message::RemoveListener<&LoginSystem::OnTomorrowComming>(MsgType::TOMORROW_COMMING, this);
}

void ButtonLoginReward::Update() {
    LoginSystem* system = LoginSystem::Instance();
    if (system != nullptr && system->HasCheckInComplete()) {
        host::Destroy(&object());
        return;
    }
    const bool loaded = system != nullptr && system->IsLoadingSuccess();
    host::ui::CanvasGroup* fade = group.Get();
    if (fade == nullptr) return;
    const float alpha = loaded ? 1.0f : 0.0f;
    // Alpha doubles as the record of the last state applied: the two input flags are written only
    // when it changes, so code that sets alpha elsewhere must keep them in step.
    if (fade->alpha != alpha) {
        fade->alpha = alpha;
        fade->interactable = loaded;
        fade->blocksRaycasts = loaded;
    }
}

bool RedDotHint::ShouldShow(HintType type) {
    switch (type) {
        case HintType::CheckIn: {
            LoginSystem* system = LoginSystem::Instance();
            return system != nullptr && system->HasCheckIn();
        }
        case HintType::Wheel:
            return GameData::TodayLuckyCount() > 0;
    }
    // Reached when the value is neither enumerator, for instance a bad number in scene data; no
    // dot is shown.
    return false;
}

void RedDotHint::Update() {
    if (red) red->SetActive(ShouldShow(type));
}

}  // namespace brixel
