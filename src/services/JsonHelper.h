#pragma once
// The game's JSON reader and writer over the record mapping of host/Json.h.
//
// Deserialised results are memoised for the whole run: the same text asked for as the same type
// gives the same object back, so a caller that changes the result changes it for every later
// caller of that text. Copy the result when it is to be changed privately. The memo is keyed by
// the type and the whole text, so two different texts never share an entry.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "host/Json.h"

namespace brixel {

class JsonHelper {
  public:
    template <class T>
    static std::string SerializeObject(const T& value) {
        return host::json::ToText(value);
    }

    // Throws host::JsonError when the text is not JSON or does not fit T; failures are not kept.
    template <class T>
    static std::shared_ptr<T> DeserializeObject(std::string_view text) {
        if (auto hit = Find(typeid(T), text)) return std::static_pointer_cast<T>(hit);
        auto made = std::make_shared<T>(host::json::FromText<T>(text, "JsonHelper"));
        Keep(typeid(T), text, made);
        return made;
    }

    // Number of memoised results (for tests and the memory benchmark).
    static std::size_t MemoSize();

    // A readable name of T for log lines ("PrefsInfo", "int"), without namespaces.
    template <class T>
    static std::string TypeName() {
        return ShortTypeName(typeid(T));
    }
    static std::string ShortTypeName(std::type_index type);

  private:
    static std::shared_ptr<void> Find(std::type_index type, std::string_view text);
    static void Keep(std::type_index type, std::string_view text, std::shared_ptr<void> value);
};

}  // namespace brixel
