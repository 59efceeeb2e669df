#pragma once
// Maps JSON files onto plain records, strictly: the level files, the game configuration and
// the save file all go through here.
//
// A record declares its fields once, and the same declaration reads and writes:
//
//     struct LevelGuide {
//         int setupId = 0;
//         GuideAction action = GuideAction::Tip;
//         std::vector<int> showBlocks;
//         int hand = -1;
//         void Fields(host::json::Mapper& m) {
//             m("setupId", setupId)("action", action)("showBlocks", showBlocks)("hand", hand);
//         }
//     };
//     auto guide = host::json::FromText<LevelGuide>(text, "Levels/3");
//
// Rules when reading:
// - a field is read from the member of exactly its name; an absent member keeps the field's
//   default; members that match no field are ignored;
// - integers must be JSON integers in the field's range, floats any JSON number, flags true or
//   false, strings JSON strings (null reads as ""); a list or dictionary read replaces the
//   default content, and null leaves it empty;
// - an enumeration (with an `EnumTableOf`, see EnumTable.h) is its name, or a number that the
//   table lists; an unknown name fails with "Cannot find enum name <name> in <type>";
// - a dictionary is an object keyed by enumeration names (or decimal numbers, or strings,
//   following the key type), or an array of {"Key": .., "Value": ..} objects;
// - `std::unique_ptr<B>` / `std::shared_ptr<B>` of a polymorphic `B` is made from the class
//   named by "$type" through the TypeRegistry (JsonTypes.h); without "$type" it is made as `B`
//   itself, which fails for an abstract `B`;
// - `std::optional<T>` is absent for null;
// - a type of one's own can be mapped by specialising `host::json::Codec<T>` with
//   `static void Read(const Tree&, T&, Mapper&)` and `static Tree Write(const T&, Mapper&)`.
//
// Errors: every failure throws `host::JsonError`, naming the file and the field path, e.g.
// "Levels/3: tiles[4].type: Cannot find enum name Rocket in BoosterType". Nothing is returned
// from a failed read. Writing throws the same type for values that have no JSON form.
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/EnumTable.h"
#include "host/JsonMembers.h"
#include "host/JsonTypes.h"

namespace host {

class JsonError : public std::runtime_error {
  public:
    JsonError(std::string file, std::string path, std::string message);
    const std::string& File() const { return file_; }
    // Field path such as "tiles[4].type"; empty for the whole document.
    const std::string& Path() const { return path_; }
    // The bare reason, without file and path.
    const std::string& Message() const { return message_; }

  private:
    std::string file_, path_, message_;
};

namespace json {

// Member order is kept, so written files follow the records' declaration order; adding a member
// never copies the others (JsonMembers.h).
using Tree = nlohmann::basic_json<OrderedMembers>;

class Mapper;

template <class T>
struct Codec;  // specialise for types of one's own, see above

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool ALWAYS_FALSE = false;
}  // namespace detail

template <class T>
concept Record = requires(T& t, Mapper& m) {
    t.Fields(m);
};

template <class T>
concept HasCodec = requires(const Tree& j, T& t, const T& c, Mapper& m) {
    Codec<T>::Read(j, t, m);
    { Codec<T>::Write(c, m) } -> std::convertible_to<Tree>;
};

class Mapper {
  public:
    enum class Mode { Read, Write };
    // Deepest field path (members plus elements) a record may reach; a self-nesting record in
    // a hostile file must fail rather than exhaust the stack.
    static constexpr size_t MAX_DEPTH = 512;

    Mapper(Mode mode, std::string file) : mode_(mode), file_(std::move(file)) {}

    bool Reading() const { return mode_ == Mode::Read; }
    bool Writing() const { return mode_ == Mode::Write; }
    const std::string& File() const { return file_; }
    std::string Path() const;

    // Declares one field of the record being mapped.
    template <class T>
    Mapper& operator()(std::string_view name, T& field) {
        return Field(name, field);
    }
    template <class T>
    Mapper& Field(std::string_view name, T& field);

    // Throws a JsonError for the current file and field path.
    [[noreturn]] void Fail(std::string message) const;
    // Throws a JsonError naming the member `name` of the record being mapped, for a value that
    // read well but is not allowed (checks after `Fields`).
    [[noreturn]] void FailField(std::string_view name, std::string message);
    // In read mode: fails for the member `name` unless `low <= value <= high`.
    template <class N>
    void Require(std::string_view name, N value, N low, N high) {
        if (Reading() && (value < low || value > high))
            FailField(name, fmt::format("{} is outside {}..{}", value, low, high));
    }
    // The same for a member the text gives; an absent one keeps its default unchecked.
    template <class N>
    void RequireGiven(std::string_view name, N value, N low, N high) {
        if (Reading() && Member(name)) Require(name, value, low, high);
    }

