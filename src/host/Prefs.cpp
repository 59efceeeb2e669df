/*
 * Keeps typed values in one in-memory map and mirrors it to a JSON file with one section per type.
 * The accessors reach the map through Loaded, which reads the file on first use and again when the
 * data path changes. Changes go through Changed, which marks the store dirty and, with
 * write-through on, writes the whole file at once. A reset hook registered with Services flushes
 * pending changes and empties the store between runs.
 */
#include "host/Prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "host/Files.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/Services.h"

namespace host {
namespace {

using Value = std::variant<int, float, std::string>;

// `dirty` means the map holds changes that no successful write has stored. The map's transparent
// comparison lets a string_view be looked up without building a string.
struct Store {
    bool loaded = false;
    bool dirty = false;
    bool writeThrough = true;
    std::filesystem::path path;
    std::map<std::string, Value, std::less<>> values;
};

// The path may stay as it is: with `loaded` false, the next Loaded sets it before anything is read
// or written.
void Forget(Store& s) {
    s.loaded = false;
    s.dirty = false;
    s.writeThrough = true;
    s.values.clear();
}

bool Write(Store& s);

Store& S() {
    static Store* store = [] {
        // Allocated once and not deleted, so the pointer held by the reset hook stays valid for
        // the whole process.
        auto* st = new Store();
        // At the engine's end, whatever a failed write left pending gets one more try; the next
        // run then reads the file afresh.
        Services::OnReset([st] {
            if (st->loaded && st->dirty) Write(*st);
            Forget(*st);
        });
        return st;
    }();
    return *store;
}

// Parses the store file; absent when its shape is not ours, so that it is kept aside. One key
// of the wrong type or out of range is dropped on its own, with a log line: the rest of the
// player's preferences are still good.
std::optional<std::map<std::string, Value, std::less<>>> Parse(const std::string& text) {
    auto j = host::json::ParseOrDiscard(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, Value, std::less<>> out;
    for (const auto& [section, members] : j.items()) {
        if (section != "ints" && section != "floats" && section != "strings") {
            Log::Warn("Prefs: {}: unknown section \"{}\" is dropped", Prefs::FILE_NAME, section);
            continue;
        }
        if (!members.is_object()) {
            Log::Warn("Prefs: {}: section \"{}\" is not an object; it is dropped", Prefs::FILE_NAME, section);
            continue;
        }
        for (const auto& [key, v] : members.items()) {
            // The JSON library counts unsigned numbers as integers too, and parses non-negative
            // ones as unsigned. So -5 is taken here and 5 by the next branch, while 3000000000
            // fits neither and is dropped.
            if (section == "ints" && v.is_number_integer() && !v.is_number_unsigned() &&
                v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX) {
                out[key] = int(v.get<int64_t>());
            } else if (section == "ints" && v.is_number_unsigned() && v.get<uint64_t>() <= INT32_MAX) {
                out[key] = int(v.get<uint64_t>());
            } else if (section == "floats" && v.is_number() && std::isfinite(v.get<double>()) &&
                       std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max())) {
                // The range is checked as a double before narrowing: 1e39 is a finite double but
                // too large for a float, so it does not get here. Whole numbers are accepted as
                // well.
                out[key] = v.get<float>();
            } else if (section == "strings" && v.is_string()) {
                out[key] = v.get<std::string>();
            } else {
                // Invalid UTF-8 is replaced because a strict dump would throw, and the text is cut
                // so that a huge value cannot flood the log.
                Log::Warn("Prefs: {}: {}.{} holds {} {}, not a value of that section; the key is dropped",
                          Prefs::FILE_NAME, section, key, v.type_name(),
                          v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 40));
            }
        }
    }
    return out;
}

Store& Loaded() {
    Store& s = S();
    const auto path = Files::DataPath(Prefs::FILE_NAME);
    if (s.loaded && s.path == path) return s;
    // Set before reading, so a missing or unreadable file is handled once and not again at each
    // access.
    s.loaded = true;
    s.dirty = false;
    s.path = path;
    s.values.clear();
    std::error_code ec;
    // No file is the normal first run: the store starts empty without an error.
    if (!std::filesystem::exists(path, ec)) return s;
    std::optional<std::map<std::string, Value, std::less<>>> parsed;
    {
        Files::ReadGuard guard(path);
        auto text = Files::ReadText(path);
        if (text) parsed = Parse(*text);
    }
    // Empty both when the text could not be read and when Parse refused its shape.
    if (parsed) {
        s.values = std::move(*parsed);
        return s;
    }
    Log::Error("Prefs: {} cannot be read; keeping it as {} and starting an empty store", path.string(),
               path.filename().string() + std::string(Prefs::CORRUPT_SUFFIX));
    // Moved away because the next write goes to this same path and would replace the old contents.
    Files::MoveAside(path, Prefs::CORRUPT_SUFFIX);
    return s;
}

bool Write(Store& s) {
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (const auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int>(&v)) ints[key] = *i;
        // JSON has no infinities or NaN; such a value is stored as 0 rather than making the
        // file unreadable.
        else if (auto* f = std::get_if<float>(&v))
            floats[key] = std::isfinite(*f) ? double(*f) : 0.0;
        else
            strings[key] = std::get<std::string>(v);
    }
    nlohmann::json j = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Keys may hold any bytes the game passes in; never let a stray one abort the save.
    const std::string text = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    if (!Files::WriteFileAtomic(s.path, text)) return false;
    // Cleared only after a successful write. After a failure the change stays pending for the next
    // change, Save or the reset hook.
    s.dirty = false;
    return true;
}

void Changed(Store& s) {
    s.dirty = true;
    if (s.writeThrough) Write(s);
}

template <class T>
void Set(std::string_view key, T value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Storing the same value of the same type costs no file write. An int 1 over a float 1.0
        // is a change, since get_if gives null for another type. NaN never equals itself, so
        // setting it again writes again.
        if (auto* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Changed(s);
}

// The pointer leads into the map and lasts only until the entry is erased or given another type;
// the getters copy the value at once.
template <class T>
const T* Find(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    Set<int>(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set<float>(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set<std::string>(key, std::string(value));
}

// True whatever type the key holds, so a getter for another type can still return its default.
bool Prefs::HasKey(std::string_view key) {
    Store& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    Changed(s);
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    // Runs even when the map was already empty, so the file is then rewritten with empty sections.
    Changed(s);
}

bool Prefs::Save() {
    Store& s = Loaded();
    return s.dirty ? Write(s) : true;
}

void Prefs::SetWriteThrough(bool on) {
    // Only sets the flag. Turning it on writes nothing by itself: changes already pending wait for
    // the next change or Save.
    S().writeThrough = on;
}

void Prefs::ResetForTests() {
    // Unlike the reset hook in S, this drops pending changes unsaved; it also turns write-through
    // back on.
    Forget(S());
}

}  // namespace host
