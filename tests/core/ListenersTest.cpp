#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Multicast.h"

namespace brixel {
namespace {

// The owner-keyed lists keep the same rule as the message bus: a call sees the list as it began,
// minus what was removed during it.
TEST(Listeners, ACallSkipsWhatWasRemovedDuringItAndRunsWhatWasAddedFromTheNextCallOn) {
    Listeners<int> list;
    std::vector<std::string> seen;
    const int first = 0, second = 0, late = 0;
    list.Add(&first, [&](int n) {
        seen.push_back("first " + std::to_string(n));
        list.Remove(&second);
        list.Add(&late, [&](int m) { seen.push_back("late " + std::to_string(m)); });
    });
    list.Add(&second, [&](int n) { seen.push_back("second " + std::to_string(n)); });

    list(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1"}));

    seen.clear();
    list.Remove(&first);
    list(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"late 2"}));
}

TEST(Listeners, AnOwnerRemovesEveryCallbackItAddedAndNoOther) {
    Listeners<> list;
    int mine = 0, theirs = 0;
    const int me = 0, them = 0;
    list.Add(&me, [&] { ++mine; });
    list.Add(&them, [&] { ++theirs; });
    list.Add(&me, [&] { ++mine; });
    list.Add(&me, nullptr);  // an empty callback is never kept
    list();
    list.Remove(&me);
    list();
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 2);
    list.Remove(&them);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace brixel
