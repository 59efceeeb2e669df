/*
 * Feeds short XML texts to PList::Parse and reads the result back through Find, Entries and the As
 * accessors. Most cases give only the inside of the root dict and let Wrap add the header and
 * outer tags. A refused text gives a false result, so the tests assert the result before they
 * dereference it. Between them they pin entry order, text clean-up, tolerance of stray content and
 * the reasons for refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PList.h"

namespace {

using brixel::PList;

// The body goes in unescaped, so a case must already write its entities as XML. The text ends
// after the closing plist tag, so whatever a test appends lies outside the root element.
std::string Wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + body +
           "</dict>\n</plist>\n";
}

TEST(PList, ParsesNestedTablesAndListsInFileOrder) {
    auto plist = PList::Parse(Wrap(R"(
        <key>ZH</key>
        <dict>
            <key>B_KEY</key><string>乙</string>
            <key>A_KEY</key><string>甲</string>
            <key>TIPS</key><array><string>one</string><dict><key>x</key><integer>3</integer></dict></array>
            <key>NUM</key><integer>42</integer>
        </dict>
        <key>EN</key><dict/>)"));
    ASSERT_TRUE(plist);
    ASSERT_EQ(plist->Size(), 2u);
    EXPECT_EQ(plist->Entries()[0].first, "ZH");
    EXPECT_EQ(plist->Entries()[1].first, "EN");

    const PList* zh = plist->Find("ZH")->AsDict();
    ASSERT_NE(zh, nullptr);
    // The file has B_KEY before A_KEY on purpose: a container sorted by key would swap them and
    // fail here.
    std::vector<std::string> keys;
    for (const auto& [k, v] : zh->Entries()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"B_KEY", "A_KEY", "TIPS", "NUM"}));
    EXPECT_EQ(*zh->Find("A_KEY")->AsString(), "甲");
    EXPECT_EQ(*zh->Find("NUM")->AsString(), "42");  // any other element is its text
    // A value of another kind gives null, not an empty table; the empty EN dict below does give a
    // table.
    EXPECT_EQ(zh->Find("A_KEY")->AsDict(), nullptr);

    const auto* tips = zh->Find("TIPS")->AsArray();
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->size(), 2u);
    EXPECT_EQ(*(*tips)[0].AsString(), "one");
    EXPECT_EQ(*(*tips)[1].AsDict()->Find("x")->AsString(), "3");
    EXPECT_TRUE(plist->Find("EN")->AsDict()->Empty());
    EXPECT_EQ(plist->Find("FR"), nullptr);
}

TEST(PList, TextsAreUnescapedForDisplay) {
    struct Case {
        const char* xml;       // as written in the file
        const char* expected;  // as shown
    };
    // Texts are unescaped twice: the XML parser turns &amp;#39; into &#39;, then the value's own
    // pass turns that into an apostrophe.
    const Case cases[] = {
        {"Tom&amp;#39;s", "Tom's"},
        {"a &amp;amp; b", "a & b"},
        {"&amp;quot;hi&amp;quot; &amp;apos;x&amp;apos;", "\"hi\" 'x'"},
        {"&amp;lt;b&amp;gt;", "<b>"},
        {"&amp;amp;lt;", "<"},  // unescaped in order: &amp; first, then &lt;
        {"line1&lt;r&gt;line2&lt;R&gt;line3", "line1\nline2\nline3"},
        {"a  b", "a b"},
        {"a    b", "a  b"},  // one pass: each pair of spaces becomes one
        {" ", " "},
        {"<![CDATA[5 < 6]]>", "5 < 6"},
        {"x<b>bold</b>y", "xboldy"},  // markup inside a value gives its text
    };
    for (const auto& c : cases) {
        auto plist = PList::Parse(Wrap(std::string("<key>k</key><string>") + c.xml + "</string>"));
        ASSERT_TRUE(plist) << c.xml;
        EXPECT_EQ(*plist->Find("k")->AsString(), c.expected) << c.xml;
    }
}

TEST(PList, AnythingAfterTheLastClosingTagIsIgnored) {
    const std::string text = Wrap("<key>k</key><string>v</string>");
    // The length 3 is needed: built from the literal alone, the string would stop at the first NUL
    // and the tail would be empty.
    for (const std::string& tail : {std::string("\0\0\0", 3), std::string("garbage <unclosed"),
                                    std::string("\xff\xfe trailing bytes")}) {
        auto plist = PList::Parse(text + tail);
        ASSERT_TRUE(plist);
        EXPECT_EQ(*plist->Find("k")->AsString(), "v");
    }
}

TEST(PList, KeysWithoutValuesAndValuesWithoutKeysAreSkipped) {
    // "orphan" has no key before it, "lost" is followed by another key instead of a value, and "b"
    // meets the end of the dict, which leaves only "a".
    auto plist = PList::Parse(Wrap(
        "<string>orphan</string><key>lost</key><key>a</key><string>1</string><!-- note --><key>b</key>"));
    ASSERT_TRUE(plist);
    ASSERT_EQ(plist->Size(), 1u);
    EXPECT_EQ(*plist->Find("a")->AsString(), "1");
}

TEST(PList, ARepeatedKeyKeepsItsPlaceAndTakesTheLastValue) {
    auto plist =
        PList::Parse(Wrap("<key>a</key><string>1</string><key>b</key><string>2</string>"
                          "<key>a</key><string>3</string>"));
    ASSERT_TRUE(plist);
    // The second "a" overwrites the first entry instead of adding a third, so the order stays a,
    // b.
    ASSERT_EQ(plist->Size(), 2u);
    EXPECT_EQ(plist->Entries()[0].first, "a");
    EXPECT_EQ(*plist->Find("a")->AsString(), "3");
}

TEST(PList, RefusesWhatIsNotAPropertyList) {
    // Every dict opened is closed again, so the text is well-formed and only its depth can be the
    // reason for refusal.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<key>k</key><dict>";
    for (int i = 0; i < 200; ++i) deep += "</dict>";
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"", "XML error"},
        {"not xml at all", "XML error"},
        {"<plist><dict><key>a</key><string>1</string></plist>", "XML error"},
        {"<plist version=\"1.0\"><array/></plist>", "no dict"},
        {Wrap(deep), "nested too deeply"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(PList::Parse(c.text, &error)) << c.text.substr(0, 60);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A bare dict as the root is a table too.
    auto bare = PList::Parse("<dict><key>a</key><string>1</string></dict>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare->Find("a")->AsString(), "1");
}

}  // namespace