    // The value mapping itself, for codecs and the top-level functions.
    template <class T>
    void Read(const Tree& j, T& out);
    template <class T>
    Tree Write(const T& value);

    // The member of the object being read, or null when absent (read mode only).
    const Tree* Member(std::string_view name) const;

    // Scoped path segment: ".name" for a member, "[i]" for an element.
    class Segment {
      public:
        Segment(Mapper& m, std::string segment) : m_(m) { m_.path_.push_back(std::move(segment)); }
        ~Segment() { m_.path_.pop_back(); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

      private:
        Mapper& m_;
    };

  private:
    template <class T>
    void ReadRecord(const Tree& j, T& out);
    template <class T>
    Tree WriteRecord(const T& value);
    template <class B>
    B* MakePolymorphic(const Tree& j);
    template <class B>
    Tree WritePolymorphic(const B& value);
    template <class K>
    K ReadKey(std::string_view text);
    template <class K>
    void ReadKeyValue(const Tree& j, K& out);
    template <class K>
    std::string WriteKey(const K& key);
    template <class E>
    E ReadEnum(const Tree& j);
    template <class I>
    I ReadInteger(const Tree& j);

    [[noreturn]] void FailType(std::string_view expected, const Tree& found) const;
    static std::string TypeText(std::type_index type);
    static Tree FloatTree(double value, bool single);
    static bool ParseDecimal(std::string_view text, int64_t& out);

    Mode mode_;
    std::string file_;
    std::vector<std::string> path_;
    const Tree* in_ = nullptr;
    Tree* out_ = nullptr;
};

// Deepest bracket nesting any JSON text may have. Copying, comparing and writing a tree recurse
// once per level, so a hostile file of nested brackets is refused before it becomes a tree.
inline constexpr size_t MAX_NESTING = 256;
// True when `text` nests objects and arrays deeper than `limit` (brackets inside strings do not
// count). Linear and without recursion, so it is safe on any input.
bool NestsDeeperThan(std::string_view text, size_t limit = MAX_NESTING);

// Parses text into a tree; a syntax error, or nesting beyond MAX_NESTING, throws JsonError
// naming the file.
Tree ParseTree(std::string_view text, std::string_view file);
// Parses text into a tree, or null (discarded) for a syntax error or too deep a nesting.
nlohmann::json ParseOrDiscard(std::string_view text);
// True for text that is a well-formed JSON object or array (and nothing else but white space).
bool IsObjectOrArrayText(std::string_view text);
// True when the first character past a byte-order mark and white space opens an object or an
// array: the text means to be JSON (an encrypted form never starts so), so a syntax error in it
// is reported as one.
bool StartsLikeJson(std::string_view text);
// A tree as text: compact with indent < 0, else indented by that many spaces.
std::string Dump(const Tree& tree, int indent = -1);

template <class T>
void FromTree(const Tree& tree, T& out, std::string_view file) {
    Mapper m(Mapper::Mode::Read, std::string(file));
    m.Read(tree, out);
}

template <class T>
T FromTree(const Tree& tree, std::string_view file) {
    T out{};
    FromTree(tree, out, file);
    return out;
}

template <class T>
T FromText(std::string_view text, std::string_view file) {
    return FromTree<T>(ParseTree(text, file), file);
}

template <class T>
Tree ToTree(const T& value) {
    Mapper m(Mapper::Mode::Write, "");
    return m.Write(value);
}

template <class T>
std::string ToText(const T& value, int indent = -1) {
    return Dump(ToTree(value), indent);
}

// ---- implementation ----

template <class T>
Mapper& Mapper::Field(std::string_view name, T& field) {
    Segment seg(*this, path_.empty() ? std::string(name) : "." + std::string(name));
    if (path_.size() > MAX_DEPTH) Fail("nested too deeply");
    if (Reading()) {
        if (const Tree* member = Member(name)) Read(*member, field);
    } else {
        Tree value = Write(field);
        (*out_)[std::string(name)] = std::move(value);
    }
    return *this;
}

template <class I>
I Mapper::ReadInteger(const Tree& j) {
    // A whole number written with a fraction ("20.0", as some editors save numbers) is that number.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return ReadInteger<I>(Tree(int64_t(d)));
    }
    if (!j.is_number_integer()) FailType("an integer", j);
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<I>::max())) Fail(fmt::format("{} is out of range", v));
        return I(v);
    }
    const int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
        if (v < 0 || uint64_t(v) > uint64_t(std::numeric_limits<I>::max()))
            Fail(fmt::format("{} is out of range", v));
    } else {
        if (v < int64_t(std::numeric_limits<I>::min()) || v > int64_t(std::numeric_limits<I>::max()))
            Fail(fmt::format("{} is out of range", v));
    }
    return I(v);
}

