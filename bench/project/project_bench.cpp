// Saving and opening projects: a new 100 x 100 map, a full 2048 x 2048 map of varied objects and
// a new 2048 x 2048 map. Every save compresses the whole 50 MB cell entry at level 9, whatever the
// map's size: in pieces on every core (the save), beside compress2 in one piece (the floor of
// the old save).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/parallel_deflate.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

namespace {

std::string g_dir; // scratch folder of this run

std::string bench_path(const char *name) {
    return g_dir + "/" + name;
}

// Mostly ground with woods, walls, creatures and other objects scattered in runs, every cell
// text used: a busy map, harder to compress than a new one.
void fill_varied_map() {
    map_new(2048, 2048);
    uint32_t x32 = 12345;
    auto next = [&x32]() { return x32 = x32 * 1664525u + 1013904223u; };
    for (int32_t x = 0; x < 2048; x++) {
        int32_t y = 0;
        while (y < 2048) {
            uint32_t r = next();
            int32_t run = 1 + (int32_t)(r >> 28);
            int32_t id = (r & 0xFF) < 150 ? 0 : (int32_t)((r >> 8) % OBJECT_ID_COUNT);
            for (int32_t k = 0; k < run && y < 2048; k++, y++) {
                MapCell *c = map_cell(x, y);
                c->object_id = id;
                c->long1 = id == 8 || id == 10 || id == 11 ? 100 + (int32_t)(next() % 100) : 0;
                c->long2 = id == 14 ? (int32_t)(next() % 2048) : 0;
            }
        }
    }
    for (int i = 0; i < CELL_STRING_COUNT; i++) {
        int32_t x = 1 + i, y = 1 + 2 * i;
        map_cell(x, y)->object_id = OBJ_MSG;
        cell_string_store(x, y, ("Message number " + std::to_string(i)).c_str());
    }
}

// 0: new 100 x 100 map; 1: full 2048 x 2048 map of varied objects; 2: new 2048 x 2048 map.
void prepare(int kind) {
    std::memset(g_map.cells, 0, (size_t)MAP_CELL_COUNT * sizeof(MapCell));
    if (kind == 1)
        fill_varied_map();
    else
        map_new(kind == 2 ? 2048 : 100, kind == 2 ? 2048 : 100);
}

const char *bench_file(int kind) {
    return kind == 1 ? "varied.MVTC" : kind == 2 ? "big.MVTC" : "new.MVTC";
}

void BM_ProjectSave(benchmark::State &state) {
    prepare((int)state.range(0));
    std::string p = bench_path(bench_file((int)state.range(0)));
    for (auto _ : state)
        if (!project_write(p.c_str())) state.SkipWithError("save failed");
    state.counters["file_bytes"] = (double)path_size(p.c_str());
    state.SetBytesProcessed(state.iterations() * LEVEL_CELL_BYTES);
}

void BM_ProjectOpen(benchmark::State &state) {
    prepare((int)state.range(0));
    std::string p = bench_path(bench_file((int)state.range(0)));
    if (!project_write(p.c_str())) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!project_read(p.c_str())) state.SkipWithError("open failed");
    state.counters["file_bytes"] = (double)path_size(p.c_str());
    state.SetBytesProcessed(state.iterations() * LEVEL_CELL_BYTES);
}

// The floor under every save: compress2 at level 9 of the cell entry alone, no file.
void BM_Compress2CellEntry(benchmark::State &state) {
    prepare((int)state.range(0));
    std::vector<unsigned char> out((size_t)LEVEL_CELL_BYTES * 2 + 32);
    unsigned long length = 0;
    for (auto _ : state) {
        length = (unsigned long)out.size();
        if (g_zlib.zlibCompress2(out.data(), &length, (const unsigned char *)g_map.cells,
                                 (unsigned long)LEVEL_CELL_BYTES, 9) != 0)
            state.SkipWithError("compress2 failed");
    }
    state.counters["stored_bytes"] = (double)length;
    state.SetBytesProcessed(state.iterations() * LEVEL_CELL_BYTES);
}

// The cell entry in pieces at level 9 alone, no file: argument 1 is the map, argument 2 the
// worker threads (1 shows what the pieces cost, 0 uses every core).
void BM_ParallelDeflateCellEntry(benchmark::State &state) {
    prepare((int)state.range(0));
    std::vector<unsigned char> out;
    ParallelDeflateJob job = {(const unsigned char *)g_map.cells,
                              (size_t)LEVEL_CELL_BYTES,
                              9,
                              0,
                              (int)state.range(1),
                              nullptr};
    for (auto _ : state)
        if (!parallel_deflate(job, &out)) state.SkipWithError("parallel deflate failed");
    state.counters["stored_bytes"] = (double)out.size();
    state.SetBytesProcessed(state.iterations() * LEVEL_CELL_BYTES);
}

// What a background save holds the editor's own thread for: the copy of the model it compresses.
void BM_ProjectSnapshot(benchmark::State &state) {
    prepare(1);
    ProjectSnapshot snapshot;
    for (auto _ : state)
        if (!project_snapshot_take(&snapshot)) state.SkipWithError("no memory for the copy");
    state.SetBytesProcessed(state.iterations() * LEVEL_CELL_BYTES);
}

// Argument 0: new 100 x 100 map; 1: full 2048 x 2048 map of varied objects; 2: new 2048 x 2048.
BENCHMARK(BM_ProjectSave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Compress2CellEntry)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ParallelDeflateCellEntry)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ProjectSnapshot)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProjectOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    char tmpl[] = "/tmp/mv_project_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    if (!map_start() || !work_session_start()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    work_session_stop();
    std::string cleanup = "rm -rf '" + g_dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
