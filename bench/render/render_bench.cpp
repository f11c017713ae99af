// Frame times of the 3D renderer: the demo village at 800 x 600 with `crowd` extra models (two in
// three trees of five kinds, one in three walking fighters in their own poses), each frame drawn,
// shown (no pacing) and so finished. Also the time to load the scene's models and textures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/r3i.h"
#include "tests/engine/demo_scene.h"

namespace {

DemoScene g_scene; // loaded once for every case

void bm_frame(benchmark::State &state) {
    DemoLook look = {(int)state.range(0), 0, 1};
    float seconds = 0;
    R3ISceneStats stats = {};
    for (auto _ : state) {
        demo_scene_draw(&g_scene, seconds, look);
        R3I_Present();
        seconds += 1.0f / 60;
    }
    R3I_SceneStats(&stats);
    state.counters["instances"] = stats.instances;
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(bm_frame)
    ->Arg(0)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

void bm_load(benchmark::State &state) {
    for (auto _ : state) {
        DemoScene scene;
        if (!demo_scene_load(&scene, MV_DATA_DAT)) state.SkipWithError(scene.error.c_str());
    }
}
BENCHMARK(bm_load)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    if (!getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "render_bench: needs an X display (xvfb-run -s '-screen 0 1280x1024x24')\n");
        return 1;
    }
    if (!R3I_Init() || !R3I_OpenWindow("render bench", 800, 600) ||
        !demo_scene_load(&g_scene, MV_DATA_DAT)) {
        std::fprintf(stderr, "render_bench: %s %s\n", R3I_GetLastError(), g_scene.error.c_str());
        return 1;
    }
    R3I_SetFrameLimit(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    R3I_Shutdown();
    return 0;
}
