/*
 * Loads the language table and answers text lookups from it. Init chooses a language and starts
 * the loader; LoadText then inflates and parses the bytes into texts, and the lookups read them
 * through CurrentTable. The fields currentLang and isInited steer the lookups: the first selects
 * the dictionary, and while the second is false getText returns its key. Language changes are
 * announced through Message, so listeners can fetch their texts again.
 */
#include "core/LangProxy.h"

#include <fstream>
#include <iterator>

#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Assets.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Zlib.h"
#include "services/ServiceSlot.h"

namespace brixel {

namespace {

// A language file is a few hundred kilobytes at most; refuse to grow a broken stream without end.
constexpr std::size_t MAX_INFLATED = 64u << 20;

// Scans the original text once and never rescans what it inserted, so a replacement that contains
// its own placeholder cannot loop.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches without advancing the position, which would make the loop endless.
    if (from.empty()) return;
    std::string out;
    std::size_t pos = 0;
    bool changed = false;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
        changed = true;
    }
    if (!changed) return;
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

}  // namespace

LangProxy& LangProxy::Instance() {
    auto& slot = ServiceValue<std::unique_ptr<LangProxy>>();
    if (!slot) slot.reset(new LangProxy());
    return *slot;
}

void LangProxy::Reset() {
    ServiceValue<std::unique_ptr<LangProxy>>().reset();
}

void LangProxy::LoadResource(std::string_view path, LoadDone done) {
    if (!host::Assets::Roots().empty()) {
        done(host::Resources::LoadBytes(path));
        return;
    }
    std::ifstream file(std::string(BRIXEL_BUILD_ASSET_DIR) + "/" + std::string(path), std::ios::binary);
    if (!file) {
        done(std::nullopt);
        return;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    done(std::move(bytes));
}

std::string_view LangProxy::LanguageForLocale(std::string_view locale) {
    // Cuts at the first separator: "en-GB" gives "en". Without one the whole string is compared,
    // so "eng" gets the default.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language.size() == 2 && (language[0] | 0x20) == 'e' && (language[1] | 0x20) == 'n') return ENGLISH;
    return DefaultLang;
}

void LangProxy::UseStoredLanguage(std::string_view language) {
    if (language.empty()) return;
    // Stored before the early return, so that a later Init prefers this choice to the system
    // locale even when nothing changes now.
    storedLang_ = language;
    if (currentLang == language) return;
    currentLang = language;
    // The launcher loads the texts before the save file opens: what shows already follows.
    if (isInited) Message::Send(MsgType::CHANGE_LANGUAGE);
}

void LangProxy::Init(std::function<void()> onComplete) {
    if (!storedLang_.empty()) {
        currentLang = storedLang_;
    } else {
        currentLang = LanguageForLocale(systemLocale ? systemLocale() : host::Device::SystemLocale());
    }
    // The callback may run after Reset has destroyed this object, so it checks the token before
    // touching any member.
    std::weak_ptr<int> alive = alive_;
    loader(LANG_RESOURCE,
           [this, alive, onComplete = std::move(onComplete)](std::optional<std::vector<std::uint8_t>> asset) {
               if (alive.expired()) return;
               if (!asset) {
                   host::Log::Error("Lang Asset is null!");
               } else {
                   LoadText(*asset);
               }
               if (onComplete) onComplete();
               hasInit = true;
               Message::Send(MsgType::INIT_LANG_COMPLETED);
           });
}

void LangProxy::LoadText(const std::vector<std::uint8_t>& asset) {
    isInited = false;
    // The old table is dropped before anything can fail, so a failed reload leaves no texts from
    // the previous file.
    texts = PList();
    std::optional<std::vector<std::uint8_t>> inflated = host::Zlib::Inflate(asset, MAX_INFLATED);
    if (!inflated) {
        host::Log::Error("Lang file cannot be inflated ({} bytes)", asset.size());
        return;
    }
    const std::string text(inflated->begin(), inflated->end());
    host::Log::Info("{}", text);
    std::string error;
    std::optional<PList> parsed = PList::Parse(text, &error);
    if (!parsed) {
        host::Log::Error("Lang file cannot be parsed: {}", error);
        return;
    }
    texts = std::move(*parsed);
    // A language name that merely contains a table name is shortened to it: "ENGLISH_UK" becomes
    // "ENGLISH" if the file has that entry. The first match in file order wins.
    if (texts.Find(currentLang) == nullptr) {
        for (const auto& [name, value] : texts.Entries()) {
            if (currentLang.find(name) != std::string::npos) {
                currentLang = name;
                break;
            }
        }
    }
    isInited = true;
}

const PList* LangProxy::CurrentTable() {
    const PListValue* entry = texts.Find(currentLang);
    // Repeats the search made in LoadText because the language can change after the load; a match
    // rewrites currentLang, so the next lookup is direct.
    if (entry == nullptr) {
        for (const auto& [name, value] : texts.Entries()) {
            if (currentLang.find(name) != std::string::npos) {
                currentLang = name;
                entry = &value;
                break;
            }
        }
    }
    // The fallback leaves currentLang as it is. The pointer returned refers into texts and lasts
    // until the next LoadText.
    if (entry == nullptr || entry->AsDict() == nullptr) entry = texts.Find(DefaultLang);
    return entry ? entry->AsDict() : nullptr;
}

std::string LangProxy::getText(std::string_view key, const TextReplaces& replaces) {
    if (!isInited) return std::string(key);
    // An unknown key is its own text, and its placeholders are still replaced.
    std::string result(key);
    if (const PList* table = CurrentTable()) {
        const PListValue* value = table->Find(key);
        if (value != nullptr && value->AsString() != nullptr) result = *value->AsString();
    }
    // Pairs apply in turn to the growing result: with a -> "%b%" and then b -> "x", "%a%" ends as
    // "x".
    for (const auto& [name, replacement] : replaces) {
        ReplaceAll(result, "%" + name + "%", replacement);
    }
    return result;
}

std::string LangProxy::getText(
    std::string_view key, std::initializer_list<std::pair<std::string_view, std::string_view>> replaces) {
    TextReplaces list;
    for (const auto& [name, value] : replaces) list.emplace_back(name, value);
    return getText(key, list);
}

std::string LangProxy::getText(std::string_view key, std::span<const std::string> keyPairs) {
    TextReplaces replaces;
    // A last string without a partner is ignored: five strings make two pairs.
    for (std::size_t i = 0; i + 1 < keyPairs.size(); i += 2) {
        replaces.emplace_back(keyPairs[i], getText(keyPairs[i + 1]));
    }
    return getText(key, replaces);
}

std::vector<std::string> LangProxy::getTexts(std::string_view key) {
    std::vector<std::string> result;
    if (!isInited) return result;
    const PList* table = CurrentTable();
    if (table == nullptr) return result;
    // A blank key trims to nothing, which matches every name, so all the texts are returned.
    std::string_view needle = Trim(key);
    for (const auto& [name, value] : table->Entries()) {
        if (value.AsString() != nullptr && name.find(needle) != std::string::npos) {
            result.push_back(*value.AsString());
        }
    }
    return result;
}

void LangProxy::ChangeLanguage(std::string_view language) {
    currentLang = language;
    storedLang_ = language;
    // Saved before the message goes out, which is sent even when the language is the same as
    // before.
    if (saveLanguage) saveLanguage(currentLang);
    Message::Send(MsgType::CHANGE_LANGUAGE);
}

}  // namespace brixel
