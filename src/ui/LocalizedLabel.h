#pragma once
// The localised text component of the interface: sits next to a UI Text and shows the text of its
// key from the language table, following table loads and language changes.
#include <string_view>

#include "host/Object.h"
#include "ui/LocalizedText.h"

namespace brixel {

class LocalizedLabel : public host::Cloneable<LocalizedLabel, host::Behaviour>, public ILocalizedTextTarget {
  public:
    LocalizedLabel() = default;
    // A copy shows the same key with the same placeholders and wakes on its own.
    LocalizedLabel(const LocalizedLabel& o);

    void Awake() override;
    void SetText(std::string_view text) override;

    LocalizedText& text() { return text_; }
    void TextID(std::string_view key) { text_.TextID(key); }
    const std::string& TextID() const { return text_.TextID(); }

  private:
    LocalizedText text_{this};
    bool awake_ = false;  // a copy is not on its object until it wakes
};

}  // namespace brixel
