// The automatic render scale's decision: the scene's pixels cost most of a frame on a software
// rasteriser, so when frames take longer than their budget the scene shrinks a step, and grows
// back once there is room to spare. The two thresholds lie far apart so that a size that fits
// stays, rather than flickering between two. No GL or SDL here, so that tests reach it.
#pragma once

#define RENDER_SCALE_AUTO_MIN 50    // the automatic scale goes no lower: below, the picture blurs
#define RENDER_SCALE_STEP     10    // percent a step
#define RENDER_SCALE_SLOW     0.92f // share of the budget above which the scene shrinks
#define RENDER_SCALE_QUICK    0.55f // share below which it grows

// The scale after a frame whose averaged work took `busy_ms` against a budget of `budget_ms`,
// from `percent` (kept within RENDER_SCALE_AUTO_MIN..100).
int render_scale_next(int percent, float busy_ms, float budget_ms);
