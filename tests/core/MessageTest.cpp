/*
 * Checks the message bus: who is called for a key, in what order, with what argument, and what
 * happens when the listeners change or throw during a send. Most tests register named probes that
 * write to one shared log, then compare the log with the expected order of calls. Sends are
 * synchronous, so the log is complete as soon as Send returns. The bus and the typed message
 * instances are global state, which is why the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/Messages.h"
#include "core/MsgType.h"

namespace {

using brixel::ItemType;
// Item kinds are defined with the player's stock; the number is all that matters here.
constexpr ItemType ITEM_KIND_20 = static_cast<ItemType>(20);
using brixel::Message;
using brixel::MsgKey;
using brixel::MsgSubType;
using brixel::MsgType;

// A listener whose behaviour a test sets; `log` records who was called, in order.
struct Probe {
    std::string name;
    std::vector<std::string>* log;
    std::function<void(const std::any&)> onCall;

    // The name is logged before the behaviour runs, so a probe that throws still shows up in the
    // log.
    void Call(const std::any& arg) {
        log->push_back(name);
        if (onCall) onCall(arg);
    }
};

class MessageTest : public ::testing::Test {
  protected:
    void SetUp() override { Message::Reset(); }
    void TearDown() override { Message::Reset(); }

    // Probes are held by pointer because the bus and the tests keep their addresses; stored
    // directly in the vector, they would move as it grows.
    Probe& MakeProbe(std::string name) {
        probes.push_back(std::make_unique<Probe>(Probe{std::move(name), &log, nullptr}));
        return *probes.back();
    }
    // All probes register the same method, so within a key they differ only by object.
    static void Listen(MsgKey key, Probe& p) { Message::AddListener<&Probe::Call>(key, &p); }
    static void Unlisten(MsgKey key, Probe& p) { Message::RemoveListener<&Probe::Call>(key, &p); }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> probes;
};

// A key combines the enumeration's type with its number. Three enumerations share the value 20
// here, and a send on one must not reach listeners of the others.
TEST_F(MessageTest, KeysOfDifferentEnumerationsWithEqualValuesAreDifferentKeys) {
    Probe& msg = MakeProbe("MsgType 20");
    Probe& item = MakeProbe("item 20");
    Probe& sub = MakeProbe("MsgSubType 20");
    Listen(MsgType::ITEM_CHANGE, msg);
    Listen(ITEM_KIND_20, item);
    Listen(MsgSubType::GAME_STOP, sub);
    // These two checks guard the premise: if the enumerations were renumbered, the test would pass
    // without comparing equal values.
    ASSERT_EQ(static_cast<int>(MsgType::ITEM_CHANGE), 20);
    ASSERT_EQ(static_cast<int>(MsgSubType::GAME_STOP), 20);

    Message::Send(MsgType::ITEM_CHANGE);
    EXPECT_EQ(log, std::vector<std::string>{"MsgType 20"});
    log.clear();
    Message::Send(ITEM_KIND_20, 5.0f);
    EXPECT_EQ(log, std::vector<std::string>{"item 20"});
    log.clear();
    Message::Send(MsgSubType::GAME_STOP);
    EXPECT_EQ(log, std::vector<std::string>{"MsgSubType 20"});

    EXPECT_NE(MsgKey(MsgType::ITEM_CHANGE), MsgKey(ITEM_KIND_20));
    EXPECT_EQ(MsgKey(MsgType::ITEM_CHANGE), MsgKey(static_cast<MsgType>(20)));
    EXPECT_NE(MsgKey(MsgType::ITEM_CHANGE), MsgKey(MsgType::ITEM_USE));
}

TEST_F(MessageTest, ListenersRunInRegistrationOrderAndRemovingOneKeepsTheOthers) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Listen(MsgType::ON_STAR_CHANGE, a);
    Listen(MsgType::ON_STAR_CHANGE, b);
    Message::Send(MsgType::ON_STAR_CHANGE);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    log.clear();
    Unlisten(MsgType::ON_STAR_CHANGE, a);
    Message::Send(MsgType::ON_STAR_CHANGE);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(MessageTest, ListenerIdentityIsTheObjectAndTheMethod) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Listen(MsgType::USE_ITEM, a);
    Listen(MsgType::USE_ITEM, b);
    Listen(MsgType::USE_ITEM, a);  // twice: runs twice
    Message::Send(MsgType::USE_ITEM);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    // One occurrence goes per removal (the latest), and another object's listener is untouched.
    log.clear();
    // The list is a, b, a. Taking the latest a leaves a, b, whereas taking the first would leave
    // b, a, so the log shows which one went.
    Unlisten(MsgType::USE_ITEM, a);
    Message::Send(MsgType::USE_ITEM);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // Removing what was never registered, or from a key nobody uses, changes nothing.
    log.clear();
    Probe& stranger = MakeProbe("stranger");
    Unlisten(MsgType::USE_ITEM, stranger);
    // This key has no listeners at all, unlike the line above, where the key exists but the object
    // is unknown.
    Unlisten(MsgType::TOMORROW_COMMING, a);
    Message::Send(MsgType::USE_ITEM);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// Removing the last listener removes the key as well, so HasKey tells whether anyone is listening.
TEST_F(MessageTest, AKeyWithoutListenersIsDroppedAndLaterSendsDoNothing) {
    Probe& a = MakeProbe("a");
    Listen(MsgType::ON_GET_RED, a);
    EXPECT_TRUE(Message::HasKey(MsgType::ON_GET_RED));
    Unlisten(MsgType::ON_GET_RED, a);
    EXPECT_FALSE(Message::HasKey(MsgType::ON_GET_RED));
    Message::Send(MsgType::ON_GET_RED, 1.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageTest, ArgumentReachesListenersAsSent) {
    struct Receiver {
        std::vector<MsgSubType> states;
        float amount = 0;
        void OnState(MsgSubType s) { states.push_back(s); }
        void OnAmount(float a) { amount = a; }
        // Takes no argument although the message carries one; the value it pushes merely marks
        // that it was called.
        void OnNothing() { states.push_back(MsgSubType::UI_HOME); }
    } r;
    Message::AddListener<&Receiver::OnState>(MsgType::GAME_PLAY_STATE, &r);
    Message::AddListener<&Receiver::OnNothing>(MsgType::GAME_PLAY_STATE, &r);
    Message::AddListener<&Receiver::OnAmount>(MsgType::LOADING_PROCESS, &r);

    Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
    Message::Send(MsgType::LOADING_PROCESS, 0.75f);
    EXPECT_EQ(r.states, (std::vector<MsgSubType>{MsgSubType::GAME_PAUSE, MsgSubType::UI_HOME}));
    EXPECT_FLOAT_EQ(r.amount, 0.75f);

    // A listener that expects another type fails like any listener error: the send stops there.
    EXPECT_THROW(Message::Send(MsgType::LOADING_PROCESS, 3), std::bad_any_cast);
}

TEST_F(MessageTest, AnExceptionInAListenerStopsThatSendAndReachesTheSender) {
    Probe& a = MakeProbe("a");
    Probe& bad = MakeProbe("bad");
    Probe& c = MakeProbe("c");
    // Sits between a and c, so the log shows that listeners before the failure have run and those
    // after it have not.
    bad.onCall = [](const std::any&) { throw std::runtime_error("listener failed"); };
    Listen(MsgType::ITEM_USE, a);
    Listen(MsgType::ITEM_USE, bad);
    Listen(MsgType::ITEM_USE, c);
    EXPECT_THROW(Message::Send(MsgType::ITEM_USE), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "bad"}));

    // The bus itself is unharmed: the next send runs again up to the failing listener.
    log.clear();
    Unlisten(MsgType::ITEM_USE, bad);
    Message::Send(MsgType::ITEM_USE);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

// The list starts as adder, self, remover, victim. The first send must skip neither remover, when
// self drops out just before it, nor call victim, which is removed before its turn.
TEST_F(MessageTest, ChangingListenersDuringASend) {
    Probe& adder = MakeProbe("adder");
    Probe& late = MakeProbe("late");
    Probe& remover = MakeProbe("remover");
    Probe& victim = MakeProbe("victim");
    Probe& self = MakeProbe("self");
    adder.onCall = [&](const std::any&) { Listen(MsgType::BACK_HOME, late); };
    remover.onCall = [&](const std::any&) { Unlisten(MsgType::BACK_HOME, victim); };
    self.onCall = [&](const std::any&) { Unlisten(MsgType::BACK_HOME, self); };
    Listen(MsgType::BACK_HOME, adder);
    Listen(MsgType::BACK_HOME, self);
    Listen(MsgType::BACK_HOME, remover);
    Listen(MsgType::BACK_HOME, victim);

    Message::Send(MsgType::BACK_HOME);
    // Added during the send: from the next send on. Removed during the send: not called any more,
    // since its owner may be going away.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "self", "remover"}));

    log.clear();
    // Without this the adder would register late a second time. The second send then finds adder,
    // remover and late, with late at the end because it was added last.
    adder.onCall = nullptr;
    Message::Send(MsgType::BACK_HOME);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "remover", "late"}));
}

// The list being walked becomes empty and its key is dropped while the send is still running, and
// the send must still end normally.
TEST_F(MessageTest, TheLastListenerRemovingItselfDropsTheKeyMidSend) {
    Probe& only = MakeProbe("only");
    only.onCall = [&](const std::any&) { Unlisten(MsgType::CLOSE_UI, only); };
    Listen(MsgType::CLOSE_UI, only);
    Message::Send(MsgType::CLOSE_UI);
    EXPECT_EQ(log, std::vector<std::string>{"only"});
    EXPECT_FALSE(Message::HasKey(MsgType::CLOSE_UI));
}

// A nested send is not queued: inner runs while outer is still being called, and so comes before
// outer2 in the log.
TEST_F(MessageTest, NestedSendsAreDeliveredBeforeTheOuterSendReturns) {
    Probe& outer = MakeProbe("outer");
    Probe& inner = MakeProbe("inner");
    Probe& outer2 = MakeProbe("outer2");
    outer.onCall = [](const std::any&) { Message::Send(MsgType::ON_STAR_CHANGE); };
    Listen(MsgType::ON_STAR_REWARD_BOX, outer);
    Listen(MsgType::ON_STAR_REWARD_BOX, outer2);
    Listen(MsgType::ON_STAR_CHANGE, inner);
    Message::Send(MsgType::ON_STAR_REWARD_BOX);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer2"}));
}

// Senders fill in the shared instance and then send it, so a listener sees whatever it holds at
// that moment and should copy fields it needs after a nested send.
TEST_F(MessageTest, TypedMessagesShareOneInstancePerClass) {
    struct MapScene {
        std::vector<int> levels;
        void OnLocate(brixel::MsgMapLocal* msg) {
            levels.push_back(msg->levelId);
            // The condition also ends the recursion, as the nested call arrives with 8.
            if (msg->levelId == 7) {  // a nested send of the same class overwrites the instance
                msg->levelId = 8;
                brixel::MsgMapLocal::Send(MsgType::MAP_LOCATE);
            }
            levels.push_back(msg->levelId);
        }
    } scene;
    Message::AddListener<&MapScene::OnLocate>(MsgType::MAP_LOCATE, &scene);

    auto& msg = brixel::MsgMapLocal::Instance();
    EXPECT_EQ(&msg, &brixel::MsgMapLocal::Instance());
    msg.levelId = 7;
    msg.autoStart = true;
    brixel::MsgMapLocal::Send(MsgType::MAP_LOCATE);
    // The outer call logs 7, the nested call logs 8 twice, and the outer call then reads the
    // overwritten 8.
    EXPECT_EQ(scene.levels, (std::vector<int>{7, 8, 8, 8}));

    // Reset gives every class a fresh instance with its defaults.
    Message::Reset();
    // Instance is called again here because the reference taken above belongs to the time before
    // the reset.
    EXPECT_EQ(brixel::MsgMapLocal::Instance().levelId, 0);
    // The default of this flag is true, so a fresh instance is not simply one with zeroed fields.
    EXPECT_TRUE(brixel::MsgItemUpdate::Instance().isPopup);
}

}  // namespace
