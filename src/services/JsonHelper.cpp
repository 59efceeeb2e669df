/*
 * Keeps the memo behind DeserializeObject and shortens type names for display. The template asks
 * Find first and calls Keep only after a successful parse. Values are stored without their type,
 * so the type_index key is what makes the template's cast back to T correct.
 */
#include "services/JsonHelper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

struct Memo {
    std::map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> byType;
    std::size_t size = 0;
};

Memo& TheMemo() {
    auto* const memo = &ServiceValue<Memo>();
    return *memo;
}

}  // namespace

std::shared_ptr<void> JsonHelper::Find(std::type_index type, std::string_view text) {
    Memo& memo = TheMemo();
    auto byType = memo.byType.find(type);
    if (byType == memo.byType.end()) return nullptr;
    auto it = byType->second.find(std::string(text));
    return it == byType->second.end() ? nullptr : it->second;
}

void JsonHelper::Keep(std::type_index type, std::string_view text, std::shared_ptr<void> value) {
    Memo& memo = TheMemo();
    // insert_or_assign reports true only for a new key, so replacing an entry leaves the count
    // unchanged.
    if (memo.byType[type].insert_or_assign(std::string(text), std::move(value)).second) ++memo.size;
}

std::size_t JsonHelper::MemoSize() {
    return TheMemo().size;
}

std::string JsonHelper::ShortTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The name was copied above, so the buffer can go; free accepts the null of a failed call.
    std::free(demangled);
    // Drop namespaces of the outermost name, keep template arguments as they are.
    const auto open = name.find('<');
    // Searching back from the first '<' leaves the arguments alone: "a::Box<b::Item>" becomes
    // "Box<b::Item>".
    const auto cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

}  // namespace brixel