template <class E>
E Mapper::ReadEnum(const Tree& j) {
    const auto& table = EnumTable<E>::Get();
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        if (auto v = table.Parse(name)) return *v;
        Fail("Cannot find enum name " + name + " in " + table.TypeName());
    }
    if (j.is_number_integer()) {
        const int64_t n =
            j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : j.get<int64_t>();
        if (auto v = table.FromNumber(n)) return *v;
        Fail(fmt::format("Cannot find enum value {} in {}", j.dump(), table.TypeName()));
    }
    FailType("an enumeration name", j);
}

template <class T>
void Mapper::Read(const Tree& j, T& out) {
    if constexpr (HasCodec<T>) {
        Codec<T>::Read(j, out, *this);
    } else if constexpr (std::is_same_v<T, Tree>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) FailType("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) FailType("a number", j);
        const double v = j.get<double>();
        if (v > double(std::numeric_limits<T>::max()) || v < -double(std::numeric_limits<T>::max()))
            Fail(fmt::format("{} is out of range", j.dump()));
        out = T(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null())
            out.clear();
        else if (j.is_string())
            out = j.get<std::string>();
        else
            FailType("a string", j);
    } else if constexpr (NamedEnum<T>) {
        out = ReadEnum<T>(j);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::ALWAYS_FALSE<T>, "this enumeration has no EnumTableOf; see EnumTable.h");
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            Read(j, v);
            out = std::move(v);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        out.clear();
        if (j.is_null()) return;
        if (!j.is_array()) FailType("an array", j);
        for (size_t i = 0; i < j.size(); ++i) {
            Segment seg(*this, fmt::format("[{}]", i));
            typename T::value_type item{};
            Read(j[i], item);
            out.push_back(std::move(item));
        }
    } else if constexpr (detail::IsMap<T>::value) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        out.clear();
        if (j.is_null()) return;
        if (j.is_object()) {
            for (const auto& [name, value] : j.items()) {
                Segment seg(*this, path_.empty() ? name : "." + name);
                K key = ReadKey<K>(name);
                V v{};
                Read(value, v);
                out.insert_or_assign(std::move(key), std::move(v));
            }
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) {
                Segment seg(*this, fmt::format("[{}]", i));
                const Tree& entry = j[i];
                if (!entry.is_object()) FailType("an object with \"Key\" and \"Value\"", entry);
                auto k = entry.find("Key");
                if (k == entry.end()) Fail("missing \"Key\"");
                K key{};
                {
                    Segment keySeg(*this, ".Key");
                    ReadKeyValue(*k, key);
                }
                V v{};
                if (auto val = entry.find("Value"); val != entry.end()) {
                    Segment valueSeg(*this, ".Value");
                    Read(*val, v);
                }
                if (!out.emplace(std::move(key), std::move(v)).second)
                    Fail("An item with the same key has already been added");
            }
        } else {
            FailType("an object", j);
        }
    } else if constexpr (detail::IsUniquePtr<T>::value || detail::IsSharedPtr<T>::value) {
        using B = typename T::element_type;
        if (j.is_null()) {
            out.reset();
        } else if constexpr (std::is_polymorphic_v<B>) {
            out = T(MakePolymorphic<B>(j));
        } else {
            auto made = std::make_unique<B>();
            Read(j, *made);
            out = std::move(made);
        }
    } else if constexpr (Record<T>) {
        ReadRecord(j, out);
    } else {
        static_assert(detail::ALWAYS_FALSE<T>, "no JSON mapping for this type");
    }
}

template <class T>
void Mapper::ReadRecord(const Tree& j, T& out) {
    if (!j.is_object()) FailType("an object", j);
    const Tree* saved = in_;
    in_ = &j;
    out.Fields(*this);
    in_ = saved;
}

