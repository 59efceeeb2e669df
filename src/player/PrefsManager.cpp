/*
 * Holds typed key/value lists in one cached model and moves them to and from the save file as JSON
 * text, scrambled when a code word is set. Every access goes through GetSaveFile, which loads the
 * file on first use and leaves a usable model behind even when the file is missing or broken.
 * Setters and deleters change the model and then call Changed, which saves at once if automatic
 * saving is on. Settings and model share one Store, so Initialize should come before other calls
 * when a code word is used: until then the file is read as plain JSON.
 */
#include "player/PrefsManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/Files.h"
#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

// An empty model means "not loaded yet", which is different from a loaded model without entries.
// The defaults apply when the store is used before Initialize: automatic saving on, no scrambling.
struct Store {
    bool initialized = false;
    bool autoSaveData = true;
    std::string codeword;
    std::optional<PrefsModel> model;
};

Store& S() {
    return ServiceValue<Store>();
}

// ---- UTF-8 <-> UTF-16 units for the scrambling. Lone surrogates, which the XOR can produce,
// are written as three-byte sequences so that the transform survives the file round trip.

std::u16string ToUnits(std::string_view s) {
    // Lenient on purpose of the round trip: three-byte sequences that encode a lone surrogate are
    // accepted, since FromUnits writes them. Malformed input becomes U+FFFD, so such bytes are not
    // restored by scrambling twice.
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    // Includes the bounds check, so a sequence cut off at the end of the text falls through to the
    // stray byte case instead of being read past the end.
    auto cont = [&](size_t k) { return i + k < s.size() && (uint8_t(s[i + k]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        const uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && cont(1)) {
            out.push_back(char16_t(((b & 0x1F) << 6) | (uint8_t(s[i + 1]) & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            out.push_back(char16_t(((b & 0x0F) << 12) | ((uint8_t(s[i + 1]) & 0x3F) << 6) |
                                   (uint8_t(s[i + 2]) & 0x3F)));
            i += 3;
        } else if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            uint32_t cp = ((b & 0x07) << 18) | ((uint8_t(s[i + 1]) & 0x3F) << 12) |
                          ((uint8_t(s[i + 2]) & 0x3F) << 6) | (uint8_t(s[i + 3]) & 0x3F);
            // Code points above the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is
            // 0xF600, giving 0xD83D and 0xDE00. Overlong forms and values past U+10FFFF are
            // replaced.
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                out.push_back(char16_t(0xD800 + (cp >> 10)));
                out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
            } else {
                out.push_back(u'\uFFFD');
            }
            i += 4;
        } else {
            out.push_back(u'\uFFFD');  // a stray byte
            i += 1;
        }
    }
    return out;
}

std::string FromUnits(const std::u16string& u) {
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        uint32_t cp = u[i];
        // Only a high unit directly followed by a low one is joined into a four-byte sequence. If
        // the XOR happens to produce such a pair, ToUnits splits it into the same two units again,
        // so nothing is lost.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // A lone surrogate also ends up here: 0xD800 is written as ED A0 80.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string Encode(const PrefsModel& model) {
    std::string text = host::json::ToText(model);
    const Store& s = S();
    return s.codeword.empty() ? text : PrefsManager::Scramble(text, s.codeword);
}

bool WriteText(std::string_view text) {
    if (host::Files::WriteFileAtomic(PrefsManager::FilePath(), text)) return true;
    host::Log::Error("PrefsManager: {} could not be written; the previous file is kept",
                     PrefsManager::FILE_NAME);
    return false;
}

bool WriteModel(const PrefsModel& model) {
    return WriteText(Encode(model));
}

// The file could not be used: keep it aside, then start over with an empty model.
void ReplaceUnusable(const std::string& reason) {
    const auto path = PrefsManager::FilePath();
    host::Log::Error("PrefsManager: {} cannot be used ({}); kept as {}{} and a fresh store begins",
                     PrefsManager::FILE_NAME, reason, PrefsManager::FILE_NAME, PrefsManager::CORRUPT_SUFFIX);
    if (!host::Files::MoveAside(path, PrefsManager::CORRUPT_SUFFIX)) {
        // Without a copy aside the old file must not be overwritten; the next save tries again.
        host::Log::Error("PrefsManager: {} could not be moved aside; it is left in place",
                         PrefsManager::FILE_NAME);
        S().model.emplace();
        return;
    }
    // Cached before it is written, so the caller has a model to work with even if the write fails.
    S().model.emplace();
    WriteModel(*S().model);
}

// Keeps a key at most once per list by replacing the first match in place. Lists of other types
// are not looked at, so one key can hold a string and an int side by side.
template <class V>
void Upsert(std::vector<PrefsEntry<V>>& list, std::string_view key, V value) {
    for (auto& e : list) {
        if (e.Key == key) {
            e.Value = std::move(value);
            return;
        }
    }
    list.push_back({std::string(key), std::move(value)});
}

// The pointer leads into the list and is good only until that list is changed; the getters copy
// the value at once.
template <class V>
const V* Lookup(const std::vector<PrefsEntry<V>>& list, std::string_view key) {
    for (const auto& e : list)
        if (e.Key == key) return &e.Value;
    return nullptr;
}

template <class V>
bool Contains(const std::vector<PrefsEntry<V>>& list, std::string_view key) {
    return Lookup(list, key) != nullptr;
}

// Removes every match, so duplicates that came in from a file disappear too.
template <class V>
void Erase(std::vector<PrefsEntry<V>>& list, std::string_view key) {
    std::erase_if(list, [&](const PrefsEntry<V>& e) { return e.Key == key; });
}

void Changed() {
    if (S().autoSaveData) PrefsManager::ManualySave();
}

}  // namespace

std::filesystem::path PrefsManager::FilePath() {
    return host::Files::DataPath(FILE_NAME);
}

void PrefsManager::Initialize(bool autoSaveData, std::string encryptionCodeword) {
    Store& s = S();
    s.initialized = true;
    s.autoSaveData = autoSaveData;
    // The code word decides how the file is read, so a model cached under another setting is
    // read again.
    if (s.codeword != encryptionCodeword) s.model.reset();
    // Stored only after the comparison above and before the load below, which unscrambles with it.
    // Changes not yet saved are lost when the code word differs, as the cached model was dropped.
    s.codeword = std::move(encryptionCodeword);
    GetSaveFile();
}

bool PrefsManager::IsInitialized() {
    return S().initialized;
}
bool PrefsManager::AutoSave() {
    return S().autoSaveData;
}

// Expects plain JSON: any scrambling has to be undone by the caller, as GetSaveFile does.
PrefsModel PrefsManager::ParseModel(std::string_view text) {
    return host::json::FromText<PrefsModel>(text, FILE_NAME);
}

// On return the model is always filled: parsed from the file, or empty when there was none or it
// was unusable. The reference belongs to the store and must not be kept across a call that resets
// or replaces the model, such as DeleteAll or OverwriteLocalSaveFile.
PrefsModel& PrefsManager::GetSaveFile() {
    Store& s = S();
    if (s.model) return *s.model;
    const auto path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        s.model.emplace();
        WriteModel(*s.model);
        return *s.model;
    }
    auto text = host::Files::ReadText(path);
    if (!text) {
        ReplaceUnusable("unreadable");
        return *s.model;
    }
    try {
        // If parsing throws, the assignment does not happen and the model is still unset;
        // ReplaceUnusable then fills it, so the return below is valid.
        s.model = ParseModel(s.codeword.empty() ? *text : Scramble(*text, s.codeword));
    } catch (const host::JsonError& e) {
        ReplaceUnusable(e.what());
    }
    return *s.model;
}

