/*
 * Picks the storage form for a preference at compile time from the C++ type, so callers read and
 * write through one pair of templates. SetValue and GetValue branch on the same types and must be
 * changed together, or a stored value is read back in another form.
 */
#pragma once
// Typed access to the host preference store: string, float and int as themselves, bool as int
// 1/0 (read back as "greater than 0"), any other type as its JSON text.
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/Log.h"
#include "host/Prefs.h"
#include "services/JsonHelper.h"

namespace brixel {

// A key has to be read with the type it was written with: a double is stored as JSON text, so
// reading it as float asks the store for a float instead.
class HPrefs {
  public:
    template <class T>
    static T GetValue(std::string_view key) {
        if constexpr (std::is_same_v<T, std::string>) {
            return host::Prefs::GetString(key);
        } else if constexpr (std::is_same_v<T, bool>) {
            return host::Prefs::GetInt(key) > 0;
        } else if constexpr (std::is_same_v<T, float>) {
            return host::Prefs::GetFloat(key);
        } else if constexpr (std::is_same_v<T, int>) {
            return host::Prefs::GetInt(key);
        } else {
            const std::string text = host::Prefs::GetString(key);
            // No text counts as no value and is not logged, unlike text that fails to parse.
            if (text.empty()) return T{};
            try {
                return *JsonHelper::DeserializeObject<T>(text);
            } catch (const std::exception& e) {
                host::Log::Error("GetValue<T:{0}>  error :{1}", JsonHelper::TypeName<T>(), e.what());
                return T{};
            }
        }
    }

    // `defaultValue` when the key is missing.
    template <class T>
    static T GetValue(std::string_view key, const T& defaultValue) {
        // Only a missing key gives the default; stored text that cannot be parsed still gives T{}.
        return HasKey(key) ? GetValue<T>(key) : defaultValue;
    }

    template <class T>
    static void SetValue(std::string_view key, const T& value) {
        // Tested by conversion, not by exact type, so string literals and string views are stored
        // as plain text rather than as JSON.
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            host::Prefs::SetString(key, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            host::Prefs::SetInt(key, value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
            host::Prefs::SetFloat(key, value);
        } else if constexpr (std::is_same_v<T, int>) {
            host::Prefs::SetInt(key, value);
        } else {
            host::Prefs::SetString(key, JsonHelper::SerializeObject(value));
        }
    }

    static bool HasKey(std::string_view key) { return host::Prefs::HasKey(key); }
};

}  // namespace brixel
