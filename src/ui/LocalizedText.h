#pragma once
// A text element that shows the text of a key from the language table and follows it: when the table
// arrives after the element woke, and whenever the language changes.
#include <span>
#include <string>
#include <string_view>

#include "core/LangProxy.h"

namespace brixel {

// Whatever shows the text; the UI text element implements it.
class ILocalizedTextTarget {
  public:
    virtual ~ILocalizedTextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
};

class LocalizedText {
  public:
    explicit LocalizedText(ILocalizedTextTarget* label) : _label(label) {}
    ~LocalizedText();
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    // Called once when the element wakes: starts listening, and shows the key at once if the table
    // is already there.
    void Awake();

    // An empty key is ignored; any other is stored and shown.
    void TextID(std::string_view key);
    const std::string& TextID() const { return _textID; }

    void Refresh();
    // `parameters` are (placeholder name, text) pairs; an odd or empty list changes no placeholder.
    void Refresh(std::span<const std::string> parameters);
    void RefreshTextID(std::string_view key, std::span<const std::string> parameters);

    TextReplaces replaces;

  private:
    void OnInitLangCompleted();
    void OnChangeLanguage();
    void Show();

    std::string _textID;
    ILocalizedTextTarget* _label;
    bool awake_ = false;
    bool waitingForTable_ = false;
};

// Sets the key of another element's LocalizedText.
class SetLocalizedText {
  public:
    explicit SetLocalizedText(LocalizedText* text) : localizedText(text) {}
    void SetupTextID(std::string_view key);

    LocalizedText* localizedText;
};

}  // namespace brixel
