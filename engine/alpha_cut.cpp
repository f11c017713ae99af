// Which draws can skip the alpha test (see alpha_cut.h).
#include "engine/alpha_cut.h"

// ---- Constants ----------------------------------------------------------------------------------

// NOTE: the product must clear one half by a few levels: the rasteriser's fixed-point filtering
// may round a texel a level below the lowest one it mixes.
#define CUT_MARGIN_LEVELS 2

// ---- Decisions ----------------------------------------------------------------------------------

uint8_t alpha_min(const uint8_t *rgba, size_t pixels) {
    uint8_t lowest = 255;
    for (size_t i = 0; i < pixels; i++)
        if (rgba[i * 4 + 3] < lowest) lowest = rgba[i * 4 + 3];
    return lowest;
}

int alpha_cut_free(int texture_alpha_min, int colour_alpha_min, int tint_alpha_min) {
    // In 255ths: texture × colour × tint / 255² against 127.5 + the margin.
    int64_t product = (int64_t)texture_alpha_min * colour_alpha_min * tint_alpha_min;
    int64_t threshold = (int64_t)(255 + 2 * CUT_MARGIN_LEVELS) * 255 * 255 / 2;
    return product >= threshold;
}
