// Undo and fills on the largest map, without a window: a bucket fill of a 2048 x 2048 map (all
// 4,186,116 weed cells inside the border), one undo and one redo of that step, and the undo of a
// 1000-cell paint stroke. Goal: under 50 ms for the fill and for an undo step.
#include <benchmark/benchmark.h>

#include "src/map_history.h"
#include "src/map_model.h"
#include "src/map_tools.h"

static const PaintObject WALL = {OBJ_WALL, 0, 0};

static void largest_map() {
    map_start();
    map_new(MAP_SIZE_MAX, MAP_SIZE_MAX);
    map_count_object(OBJ_WEED, 0); // the counts are taken once, as the first paint would
}

static void BM_FloodFillLargestMap(benchmark::State &state) {
    largest_map();
    for (auto _ : state) {
        FillResult r = tool_flood_fill(1000, 1000, WALL);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        history_undo();
        state.ResumeTiming();
    }
    state.counters["cells"] = (double)(MAP_SIZE_MAX - 2) * (MAP_SIZE_MAX - 2);
}
BENCHMARK(BM_FloodFillLargestMap)->Unit(benchmark::kMillisecond);

static void BM_UndoFloodFill(benchmark::State &state) {
    largest_map();
    tool_flood_fill(1000, 1000, WALL);
    for (auto _ : state) {
        history_undo();
        state.PauseTiming();
        history_redo();
        state.ResumeTiming();
    }
    state.counters["history_bytes"] = (double)history_bytes();
}
BENCHMARK(BM_UndoFloodFill)->Unit(benchmark::kMillisecond);

static void BM_RedoFloodFill(benchmark::State &state) {
    largest_map();
    tool_flood_fill(1000, 1000, WALL);
    history_undo();
    for (auto _ : state) {
        history_redo();
        state.PauseTiming();
        history_undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoFloodFill)->Unit(benchmark::kMillisecond);

// A stroke step is many single-cell runs: the other shape an undo step takes.
static void BM_UndoStrokeOf1000Cells(benchmark::State &state) {
    largest_map();
    for (int32_t i = 0; i < 1000; i++) tool_paint_cell(10 + i, 10 + i % 7, WALL);
    history_end();
    for (auto _ : state) {
        history_undo();
        state.PauseTiming();
        history_redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoStrokeOf1000Cells)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
