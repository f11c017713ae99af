// The numbers of the simulation: a sine table, headings, an integer square root and the world's
// random generator. Everything is integer or plain IEEE + and *, so every machine agrees.
#include <cmath>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define SINE_QUARTER (90 * HEADING_DEGREE) // table entries cover 0..90°

// ---- Module state -------------------------------------------------------------------------------

// sin(i hundredths of a degree) × 2^30 for i in 0..9000, filled once on first use.
struct SineTable {
    int32_t quarter[SINE_QUARTER + 1]; // the first quarter wave; the others mirror it
};

// ---- Sine ---------------------------------------------------------------------------------------

// NOTE: the table comes from a Taylor series in doubles rather than libm's sin, whose last bit
// may differ between C libraries; + and * are exact IEEE operations everywhere (this library is
// built with contraction into fused multiply-adds turned off).
static double series_sin(double x) {
    double x2 = x * x, term = x, sum = x;
    for (int n = 1; n <= 12; n++) {
        term = term * -x2 / (double)((2 * n) * (2 * n + 1));
        sum = sum + term;
    }
    return sum;
}

static const SineTable *sine_table() {
    static const SineTable *table = [] {
        static SineTable t;
        const double pi = 3.14159265358979323846;
        for (int i = 0; i <= SINE_QUARTER; i++) {
            double v = series_sin(pi * (double)i / (double)(180 * HEADING_DEGREE));
            t.quarter[i] = (int32_t)(v * (double)GAME_SINE_ONE + 0.5);
        }
        t.quarter[0] = 0;
        t.quarter[SINE_QUARTER] = GAME_SINE_ONE;
        return &t;
    }();
    return table;
}

int32_t heading_wrap(int32_t heading) {
    int32_t h = heading % HEADING_FULL;
    return h < 0 ? h + HEADING_FULL : h;
}

int32_t game_sin(int32_t heading) {
    const int32_t *q = sine_table()->quarter;
    int32_t h = heading_wrap(heading);
    if (h <= SINE_QUARTER) return q[h];
    if (h <= 2 * SINE_QUARTER) return q[2 * SINE_QUARTER - h];
    if (h <= 3 * SINE_QUARTER) return -q[h - 2 * SINE_QUARTER];
    return -q[HEADING_FULL - h];
}

int32_t game_cos(int32_t heading) {
    return game_sin(heading + SINE_QUARTER);
}

// ---- Square root --------------------------------------------------------------------------------

// The double's square root is only a first guess (converting `value` may round it); the steps
// after it make the result the exact floor on every machine. It is several times quicker than
// working bit by bit, and creatures measure distances many times a tick.
uint32_t game_isqrt(uint64_t value) {
    const uint64_t top = 0xFFFFFFFFull; // the largest root a uint64 has
    uint64_t r = (uint64_t)std::sqrt((double)value);
    if (r > top) r = top;
    while (r * r > value) r--;
    while (r < top && (r + 1) * (r + 1) <= value) r++;
    return (uint32_t)r;
}

// ---- Random -------------------------------------------------------------------------------------

// splitmix64: one add and a few mixing steps per number; the state is a single 64-bit value, so
// it is saved and compared with the rest of the world.
uint32_t game_random(World *world) {
    uint64_t z = (world->rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

uint32_t game_random_below(World *world, uint32_t bound) {
    return (uint32_t)(((uint64_t)game_random(world) * bound) >> 32);
}
