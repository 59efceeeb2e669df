/*
 * Keeps a label in step with a key, its placeholders and the language table by routing each
 * trigger, whether a new key, new parameters or a message, into Show, which looks the text up
 * afresh. Awake registers the listeners and the two flags remember which are registered, so the
 * destructor removes just those.
 */
#include "ui/LocalizedText.h"

#include <algorithm>

#include "core/Message.h"
#include "core/MsgType.h"

namespace brixel {

LocalizedText::~LocalizedText() {
    if (!awake_) return;
    Message::RemoveListener<&LocalizedText::OnChangeLanguage>(MsgType::CHANGE_LANGUAGE, this);
    // A text destroyed before the table arrived must not be called when it does.
    if (waitingForTable_) {
        Message::RemoveListener<&LocalizedText::OnInitLangCompleted>(MsgType::INIT_LANG_COMPLETED, this);
    }
}

void LocalizedText::Awake() {
    // A second call would otherwise register the listeners twice.
    if (awake_) return;
    awake_ = true;
    Message::AddListener<&LocalizedText::OnChangeLanguage>(MsgType::CHANGE_LANGUAGE, this);
    if (!LangProxy::Instance().hasInit) {
        waitingForTable_ = true;
        Message::AddListener<&LocalizedText::OnInitLangCompleted>(MsgType::INIT_LANG_COMPLETED, this);
    } else if (!_textID.empty()) {
        Show();
    }
}

void LocalizedText::TextID(std::string_view key) {
    if (key.empty()) return;
    _textID = key;
    Show();
}

void LocalizedText::Refresh() {
    Show();
}

void LocalizedText::Refresh(std::span<const std::string> parameters) {
    if (!parameters.empty() && parameters.size() % 2 == 0) {
        // Pairs merge into replaces by name: with n, 3, max, 10 the index i is 0, then 2; an
        // existing n gets 3 and a new max is appended. Names not in the list keep their value.
        for (std::size_t i = 0; i < parameters.size(); i += 2) {
            const std::string& name = parameters[i];
            auto it = std::find_if(replaces.begin(), replaces.end(),
                                   [&](const auto& entry) { return entry.first == name; });
            if (it != replaces.end()) {
                it->second = parameters[i + 1];
            } else {
                replaces.emplace_back(name, parameters[i + 1]);
            }
        }
    }
    Show();
}

void LocalizedText::RefreshTextID(std::string_view key, std::span<const std::string> parameters) {
    // Placeholders go first, so the new key never appears with stale values; the old key is shown
    // with them once on the way.
    Refresh(parameters);
    TextID(key);
}

void LocalizedText::OnInitLangCompleted() {
    Show();
    // Cleared so that the destructor does not remove this listener a second time.
    waitingForTable_ = false;
    Message::RemoveListener<&LocalizedText::OnInitLangCompleted>(MsgType::INIT_LANG_COMPLETED, this);
}

void LocalizedText::OnChangeLanguage() {
    Show();
}

// A text without a key keeps what its template shows.
void LocalizedText::Show() {
    if (_label == nullptr || _textID.empty()) return;
    _label->SetText(LangProxy::Instance().getText(_textID, replaces));
}

void SetLocalizedText::SetupTextID(std::string_view key) {
    if (localizedText != nullptr) localizedText->TextID(key);
}

}  // namespace brixel
