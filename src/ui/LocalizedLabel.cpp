#include "ui/LocalizedLabel.h"

#include "host/ui/Text.h"

namespace brixel {

LocalizedLabel::LocalizedLabel(const LocalizedLabel& o) : Cloneable(o) {
    text_.replaces = o.text_.replaces;
    // Stored without showing (awake_ is false): the copy shows it when it wakes.
    if (!o.text_.TextID().empty()) text_.RefreshTextID(o.text_.TextID(), {});
}

void LocalizedLabel::Awake() {
    awake_ = true;
    text_.Awake();
}

void LocalizedLabel::SetText(std::string_view text) {
    if (!awake_) return;
    if (auto* label = object().GetComponent<host::ui::Text>()) label->SetText(text);
}

}  // namespace brixel
