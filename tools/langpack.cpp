// Packs the language file: checks the XML property list with the game's own parser, checks that every
// language has the same keys, and writes it as one zlib stream.
//
//     brixel_langpack assets/Data/Lang.plist build/assets/Data/Lang

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PackedFile.h"
#include "core/PList.h"

namespace {

// Yields 1, so main can print the reason and leave with a failing exit status in a single return
// statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "langpack: %s\n", message.c_str());
    return 1;
}

// Values are dropped, so two languages compare by key alone. The set iterates in sorted order,
// which makes the first missing key reported the same on every run.
std::set<std::string> Keys(const brixel::PList& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.Entries()) keys.insert(key);
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: brixel_langpack <Lang.plist> <output>");
    const std::filesystem::path input = argv[1], output = argv[2];

    // Binary mode keeps the bytes as they are on disk, because this same text is what gets packed
    // at the end.
    std::ifstream in(input, std::ios::binary);
    if (!in) return Fail("cannot read " + input.string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string error;
    auto plist = brixel::PList::Parse(text, &error);
    if (!plist) return Fail(input.string() + ": " + error);
    if (plist->Empty()) return Fail(input.string() + ": no language");

    // The first language met becomes the reference. Comparing each later one with it is enough:
    // two tables that both match the reference match each other.
    const brixel::PList* first = nullptr;
    std::string firstName;
    for (const auto& [language, value] : plist->Entries()) {
        const brixel::PList* table = value.AsDict();
        if (table == nullptr) return Fail(input.string() + ": " + language + " is not a table");
        if (first == nullptr) {
            first = table;
            firstName = language;
            continue;
        }
        auto expected = Keys(*first), actual = Keys(*table);
        // Both directions are needed. With expected {a, b} and actual {a, c}, this loop reports
        // that the language lacks b; with actual {a, b, c} it passes, and the next loop reports
        // that the reference lacks c.
        for (const auto& key : expected) {
            if (!actual.contains(key)) return Fail(input.string() + ": " + language + " lacks " + key);
        }
        for (const auto& key : actual) {
            if (!expected.contains(key)) return Fail(input.string() + ": " + firstName + " lacks " + key);
        }
    }

    // Packs the source text, not the parsed tables, and only after every check has passed, so a
    // rejected list never reaches the output. An empty string means success.
    if (const std::string problem = brixel::tools::WritePackedFile(text, output); !problem.empty())
        return Fail(problem);
    return 0;
}
