/*
 * Checks how the language proxy loads a packed table, picks a language and answers lookups, using
 * small tables built in memory in place of the real file. A test sets the proxy's hooks first,
 * because Init calls the loader straight away; the loader then answers at once or when the test
 * delivers the bytes. The proxy and the message bus are shared singletons, so the fixture resets
 * both around each test, and loops that need a fresh proxy reset it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LangProxy.h"
#include "core/LangTestSupport.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Log.h"

namespace {

using brixel::LangProxy;
using brixel::Message;
using brixel::MsgType;
using namespace langtest;

class LangProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LangProxy::Reset();
        Message::Reset();
    }
    void TearDown() override {
        LangProxy::Reset();
        Message::Reset();
    }

    // Packs the plist, serves it at once and returns the proxy with loading already finished. The
    // loader has to be set before Init, which requests the file immediately. After a Reset the
    // tests fetch the proxy again instead of keeping this reference.
    LangProxy& Loaded(const std::string& plist) {
        LangProxy& lang = LangProxy::Instance();
        lang.loader = Serve(Pack(plist));
        lang.Init(nullptr);
        return lang;
    }
};

TEST_F(LangProxyTest, LooksUpTextsWithPlaceholdersReplaced) {
    LangProxy& lang = Loaded(SmallTable());
    ASSERT_TRUE(lang.isInited);
    EXPECT_EQ(lang.currentLang, "CHINESESIMPLIFIED");
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
    // Every occurrence of a placeholder is replaced.
    EXPECT_EQ(lang.getText("LB_SCORE", {{"score", "1200"}}), "得分1200，最高1200");
    // Unknown placeholders and names that are not in the text change nothing.
    EXPECT_EQ(lang.getText("LB_LEVEL", {{"lvl", "3"}}), "第%level%关");
    // A missing key, or a key whose value is not a text, gives the key.
    EXPECT_EQ(lang.getText("LB_NOT_THERE"), "LB_NOT_THERE");
    // This key exists, but its value is an array.
    EXPECT_EQ(lang.getText("LB_LOADING_TIPS_LIST"), "LB_LOADING_TIPS_LIST");
    EXPECT_EQ(lang.getText(""), "");
}

TEST_F(LangProxyTest, TheParameterListNamesTextKeysForThePlaceholders) {
    LangProxy& lang = Loaded(SmallTable());
    std::vector<std::string> pairs = {"name", "LB_FREE", "dangling"};  // the odd last one is ignored
    // The value of a pair is itself a key: name maps to LB_FREE, which is looked up as 免费 and then
    // put into %name%过关. The map form of getText inserts its values as they are.
    EXPECT_EQ(lang.getText("LB_WIN", pairs), "免费过关");
}

TEST_F(LangProxyTest, GetTextsCollectsEveryTextWhoseKeyContainsTheNeedle) {
    LangProxy& lang = Loaded(SmallTable());
    // The spaces around the needle are trimmed before matching. LB_LOADING_TIPS_LIST contains the
    // needle as well, but it is an array and is left out.
    EXPECT_EQ(lang.getTexts(" LB_LOADING_TIPS "), (std::vector<std::string>{"提示一", "提示二"}));
    EXPECT_TRUE(lang.getTexts("NO_SUCH").empty());
}

TEST_F(LangProxyTest, LanguageFallbacks) {
    struct Case {
        const char* name;
        std::string file;
        std::string language;  // asked for with ChangeLanguage
        std::string expectedText;
        // The value of currentLang afterwards, which need not be the language of the text: asking
        // for FRENCH keeps FRENCH as current while the text comes from the Chinese default.
        std::string expectedLang;
    };
    const std::string zh = Language("CHINESESIMPLIFIED", Entry("K", "中文"));
    const std::string en = Language("ENGLISH", Entry("K", "English"));
    // In the third case ENGLISH contains the file's name ENG, so that table is used and
    // currentLang becomes ENG. A fallback to the default table, by contrast, leaves the asked name
    // in place.
    const Case cases[] = {
        {"present", PlistOf(zh + en), "ENGLISH", "English", "ENGLISH"},
        {"missing language falls back to the default", PlistOf(zh + en), "FRENCH", "中文", "FRENCH"},
        {"a file name contained in the asked name is taken", PlistOf(Language("ENG", Entry("K", "Eng")) + zh),
         "ENGLISH", "Eng", "ENG"},
        {"an entry that is not a table falls back", PlistOf(zh + Entry("ENGLISH", "flat")), "ENGLISH", "中文",
         "ENGLISH"},
        {"without the default as well the key is shown", PlistOf(en), "FRENCH", "K", "FRENCH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LangProxy::Reset();
        LangProxy& lang = Loaded(c.file);
        lang.ChangeLanguage(c.language);
        EXPECT_EQ(lang.getText("K"), c.expectedText);
        EXPECT_EQ(lang.currentLang, c.expectedLang);
    }
}

// The default name CHINESESIMPLIFIED contains CHINESE, so the load itself moves currentLang to the
// name the file uses, without a ChangeLanguage call.
TEST_F(LangProxyTest, LoadingSwitchesToAFileLanguageContainedInTheDefault) {
    LangProxy& lang =
        Loaded(PlistOf(Language("ENGLISH", Entry("K", "English")) + Language("CHINESE", Entry("K", "中文"))));
    EXPECT_EQ(lang.currentLang, "CHINESE");
    EXPECT_EQ(lang.getText("K"), "中文");
}

TEST_F(LangProxyTest, TrailingBytesAfterThePlistAreIgnored) {
    // The tail has an unclosed tag, a stray closing tag and bytes that are not valid XML text, so
    // parsing has to end at the closing plist tag.
    LangProxy& lang = Loaded(SmallTable() + "<unclosed garbage</key>\x01\xff");
    ASSERT_TRUE(lang.isInited);
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
}

// Holds the load back to look at the proxy before and after the table arrives. The order on
// arrival is fixed: the completion callback runs while hasInit is still false, then hasInit is
// set, and then INIT_LANG_COMPLETED is sent.
TEST_F(LangProxyTest, InitCompletesOnceTheTableIsThereAndAnnouncesIt) {
    LangProxy& lang = LangProxy::Instance();
    DeferredLoader loader;
    lang.loader = loader.Loader();
    // Set to something other than the default so that the check after Init can show it being
    // overwritten.
    lang.currentLang = "ENGLISH";

    struct Observer {
        LangProxy* lang;
        std::vector<std::string> seen;
        void OnInit() { seen.push_back(std::string("sent, hasInit=") + (lang->hasInit ? "1" : "0")); }
    } observer{&lang, {}};
    Message::AddListener<&Observer::OnInit>(MsgType::INIT_LANG_COMPLETED, &observer);

    lang.Init(
        [&] { observer.seen.push_back(std::string("complete, hasInit=") + (lang.hasInit ? "1" : "0")); });
    EXPECT_EQ(loader.requested, "Data/Lang");
    EXPECT_EQ(lang.currentLang, "CHINESESIMPLIFIED");  // Init always starts in the default language
    EXPECT_FALSE(lang.hasInit);
    EXPECT_EQ(lang.getText("LB_FREE"), "LB_FREE");  // before the table: the key
    EXPECT_TRUE(lang.getTexts("LB").empty());

    loader.Deliver(Pack(SmallTable()));
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"complete, hasInit=0", "sent, hasInit=1"}));
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
}

TEST_F(LangProxyTest, AFailedLoadIsLoggedAndStillCompletes) {
    struct Case {
        const char* name;
        // No value stands for an asset that was not found; an empty vector is a file that exists
        // but has no bytes.
        std::optional<std::vector<std::uint8_t>> asset;
        const char* logLine;
    };
    std::vector<std::uint8_t> truncated = Pack(SmallTable());
    // Half of a valid stream starts correctly but ends too early, so the failure comes during
    // inflation and not at the header.
    truncated.resize(truncated.size() / 2);
    const Case cases[] = {
        {"missing", std::nullopt, "Lang Asset is null!"},
        {"not zlib", std::vector<std::uint8_t>{'<', 'p', 'l', 'i', 's', 't', '>'},
         "Lang file cannot be inflated"},
        {"empty", std::vector<std::uint8_t>{}, "Lang file cannot be inflated"},
        {"truncated", truncated, "Lang file cannot be inflated"},
        {"not a plist", Pack("<html><body/></html>"), "Lang file cannot be parsed: no dict"},
        {"broken XML", Pack("<plist><dict><key>a</dict>"), "Lang file cannot be parsed: XML error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LangProxy::Reset();
        // The counter of the previous round is gone by now, so its registration must go before
        // anything is sent again.
        Message::Reset();
        int announced = 0, completed = 0;
        struct Counter {
            int* n;
            void On() { ++*n; }
        } counter{&announced};
        Message::AddListener<&Counter::On>(MsgType::INIT_LANG_COMPLETED, &counter);

        // Created before Init because the loader answers inside that call, and the log line is
        // written there.
        host::LogRecorder rec;
        LangProxy& lang = LangProxy::Instance();
        lang.loader = Serve(c.asset);
        lang.Init([&] { ++completed; });
        EXPECT_TRUE(rec.Contains(c.logLine));
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(announced, 1);
        // The two flags differ on failure: hasInit says that loading has ended, isInited that a
        // table is available. Callers waiting for completion go on either way and see keys in
        // place of texts.
        EXPECT_TRUE(lang.hasInit);
        EXPECT_FALSE(lang.isInited);
        EXPECT_EQ(lang.getText("LB_FREE", {{"x", "y"}}), "LB_FREE");
    }
}

TEST_F(LangProxyTest, ChangeLanguageKeepsTheChoiceAndAnnouncesIt) {
    LangProxy& lang = Loaded(SmallTable());
    std::vector<std::string> saved;
    lang.saveLanguage = [&](std::string_view language) { saved.emplace_back(language); };
    struct Observer {
        LangProxy* lang;
        std::string textWhenSent;
        // Reads a text from inside the message, which shows that the new language is already in
        // force when listeners refresh.
        void OnChange() { textWhenSent = lang->getText("LB_LEVEL", {{"level", "7"}}); }
    } observer{&lang, {}};
    Message::AddListener<&Observer::OnChange>(MsgType::CHANGE_LANGUAGE, &observer);

    lang.ChangeLanguage("ENGLISH");
    EXPECT_EQ(saved, std::vector<std::string>{"ENGLISH"});
    EXPECT_EQ(observer.textWhenSent, "Level 7");
}

// The loader still holds the completion callback when the proxy is reset. Calling it later must
// neither run the caller's callback nor mark the new proxy as loaded.
TEST_F(LangProxyTest, ALoadArrivingAfterResetIsDropped) {
    DeferredLoader loader;
    LangProxy::Instance().loader = loader.Loader();
    int completed = 0;
    LangProxy::Instance().Init([&] { ++completed; });
    LangProxy::Reset();
    loader.Deliver(Pack(SmallTable()));
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(LangProxy::Instance().hasInit);
}

// The language part must be exactly en, in either case, and end there or at a separator: EN-gb
// counts as English, while eng does not.
TEST_F(LangProxyTest, TheSystemLocalePicksEnglishForEnglishAndChineseForAnythingElse) {
    const struct {
        const char* locale;
        std::string_view language;
    } cases[] = {
        {"en_US", LangProxy::ENGLISH},     {"en", LangProxy::ENGLISH},
        {"EN-gb", LangProxy::ENGLISH},     {"en_US.UTF-8", LangProxy::ENGLISH},
        {"zh_CN", LangProxy::DefaultLang}, {"zh_TW", LangProxy::DefaultLang},
        {"zh", LangProxy::DefaultLang},    {"fr_FR", LangProxy::DefaultLang},
        {"eng", LangProxy::DefaultLang},   {"", LangProxy::DefaultLang},
    };
    for (const auto& c : cases) EXPECT_EQ(LangProxy::LanguageForLocale(c.locale), c.language) << c.locale;

    // And the table follows it on the first run.
    for (const auto& [locale, free] : {std::pair{"en_GB", "Free"}, std::pair{"de_DE", "免费"}}) {
        LangProxy::Reset();
        LangProxy& lang = LangProxy::Instance();
        // Set before Init, which asks for the locale when it chooses the starting language. The
        // capture makes its own string because the hook has to return one.
        lang.systemLocale = [locale = std::string(locale)] { return locale; };
        lang.loader = Serve(Pack(SmallTable()));
        lang.Init(nullptr);
        EXPECT_EQ(lang.getText("LB_FREE"), free) << locale;
    }
}

// Covers both start-up orders. With the table loaded first, a stored choice switches the language
// and announces it; with the choice made first, Init keeps it although the system locale says
// Chinese.
TEST_F(LangProxyTest, AStoredChoiceWinsOverTheSystemWhicheverLoadsFirst) {
    int changes = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&changes};
    Message::AddListener<&Counter::On>(MsgType::CHANGE_LANGUAGE, &counter);

    // The launcher: the texts load first, then the save file opens.
    LangProxy& lang = LangProxy::Instance();
    lang.systemLocale = [] { return std::string("zh_CN"); };
    lang.loader = Serve(Pack(SmallTable()));
    lang.Init(nullptr);
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
    lang.UseStoredLanguage("ENGLISH");
    EXPECT_EQ(lang.getText("LB_FREE"), "Free");
    EXPECT_EQ(changes, 1);  // what shows already refreshes
    // The same choice again changes nothing, so no second message is sent.
    lang.UseStoredLanguage("ENGLISH");
    EXPECT_EQ(changes, 1);

    // A board run opens the save file first; the load keeps the choice.
    LangProxy::Reset();
    LangProxy& again = LangProxy::Instance();
    again.systemLocale = [] { return std::string("zh_CN"); };
    again.UseStoredLanguage("ENGLISH");
    again.loader = Serve(Pack(SmallTable()));
    again.Init(nullptr);
    EXPECT_EQ(again.getText("LB_FREE"), "Free");
    // The counter is a local object registered by address, so it is taken off the bus before it
    // goes out of scope.
    Message::RemoveListener<&Counter::On>(MsgType::CHANGE_LANGUAGE, &counter);
}

}  // namespace
