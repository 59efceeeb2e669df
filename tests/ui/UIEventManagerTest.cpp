/*
 * Runs the same checks on both UI event managers as typed tests. A dispatch takes an event object
 * from a pool, passes it to the handlers of its id in order and puts it back, even when a handler
 * throws. Handlers write to a log owned by the fixture, so order and omissions can be compared.
 * The managers are shared instances and are reset around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Log.h"
#include "ui/EventManager.h"
#include "ui/HUIEventManager.h"

namespace {

using brixel::CutoutConfig;
using brixel::enUIEventID;
using brixel::EventID;
using brixel::EventManager;
using brixel::HUIEventManager;

// The two managers share one design; every behaviour is checked on both.
template <class Manager, class Id>
struct Traits {
    using ManagerType = Manager;
    // The two id enumerations are separate types with the same enumerator names. These constants
    // let one test body serve both.
    static constexpr Id Cutout = Id::UI_UPDATE_CUTOUT;
    static constexpr Id RedDot = Id::UI_PAUSE_RED_DOT;
    static constexpr Id SceneLoaded = Id::UI_OnLoad_GameScene;
};
using Managers = ::testing::Types<Traits<EventManager, EventID>, Traits<HUIEventManager, enUIEventID>>;

template <class T>
class UIEventManagerTest : public ::testing::Test {
  protected:
    using Manager = typename T::ManagerType;
    using Event = typename Manager::Event;

    // Logs its name and the event before running the optional action, so a call is on record even
    // if the action throws or dispatches again.
    struct Handler {
        std::string name;
        std::vector<std::string>* log;
        std::function<void(const Event&)> onCall;
        void Call(const Event& e) {
            log->push_back(name + ":" + std::string(Name(e.id)));
            if (onCall) onCall(e);
        }
    };

    void SetUp() override { Manager::Reset(); }
    void TearDown() override { Manager::Reset(); }

    Manager& M() { return Manager::Instance(); }
    void Listen(decltype(T::Cutout) id, Handler& h) {
        // The manager's type depends on T, so the template keyword is needed for the compiler to
        // read the angle bracket as an argument list.
        M().template AddUIEventListener<&Handler::Call>(id, &h);
    }
    void Unlisten(decltype(T::Cutout) id, Handler& h) {
        M().template RemoveUIEventListener<&Handler::Call>(id, &h);
    }

    std::vector<std::string> log;
};
TYPED_TEST_SUITE(UIEventManagerTest, Managers);

TYPED_TEST(UIEventManagerTest, ReentrantDispatchUsesAFreshEventAndReturnsBothToThePool) {
    using H = typename TestFixture::Handler;
    // The fixture is a dependent base class here, so its members have to be reached through this.
    auto& m = this->M();
    std::string outerImageAfterNested;
    bool outerStillInUse = false;
    H outer{"outer", &this->log, nullptr};
    H inner{"inner", &this->log, nullptr};
    outer.onCall = [&](const auto& e) {
        m.DispatchUIEvent(TypeParam::RedDot);
        // The nested dispatch took another event object; this one is intact.
        outerImageAfterNested = e.params.cutoutConfig_param1 ? e.params.cutoutConfig_param1->imgCutout : "";
        outerStillInUse = e.inUse;
    };
    this->Listen(TypeParam::Cutout, outer);
    this->Listen(TypeParam::RedDot, inner);

    // Takes the parameter type from the manager's own Event, so that the same code compiles for
    // both.
    decltype(typename TestFixture::Event{}.params) params;
    params.cutoutConfig_param1 = CutoutConfig::SHOP_CUTOUTCONFIG;
    m.DispatchUIEvent(TypeParam::Cutout, params);

    EXPECT_EQ(this->log, (std::vector<std::string>{"outer:UI_UPDATE_CUTOUT", "inner:UI_PAUSE_RED_DOT"}));
    EXPECT_EQ(outerImageAfterNested, "title-shop");
    EXPECT_TRUE(outerStillInUse);
    // The two dispatches overlapped, so the pool had to grow to two events. Both are back in it.
    EXPECT_EQ(m.PooledEvents(), 2u);
    EXPECT_EQ(m.EventsInUse(), 0u);

    // Both come back cleared and are reused: no growth on the next round.
    m.DispatchUIEvent(TypeParam::Cutout);
    EXPECT_EQ(m.PooledEvents(), 2u);
    EXPECT_EQ(outerImageAfterNested, "");
}

TYPED_TEST(UIEventManagerTest, AHandlerIsRegisteredOnceAndCanBeRemoved) {
    using H = typename TestFixture::Handler;
    auto& m = this->M();
    H a{"a", &this->log, nullptr};
    H b{"b", &this->log, nullptr};
    // False here and true at the end, although nobody listens in either case: the answer tells
    // whether the slot was ever opened, not whether it has a real handler.
    EXPECT_FALSE(m.HasUIEventListener(TypeParam::SceneLoaded));
    this->Listen(TypeParam::SceneLoaded, a);
    this->Listen(TypeParam::SceneLoaded, b);
    this->Listen(TypeParam::SceneLoaded, a);  // moves a behind b instead of adding it twice
    m.DispatchUIEvent(TypeParam::SceneLoaded);
    EXPECT_EQ(this->log, (std::vector<std::string>{"b:UI_OnLoad_GameScene", "a:UI_OnLoad_GameScene"}));

    this->log.clear();
    this->Unlisten(TypeParam::SceneLoaded, a);
    this->Unlisten(TypeParam::SceneLoaded, b);
    m.DispatchUIEvent(TypeParam::SceneLoaded);
    EXPECT_TRUE(this->log.empty());
    // The slot keeps the do-nothing handler it was opened with.
    EXPECT_TRUE(m.HasUIEventListener(TypeParam::SceneLoaded));
}

TYPED_TEST(UIEventManagerTest, AFailingHandlerIsLoggedAndEndsOnlyItsDispatch) {
    using H = typename TestFixture::Handler;
    auto& m = this->M();
    H bad{"bad", &this->log, [](const auto&) { throw std::runtime_error("no canvas"); }};
    H after{"after", &this->log, nullptr};
    H other{"other", &this->log, nullptr};
    this->Listen(TypeParam::Cutout, bad);
    // Registered behind the failing handler, so it is never reached.
    this->Listen(TypeParam::Cutout, after);
    this->Listen(TypeParam::RedDot, other);

    host::LogRecorder rec;
    EXPECT_NO_THROW(m.DispatchUIEvent(TypeParam::Cutout));
    EXPECT_TRUE(rec.Contains("dispatchUIEvent failure:UI_UPDATE_CUTOUT    no canvas"));
    EXPECT_EQ(this->log, std::vector<std::string>{"bad:UI_UPDATE_CUTOUT"});
    // The event must return to the pool in spite of the exception, or each failure would leave one
    // in use.
    EXPECT_EQ(m.EventsInUse(), 0u);

    m.DispatchUIEvent(TypeParam::RedDot);
    EXPECT_EQ(this->log.back(), "other:UI_PAUSE_RED_DOT");
}

TYPED_TEST(UIEventManagerTest, AnIdOutsideTheSlotsIsIgnored) {
    auto& m = this->M();
    using Id = decltype(TypeParam::Cutout);
    host::LogRecorder rec;
    // MAX_Tag tries the upper bound and -1 the lower one.
    EXPECT_NO_THROW(m.DispatchUIEvent(Id::MAX_Tag));
    EXPECT_NO_THROW(m.DispatchUIEvent(static_cast<Id>(-1)));
    EXPECT_FALSE(m.HasUIEventListener(Id::MAX_Tag));
    EXPECT_TRUE(rec.Contains("DispatchUIEvent: no UI event slot"));
    // The id is checked before an event is taken, so the pool has not grown.
    EXPECT_EQ(m.PooledEvents(), 0u);
}

// Concerns EventManager alone, so it does not use the typed fixture and does its own resets.
TEST(EventManager, TheUntypedOverloadIsNotImplemented) {
    EventManager::Reset();
    EXPECT_THROW(EventManager::Instance().AddUIEventListener(std::any(1), std::any(2)), std::logic_error);
    EventManager::Reset();
}

}  // namespace
