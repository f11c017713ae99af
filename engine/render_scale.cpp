// The automatic render scale's decision.
#include "engine/render_scale.h"

int render_scale_next(int percent, float busy_ms, float budget_ms) {
    // With a budget of 16.7 ms, a frame busy for 16 ms (above 15.4) drops 80 to 70, and one busy
    // for 8 ms (below 9.2) raises it to 90.
    if (busy_ms > budget_ms * RENDER_SCALE_SLOW && percent > RENDER_SCALE_AUTO_MIN)
        percent -= RENDER_SCALE_STEP;
    else if (busy_ms < budget_ms * RENDER_SCALE_QUICK && percent < 100)
        percent += RENDER_SCALE_STEP;
    return percent < RENDER_SCALE_AUTO_MIN ? RENDER_SCALE_AUTO_MIN : percent > 100 ? 100 : percent;
}
