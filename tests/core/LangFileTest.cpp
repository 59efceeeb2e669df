// The language file as the build packs it from assets/Data/Lang.plist.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "host/Assets.h"
#include "host/Log.h"
#include "host/Services.h"

namespace {

using brixel::LangProxy;

// Runs each test against the real packed language file: SetUp clears the proxy and the message
// bus, then loads through the loader that Init uses when none is set. Both singletons are reset
// again afterwards so that no table or listener reaches the next test.
class LangFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LangProxy::Reset();
        brixel::Message::Reset();
        LangProxy::Instance().Init([this] { completed = true; });  // the default loader
    }
    void TearDown() override {
        LangProxy::Reset();
        brixel::Message::Reset();
    }
    bool completed = false;
};

TEST_F(LangFileTest, TheBuiltFileLoadsInChinese) {
    LangProxy& lang = LangProxy::Instance();
    ASSERT_TRUE(completed);
    // Completion is also reported for a failed load, so this second check is what shows that a
    // table was really read.
    ASSERT_TRUE(lang.isInited);
    EXPECT_EQ(lang.currentLang, "CHINESESIMPLIFIED");
    EXPECT_EQ(lang.getText("LB_GAME_MOVES"), "步数");
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
    // Parameters are named without the percent signs: cnt fills the marker %cnt% in the text.
    EXPECT_EQ(lang.getText("LB_NO_MOVES_DESC", {{"cnt", "5"}}), "再加5步，继续挑战吧！");
    EXPECT_EQ(lang.getText("LB_LIMIT_TIME_WARNING", {{"value", "15"}}), "只剩15秒了，抓紧时间！");
    // Some keys are themselves Chinese text. A missing key would give the same answer here, which
    // is why the key test below looks into the table directly.
    EXPECT_EQ(lang.getText("网络异常"), "网络异常");
    EXPECT_GE(lang.getTexts("LB_LOADING_TIPS").size(), 3u);

    lang.ChangeLanguage("ENGLISH");
    EXPECT_EQ(lang.getText("LB_GAME_MOVES"), "Moves");
    EXPECT_EQ(lang.getText("确定"), "OK");
}

TEST_F(LangFileTest, WithoutAssetRootsTheBuildFolderIsRead) {
    host::Assets::SetRoots({});
    // SetUp has already loaded a table, so it is dropped first; the text below can then come only
    // from a load made with no roots set.
    LangProxy::Reset();
    LangProxy::Instance().Init(nullptr);
    EXPECT_EQ(LangProxy::Instance().getText("LB_GAME_TIMES"), "时间");
}

// Leaves one listener on the bus and a loaded table behind, then checks that the single ResetAll
// call clears both.
TEST_F(LangFileTest, TheEngineResetForgetsTheTableAndTheBus) {
    struct Listener {
        void On() {}
    } listener;
    brixel::Message::AddListener<&Listener::On>(brixel::MsgType::CHANGE_LANGUAGE, &listener);
    host::Services::ResetAll();
    EXPECT_FALSE(brixel::Message::HasKey(brixel::MsgType::CHANGE_LANGUAGE));
    EXPECT_FALSE(LangProxy::Instance().isInited);
}