void PrefsManager::SetString(std::string_view key, std::string_view value) {
    Upsert(GetSaveFile().StringData, key, std::string(value));
    Changed();
}
void PrefsManager::SetInt(std::string_view key, int32_t value) {
    Upsert(GetSaveFile().IntData, key, value);
    Changed();
}
void PrefsManager::SetUint(std::string_view key, uint32_t value) {
    Upsert(GetSaveFile().UintData, key, value);
    Changed();
}
void PrefsManager::SetFloat(std::string_view key, double value) {
    // JSON has no infinities or NaN: kept as they are, they would make every later save fail.
    if (!std::isfinite(value)) {
        host::Log::Warn("PrefsManager: {} = {} is not a finite number; 0 is stored", key, value);
        value = 0;
    }
    Upsert(GetSaveFile().FloatData, key, value);
    Changed();
}
void PrefsManager::SetBool(std::string_view key, bool value) {
    Upsert(GetSaveFile().BoolData, key, value);
    Changed();
}

// Like the other typed getters, searches only the list of its own type; a key stored as another
// type gives the default.
std::string PrefsManager::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Lookup(GetSaveFile().StringData, key);
    return v ? *v : std::string(defaultValue);
}
int32_t PrefsManager::GetInt(std::string_view key, int32_t defaultValue) {
    auto* v = Lookup(GetSaveFile().IntData, key);
    return v ? *v : defaultValue;
}
uint32_t PrefsManager::GetUint(std::string_view key, uint32_t defaultValue) {
    auto* v = Lookup(GetSaveFile().UintData, key);
    return v ? *v : defaultValue;
}
double PrefsManager::GetFloat(std::string_view key, double defaultValue) {
    auto* v = Lookup(GetSaveFile().FloatData, key);
    return v ? *v : defaultValue;
}
bool PrefsManager::GetBool(std::string_view key, bool defaultValue) {
    auto* v = Lookup(GetSaveFile().BoolData, key);
    return v ? *v : defaultValue;
}

