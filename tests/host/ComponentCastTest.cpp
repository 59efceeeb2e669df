// Component look-ups remember per concrete type whether a cast succeeds; the answers must stay
// those of dynamic_cast whichever order the types are asked in.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "host/Engine.h"
#include "host/Object.h"

using namespace host;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Base : Behaviour {};
struct Derived : Base {};
struct Unrelated : Behaviour {};
struct WithInterface : Unrelated, Clickable {};
// More types than the remembered answers have room for, a third of them Bases.
template <int N>
struct Many : std::conditional_t<N % 3 == 0, Base, Unrelated> {};

// An engine with a loaded scene to make objects in.
struct ComponentCastFixture : ::testing::Test {
    Engine engine;
    ComponentCastFixture() {
        engine.scenes().Register("S", [](Scene&) {});
        engine.scenes().LoadScene("S");
        engine.Step(1 / 60.f);
    }
};

}  // namespace

TEST_F(ComponentCastFixture, RememberedAnswersMatchDynamicCastForBasesDerivedTypesAndInterfaces) {
    Object* o = CreateObject("o");
    Component* parts[] = {o->AddComponent<Base>(), o->AddComponent<Derived>(), o->AddComponent<Unrelated>(),
                          o->AddComponent<WithInterface>()};
    // Twice: the first round fills what is remembered, the second reads it.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : parts) {
            EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c)) << round;
            EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c)) << round;
            EXPECT_EQ(ComponentCast<Unrelated>(c), dynamic_cast<Unrelated*>(c)) << round;
            EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c)) << round;
            EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c)) << round;
        }
    }
    // A second object of the same types is answered from what the first one taught.
    Object* other = CreateObject("other");
    Component* again[] = {other->AddComponent<WithInterface>(), other->AddComponent<Derived>()};
    for (Component* c : again) {
        EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c));
        EXPECT_EQ(ComponentCast<Unrelated>(c), dynamic_cast<Unrelated*>(c));
        EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c));
        EXPECT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
    }
    EXPECT_EQ(o->GetComponent<Derived>(), parts[1]);
    EXPECT_EQ(o->GetComponents<Base>(),
              (std::vector<Base*>{static_cast<Base*>(parts[0]), static_cast<Base*>(parts[1])}));
    ASSERT_NE(o->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(o->GetComponent<Clickable>(), static_cast<Clickable*>(static_cast<WithInterface*>(parts[3])));
    EXPECT_EQ(ComponentCast<Base>(nullptr), nullptr);
}

TEST_F(ComponentCastFixture, AnswersStayRightWhenMoreTypesAreAskedThanCanBeRemembered) {
    Object* o = CreateObject("o");
    std::vector<Component*> parts;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (parts.push_back(o->AddComponent<Many<N>>()), ...);
    }
    (std::make_integer_sequence<int, 80>{});
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(ComponentCast<Base>(parts[i]) != nullptr, i % 3 == 0) << i;
            EXPECT_EQ(ComponentCast<Unrelated>(parts[i]) != nullptr, i % 3 != 0) << i;
        }
    EXPECT_EQ(o->GetComponents<Base>().size(), 27u);
}

// An object remembers the kinds it was asked for and lacks; adding any component makes it look
// again, and a removed component is not found.
TEST_F(ComponentCastFixture, AKindAskedForAndMissingIsFoundOnceAdded) {
    Object* o = CreateObject("o");
    o->AddComponent<Unrelated>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<Base>(), nullptr);
        EXPECT_TRUE(o->GetComponents<Clickable>().empty());
        int seen = 0;
        o->ForEachComponent<Derived>([&](Derived*) { ++seen; });
        EXPECT_EQ(seen, 0);
    }
    auto* derived = o->AddComponent<Derived>();
    auto* clickable = o->AddComponent<WithInterface>();
    EXPECT_EQ(o->GetComponent<Base>(), derived);
    EXPECT_EQ(o->GetComponents<Clickable>(), (std::vector<Clickable*>{clickable}));
    int seen = 0;
    o->ForEachComponent<Derived>([&](Derived* d) { seen += d == derived; });
    EXPECT_EQ(seen, 1);
    Destroy(derived);
    engine.Step(1 / 60.f);
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    EXPECT_EQ(o->GetComponent<Derived>(), nullptr);
    EXPECT_NE(o->GetComponent<Clickable>(), nullptr);
}
