// Value, fractal and cell noise on an integer hash lattice.
#include "assets/noise.h"

#include <cmath>

// Multiplies each input by its own odd constant and XORs them, then alternates shift-XOR and
// multiply steps so that neighbouring lattice points give unrelated values; all arithmetic wraps
// modulo 2^32.
static uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Maps v into 0..period-1 and corrects the negative remainder C++ gives for negative v, so
// wrap(-1, 4) = 3; a period of 0 or less leaves v unchanged, which means no tiling.
static int wrap(int v, int period) {
    if (period <= 0) return v;
    v %= period;
    return v < 0 ? v + period : v;
}

float noise_hash(int x, int y, uint32_t seed) {
    // Keeps only the low 24 bits so the integer converts to float exactly, then divides by
    // 0xFFFFFF to get 0..1 with both ends included.
    return float(hash3(uint32_t(x), uint32_t(y), seed) & 0xFFFFFF) / float(0xFFFFFF);
}

float noise_value(float x, float y, int period, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // The fade 3t^2 - 2t^3 has zero slope at t = 0 and 1, so neighbouring cells join without
    // creases; for example, t = 0.25 becomes 0.15625.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    // Wrapping both corners makes lattice point `period` hash the same as point 0: with period 4,
    // x = 3.5 blends corners 3 and 0.
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    float a = noise_hash(x0, y0, seed), b = noise_hash(x1, y0, seed);
    float c = noise_hash(x0, y1, seed), d = noise_hash(x1, y1, seed);
    // Interpolates bilinearly: along x on the y0 row (a..b) and the y1 row (c..d), then between
    // those two results by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float noise_fbm(float x, float y, int octaves, int period, uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; o++) {
        // Each octave gets its own seed offset, so the layers do not repeat one pattern at
        // different scales.
        sum += noise_value(x, y, period, seed + uint32_t(o) * 101u) * amplitude;
        total += amplitude;
        x *= 2.0f, y *= 2.0f, amplitude *= 0.5f;
        // The period doubles with the frequency, so each finer octave still repeats over the same
        // outer tile.
        if (period > 0) period *= 2;
    }
    // Dividing by the summed amplitudes brings the result back to 0..1; with 3 octaves, total =
    // 0.5 + 0.25 + 0.125 = 0.875.
    return sum / total;
}

void noise_cells(float x, float y, int period, uint32_t seed, float *nearest, float *edge,
                 float *cell_id) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float best = 1e9f, second = 1e9f, id = 0.0f;
    // Looks for feature points in the 3x3 block of cells around the sample's cell; each cell has
    // one point, offset 0..1 inside it.
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            int cx = wrap(ix + dx, period), cy = wrap(iy + dy, period);
            // The position uses the unwrapped cell coordinate so distances stay continuous, while
            // the hash uses the wrapped cell so the pattern repeats; seeds +7 and +13 keep y and
            // the id independent of x.
            float px = float(ix + dx) + noise_hash(cx, cy, seed);
            float py = float(iy + dy) + noise_hash(cx, cy, seed + 7u);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // Keeps the two smallest distances; a new best moves the old best down to second
            // place.
            if (d < best) {
                second = best;
                best = d;
                id = noise_hash(cx, cy, seed + 13u);
            } else if (d < second) {
                second = d;
            }
        }
    }
    *nearest = best;
    *edge = second - best;
    *cell_id = id;
}
