/*
 * Checks the vibration switch of ShakeUtils against the value stored in Prefs, and counts buzzes
 * through a replacement vibrator.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "host/Prefs.h"
#include "services/ShakeUtils.h"

namespace brixel {
namespace {

using ShakeUtilsTest = testing::ServicesFixture;

TEST_F(ShakeUtilsTest, AFreshInstallHasVibrationOnAndStoresIt) {
    EXPECT_FALSE(host::Prefs::HasKey(ShakeUtils::KEY_SHAKE_SWITCH));
    EXPECT_TRUE(ShakeUtils::Instance().IsEnable());
    EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 1);
}

TEST_F(ShakeUtilsTest, AStoredOffIsKeptAndOnlyOneMeansOn) {
    for (int stored : {0, 2, -1}) {
        // Dropping the instance makes the next Instance() start from the value stored below, not
        // from the last round's state.
        host::Services::ResetAll();
        host::Prefs::SetInt(ShakeUtils::KEY_SHAKE_SWITCH, stored);
        EXPECT_FALSE(ShakeUtils::Instance().IsEnable()) << stored;
        // Reading also tidies the store: 2 and -1 are written back as 0.
        EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 0);
    }
}

TEST_F(ShakeUtilsTest, SwitchingOnBuzzesOnceAndOffStaysQuiet) {
    int buzzes = 0;
    ShakeUtils::SetVibratorForTests([&] { ++buzzes; });
    ShakeUtils& shake = ShakeUtils::Instance();
    shake.Toggle();  // off
    EXPECT_FALSE(shake.IsEnable());
    EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 0);
    shake.Vibrate();
    EXPECT_EQ(buzzes, 0);
    shake.Toggle();  // on
    EXPECT_TRUE(shake.IsEnable());
    // The single buzz comes from switching on, since Vibrate() while off added none.
    EXPECT_EQ(buzzes, 1);
    EXPECT_EQ(host::Prefs::GetInt(ShakeUtils::KEY_SHAKE_SWITCH), 1);
}

}  // namespace
}  // namespace brixel
