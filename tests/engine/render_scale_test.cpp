// The automatic render scale: when it shrinks, grows or holds, and that it settles on a steady
// cost instead of flickering between two sizes.
#include <gtest/gtest.h>

#include "engine/render_scale.h"

namespace {

TEST(RenderScale, ShrinksWhenSlowGrowsWhenQuickHoldsBetween) {
    struct {
        int percent;
        float busy_ms;
        int next;
    } cases[] = {
        {100, 20.0f, 90},  // over the budget: a step down
        {100, 16.0f, 90},  // just under the budget is still too close to it
        {60, 15.0f, 50},   //
        {50, 40.0f, 50},   // never below the floor, however slow
        {50, 12.0f, 50},   // between the thresholds: it holds
        {90, 12.0f, 90},   //
        {90, 8.0f, 100},   // plenty of room: a step up
        {100, 1.0f, 100},  // never above 100
        {45, 12.0f, 50},   // a size from outside the range is brought into it
        {130, 12.0f, 100}, //
    };
    for (const auto &c : cases)
        EXPECT_EQ(render_scale_next(c.percent, c.busy_ms, 16.0f), c.next)
            << c.percent << " % at " << c.busy_ms << " ms";
}

// A frame costing a fixed part plus a part that grows with the pixels, as on a software
// rasteriser: the scale comes down to a size that fits and stays there.
TEST(RenderScale, SettlesOnASteadyCost) {
    struct {
        float fixed_ms, pixels_ms; // at 100 %
        int settles_at;
    } cases[] = {
        {3.0f, 8.0f, 100},  // fits at full size
        {4.0f, 20.0f, 70},  // 4 + 20 × 0.49 = 13.8 ms fits; 80 % (16.8 ms) does not
        {10.0f, 40.0f, 50}, // never fits: the floor
    };
    for (const auto &c : cases) {
        int percent = 100, last = -1, changes_late = 0;
        for (int frame = 0; frame < 200; frame++) {
            float share = percent / 100.0f;
            int next = render_scale_next(percent, c.fixed_ms + c.pixels_ms * share * share, 16.0f);
            if (frame >= 100 && next != percent) changes_late++;
            last = percent = next;
        }
        EXPECT_EQ(last, c.settles_at) << c.fixed_ms << " + " << c.pixels_ms;
        EXPECT_EQ(changes_late, 0) << "it keeps changing: " << c.fixed_ms << " + " << c.pixels_ms;
    }
}

} // namespace
