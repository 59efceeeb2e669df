/*
 * Checks how the packed game tables are unpacked, decoded and turned into rewards. Tests write
 * protobuf bytes by hand, deflate them and pass them to LoadData, or put them in an asset file and
 * go through Init; the result is read back through the shared ZorvoConfig instance. A load that
 * fails has to leave the table loaded before it in place, so several tests load a good table
 * first. The last tests need no stream: they build reward boxes directly and check what a given
 * roll yields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ZorvoConfig.h"
#include "core/PList.h"
#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Zlib.h"
#include "player/PlayerFixture.h"

namespace zorvo {
namespace {

using brixel::ItemType;
using Bytes = std::vector<std::uint8_t>;

// The wire format written out by hand, so the decoder is checked against the format itself and
// not against the encoder it shares its classes with.
struct Wire {
    Bytes out;
    // Writes seven bits at a time, lowest first, with the high bit set on each byte but the last.
    // 300 becomes 0xAC 0x02. The loop tests at its end so that zero still writes one byte.
    void Varint(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7f;
            v >>= 7;
            out.push_back(v ? (b | 0x80) : b);
        } while (v);
    }
    // A field key holds the tag above the three bits of the wire type, so tag 2 with type 2 is the
    // byte 0x12. The types used here are 0 for a varint, 2 for a length followed by bytes, and 5
    // for four fixed bytes.
    void Key(int tag, int type) { Varint(std::uint64_t(tag) << 3 | std::uint64_t(type)); }
    Wire& Int(int tag, std::int32_t v) {
        Key(tag, 0);
        // Widening through the signed 64-bit type copies the sign bit upwards, as the format
        // demands for int32; going straight from 32 unsigned bits would give -1 only five bytes.
        Varint(std::uint64_t(std::int64_t(v)));  // negative int32 takes ten bytes
        return *this;
    }
    Wire& Float(int tag, float v) {
        Key(tag, 5);
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        // The format wants the low byte first, and shifting gives that order whatever the byte
        // order of the machine.
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(bits >> (8 * i)));
        return *this;
    }
    Wire& Str(int tag, const std::string& s) {
        Key(tag, 2);
        Varint(s.size());
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    // Nests a finished message behind its length. Calling this again with the same tag adds
    // another element to a repeated field, which is how the tables below get their rows.
    Wire& Msg(int tag, const Wire& m) {
        Key(tag, 2);
        Varint(m.out.size());
        out.insert(out.end(), m.out.begin(), m.out.end());
        return *this;
    }
};

// Tags 1 to 9 carry the item codes in the order of the array, from -2 to 7, and tags 10 to 19 the
// text keys. Only tag 18 has text, so a mix-up of neighbouring tags shows.
Wire Constants() {
    Wire c;
    const int codes[] = {-2, -1, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i) c.Int(i + 1, codes[i]);
    for (int tag = 10; tag <= 19; ++tag) c.Str(tag, tag == 18 ? "LB_FREE" : "");  // empty strings are written
    return c;
}

// Holds the top-level tags 2 to 5 (lucky wheel, login, boxes, free rewards) and leaves out tag 1,
// the constants. Other tests count on its two wheel segments and two boxes, so a change to the
// rows has to be followed there.
Wire TablesOnly() {
    Wire all;
    all.Msg(2, Wire().Int(1, 1).Int(2, 1).Float(3, 2.9f).Int(4, 0));  // a zero weight, still written
    all.Msg(2, Wire().Int(1, 2).Int(2, -1).Float(3, 0).Int(4, 7));
    all.Msg(3, Wire().Int(1, 1).Int(2, 4).Float(3, 1).Int(4, 50));
    Wire box;
    box.Int(1, 3).Int(2, 0).Int(3, 0).Int(4, 0);  // LIST written as 0
    // Inside a box, tag 5 repeats the fixed rewards as kind and amount, and tag 6 repeats the
    // weights for a random one.
    box.Msg(5, Wire().Int(1, 2).Int(2, 1)).Msg(5, Wire().Int(1, 0).Int(2, 3));
    box.Msg(6, Wire().Int(1, 0)).Msg(6, Wire().Int(1, 40));
    all.Msg(4, box);
    all.Msg(4, Wire().Int(1, 4).Int(2, 10).Int(3, 5).Int(4, 1));
    all.Msg(5, Wire().Int(1, 9).Int(2, 7).Float(3, 1.5f).Int(4, 3));
    return all;
}

Bytes Packed(const Wire& message) {
    return host::Zlib::Deflate(message.out);
}

class ZorvoConfigTest : public brixel::testing::PlayerFixture {};

TEST_F(ZorvoConfigTest, DecodesAHandWrittenTable) {
    Wire all = Wire().Msg(1, Constants());
    const Wire rest = TablesOnly();
    // A protobuf message is just its fields one after another, so joining the bytes of two partial
    // messages gives one valid message.
    all.out.insert(all.out.end(), rest.out.begin(), rest.out.end());
    ASSERT_TRUE(ZorvoConfig::Instance().LoadData(Packed(all)));

    const GameConfigConstant* c = ZorvoConfig::Const();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->item_unknow_redpack(), -2);
    EXPECT_EQ(c->item_redpack(), -1);
    EXPECT_EQ(c->item_color_bomb(), 7);
    EXPECT_EQ(c->lb_free(), "LB_FREE");
    // A string written empty counts as present, unlike one left out; both would read as "".
    EXPECT_TRUE(c->has_lb_full());
    EXPECT_EQ(c->lb_full(), "");

    const GameConfigAll& t = *ZorvoConfig::getConfig();
    ASSERT_EQ(t.rewardluckys_size(), 2);
    EXPECT_EQ(t.rewardluckys(0).uid(), 1);
    EXPECT_FLOAT_EQ(t.rewardluckys(0).value(), 2.9f);
    EXPECT_EQ(t.rewardluckys(0).weight(), 0);
    EXPECT_EQ(t.rewardluckys(1).rewardtypes(), -1);
    EXPECT_EQ(t.rewardluckys(1).weight(), 7);
    ASSERT_EQ(t.loginrewards_size(), 1);
    EXPECT_EQ(t.loginrewards(0).coinreward(), 50);
    ASSERT_EQ(t.rewardboxs_size(), 2);
    const GameConfigRewardBox& box = t.rewardboxs(0);
    EXPECT_EQ(box.rewardtype(), GameConfigRewardBox::LIST);
    ASSERT_EQ(box.rewards_size(), 2);  // in list order
    EXPECT_EQ(box.rewards(0).rewardboostertype(), 2);
    EXPECT_EQ(box.rewards(1).rewardvalue(), 3);
    ASSERT_EQ(box.randomrewards_size(), 2);
    EXPECT_EQ(box.randomrewards(1).weight(), 40);
    EXPECT_EQ(t.rewardboxs(1).rewardtype(), GameConfigRewardBox::RANDOM);
    EXPECT_EQ(t.rewardboxs(1).rewards_size(), 0);
    ASSERT_EQ(t.freerewards_size(), 1);
    EXPECT_FLOAT_EQ(t.freerewards(0).value(), 1.5f);
}

// The constants are optional: without them the load succeeds and Const returns null while the
// tables are usable, so callers must test the two separately.
TEST_F(ZorvoConfigTest, ATableWithoutConstantsHasNoConst) {
    ASSERT_TRUE(ZorvoConfig::Instance().LoadData(Packed(TablesOnly())));
    EXPECT_EQ(ZorvoConfig::Const(), nullptr);
    ASSERT_NE(ZorvoConfig::getConfig(), nullptr);
    EXPECT_EQ(ZorvoConfig::getConfig()->rewardboxs_size(), 2);
}

TEST_F(ZorvoConfigTest, ADamagedStreamKeepsThePreviousTable) {
    // Puts a good table in place first; each damaged input below is then measured against it.
    ASSERT_TRUE(ZorvoConfig::Instance().LoadData(Packed(TablesOnly())));
    Bytes truncated = Packed(TablesOnly());
    truncated.resize(truncated.size() / 2);
    Wire missingRequired;
    // The outer message and its lengths are in order here; only the wheel segment inside lacks
    // tags 3 and 4.
    missingRequired.Msg(2, Wire().Int(1, 1).Int(2, 1));  // value and weight left out
    Wire overrun;
    overrun.Key(2, 2);  // a segment said to be longer than what follows
    overrun.Varint(100);
    // Adds two bytes where the length before them promised 100.
    overrun.Int(1, 1);
    const std::string text = "not a zlib stream at all";
    Bytes trailing = Packed(TablesOnly());
    // The stream itself is complete, so this case fails only if the loader also checks that
    // nothing follows its end.
    trailing.push_back(0);

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"truncated stream", truncated},          {"plain bytes", Bytes(text.begin(), text.end())},
        {"bytes behind the stream", trailing},    {"required field missing", Packed(missingRequired)},
        {"length past the end", Packed(overrun)}, {"empty file", Bytes{}},
    };
    for (const auto& [name, bytes] : cases) {
        host::LogRecorder log;
        EXPECT_FALSE(ZorvoConfig::Instance().LoadData(bytes)) << name;
        EXPECT_TRUE(log.Contains("ZorvoConfig")) << name;
        ASSERT_NE(ZorvoConfig::getConfig(), nullptr) << name;
        // Two segments are those of the first load, which shows that a failed load neither clears
        // nor half fills the table. Each round starts from that same table.
        EXPECT_EQ(ZorvoConfig::getConfig()->rewardluckys_size(), 2) << name;
    }
}

TEST_F(ZorvoConfigTest, ABoxOfAnUnknownRewardTypeGivesOnlyItsCoinsAndTheTableStands) {
    Wire all = TablesOnly();  // two good boxes
    Wire box;
    box.Int(1, 7).Int(2, 20).Int(3, 250).Int(4, 5);  // reward type 5: neither LIST nor RANDOM
    // The box carries both a fixed reward and a weight, so taking the unknown type for either LIST
    // or RANDOM would add a booster to the coins.
    box.Msg(5, Wire().Int(1, 3).Int(2, 2)).Msg(6, Wire().Int(1, 100));
    all.Msg(4, box);
    host::LogRecorder log;
    ASSERT_TRUE(ZorvoConfig::Instance().LoadData(Packed(all)));
    EXPECT_TRUE(log.Contains("reward box 7"));

    const GameConfigAll& t = *ZorvoConfig::getConfig();
    ASSERT_EQ(t.rewardboxs_size(), 3);
    EXPECT_EQ(t.rewardboxs(0).rewards_size(), 2);  // the others as they were
    EXPECT_EQ(t.rewardboxs(1).rewardtype(), GameConfigRewardBox::RANDOM);
    const GameConfigRewardBox& odd = t.rewardboxs(2);
    EXPECT_EQ(odd.uid(), 7);
    EXPECT_EQ(odd.starcnt(), 20);
    // The result must not depend on the roll, so both ends and the middle of the range are tried.
    for (int roll : {0, 50, 100})
        EXPECT_EQ(ZorvoConfig::GetRewardDic(odd, roll), (std::map<ItemType, float>{{ItemType::Coin, 250}}));

    // A box with no reward type at all still lacks a required field: the table is refused.
    Wire missing = TablesOnly();
    missing.Msg(4, Wire().Int(1, 8).Int(2, 20).Int(3, 250));
    EXPECT_FALSE(ZorvoConfig::Instance().LoadData(Packed(missing)));
    // Three boxes are those of the load before; the refused table had three as well, but its last
    // one is uid 8.
    EXPECT_EQ(ZorvoConfig::getConfig()->rewardboxs_size(), 3);
}

TEST_F(ZorvoConfigTest, AStreamLongerThanOneChunkInflatesWhole) {
    Wire all;
    // An entry takes 13 bytes up to number 127 and 15 from 128 on, which makes 11746 bytes in all.
    for (int i = 1; i <= 800; ++i) all.Msg(2, Wire().Int(1, i).Int(2, 1).Float(3, float(i)).Int(4, i));
    // Stored without compression, so the packed file spans several chunks of the copy.
    const Bytes packed = host::Zlib::Deflate(all.out, 0);
    // Guards the premise of the test: should CHUNK grow, this stops here and asks for more entries
    // instead of passing without crossing a chunk border.
    ASSERT_GT(packed.size(), 3 * ZorvoConfig::CHUNK);
    ASSERT_TRUE(ZorvoConfig::Instance().LoadData(packed));
    ASSERT_EQ(ZorvoConfig::getConfig()->rewardluckys_size(), 800);
    EXPECT_EQ(ZorvoConfig::getConfig()->rewardluckys(799).weight(), 800);
}

// Start-up waits for the completion of the load, so it must come in every case.
class ZorvoInitTest : public brixel::testing::PlayerFixture {
  protected:
    // The stream closes when the function returns, so the bytes are on disk before Init reads
    // them. Binary mode keeps them unchanged on each platform.
    void WriteAsset(const Bytes& bytes) {
        std::filesystem::create_directories(dir / "assets/Data");
        std::ofstream out(dir / "assets/Data/GameConfig", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Runs Init in an engine over an asset folder of the test's own; returns how often
    // `complete` ran.
    int InitOver(bool withAssetRoot) {
        if (withAssetRoot)
            host::Assets::SetRoots({(dir / "assets").string()});
        else
            host::Assets::SetRoots({(dir / "nothing-here").string()});
        // The engine has to exist before Init runs, since its presence is what puts the completion
        // off to a later frame; without one Init finishes at once.
        host::Engine engine;
        int completed = 0;
        ZorvoConfig::Instance().Init([&] { ++completed; });
        EXPECT_EQ(completed, 0);  // not before a later frame
        // Three frames leave room for a second call of the completion to show up in the count, not
        // just for the first.
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
        // Kept in members because the count is the return value; tests read them after the call.
        loadedAfter = ZorvoConfig::Instance().IsLoaded();
        hadTable = ZorvoConfig::getConfig() != nullptr;
        return completed;
    }
    bool loadedAfter = false, hadTable = false;
};

TEST_F(ZorvoInitTest, CompletesWithoutTheFile) {
    host::LogRecorder log;
    EXPECT_EQ(InitOver(false), 1);
    // IsLoaded says that loading is over, not that there is a table. Code that needs the table has
    // to test getConfig for null.
    EXPECT_TRUE(loadedAfter);
    EXPECT_FALSE(hadTable);
    EXPECT_TRUE(log.Contains("Data/GameConfig is missing"));
}

TEST_F(ZorvoInitTest, CompletesWithABrokenFile) {
    WriteAsset({0x78, 0x9c, 1, 2, 3});
    host::LogRecorder log;
    // A broken file must not hold up start-up: the completion still runs exactly once, with no
    // table behind it.
    EXPECT_EQ(InitOver(true), 1);
    EXPECT_FALSE(hadTable);
    EXPECT_TRUE(log.Contains("not a complete zlib stream"));
}

TEST_F(ZorvoInitTest, LoadsAGoodFile) {
    WriteAsset(Packed(TablesOnly()));
    EXPECT_EQ(InitOver(true), 1);
    EXPECT_TRUE(hadTable);
}

// The packed table of the build, as the game loads it.
class ShippedTableTest : public brixel::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ZorvoConfig::Instance().Init();  // without an engine: at once
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use the table without testing it again.
        ASSERT_NE(ZorvoConfig::getConfig(), nullptr);
    }
};

TEST_F(ShippedTableTest, EveryTextKeyOfTheConstantsIsInBothLanguages) {
    const GameConfigConstant* c = ZorvoConfig::Const();
    ASSERT_NE(c, nullptr);
    // Reads the language file straight from the source asset folder, not through the asset roots.
    std::ifstream in(std::string(BRIXEL_ASSET_DIR) + "/Data/Lang.plist", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto plist = brixel::PList::Parse(text);
    ASSERT_TRUE(plist);
    const std::string keys[] = {
        c->lb_no_moves_title(), c->lb_no_moves_desc(), c->lb_no_time_title(), c->lb_no_time_desc(),
        c->lb_no_level(),       c->lb_commont_alert(), c->lb_regen_level(),   c->lb_share_red_notice(),
        c->lb_free(),           c->lb_full()};
    for (const char* language : {"CHINESESIMPLIFIED", "ENGLISH"}) {
        // Either the language or its dictionary may be absent; both end as null here and stop the
        // test with the language's name.
        const brixel::PList* table = plist->Find(language) ? plist->Find(language)->AsDict() : nullptr;
        ASSERT_NE(table, nullptr) << language;
        // This check does not stop the test, so one run reports each missing key in each language.
        for (const std::string& key : keys) EXPECT_NE(table->Find(key), nullptr) << language << " " << key;
    }
    // The item codes mirror the item kinds.
    EXPECT_EQ(c->item_coin(), int(ItemType::Coin));
    EXPECT_EQ(c->item_booster_type_horizontal_bomb(), int(ItemType::HorizontalBomb));
    EXPECT_EQ(c->item_unknow_redpack(), int(ItemType::UnkonwRedPack));
}

// ---------------------------------------------------------------------------------------------
// Box contents

GameConfigRewardBox RandomBox(std::vector<int> weights, int coins = 100) {
    // Gives the box one random reward per weight, whose position in the list decides the booster.
    // An empty list gives a box without random rewards.
    GameConfigRewardBox box;
    box.set_uid(1);
    box.set_starcnt(10);
    box.set_rewardcoin(coins);
    box.set_rewardtype(GameConfigRewardBox::RANDOM);
    for (int w : weights) box.add_randomrewards()->set_weight(w);
    return box;
}

using Dic = std::map<ItemType, float>;

TEST(RewardDic, RandomBoxesGiveCoinsAndTheBoosterOfTheRoll) {
    struct Case {
        std::vector<int> weights;
        int roll;
        ItemType booster;
    };
    // The roll goes to the first position whose running sum of weights reaches it. With four
    // weights of 25 the sums are 25, 50, 75 and 100, so 25 still gives the first booster and 26
    // the second. A roll above the total (41 against 40) or an empty list falls back to the first.
    // For 0, 0, 60 a roll of 30 passes both zero sums and lands on the third.
    const Case cases[] = {
        {{25, 25, 25, 25}, 0, ItemType::HorizontalBomb},
        {{25, 25, 25, 25}, 25, ItemType::HorizontalBomb},
        {{25, 25, 25, 25}, 26, ItemType::VerticalBomb},
        {{25, 25, 25, 25}, 75, ItemType::Dynamite},
        {{25, 25, 25, 25}, 100, ItemType::ColorBomb},
        {{10, 10, 10, 10}, 41, ItemType::HorizontalBomb},
        {{10, 10, 10, 10}, 40, ItemType::ColorBomb},
        {{}, 0, ItemType::HorizontalBomb},
        {{}, 57, ItemType::HorizontalBomb},
        {{0, 0, 60}, 30, ItemType::Dynamite},
    };
    for (const Case& c : cases) {
        const Dic dic = ZorvoConfig::GetRewardDic(RandomBox(c.weights), c.roll);
        EXPECT_EQ(dic, (Dic{{ItemType::Coin, 100}, {c.booster, 1}})) << "roll " << c.roll;
    }
}

// Kind 2 is added with 1 and later with 5, and ends as 5, not 6: a later entry overwrites an
// earlier one. The coin entry is there even when the box gives 0 coins, so readers can rely on the
// key.
TEST(RewardDic, ListBoxesKeepTheLastAmountOfAKindAndAlwaysCarryCoins) {
    GameConfigRewardBox box;
    box.set_rewardcoin(0);
    box.set_rewardtype(GameConfigRewardBox::LIST);
    auto add = [&](int kind, int value) {
        auto* r = box.add_rewards();
        r->set_rewardboostertype(kind);
        r->set_rewardvalue(value);
    };
    add(2, 1);
    add(0, 2);
    add(2, 5);
    EXPECT_EQ(ZorvoConfig::GetRewardDic(box),
              (Dic{{ItemType::Coin, 0}, {ItemType::HorizontalBomb, 2}, {ItemType::Dynamite, 5}}));
}

// An unknown kind throws instead of being skipped. In a random box the kind is the position in the
// list: with four zero weights and then 100, a roll of 50 lands on position 4, one past the last
// booster.
TEST(RewardDic, BoosterKindsOutsideTheFourAreRefused) {
    GameConfigRewardBox list;
    list.set_rewardtype(GameConfigRewardBox::LIST);
    list.add_rewards()->set_rewardboostertype(42);
    try {
        // Called inside a try block because the message is checked too: it has to name the refused
        // kind.
        ZorvoConfig::GetRewardDic(list);
        ADD_FAILURE() << "kind 42 was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Convert error 42");
    }
    // A fifth weight names no booster.
    EXPECT_THROW(ZorvoConfig::GetRewardDic(RandomBox({0, 0, 0, 0, 100}), 50), std::invalid_argument);
}

}  // namespace
}  // namespace zorvo