// Every key the game's screens name, with the placeholders each must carry.
TEST_F(LangFileTest, EveryKeyTheGameUsesIsTranslated) {
    struct Key {
        const char* key;
        // The bare name, such as cnt; the loop below adds the percent signs before searching.
        const char* placeholder;  // "" for none
    };
    const Key keys[] = {
        {"LB_GAME_MOVES", ""},
        {"LB_GAME_TIMES", ""},
        {"LB_GAME_LEVEL", "level"},
        {"LB_LIMIT_TIME_WARNING", "value"},
        {"LB_LIMIT_STEP_WARNING", "value"},
        {"LB_REGEN_LEVEL", ""},
        {"LB_FREE", ""},
        {"LB_BUY_HORIZONTALBOMB_TITLE", ""},
        {"LB_BUY_HORIZONTALBOMB_DESC", ""},
        {"LB_BUY_VERTICALBOMB_TITLE", ""},
        {"LB_BUY_VERTICALBOMB_DESC", ""},
        {"LB_BUY_DYNAMITE_TITLE", ""},
        {"LB_BUY_DYNAMITE_DESC", ""},
        {"LB_BUY_COLORBOMB_TITLE", ""},
        {"LB_BUY_COLORBOMB_DESC", ""},
        {"LB_NO_MOVES_TITLE", ""},
        {"LB_NO_MOVES_DESC", "cnt"},
        {"LB_NO_TIME_TITLE", ""},
        {"LB_NO_TIME_DESC", "time"},
        {"LB_COMMONT_ALERT", ""},
        {"LB_NO_LEVEL", ""},
        {"LB_FULL", ""},
        {"LB_DIALOG_EXITAFFIRM_TITLE", ""},
        {"LB_DIALOG_EXITAFFIRM_CONTEXT", ""},
        {"LB_DIALOG_EXITAFFIRM_BTN_OK", ""},
        {"LB_DIALOG_EXITAFFIRM_BTN_CENTER", ""},
        {"确定", ""},
        {"取消", ""},
        {"退出游戏", ""},
        {"确定退出游戏吗？", ""},
        {"继续游戏", ""},
        {"网络异常", ""},
        {"LB_LOADING", ""},
        {"LB_SETTING_SHOCK", ""},
        {"LB_SETTING_LANGUAGE", ""},
        {"LB_LANG_CHINESESIMPLIFIED", ""},
        {"LB_LANG_ENGLISH", ""},
        {"LB_NO_VIDEO", ""},
        {"LB_REWARD_BOX_PREVIEW", "cnt"},
        {"LB_REWARD_ITEM", "name"},
        {"LB_REWARD_ITEM_COIN", "cnt"},
        {"LB_REWARD_RANDOM_BOOSTER", ""},
        {"LB_LIST_SEPARATOR", ""},
        {"LB_LOGIN_TITLE", ""},
        {"LB_LOGIN_DAY", "day"},
        {"LB_LOGIN_DESC", ""},
        {"LB_EXTRA_TIME", "time"},
    };
    LangProxy& lang = LangProxy::Instance();
    for (const char* language : {"CHINESESIMPLIFIED", "ENGLISH"}) {
        lang.ChangeLanguage(language);
        // The table is read directly because getText hides gaps: it falls back to the default
        // language and then to the key itself.
        const brixel::PList* table = lang.texts.Find(language)->AsDict();
        ASSERT_NE(table, nullptr) << language;
        for (const auto& k : keys) {
            const brixel::PListValue* value = table->Find(k.key);
            // This must be an ASSERT, since the lines below dereference the value. The first
            // missing key therefore ends the test, while an empty text or a lost placeholder is
            // reported and the loop goes on.
            ASSERT_TRUE(value && value->AsString()) << language << " lacks " << k.key;
            EXPECT_FALSE(value->AsString()->empty()) << language << " " << k.key;
            if (*k.placeholder != 0) {
                std::string marker = std::string("%") + k.placeholder + "%";
                EXPECT_NE(value->AsString()->find(marker), std::string::npos) << language << " " << k.key;
            }
        }
        EXPECT_FALSE(lang.getTexts("LB_LOADING_TIPS").empty()) << language;
    }
}

TEST_F(LangFileTest, EachBoosterHasOneNameInEachLanguage) {
    // A booster is called by its shop title everywhere; these are the other names it has been given.
    const struct {
        const char* titleKey;
        // Write Latin names in lower case: they are searched for in a lowered copy of the text, so
        // a capital letter here would never match.
        std::vector<const char*> otherNames;
    } boosters[] = {
        {"LB_BUY_COLORBOMB_TITLE", {"彩色炸弹", "彩虹炸弹", "colour bomb", "color bomb"}},
        {"LB_BUY_HORIZONTALBOMB_TITLE", {"横排火箭", "horizontal rocket"}},
        {"LB_BUY_VERTICALBOMB_TITLE", {"竖排火箭", "vertical rocket"}},
        {"LB_BUY_DYNAMITE_TITLE", {"炸药", "dynamite"}},
    };
    LangProxy& lang = LangProxy::Instance();
    for (const char* language : {"CHINESESIMPLIFIED", "ENGLISH"}) {
        lang.ChangeLanguage(language);
        const brixel::PList* table = lang.texts.Find(language)->AsDict();
        ASSERT_NE(table, nullptr) << language;
        for (const auto& b : boosters) {
            // Scans the whole table, not just the shop titles, so a stray name in a hint or guide
            // is caught too.
            for (const auto& [key, value] : table->Entries()) {
                const std::string* text = value.AsString();
                // Entries that hold something other than text, such as a list, have no wording to
                // check.
                if (!text) continue;
                std::string lower = *text;
                // The cast matters because the bytes of Chinese characters can be negative as
                // char, and tolower is undefined for such values.
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                for (const char* other : b.otherNames)
                    EXPECT_EQ(lower.find(other), std::string::npos)
                        << language << " " << key << ": " << *text;
            }
        }
    }
    // The colour bomb's guide names it as its shop does.
    lang.ChangeLanguage("CHINESESIMPLIFIED");
    // The loop above ended in English, hence the switch back before this comparison.
    EXPECT_NE(lang.getText("LB_GUIDE_9_1").find(lang.getText("LB_BUY_COLORBOMB_TITLE")), std::string::npos);
}

}  // namespace
