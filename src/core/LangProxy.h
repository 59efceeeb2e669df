#pragma once
// The language table: every text the player sees is looked up here by key, in the current language,
// with "%name%" placeholders replaced. The table comes from the resource "Data/Lang" (a zlib stream
// of an XML property list: language name -> key -> text), loaded once at start-up.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/PList.h"

namespace brixel {

// Placeholder name -> replacement text, applied in this order.
using TextReplaces = std::vector<std::pair<std::string, std::string>>;

class LangProxy {
  public:
    static constexpr std::string_view DefaultLang = "CHINESESIMPLIFIED";
    static constexpr std::string_view ENGLISH = "ENGLISH";
    // The languages the settings screen offers, in its order.
    static constexpr std::string_view LANGUAGES[] = {DefaultLang, ENGLISH};
    static constexpr std::string_view LANG_RESOURCE = "Data/Lang";

    // Delivers the bytes of a resource, or nothing when it is missing, now or on a later frame.
    using LoadDone = std::function<void(std::optional<std::vector<std::uint8_t>>)>;
    using Loader = std::function<void(std::string_view path, LoadDone done)>;

    // Made on first use and kept for the run; Reset drops it (tests).
    static LangProxy& Instance();
    static void Reset();

    // Reads the resource through the engine's resources at once; while no asset roots are set (a test
    // or tool without the engine's set-up) it reads the build's asset folder.
    static void LoadResource(std::string_view path, LoadDone done);

    // Picks the starting language (the stored choice, else the system's) and loads the table;
    // `onComplete` is called after the load whether it worked or not, then INIT_LANG_COMPLETED is
    // sent.
    void Init(std::function<void()> onComplete);

    // The language a system locale ("zh_CN", "en-GB", "fr") starts in: English for English,
    // Simplified Chinese for Chinese and for anything else.
    static std::string_view LanguageForLocale(std::string_view locale);
    // The player's stored choice, read when the save file opens (after or before the table
    // loads); it wins over the system locale. Not stored again.
    void UseStoredLanguage(std::string_view language);

    // Inflates and parses a language file; on failure the table stays empty and lookups give keys.
    void LoadText(const std::vector<std::uint8_t>& asset);

    std::string getText(std::string_view key, const TextReplaces& replaces = {});
    // For replacements written in place: getText("LB_NO_MOVES_DESC", {{"cnt", "5"}}).
    std::string getText(std::string_view key,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> replaces);
    // `keyPairs` is read as (placeholder name, text key) pairs; each key's text replaces its name.
    std::string getText(std::string_view key, std::span<const std::string> keyPairs);

    // Every text of the current language whose key contains `key` (trimmed), in file order.
    std::vector<std::string> getTexts(std::string_view key);

    void ChangeLanguage(std::string_view language);

    PList texts;
    std::string currentLang{DefaultLang};
    bool hasInit = false;   // the load has finished, well or not
    bool isInited = false;  // the file has been parsed

    Loader loader = &LoadResource;
    // The system's locale; the device's by default.
    std::function<std::string()> systemLocale;
    // Keeps the choice in the save file under "lang"; filled by the player data store.
    std::function<void(std::string_view language)> saveLanguage;

  private:
    std::string storedLang_;
    // The table of the current language (falling back as the lookups do), or null.
    const PList* CurrentTable();

    // Lets a load that completes after Reset find out that its LangProxy is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace brixel
