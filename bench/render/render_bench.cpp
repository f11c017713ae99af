// Frame times of the 3D renderer: the demo village at 800 x 600 with `crowd` extra models (two in
// three trees of five kinds, one in three walking fighters in their own poses), each frame drawn,
// shown (no pacing) and so finished. Also the time to load the scene's models and textures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A map area of `side` x `side` cells in chunks of CHUNK x CHUNK, 30 % of the cells holding a
// tree (five kinds, instanced in the batch) or a wall cube (baked): the still part of a level.
#define CHUNK 32

std::vector<int> make_chunks(int side) {
    std::vector<int> batches;
    uint32_t seed = 7;
    for (int cz = 0; cz < side; cz += CHUNK)
        for (int cx = 0; cx < side; cx += CHUNK) {
            std::vector<R3IPlacement> items;
            for (int z = cz; z < cz + CHUNK; z++)
                for (int x = cx; x < cx + CHUNK; x++) {
                    seed = seed * 1103515245u + 12345u;
                    if ((seed >> 16) % 100 >= 30) continue;
                    R3IPlacement p = {};
                    int tree = (seed >> 8) % 3;
                    p.model = g_scene.models[tree ? (int)DEMO_TREE1 + (int)((seed >> 4) % 5) : (int)DEMO_WALL];
                    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x + 0.5f, 0, z + 0.5f, 1};
                    memcpy(p.matrix, m, sizeof m);
                    p.tint = 0xFFFFFFFFu;
                    items.push_back(p);
                }
            batches.push_back(R3I_CreateStaticBatch(items.data(), (int)items.size()));
        }
    return batches;
}

// Building the chunks of a 512 x 512 area (78,000 objects).
void bm_chunks_build(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<int> batches = make_chunks(512);
        state.PauseTiming();
        for (int b : batches) R3I_FreeStaticBatch(b);
        state.ResumeTiming();
    }
}
BENCHMARK(bm_chunks_build)->Unit(benchmark::kMillisecond)->Iterations(2);

// A frame in the middle of that forest: every chunk submitted, those outside the view and the
// fog skipped.
void bm_chunks_frame(benchmark::State &state) {
    std::vector<int> batches = make_chunks(512);
    R3ICamera camera = {{256, 3, 250}, {256, 1, 262}, {0, 1, 0}, 60, 0.1f, 200};
    R3ISceneStats stats = {};
    for (auto _ : state) {
        R3I_BeginScene(&camera, 0);
        R3I_SetFog(R3I_RGBA(185, 205, 225, 255), 10, (float)state.range(0));
        for (int b : batches) R3I_DrawStaticBatch(b);
        R3I_EndScene();
        R3I_Present();
    }
    R3I_SceneStats(&stats);
    state.counters["batches_drawn"] = stats.batches_drawn;
    state.counters["batches_culled"] = stats.batches_culled;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    for (int b : batches) R3I_FreeStaticBatch(b);
}
BENCHMARK(bm_chunks_frame)
    ->Arg(24)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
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
