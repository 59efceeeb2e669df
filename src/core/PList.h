#pragma once
// A parsed XML property list: a string-keyed table of values, each a string, a list of values or a
// nested table. Tables keep the order of the file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brixel {

class PList;

class PListValue {
  public:
    PListValue() = default;
    explicit PListValue(std::string text) : value_(std::move(text)) {}
    explicit PListValue(std::vector<PListValue> list) : value_(std::move(list)) {}
    explicit PListValue(PList table);

    // Each is null when the value is of another kind.
    const std::string* AsString() const { return std::get_if<std::string>(&value_); }
    const std::vector<PListValue>* AsArray() const { return std::get_if<std::vector<PListValue>>(&value_); }
    const PList* AsDict() const;

  private:
    std::variant<std::string, std::vector<PListValue>, std::shared_ptr<const PList>> value_;
};

class PList {
  public:
    using Entry = std::pair<std::string, PListValue>;

    // Parses property-list XML: the first `dict` under the document root is the table; a `dict` holds
    // `key` elements each followed by its value (`dict`, `array`, or any other element, whose text is
    // the string). Strings are unescaped once more for the texts of the language file ("&amp;" -> "&",
    // "<r>" -> line break, ...). Anything after the last "plist>" is ignored. On failure returns
    // nothing and, when `error` is given, says why.
    static std::optional<PList> Parse(std::string_view text, std::string* error = nullptr);

    // Applied to every string value by Parse.
    static std::string CleanText(std::string text);

    const PListValue* Find(std::string_view key) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // A key seen again keeps its first place and takes the new value.
    void Set(std::string key, PListValue value);

  private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace brixel
