// The suite's texts must not depend on the machine that runs it: every test starts from a
// Simplified Chinese system, and a test that wants another locale sets LangProxy::systemLocale.
#include <gtest/gtest.h>

#include "host/Device.h"

namespace {

struct PinnedLocale : ::testing::Environment {
    void SetUp() override { host::Device::SetSystemLocale("zh_CN"); }
};

[[maybe_unused]] ::testing::Environment* const PINNED_LOCALE =
    ::testing::AddGlobalTestEnvironment(new PinnedLocale);

}  // namespace