// True when a list of any type holds the key. GetValue with a default relies on this, so asking
// for an int default of 7 on a key stored only as a string gives 0 and not 7.
bool PrefsManager::HasKey(std::string_view key) {
    const PrefsModel& m = GetSaveFile();
    return Contains(m.StringData, key) || Contains(m.IntData, key) || Contains(m.UintData, key) ||
           Contains(m.FloatData, key) || Contains(m.BoolData, key);
}

// Clears the key from all five lists and saves at most once, while the typed deleters below leave
// entries of other types alone.
void PrefsManager::DeleteKey(std::string_view key) {
    PrefsModel& m = GetSaveFile();
    Erase(m.StringData, key);
    Erase(m.IntData, key);
    Erase(m.UintData, key);
    Erase(m.FloatData, key);
    Erase(m.BoolData, key);
    Changed();
}
void PrefsManager::DeleteString(std::string_view key) {
    Erase(GetSaveFile().StringData, key);
    Changed();
}
void PrefsManager::DeleteInt(std::string_view key) {
    Erase(GetSaveFile().IntData, key);
    Changed();
}
void PrefsManager::DeleteUint(std::string_view key) {
    Erase(GetSaveFile().UintData, key);
    Changed();
}
void PrefsManager::DeleteFloat(std::string_view key) {
    Erase(GetSaveFile().FloatData, key);
    Changed();
}
void PrefsManager::DeleteBool(std::string_view key) {
    Erase(GetSaveFile().BoolData, key);
    Changed();
}

// Writes at once, even with automatic saving off. The settings, including the code word, stay as
// they are.
void PrefsManager::DeleteAll() {
    S().model.emplace();
    WriteModel(*S().model);
}

bool PrefsManager::ManualySave() {
    try {
        return WriteModel(GetSaveFile());
    } catch (const host::JsonError& e) {
        // A value without a JSON form (a float that is not finite) must not cost the whole file.
        host::Log::Error("PrefsManager: the store could not be serialised: {}", e.what());
        return false;
    }
}

// The text goes to disk as given. With a code word set it must already be scrambled, because the
// next load will unscramble it. Cached changes that were not saved are dropped.
bool PrefsManager::OverwriteLocalSaveFile(std::string_view text) {
    const bool ok = WriteText(text);
    S().model.reset();
    return ok;
}

// Returns the text as it is on disk: scrambled when a code word is set, and without changes that
// are only in the cached model.
std::string PrefsManager::GetSaveFileAsJson() {
    std::error_code ec;
    if (!std::filesystem::exists(FilePath(), ec)) {
        GetSaveFile();
        // A model cached before the file went missing is written out as it stands.
        if (!std::filesystem::exists(FilePath(), ec)) ManualySave();
    }
    return host::Files::ReadText(FilePath()).value_or("");
}

// Copies the raw bytes and leaves the original in place, unlike ReplaceUnusable, which moves the
// file away. Without a readable file nothing happens.
void PrefsManager::KeepCopyAside() {
    const auto path = FilePath();
    auto bytes = host::Files::ReadBytes(path);
    if (!bytes) return;
    auto aside = path;
    aside += CORRUPT_SUFFIX;
    host::Files::WriteFileAtomic(aside, std::span<const uint8_t>(*bytes));
}

std::string PrefsManager::Scramble(std::string_view text, std::string_view codeword) {
    if (codeword.empty()) return std::string(text);
    std::u16string units = ToUnits(text);
    const std::u16string code = ToUnits(codeword);
    // A non-empty code word yields at least one unit, so the modulo never divides by zero. XOR
    // with the same unit twice restores the text: 0x41 ^ 0x6B is 0x2A, and 0x2A ^ 0x6B is 0x41
    // again. Positions count UTF-16 units, not bytes, so both directions stay aligned when the
    // byte length changes.
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(units[i] ^ code[i % code.size()]);
    return FromUnits(units);
}

void PrefsManager::LogGetValueError(const std::string& type, const std::string& error) {
    host::Log::Error("GetValue<T:{0}>  error :{1}", type, error);
}

// Only the state in memory is reset; the save file stays and is read again on the next access.
void PrefsManager::ResetForTests() {
    S() = Store();
}

}  // namespace brixel
