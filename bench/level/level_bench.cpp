// The largest map (2048 x 2048) drawn as a picture at 1 pixel a cell (and at the default 4), with
// and without the PNG encoding, and checked for problems. The map is mostly open ground with a
// fifth of its cells scenery, so the checks' walk crosses nearly all of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/level_check.h"
#include "src/map_picture.h"

static void bench_map() {
    static int made = 0;
    if (made) return;
    map_start();
    map_new(MAP_SIZE_MAX, MAP_SIZE_MAX);
    static const int32_t scenery[] = {OBJ_TREE, OBJ_BUSH, OBJ_PALM, OBJ_WALL,    OBJ_WOLF,
                                      OBJ_KEY,  OBJ_MSG,  OBJ_LAMP, OBJ_TREASURE};
    uint32_t state = 12345;
    for (int32_t x = 1; x < MAP_SIZE_MAX - 1; x++)
        for (int32_t y = 1; y < MAP_SIZE_MAX - 1; y++) {
            state = state * 1664525u + 1013904223u;
            if ((state >> 24) % 5 == 0) map_cell(x, y)->object_id = scenery[(state >> 8) % 9];
        }
    map_cell(1024, 1024)->object_id = OBJ_START;
    map_cell(MAP_SIZE_MAX - 2, MAP_SIZE_MAX - 2)->object_id = OBJ_END;
    map_tally_invalidate();
    made = 1;
}

static void BM_RenderDraw(benchmark::State &state) {
    bench_map();
    int32_t cell = (int32_t)state.range(0);
    for (auto _ : state) {
        MapPicture picture;
        std::string why;
        if (!map_picture_draw(&g_map, cell, &picture, &why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(picture.rgb.data());
    }
}
BENCHMARK(BM_RenderDraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `mvtc render --cell 1` does after reading the project: draw and encode.
static void BM_RenderDrawAndPng(benchmark::State &state) {
    bench_map();
    int32_t cell = (int32_t)state.range(0);
    size_t bytes = 0;
    for (auto _ : state) {
        MapPicture picture;
        std::vector<uint8_t> png;
        std::string why;
        if (!map_picture_draw(&g_map, cell, &picture, &why) ||
            !map_picture_png(&picture, &png, &why))
            state.SkipWithError(why.c_str());
        bytes = png.size();
    }
    state.counters["png_bytes"] = (double)bytes;
}
BENCHMARK(BM_RenderDrawAndPng)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LevelCheck(benchmark::State &state) {
    bench_map();
    size_t problems = 0;
    for (auto _ : state) problems = level_check(&g_map).size();
    state.counters["problems"] = (double)problems;
}
BENCHMARK(BM_LevelCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
