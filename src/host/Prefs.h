#pragma once
// The host's key-value preference store: ints, floats and strings by key, kept in
// "host_prefs.json" in the data folder. Loaded on first use; every change is written through
// with the safe write (see Files), so progress survives a crash. A store file that cannot be
// read is moved aside to "host_prefs.json.corrupt" and an empty store takes its place.
//
// A key holds one value of one type; setting it with another type replaces the value. A read of
// a missing key, or of a key that holds another type, gives the default.
#include <string>
#include <string_view>

namespace host {

class Prefs {
  public:
    static constexpr std::string_view FILE_NAME = "host_prefs.json";
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes pending changes; true when the file on disk matches the store. With write-through
    // on (the default) there is nothing pending after a successful set.
    static bool Save();
    // Off: changes stay in memory until `Save` (for bulk updates).
    static void SetWriteThrough(bool on);

    // Forgets the in-memory store so the next access reads the file again, as after a restart.
    // (The engine's end does the same through Services, after saving anything pending.)
    static void ResetForTests();
};

}  // namespace host
