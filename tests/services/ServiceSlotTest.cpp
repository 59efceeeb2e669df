/*
 * Checks ServiceValue, which hands out one shared place per type and tag, and what
 * Services::ResetAll() does to it. A reset restores the contents but keeps the address, so
 * references taken earlier stay usable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Services.h"
#include "services/ServiceSlot.h"

namespace brixel {
namespace {

// The tags are names for the template alone, so they need no definition.
struct FirstFlag;
struct SecondFlag;

TEST(ServiceValue, AResetPutsEveryValueBackAndTagsKeepValuesOfOneTypeApart) {
    ServiceValue<bool, FirstFlag>() = true;
    ServiceValue<int, FirstFlag>() = 7;
    auto& text = ServiceValue<std::unique_ptr<std::string>>();
    text = std::make_unique<std::string>("kept until the reset");
    EXPECT_FALSE((ServiceValue<bool, SecondFlag>()));

    bool* const where = &ServiceValue<bool, FirstFlag>();
    host::Services::ResetAll();

    EXPECT_EQ(where, (&ServiceValue<bool, FirstFlag>()));  // the same place, fresh contents
    EXPECT_FALSE((ServiceValue<bool, FirstFlag>()));
    EXPECT_EQ((ServiceValue<int, FirstFlag>()), 0);
    EXPECT_EQ(ServiceValue<std::unique_ptr<std::string>>(), nullptr);
}

std::vector<std::string> takenDown;
void TakeDownInSteps(std::vector<int>& v) {
    for (int x : v) takenDown.push_back(std::to_string(x));
    v.clear();
}

TEST(ServiceValue, AValueWithItsOwnTakeDownIsTakenDownByItAtTheReset) {
    takenDown.clear();
    ServiceValue<std::vector<int>>(&TakeDownInSteps) = {1, 2};
    host::Services::ResetAll();
    // The recorded "1" and "2" show that the take-down function received the contents before they
    // were cleared.
    EXPECT_EQ(takenDown, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(ServiceValue<std::vector<int>>(&TakeDownInSteps).empty());
}

}  // namespace
}  // namespace brixel
