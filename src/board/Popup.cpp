#include "board/Popup.h"

#include "board/BaseScene.h"
#include "host/Task.h"

namespace Tessel {
namespace {

host::Task DestroyAfter(host::Ref<host::Object> object, float seconds) {
    co_await host::WaitSeconds(seconds);
    if (object) host::Destroy(object.Get());
}

}  // namespace

void Popup::Awake() {
    if (!animator) animator = object().GetComponentInChildren<host::Animator>(true);
}

void Popup::Start() {
    onOpen();
}

void Popup::OnDestroy() {
    onDestroy();
}

void Popup::Close() {
    // A second close (a double tap on the close button) would take the popup below off the stack.
    if (closing_) return;
    closing_ = true;
    onClose();
    if (BaseScene* scene = parentScene.Get()) scene->ClosePopup(this);
    if (host::Animator* a = animator.Get()) {
        if (a->HasState(0, "Close")) a->Play("Close");
    }
    if (object().activeInHierarchy()) StartTask(DestroyAfter(&object(), CLOSE_DESTROY_DELAY));
}

}  // namespace Tessel
