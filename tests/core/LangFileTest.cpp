// The language file as the build packs it from assets/Data/Lang.plist.
#include <gtest/gtest.h>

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
    ASSERT_TRUE(lang.isInited);
    EXPECT_EQ(lang.currentLang, "CHINESESIMPLIFIED");
    EXPECT_EQ(lang.getText("LB_GAME_MOVES"), "步数");
    EXPECT_EQ(lang.getText("LB_FREE"), "免费");
    EXPECT_EQ(lang.getText("LB_NO_MOVES_DESC", {{"cnt", "5"}}), "再加5步，继续挑战吧！");
    EXPECT_EQ(lang.getText("LB_LIMIT_TIME_WARNING", {{"value", "15"}}), "只剩15秒了，抓紧时间！");
    EXPECT_EQ(lang.getText("网络异常"), "网络异常");
    EXPECT_GE(lang.getTexts("LB_LOADING_TIPS").size(), 3u);

    lang.ChangeLanguage("ENGLISH");
    EXPECT_EQ(lang.getText("LB_GAME_MOVES"), "Moves");
    EXPECT_EQ(lang.getText("确定"), "OK");
}

TEST_F(LangFileTest, WithoutAssetRootsTheBuildFolderIsRead) {
    host::Assets::SetRoots({});
    LangProxy::Reset();
    LangProxy::Instance().Init(nullptr);
    EXPECT_EQ(LangProxy::Instance().getText("LB_GAME_TIMES"), "时间");
}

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
    };
    LangProxy& lang = LangProxy::Instance();
    for (const char* language : {"CHINESESIMPLIFIED", "ENGLISH"}) {
        lang.ChangeLanguage(language);
        const brixel::PList* table = lang.texts.Find(language)->AsDict();
        ASSERT_NE(table, nullptr) << language;
        for (const auto& k : keys) {
            const brixel::PListValue* value = table->Find(k.key);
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

}  // namespace
