// The simulation on a 2048 × 2048 level with 30 % of its cells blocking and 500 of each creature:
// the world's build time and the ticks a second of a hero running and turning through it.
#include <benchmark/benchmark.h>

#include "player/game/game.h"

namespace {

const int32_t BLOCKING[] = {OBJ_TREE,     OBJ_WALL,          OBJ_WALL2,       OBJ_BUSH,
                            OBJ_PALM,     OBJ_LAMP,          OBJ_WOODWALL_WE, OBJ_STONE_BOX,
                            OBJ_WOOD_BOX, OBJ_GATE_NS_LOCKED};
const int32_t CREATURES[] = {OBJ_WOLF, OBJ_KNIGHT, OBJ_KNIGHT2};

#define SIDE 2048

// The level: ids in a plain array, creatures scattered over the map or crowded round the start.
struct BenchLevel {
    std::vector<uint8_t> ids; // y * SIDE + x
};

uint32_t next(uint32_t *seed) {
    *seed = *seed * 1664525u + 1013904223u;
    return *seed >> 8;
}

BenchLevel bench_level(int crowd) {
    BenchLevel level;
    level.ids.assign((size_t)SIDE * SIDE, OBJ_WEED);
    uint32_t seed = 99;
    for (uint8_t &id : level.ids)
        if (next(&seed) % 100 < 30) id = (uint8_t)BLOCKING[next(&seed) % 10];
    // The start in the middle with a little room around it.
    for (int y = SIDE / 2 - 2; y <= SIDE / 2 + 2; y++)
        for (int x = SIDE / 2 - 2; x <= SIDE / 2 + 2; x++)
            level.ids[(size_t)y * SIDE + x] = OBJ_WEED;
    level.ids[(size_t)(SIDE / 2) * SIDE + SIDE / 2] = OBJ_START;
    int32_t spread = crowd ? 64 : SIDE;
    for (int32_t kind : CREATURES)
        for (int placed = 0; placed < 500;) {
            int32_t x = (int32_t)(next(&seed) % spread) + (crowd ? SIDE / 2 - 32 : 0);
            int32_t y = (int32_t)(next(&seed) % spread) + (crowd ? SIDE / 2 - 32 : 0);
            uint8_t &id = level.ids[(size_t)y * SIDE + x];
            if (id != OBJ_WEED || (abs(x - SIDE / 2) <= 2 && abs(y - SIDE / 2) <= 2)) continue;
            id = (uint8_t)kind;
            placed++;
        }
    return level;
}

void bench_cell(const void *context, int32_t x, int32_t y, LevelCell *out) {
    const BenchLevel *level = (const BenchLevel *)context;
    *out = {level->ids[(size_t)y * SIDE + x], 100, 100};
}

LevelDesc bench_desc(const BenchLevel *level) {
    LevelDesc desc = {};
    desc.width = desc.height = SIDE;
    desc.cell = bench_cell;
    desc.context = level;
    return desc;
}

void BM_WorldBuild(benchmark::State &state) {
    BenchLevel level = bench_level(0);
    LevelDesc desc = bench_desc(&level);
    for (auto _ : state) {
        World *world = new World();
        if (!world_build(world, &desc, GAME_SEED)) state.SkipWithError(world->error.c_str());
        benchmark::DoNotOptimize(world->cells.data());
        delete world;
    }
}
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMillisecond);

// The hero runs, turning now and then, bumping into whatever stands near and swinging the sword
// without pause: every tick does the full collision work, and every half second a swing looks
// for creatures. state.range(0) = 1 crowds all 1,500 creatures round the start.
void BM_Tick(benchmark::State &state) {
    BenchLevel level = bench_level((int)state.range(0));
    LevelDesc desc = bench_desc(&level);
    World world;
    if (!world_build(&world, &desc, GAME_SEED)) return state.SkipWithError(world.error.c_str());
    int64_t t = 0;
    for (auto _ : state) {
        GameInput input = game_input_none();
        input.actions = ACTION_FORWARD | ACTION_RUN | ACTION_ATTACK |
                        (t / 40 % 3 == 0 ? ACTION_TURN_RIGHT : 0u);
        game_tick(&world, &input);
        t++;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_second"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
