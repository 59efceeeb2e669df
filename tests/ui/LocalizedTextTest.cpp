/*
 * Checks how localised texts follow the language table. A key set before the table arrives is
 * shown as it is and replaced on delivery, a text waking later resolves its key at once, and a
 * language change refreshes the texts that are awake. LangProxy and Message are shared by the
 * whole process, so each test starts and ends with both reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LangProxy.h"
#include "core/LangTestSupport.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "ui/LocalizedText.h"

namespace {

using brixel::LangProxy;
using brixel::LocalizedText;
using brixel::Message;
using brixel::MsgType;
using namespace langtest;

// Stands in for the UI text element: remembers every text it was given.
struct FakeLabel : brixel::ILocalizedTextTarget {
    // The whole history is kept, so a test can tell a text that was shown again from one that was
    // left alone.
    std::vector<std::string> shown;
    void SetText(std::string_view text) override { shown.emplace_back(text); }
    std::string Current() const { return shown.empty() ? "" : shown.back(); }
};

class LocalizedTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LangProxy::Reset();
        Message::Reset();
        // This loader holds the table back until Deliver is called, so each test chooses the
        // moment of arrival. It is set after the reset and before Init asks for the table.
        LangProxy::Instance().loader = loader.Loader();
    }
    void TearDown() override {
        LangProxy::Reset();
        Message::Reset();
    }
    void LoadTable() {
        LangProxy::Instance().Init(nullptr);
        loader.Deliver(Pack(SmallTable()));
    }

    DeferredLoader loader;
};

TEST_F(LocalizedTextTest, ATextCreatedBeforeTheTableLoadsShowsItWhenItArrives) {
    FakeLabel label;
    LocalizedText text(&label);
    text.Awake();
    text.TextID("LB_FREE");
    EXPECT_EQ(label.Current(), "LB_FREE");  // no table yet: the key

    LangProxy::Instance().Init(nullptr);
    loader.Deliver(Pack(SmallTable()));
    EXPECT_EQ(label.Current(), "免费");

    // It listened only for that first arrival.
    std::size_t shownSoFar = label.shown.size();
    // Sent a second time by hand: a text that still listened would show its key again and lengthen
    // the history.
    Message::Send(MsgType::INIT_LANG_COMPLETED);
    EXPECT_EQ(label.shown.size(), shownSoFar);
}

TEST_F(LocalizedTextTest, ATextWakingAfterTheTableShowsItsKeyAtOnce) {
    LoadTable();
    FakeLabel label;
    LocalizedText text(&label);
    text.TextID("LB_LEVEL");
    // Filled in before Awake, so that the first text shown already has 12 in place of the level.
    text.replaces = {{"level", "12"}};
    text.Awake();
    EXPECT_EQ(label.Current(), "第12关");

    FakeLabel untouched;
    LocalizedText noKey(&untouched);
    noKey.Awake();
    noKey.TextID("");  // ignored
    EXPECT_TRUE(untouched.shown.empty());
}

TEST_F(LocalizedTextTest, ChangingTheLanguageRefreshesEveryAwakeText) {
    LoadTable();
    FakeLabel a, b;
    LocalizedText free(&a), level(&b);
    free.Awake();
    level.Awake();
    free.TextID("LB_FREE");
    // Set before the key, because giving a key to an awake text shows it immediately.
    level.replaces = {{"level", "3"}};
    level.TextID("LB_LEVEL");
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(a.Current(), "Free");
    EXPECT_EQ(b.Current(), "Level 3");
}

TEST_F(LocalizedTextTest, RefreshSetsPlaceholdersOnlyFromWholePairs) {
    LoadTable();
    FakeLabel label;
    LocalizedText text(&label);
    text.Awake();
    text.TextID("LB_SCORE");

    // One value fills both places where the score occurs.
    const std::vector<std::string> pair = {"score", "900"};
    text.Refresh(pair);
    EXPECT_EQ(label.Current(), "得分900，最高900");

    // Three entries do not form whole pairs, so even the leading score and 5 are ignored and 900
    // stays.
    const std::vector<std::string> odd = {"score", "5", "extra"};
    std::size_t before = label.shown.size();
    text.Refresh(odd);  // no placeholder changes, but the text is shown again
    EXPECT_EQ(label.shown.size(), before + 1);
    EXPECT_EQ(label.Current(), "得分900，最高900");

    const std::vector<std::string> level = {"level", "4"};
    text.RefreshTextID("LB_LEVEL", level);
    EXPECT_EQ(text.TextID(), "LB_LEVEL");
    EXPECT_EQ(label.Current(), "第4关");
    EXPECT_EQ(text.replaces.size(), 2u);  // score kept, level added
}

TEST_F(LocalizedTextTest, ADestroyedTextIsNoLongerCalled) {
    FakeLabel survivor;
    LocalizedText kept(&survivor);
    kept.TextID("LB_FREE");
    kept.Awake();
    {
        auto gone = std::make_unique<FakeLabel>();
        LocalizedText early(gone.get());
        early.TextID("LB_FREE");
        early.Awake();
    }  // destroyed while still waiting for the table
    LoadTable();
    EXPECT_EQ(survivor.Current(), "免费");
    // The surviving text gave up its listener when the table came, and the destroyed one took its
    // own away, so none is left.
    EXPECT_FALSE(Message::HasKey(MsgType::INIT_LANG_COMPLETED));

    {
        FakeLabel late;
        LocalizedText after(&late);
        after.Awake();
    }
    // A listener left behind by the second text would now be called on a destroyed object.
    LangProxy::Instance().ChangeLanguage("ENGLISH");
    EXPECT_EQ(survivor.Current(), "Free");
}

TEST_F(LocalizedTextTest, SetLocalizedTextSetsTheKeyOfItsText) {
    LoadTable();
    FakeLabel label;
    LocalizedText text(&label);
    text.Awake();
    brixel::SetLocalizedText setter(&text);
    setter.SetupTextID("LB_FREE");
    EXPECT_EQ(text.TextID(), "LB_FREE");
    EXPECT_EQ(label.Current(), "免费");
}

}  // namespace
