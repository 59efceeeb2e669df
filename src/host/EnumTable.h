#pragma once
// One name table per enumeration, shared by the JSON files, log lines and the simulator.
//
// An enumeration gets its table by a function `EnumTableOf(E)` found next to it (same
// namespace), returning a table that lives for the whole run:
//
//     enum class LimitType { Moves = 0, Time = 1 };
//     inline const host::EnumTable<LimitType>& EnumTableOf(LimitType) {
//         static const host::EnumTable<LimitType> table("LimitType",
//             {{LimitType::Moves, "Moves"}, {LimitType::Time, "Time"}});
//         return table;
//     }
//
// `host::EnumTable<LimitType>::Get()`, `host::EnumName(v)` and `host::ParseEnum<LimitType>(s)`
// then work anywhere.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

template <class E>
class EnumTable {
    static_assert(std::is_enum_v<E>);

  public:
    using Underlying = std::underlying_type_t<E>;
    struct Entry {
        E value;
        std::string name;
    };

    EnumTable(std::string typeName, std::initializer_list<std::pair<E, std::string_view>> entries)
        : typeName_(std::move(typeName)) {
        for (const auto& [value, name] : entries) entries_.push_back({value, std::string(name)});
    }

    static const EnumTable& Get() { return EnumTableOf(E{}); }

    // The name used in messages: "Cannot find enum name X in <TypeName>".
    const std::string& TypeName() const { return typeName_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // Exact, case-sensitive match.
    std::optional<E> Parse(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    std::optional<E> FromNumber(int64_t number) const {
        for (const auto& e : entries_)
            if (int64_t(Underlying(e.value)) == number) return e.value;
        return std::nullopt;
    }
    // Null for a value outside the table.
    const std::string* Name(E value) const {
        for (const auto& e : entries_)
            if (e.value == value) return &e.name;
        return nullptr;
    }
    bool Contains(E value) const { return Name(value) != nullptr; }

  private:
    std::string typeName_;
    std::vector<Entry> entries_;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumTableOf(e) } -> std::same_as<const EnumTable<E>&>;
};

// The value's name, or its number for a value the table does not list (useful in logs).
template <NamedEnum E>
std::string EnumName(E value) {
    if (auto* name = EnumTable<E>::Get().Name(value)) return *name;
    return std::to_string(int64_t(std::underlying_type_t<E>(value)));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    return EnumTable<E>::Get().Parse(name);
}

}  // namespace host
