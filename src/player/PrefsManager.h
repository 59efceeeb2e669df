#pragma once
// The save file "prefsData.txt" in the persistent data folder: a PrefsModel read once and cached
// for the run, written only when asked (`ManualySave`, or every set while automatic saving is on).
//
// Writes go to a temporary file renamed over the old one, so a crash mid-write keeps the previous
// file. A file that cannot be read or parsed is kept as "prefsData.txt.corrupt" (the newest such
// file wins) before a fresh empty model replaces it.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/Log.h"
#include "player/PrefsModel.h"
#include "services/JsonHelper.h"

namespace brixel {

class PrefsManager {
  public:
    static constexpr const char* FILE_NAME = "prefsData.txt";
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

    // Marks the store initialised, keeps both settings (a non-empty code word turns the
    // scrambling on) and loads the file.
    static void Initialize(bool autoSaveData, std::string encryptionCodeword);
    static bool IsInitialized();
    static bool AutoSave();

    // The cached model, loading (and if needed creating) the file on first use.
    static PrefsModel& GetSaveFile();

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetUint(std::string_view key, uint32_t value);
    static void SetFloat(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);

    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static uint32_t GetUint(std::string_view key, uint32_t defaultValue = 0);
    static double GetFloat(std::string_view key, double defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // Generic forms: string, float/double, int and bool (as int 1/0) use their arrays; any other
    // type is stored as its JSON text in the string array.
    template <class T>
    static void SetValue(std::string_view key, const T& value);
    template <class T>
    static T GetValue(std::string_view key);
    // `defaultValue` unless some array holds the key.
    template <class T>
    static T GetValue(std::string_view key, const T& defaultValue) {
        return HasKey(key) ? GetValue<T>(key) : defaultValue;
    }

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteString(std::string_view key);
    static void DeleteInt(std::string_view key);
    static void DeleteUint(std::string_view key);
    static void DeleteFloat(std::string_view key);
    static void DeleteBool(std::string_view key);
    // Writes an empty model and caches it.
    static void DeleteAll();

    // Rewrites the file from the cached model; false (with a log line) when the write failed.
    static bool ManualySave();
    // Writes `text` as the file and forgets the cached model, so the next read reloads.
    static bool OverwriteLocalSaveFile(std::string_view text);
    // The file's text, creating the file first when missing.
    static std::string GetSaveFileAsJson();

    // Keeps a copy of the current file as "prefsData.txt.corrupt", for a record inside it that
    // could not be read and is about to be replaced.
    static void KeepCopyAside();

    static std::filesystem::path FilePath();
    // The code word transform: each UTF-16 unit XORed with the code word's unit at the same
    // position modulo its length. It undoes itself.
    static std::string Scramble(std::string_view text, std::string_view codeword);

    // Parses save-file text; throws host::JsonError. The fuzz target calls it directly.
    static PrefsModel ParseModel(std::string_view text);

    // Called once per run, on the first write of the save file that fails (a full disk, a data
    // folder that is read-only or gone), so the player can be told; play goes on regardless and
    // later saves keep trying. A failure before the handler was set is told when it is set.
    static void SetWriteFailedHandler(std::function<void()> handler);

    // Forgets everything, as on a fresh process (tests).
    static void ResetForTests();

  private:
    template <class T>
    static T FromJsonText(std::string_view key);
    static void LogGetValueError(const std::string& type, const std::string& error);
};

// ---- implementation ----

template <class T>
void PrefsManager::SetValue(std::string_view key, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        SetString(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        SetInt(key, value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        SetFloat(key, double(value));
    } else if constexpr (std::is_same_v<T, int>) {
        SetInt(key, value);
    } else {
        SetString(key, JsonHelper::SerializeObject(value));
    }
}

template <class T>
T PrefsManager::GetValue(std::string_view key) {
    if constexpr (std::is_same_v<T, std::string>) {
        return GetString(key, "");
    } else if constexpr (std::is_same_v<T, bool>) {
        return GetInt(key, 0) > 0;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return T(GetFloat(key, 0));
    } else if constexpr (std::is_same_v<T, int>) {
        return GetInt(key, 0);
    } else {
        return FromJsonText<T>(key);
    }
}

template <class T>
T PrefsManager::FromJsonText(std::string_view key) {
    const std::string text = GetString(key, "");
    if (text.empty()) return T{};
    try {
        return *JsonHelper::DeserializeObject<T>(text);
    } catch (const std::exception& e) {
        LogGetValueError(JsonHelper::TypeName<T>(), e.what());
        return T{};
    }
}

}  // namespace brixel
