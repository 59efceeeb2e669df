/*
 * Turns a press into the USE_ITEM message, with a confirmation dialog in between while the hint
 * flag is set.
 */
#include "screens/BtnUseItem.h"

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/ui/Button.h"
#include "player/GameData.h"
#include "ui/DialogContext.h"

namespace brixel {

void BtnUseItem::Start() {
    if (host::ui::Button* button = btn.Get()) button->onClick.Add([this] { UseItem(); });
}

void BtnUseItem::UseItem() {
    if (GameData::HasUseItemHint()) {
        host::Ref<BtnUseItem> self(this);
        DialogContext::PushDialog(
            "", "",
            [self] {
                // The flag is cleared first; otherwise the repeated UseItem() would push the
                // dialog again.
                GameData::SetHasUseItemHint(false);
                if (self) self->UseItem();
            },
            nullptr, false, &UIType::ItemUseView);
        return;
    }
    Message::Send(MsgType::USE_ITEM);
}

}  // namespace brixel