template <class B>
B* Mapper::MakePolymorphic(const Tree& j) {
    if (!j.is_object()) FailType("an object", j);
    std::unique_ptr<B> made;
    auto type = j.find("$type");
    if (type != j.end()) {
        if (!type->is_string()) FailType("a class name in \"$type\"", *type);
        const auto& name = type->get_ref<const std::string&>();
        bool known = false, fits = false;
        made.reset(TypeRegistry::Make<B>(name, &known, &fits));
        if (!known) Fail("Unable to find type " + name);
        if (!fits)
            Fail("Ignoring type specifier; a field/property of type " + TypeText(typeid(B)) +
                 " cannot hold an instance of " + name);
    } else if constexpr (std::is_abstract_v<B>) {
        Fail("Could not create an instance of type " + TypeText(typeid(B)) +
             ". Type is an interface or abstract class and cannot be instantiated.");
    } else {
        made = std::make_unique<B>();
    }
    ReadRecord(j, *made);
    return made.release();
}

template <class B>
Tree Mapper::WritePolymorphic(const B& value) {
    const std::type_index dynamic = typeid(value);
    std::string name = TypeRegistry::NameOf(dynamic);
    if (name.empty() && dynamic != std::type_index(typeid(B)))
        Fail("no registered class name for " + TypeText(dynamic));
    Tree obj = Tree::object();
    if (!name.empty()) obj["$type"] = name;
    Tree* saved = out_;
    out_ = &obj;
    const_cast<B&>(value).Fields(*this);
    out_ = saved;
    return obj;
}

template <class K>
K Mapper::ReadKey(std::string_view text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(text);
    } else if constexpr (NamedEnum<K>) {
        const auto& table = EnumTable<K>::Get();
        if (auto v = table.Parse(text)) return *v;
        Fail("Cannot find enum name " + std::string(text) + " in " + table.TypeName());
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        int64_t n = 0;
        if (!ParseDecimal(text, n)) Fail("\"" + std::string(text) + "\" is not a decimal key");
        return ReadInteger<K>(Tree(n));
    } else {
        static_assert(detail::ALWAYS_FALSE<K>, "dictionary keys are strings, integers or enumerations");
    }
}

template <class K>
void Mapper::ReadKeyValue(const Tree& j, K& out) {
    if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        if (j.is_string())
            out = ReadKey<K>(j.get_ref<const std::string&>());
        else
            out = ReadInteger<K>(j);
    } else {
        Read(j, out);
    }
}

template <class K>
std::string Mapper::WriteKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (NamedEnum<K>) {
        if (auto* name = EnumTable<K>::Get().Name(key)) return *name;
        Fail(fmt::format("{} is not a value of {}", int64_t(key), EnumTable<K>::Get().TypeName()));
    } else {
        return std::to_string(key);
    }
}

template <class T>
Tree Mapper::Write(const T& value) {
    if constexpr (HasCodec<T>) {
        return Codec<T>::Write(value, *this);
    } else if constexpr (std::is_same_v<T, Tree>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
        return Tree(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(double(value))) Fail("a number that is not finite has no JSON form");
        return FloatTree(double(value), std::is_same_v<T, float>);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Tree(value);
    } else if constexpr (NamedEnum<T>) {
        if (auto* name = EnumTable<T>::Get().Name(value)) return Tree(*name);
        Fail(fmt::format("{} is not a value of {}", int64_t(value), EnumTable<T>::Get().TypeName()));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? Write(*value) : Tree(nullptr);
    } else if constexpr (detail::IsVector<T>::value) {
        Tree arr = Tree::array();
        for (size_t i = 0; i < value.size(); ++i) {
            Segment seg(*this, fmt::format("[{}]", i));
            if constexpr (std::is_same_v<typename T::value_type, bool>)
                arr.push_back(bool(value[i]));
            else
                arr.push_back(Write(value[i]));
        }
        return arr;
    } else if constexpr (detail::IsMap<T>::value) {
        Tree obj = Tree::object();
        for (const auto& [key, v] : value) {
            std::string name = WriteKey(key);
            Segment seg(*this, path_.empty() ? name : "." + name);
            obj[name] = Write(v);
        }
        return obj;
    } else if constexpr (detail::IsUniquePtr<T>::value || detail::IsSharedPtr<T>::value) {
        using B = typename T::element_type;
        if (!value) return Tree(nullptr);
        if constexpr (std::is_polymorphic_v<B>)
            return WritePolymorphic<B>(*value);
        else
            return Write(*value);
    } else if constexpr (Record<T>) {
        return WriteRecord(value);
    } else {
        static_assert(detail::ALWAYS_FALSE<T>, "no JSON mapping for this type");
    }
}

template <class T>
Tree Mapper::WriteRecord(const T& value) {
    Tree obj = Tree::object();
    Tree* saved = out_;
    out_ = &obj;
    // Fields() serves both directions; in write mode it only reads the fields.
    const_cast<T&>(value).Fields(*this);
    out_ = saved;
    return obj;
}

}  // namespace json
}  // namespace host
