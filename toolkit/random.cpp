// The toolkit's random generator: two lagged rings of 17 words. Pack files depend on its exact
// sequence, so the arithmetic below must not change.
#include "toolkit/memory.h"

#include <pthread.h>
#include <time.h>

#define RING_SIZE 17

struct RandomState {
    uint32_t a[RING_SIZE]; // first ring
    uint32_t b[RING_SIZE]; // second ring
    int i;                 // current index, counts down
    int j;                 // lagged index, counts down
    int seeded;            // 0 until the first seed
};

static RandomState g_random;

static uint32_t ror(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

static uint32_t random_step() {
    RandomState &r = g_random;
    uint32_t a = ror(r.b[r.i], 13) + r.b[r.j];
    uint32_t b = ror(r.a[r.i], 5) + r.a[r.j];
    r.a[r.i] = a;
    r.b[r.i] = b;
    if (--r.i < 0) r.i = RING_SIZE - 1;
    if (--r.j < 0) r.j = RING_SIZE - 1;
    return a;
}

void random_seed(uint32_t seed) {
    uint32_t x = seed;
    for (int k = 0; k < RING_SIZE; k++) {
        x = 1 - x * 0x53A9B4FBu;
        g_random.b[k] = x;
        x = 1 - x * 0x53A9B4FBu;
        g_random.a[k] = x;
    }
    g_random.i = 0;
    g_random.j = 10;
    g_random.seeded = 1;
    for (int k = 0; k < 31; k++) random_step();
}

// Thread id XOR millisecond ticks, for a program that never seeds.
static void random_seed_from_clock() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint32_t ticks = (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    random_seed((uint32_t)(uintptr_t)pthread_self() ^ ticks);
}

uint32_t random_number(int64_t max) {
    if (!g_random.seeded) random_seed_from_clock();
    uint32_t r = random_step();
    if (max == -1 || max >= (int64_t)UINT32_MAX) return r;
    if (max < 0) return 0;
    return (uint32_t)(((uint64_t)r * (uint64_t)(max + 1)) >> 32);
}
