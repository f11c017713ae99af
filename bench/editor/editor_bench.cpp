// CPU time of the editor's per-pass work on its real window: one map_input + map_draw pass with
// the pointer over the map, with a cell locked (the box writes back every frame), while painting
// a creature on the largest map (the 500-creature count), at the farthest zoom (2 pixels a cell)
// on the largest map, and one whole editor_pass.
// Run under a display (xvfb-run build/bench/editor/editor_bench). Frames are not paced here.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/input.h"
#include "gfx/screen.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "src/map_view.h"
#include "toolkit/window.h"

static std::string g_home; // private folder for the work folder

static int bench_start() {
    char tmpl[] = "/tmp/mv_editor_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return 0;
    g_home = tmpl;
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
    setenv("TMPDIR", tmpl, 1);
    setenv("MORVELLANTIC_NO_REGISTER", "1", 1);
    if (!window_init()) return 0;
    char program[] = "morvellantic";
    char *argv[] = {program, nullptr};
    editor_start(1, argv);
    screen_set_pacing(0);
    input_hold_live(1);
    input_set_foreground(1);
    return g_shell.running;
}

static void reset(int width, int height) {
    map_new(width, height);
    g_map.edit.lock_x = g_map.edit.lock_y = -1;
    input_release_all();
    input_set_pointer(WINDOW_MAIN, 300, 200);
}

static void BM_InputAndDraw(benchmark::State &state) {
    reset(100, 100);
    for (auto _ : state) {
        map_input();
        map_draw();
    }
}
BENCHMARK(BM_InputAndDraw)->Unit(benchmark::kMicrosecond);

static void BM_InputAndDrawLocked(benchmark::State &state) {
    reset(100, 100);
    map_cell(18, 12)->object_id = OBJ_MSG;
    g_map.edit.lock_x = 300;
    g_map.edit.lock_y = 200;
    for (auto _ : state) {
        map_input();
        map_draw();
    }
    g_map.edit.lock_x = g_map.edit.lock_y = -1;
}
BENCHMARK(BM_InputAndDrawLocked)->Unit(benchmark::kMicrosecond);

// Worst case of painting: every pass a new cell on a 2048 x 2048 map, so the creature count runs
// over all 4 million cells.
static void BM_PaintCreatureOnLargestMap(benchmark::State &state) {
    reset(2048, 2048);
    g_map.edit.current_object = OBJ_WOLF;
    input_set_button(MOUSE_LEFT, 1);
    int i = 0;
    for (auto _ : state) {
        input_set_pointer(WINDOW_MAIN, (i % 40) * 16, ((i / 40) % 30) * 16);
        if (i % 1200 == 0) map_replace_object(OBJ_WOLF, OBJ_WEED);
        i++;
        map_input();
        map_draw();
    }
    input_set_button(MOUSE_LEFT, 0);
    g_map.edit.current_object = 0;
}
BENCHMARK(BM_PaintCreatureOnLargestMap)->Unit(benchmark::kMicrosecond);

// The farthest zoom draws the most cells: 320 x 240 of the largest map per pass.
static void BM_InputAndDrawAt2PixelsOnLargestMap(benchmark::State &state) {
    reset(2048, 2048);
    g_map.edit.cell_px = 2;
    g_map.edit.view_x = 500;
    g_map.edit.view_y = 500;
    for (auto _ : state) {
        map_input();
        map_draw();
    }
    g_map.edit.cell_px = 16;
}
BENCHMARK(BM_InputAndDrawAt2PixelsOnLargestMap)->Unit(benchmark::kMicrosecond);

static void BM_EditorPass(benchmark::State &state) {
    reset(100, 100);
    for (auto _ : state) editor_pass();
}
BENCHMARK(BM_EditorPass)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (!bench_start()) {
        std::fprintf(stderr, "editor_bench: no display, nothing measured\n");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    editor_stop();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return 0;
}
