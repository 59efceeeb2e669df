/*
 * Runs CommandLine::Parse on made-up argument lists and checks the errors it collects. Bad values
 * are reported in the returned options, so one call shows both the messages and the parsed fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CommandLine.h"

namespace {

// The program name goes in first because inserting can move the strings, and argv holds pointers
// into them.
brixel::CommandLine ParseWords(std::vector<std::string> words) {
    words.insert(words.begin(), "brixel-sim");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return brixel::CommandLine::Parse(int(argv.size()), argv.data());
}

}  // namespace

// Each option the simulator cannot honour is refused by name rather than hanging or reading the
// working folder.
TEST(CommandLine, RefusesWhatCannotBeRun) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // Several values lie just past a limit, such as 452 and 1000001.
    const Case cases[] = {
        {{"--level", ""}, "--level wants a level number or a file"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--script", ""}, "--script wants a file or -"},
        {{"--dt", "0.0001"}, "--dt wants seconds from 0.001 to 1"},
        {{"--dt", "2"}, "--dt wants seconds from 0.001 to 1"},
        {{"--map-progress", "452"}, "--map-progress wants a level number from 1 to 451"},
        {{"--map-press", "0"}, "--map-press wants a level number from 1 to 451"},
        {{"--frames", "1000001"}, "--frames wants a whole number up to 1000000"},
    };
    for (const auto& c : cases) {
        const auto options = ParseWords(c.words);
        ASSERT_EQ(options.errors.size(), 1u) << c.words[0];
        // Searching at position 0 only makes this a prefix test, so the message may say more.
        EXPECT_EQ(options.errors[0].rfind(c.error, 0), 0u) << options.errors[0];
    }
    // The limits themselves are accepted: 0.001, 451 and zero frames.
    const auto fine = ParseWords({"--level", "3", "--dt", "0.001", "--map-progress", "451", "--frames", "0"});
    EXPECT_TRUE(fine.errors.empty());
    EXPECT_EQ(fine.mapProgress, 451);
}
