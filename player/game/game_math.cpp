// The numbers of the simulation: a sine table, headings, an integer square root and the world's
// random generator. Everything is integer or plain IEEE + and *, so every machine agrees.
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

// Bit by bit, from the highest power of four down.
uint32_t game_isqrt(uint64_t value) {
    uint64_t result = 0, bit = 1ull << 62;
    while (bit > value) bit >>= 2;
    while (bit) {
        if (value >= result + bit) {
            value -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    return (uint32_t)result;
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
