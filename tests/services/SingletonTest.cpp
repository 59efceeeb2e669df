/*
 * Checks the lifetimes of the singleton templates: plain objects last until Services::ResetAll(),
 * while component singletons live on scene objects. The component test loads scenes in turn and
 * steps the engine after each load before it looks at the result.
 */
#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/Services.h"
#include "services/Singleton.h"

namespace brixel {
namespace {

struct Counter {
    int value = 0;
};
// When a singleton has to make its own object, that object takes the component's type name, here
// "Manager" or "Proxy".
struct Manager : host::Behaviour {};
struct Proxy : host::Component {};

TEST(Singleton, CreateOrFirstUseMakesOneInstanceUntilReset) {
    host::Services::ResetAll();
    EXPECT_FALSE(Singleton<Counter>::Exists());
    Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(Singleton<Counter>::Instance().value, 3);
    // Both templates share one instance per type.
    EXPECT_EQ(&SimpleSingleton<Counter>::Instance(), &Singleton<Counter>::Instance());
    // Create() replaces the instance whose value was 3, so references to the old one must not be
    // used afterwards.
    EXPECT_EQ(Singleton<Counter>::Create().value, 0);  // start-up makes it afresh
    host::Services::ResetAll();
    EXPECT_FALSE(Singleton<Counter>::Exists());
}

TEST(Singleton, APersistentComponentIsFoundOrMadeAndOutlivesSceneLoads) {
    host::Engine engine;
    engine.scenes().Register(
        "A", [](host::Scene& s) { s.CreateObject("GlobalGameManager")->AddComponent<Manager>(); });
    engine.scenes().Register("B", [](host::Scene&) {});
    engine.scenes().LoadScene("A");
    engine.Step(0);

    Manager* placed = PersistentSingleton<Manager>::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->object().name, "GlobalGameManager");  // the one already in the scene

    Proxy& proxy = SelfCreatingSingleton<Proxy>::Instance();
    EXPECT_EQ(proxy.object().name, "Proxy");
    engine.scenes().LoadScene("B");
    engine.Step(0);
    EXPECT_EQ(&SelfCreatingSingleton<Proxy>::Instance(), &proxy);  // kept across the load

    // The scene's own manager went with its scene; a new one is made on a kept object.
    Manager* made = PersistentSingleton<Manager>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name, "Manager");
    engine.scenes().LoadScene("A");
    engine.Step(0);
    // Scene A brings a second Manager, but the kept one stays the instance.
    EXPECT_EQ(PersistentSingleton<Manager>::Instance(), made);

    engine.RequestQuit();
    // After a quit request no instance is handed out, although one existed just before.
    EXPECT_EQ(PersistentSingleton<Manager>::Instance(), nullptr);
}

}  // namespace
}  // namespace brixel
