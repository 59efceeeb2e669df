// The tutorial's hand presses in rounds and waits, lifted off the cell, between them, so a
// tutorial board left alone goes still for a while.
#include <gtest/gtest.h>

#include "boosters/GuideSystem.h"

using Tessel::GuideHand;

TEST(GuideHand, PressesInRoundsAndWaitsLiftedBetweenThem) {
    constexpr float LIFTED = 0.14f;  // the offset of the hand off the cell between presses
    struct Case {
        float time, offset;
    };
    const Case cases[] = {
        {0.3f, 0},                      // pressed in
        {0.6f, LIFTED * 0.2f / 0.45f},  // lifting off
        {4.3f, 0},                      // the fifth press of the round
        {4.85f, LIFTED},                // lifted at the end of it
        {6.0f, LIFTED},                 // waiting
        {7.5f, LIFTED},
        {8.8f, LIFTED},         // still waiting
        {9.2f, LIFTED * 0.2f},  // the next round presses in
        {9.3f, 0},
    };
    GuideHand hand;
    for (const Case& c : cases) {
        hand.time = c.time;
        EXPECT_NEAR(hand.PressOffset().x, c.offset, 1e-4) << c.time;
        EXPECT_NEAR(hand.PressOffset().y, -c.offset, 1e-4) << c.time;
    }
}
