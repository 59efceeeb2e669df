/*
 * Holds the parts of the JSON mapper that need no templates: error texts, the field path, number
 * conversion, parsing and the registry's storage. Text is scanned for bracket depth before it is
 * parsed into a tree, and a Mapper then walks that tree with path_ as a stack, so a failure can
 * name the field it happened in. The registry's two maps are shared by the whole process and
 * guarded by one mutex.
 */
#include "host/Json.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>

namespace host {
namespace {

std::string Describe(const std::string& file, const std::string& path, const std::string& message) {
    std::string out;
    if (!file.empty()) out += file + ": ";
    if (!path.empty()) out += path + ": ";
    return out + message;
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the reader wants
// the reason only.
std::string WithoutExceptionTag(const std::string& what) {
    if (!what.empty() && what[0] == '[') {
        auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

}  // namespace

// The base is initialised before the members, so Describe reads the three strings before they are
// moved from.
JsonError::JsonError(std::string file, std::string path, std::string message)
    : std::runtime_error(Describe(file, path, message)),
      file_(std::move(file)),
      path_(std::move(path)),
      message_(std::move(message)) {}

namespace json {

std::string Mapper::Path() const {
    std::string out;
    for (const auto& s : path_) out += s;
    return out;
}

void Mapper::Fail(std::string message) const {
    throw JsonError(file_, Path(), std::move(message));
}

void Mapper::FailField(std::string_view name, std::string message) {
    // Fail throws while the segment is in place, so the path includes the member; unwinding then
    // pops it again.
    Segment seg(*this, path_.empty() ? std::string(name) : "." + std::string(name));
    Fail(std::move(message));
}

void Mapper::FailType(std::string_view expected, const Tree& found) const {
    Fail(fmt::format("expected {}, found {}", expected, found.type_name()));
}

const Tree* Mapper::Member(std::string_view name) const {
    // Null means the member is absent or the current tree is no object. A member that holds JSON
    // null still gives a valid pointer, so Field reads it instead of keeping the default.
    if (!in_ || !in_->is_object()) return nullptr;
    auto it = in_->find(std::string(name));
    return it == in_->end() ? nullptr : &*it;
}

std::string Mapper::TypeText(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string fallback = status == 0 && demangled ? demangled : type.name();
    // The demangled text comes from malloc and is already copied; free accepts the null of a
    // failed call.
    std::free(demangled);
    return TypeRegistry::NameOf(type, fallback);
}

Tree Mapper::FloatTree(double value, bool single) {
    if (!single) return Tree(value);
    // Write a float by its shortest decimal form ("0.1", not "0.10000000149011612"); that
    // decimal read back as a double still rounds to the same float.
    const std::string text = fmt::format("{}", float(value));
    double shortest = value;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return Tree(shortest);
}

bool Mapper::ParseDecimal(std::string_view text, int64_t& out) {
    if (text.empty() || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used: "12" passes, while "12a" fails even though out may already hold
    // 12.
    return ec == std::errc() && end == text.data() + text.size();
}

bool NestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // A depth equal to the limit passes: with limit 2, "[[]]" is accepted and "[[[" stops
            // at its third bracket.
            if (++depth > limit) return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The depth test above keeps a stray closing bracket from wrapping the unsigned count.
            --depth;
        }
    }
    return false;
}

nlohmann::json ParseOrDiscard(std::string_view text) {
    if (NestsDeeperThan(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    // The last argument turns exceptions off, so a syntax error gives the same discarded value as
    // excessive depth.
    return nlohmann::json::parse(text, nullptr, false);
}

bool StartsLikeJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t i = text.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && (text[i] == '{' || text[i] == '[');
}

Tree ParseTree(std::string_view text, std::string_view file) {
    if (NestsDeeperThan(text))
        throw JsonError(std::string(file), "", fmt::format("nested deeper than {} levels", MAX_NESTING));
    try {
        return Tree::parse(text);
    } catch (const Tree::exception& e) {
        throw JsonError(std::string(file), "", WithoutExceptionTag(e.what()));
    }
}

bool IsObjectOrArrayText(std::string_view text) {
    // Editors like to put a byte-order mark in front of a JSON file; the parser skips it too.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || (text[i] != '{' && text[i] != '[')) return false;
    // accept checks the syntax without building a tree. "[1,]" is false here, though
    // StartsLikeJson is true for it.
    return !NestsDeeperThan(text) && Tree::accept(text);
}

std::string Dump(const Tree& tree, int indent) {
    try {
        // dump throws for a string that is not valid UTF-8.
        return tree.dump(indent);
    } catch (const Tree::exception& e) {
        throw JsonError("", "", WithoutExceptionTag(e.what()));
    }
}

// ---- TypeRegistry ----

std::mutex& TypeRegistry::Mutex() {
    // A function-local static is built on first use, so types registered during static
    // initialisation of another source file find it ready.
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, TypeRegistry::Entry>& TypeRegistry::Entries() {
    static std::unordered_map<std::string, Entry> entries;
    return entries;
}

std::unordered_map<std::type_index, std::string>& TypeRegistry::Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

void TypeRegistry::Add(Entry e) {
    std::lock_guard lock(Mutex());
    Names()[e.type] = e.name;
    // The key needs its own copy because e is moved into the map as the value. Adding a name again
    // replaces its entry; a type added under two names is found by both, but NameOf gives the
    // later one.
    std::string name = e.name;
    Entries().insert_or_assign(std::move(name), std::move(e));
}

std::string TypeRegistry::NameOf(std::type_index type, std::string fallback) {
    std::lock_guard lock(Mutex());
    auto it = Names().find(type);
    return it == Names().end() ? fallback : it->second;
}

}  // namespace json
}  // namespace host
