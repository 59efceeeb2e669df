/*
 * Turns property-list XML into PList tables by way of pugixml. Parse trims the text, loads it,
 * finds the top dict and hands it to Parser, whose Dict and Value call each other down the tree; a
 * failure leaves its reason in Parser::error and unwinds as false. PList itself keeps the entries
 * in the order they were first set and an index from key to position, and Set must keep the two in
 * step.
 */
#include "core/PList.h"

#include <pugixml.hpp>

namespace brixel {

namespace {

// Deeper files are rejected rather than walked recursively into a stack overflow.
constexpr int MAX_DEPTH = 64;

// One pass from left to right that does not rescan its own output: with two spaces replaced by
// one, four spaces become two. `from` must not be empty, or the scan would not advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (text.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

// All text below the element, in document order, like the inner text of a DOM node.
std::string InnerText(pugi::xml_node element) {
    std::string text;
    // A walk without recursion: go down to the first child, else climb until a node has a next
    // sibling. Arriving back at `element` ends it, so the element's own siblings are not read.
    pugi::xml_node node = element.first_child();
    while (node && node != element) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling()) node = node.parent();
        if (node != element) node = node.next_sibling();
    }
    return text;
}

struct Parser {
    std::string error;

    bool Value(pugi::xml_node element, int depth, PListValue& out) {
        // The top dict is at depth 0 and its values at 1, so a value at depth 64 still parses and
        // one at 65 fails the whole file.
        if (depth > MAX_DEPTH) {
            error = "nested too deeply";
            return false;
        }
        std::string_view name = element.name();
        if (name == "dict") {
            PList table;
            if (!Dict(element, depth, table)) return false;
            out = PListValue(std::move(table));
        } else if (name == "array") {
            std::vector<PListValue> list;
            for (pugi::xml_node child : element.children()) {
                if (child.type() != pugi::node_element) continue;
                PListValue item;
                if (!Value(child, depth + 1, item)) return false;
                list.push_back(std::move(item));
            }
            out = PListValue(std::move(list));
        } else {
            // Any other element counts as text: an integer element holding 5 gives "5", and an
            // empty true element gives an empty string.
            out = PListValue(PList::CleanText(InnerText(element)));
        }
        return true;
    }

    bool Dict(pugi::xml_node element, int depth, PList& table) {
        std::optional<std::string> key;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                key = InnerText(child);  // a key without a value is forgotten by the next key
                continue;
            }
            if (!key) continue;  // a value without a key has nowhere to go
            PListValue value;
            if (!Value(child, depth + 1, value)) return false;
            table.Set(std::move(*key), std::move(value));
            // Moving out of the key leaves the optional engaged, so without this reset a following
            // value that has no key would be stored under the moved-from string.
            key.reset();
        }
        return true;
    }
};

}  // namespace

// PList is still incomplete where the header declares the variant, hence the pointer. Copies of
// the value share one table.
PListValue::PListValue(PList table) : value_(std::make_shared<const PList>(std::move(table))) {}

const PList* PListValue::AsDict() const {
    auto* table = std::get_if<std::shared_ptr<const PList>>(&value_);
    return table ? table->get() : nullptr;
}

std::string PList::CleanText(std::string text) {
    // The order matters: "&amp;lt;" ends as "<", and "<R>" goes through "<r>" to a line break.
    ReplaceAll(text, "&#39;", "'");
    ReplaceAll(text, "&amp;", "&");
    ReplaceAll(text, "&quot;", "\"");
    ReplaceAll(text, "&apos;", "'");
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "<R>", "<r>");
    ReplaceAll(text, "<r>", "\n");
    ReplaceAll(text, "  ", " ");
    return text;
}

std::optional<PList> PList::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PList> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    constexpr std::string_view CLOSING = "plist>";
    if (auto end = text.rfind(CLOSING); end != std::string_view::npos) {
        // Text without the marker is parsed whole, so a document whose root is a bare dict works
        // too.
        text = text.substr(0, end + CLOSING.size());
    }

    pugi::xml_document doc;
    // Keep a value made only of spaces: " " is a text like any other.
    auto result = doc.load_buffer(text.data(), text.size(),
                                  pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result)
        return fail(std::string("XML error: ") + result.description() + " at offset " +
                    std::to_string(result.offset));

    pugi::xml_node root = doc.document_element();
    pugi::xml_node top = std::string_view(root.name()) == "dict" ? root : root.child("dict");
    if (!top) return fail("no dict under the document root");

    Parser parser;
    PList table;
    if (!parser.Dict(top, 0, table)) return fail(parser.error);
    return table;
}

// The result points into entries_, so a later Set that appends an entry can leave it dangling.
const PListValue* PList::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void PList::Set(std::string key, PListValue value) {
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry will take. The key is copied here
    // because the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace brixel
