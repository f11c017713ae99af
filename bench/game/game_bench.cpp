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
    world.invulnerable = 1; // creatures fight back now; a dead hero would stop the game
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

// The creatures' worst case: all 1,500 within CREATURE_AWAKE cells of the hero (10 % of the
// cells there blocking), every one chasing as if it saw the hero. The crowd would soon wall the
// hero in, so the hero is carried round a circle of 4 cells at running speed whatever stands in
// the way: the ways to it change with every cell it enters. It cannot die.
BenchLevel bench_crowd_level() {
    BenchLevel level = bench_level(0);
    uint32_t seed = 7;
    const int32_t lo = SIDE / 2 - CREATURE_AWAKE, hi = SIDE / 2 + CREATURE_AWAKE;
    for (uint8_t &id : level.ids)
        if (id == OBJ_WOLF || id == OBJ_KNIGHT || id == OBJ_KNIGHT2) id = OBJ_WEED;
    for (int32_t y = lo; y <= hi; y++)
        for (int32_t x = lo; x <= hi; x++)
            level.ids[(size_t)y * SIDE + x] =
                next(&seed) % 100 < 10 ? (uint8_t)BLOCKING[next(&seed) % 10] : (uint8_t)OBJ_WEED;
    level.ids[(size_t)(SIDE / 2) * SIDE + SIDE / 2] = OBJ_START;
    for (int32_t kind : CREATURES)
        for (int placed = 0; placed < 500;) {
            int32_t x = lo + (int32_t)(next(&seed) % (hi - lo + 1));
            int32_t y = lo + (int32_t)(next(&seed) % (hi - lo + 1));
            uint8_t &id = level.ids[(size_t)y * SIDE + x];
            if (id != OBJ_WEED || (abs(x - SIDE / 2) <= 2 && abs(y - SIDE / 2) <= 2)) continue;
            id = (uint8_t)kind;
            placed++;
        }
    return level;
}

void BM_CreaturesChase(benchmark::State &state) {
    BenchLevel level = bench_crowd_level();
    LevelDesc desc = bench_desc(&level);
    World world;
    if (!world_build(&world, &desc, GAME_SEED)) return state.SkipWithError(world.error.c_str());
    world.invulnerable = 1;
    for (size_t i = 1; i < world.entities.size(); i++) world.entities[i].state = CREATURE_CHASE;
    int64_t t = 0, cells_entered = 0;
    for (auto _ : state) {
        int32_t cell =
            world_unit_cell(world.entities[0].x) + world_unit_cell(world.entities[0].y) * SIDE;
        for (size_t i = 1; i < world.entities.size(); i++) world.entities[i].seen_tick = world.tick;
        int32_t angle = (int32_t)(t * 119 % HEADING_FULL); // 5 cells a second round the circle
        world.entities[0].x = SIDE / 2 * GAME_UNIT + GAME_UNIT / 2 +
                              (int32_t)((int64_t)4 * GAME_UNIT * game_sin(angle) >> 30);
        world.entities[0].y = SIDE / 2 * GAME_UNIT + GAME_UNIT / 2 -
                              (int32_t)((int64_t)4 * GAME_UNIT * game_cos(angle) >> 30);
        GameInput input = game_input_none();
        game_tick(&world, &input);
        cells_entered += cell != world_unit_cell(world.entities[0].x) +
                                     world_unit_cell(world.entities[0].y) * SIDE;
        t++;
    }
    int32_t moving = 0;
    for (size_t i = 1; i < world.entities.size(); i++)
        moving += world.entities[i].anim == ANIM_RUN || world.entities[i].anim == ANIM_ATTACK;
    state.SetItemsProcessed(state.iterations());
    state.counters["ticks_per_second"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["running_or_striking"] = moving;
    state.counters["hero_cells_entered"] = (double)cells_entered;
}
BENCHMARK(BM_CreaturesChase)->Unit(benchmark::kMicrosecond);

// The chasers' shared field of ways, built afresh for a target that moves one cell each time.
void BM_PathField(benchmark::State &state) {
    BenchLevel level = bench_level(0);
    LevelDesc desc = bench_desc(&level);
    World world;
    if (!world_build(&world, &desc, GAME_SEED)) return state.SkipWithError(world.error.c_str());
    PathField field = {};
    int32_t t = 0;
    for (auto _ : state) {
        path_field_build(&world, SIDE / 2 + t % 2, SIDE / 2, CREATURE_AWAKE + 2, &field);
        benchmark::DoNotOptimize(field.cost.data());
        t++;
    }
}
BENCHMARK(BM_PathField)->Unit(benchmark::kMicrosecond);

} // namespace
