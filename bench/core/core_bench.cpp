// Costs that the editor pays per frame or per save: the creature-limit count on the largest map,
// a new map, object look-ups, and small buffered file writes and reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "src/map_model.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// Painting a creature checks the limit on every pass while the button is held.
static void BM_PlacementAllowedLargestMap(benchmark::State &state) {
    map_new(2048, 2048);
    for (auto _ : state) benchmark::DoNotOptimize(placement_allowed(OBJ_WOLF));
}
BENCHMARK(BM_PlacementAllowedLargestMap)->Unit(benchmark::kMillisecond);

static void BM_MapNewLargest(benchmark::State &state) {
    for (auto _ : state) map_new(2048, 2048);
}
BENCHMARK(BM_MapNewLargest)->Unit(benchmark::kMillisecond);

static void BM_CellStringSweep(benchmark::State &state) {
    map_new(100, 100);
    for (int i = 0; i < CELL_STRING_COUNT; i++) {
        map_cell(i % 98 + 1, i / 98 + 1)->object_id = OBJ_MSG;
        cell_string_store(i % 98 + 1, i / 98 + 1, "text");
    }
    for (auto _ : state) cell_string_sweep();
}
BENCHMARK(BM_CellStringSweep)->Unit(benchmark::kMicrosecond);

// Packs write many 4-byte values; the buffer should make them cheap.
static void BM_FileWriteLong(benchmark::State &state) {
    std::string path = temp_directory() + "mv_core_bench_" + std::to_string(getpid());
    for (auto _ : state) {
        objnum f = file_create(DYNAMIC_NUMBER, path.c_str());
        for (int i = 0; i < 100000; i++) file_write_long(f, i);
        file_close(f);
    }
    state.SetBytesProcessed(state.iterations() * 400000);
    unlink(path.c_str());
}
BENCHMARK(BM_FileWriteLong)->Unit(benchmark::kMillisecond);

static void BM_FileReadLong(benchmark::State &state) {
    std::string path = temp_directory() + "mv_core_bench_r_" + std::to_string(getpid());
    std::string data(400000, 'x');
    file_write_atomic(path.c_str(), data.data(), (int64_t)data.size());
    for (auto _ : state) {
        objnum f = file_read_open(DYNAMIC_NUMBER, path.c_str());
        int32_t sum = 0;
        for (int i = 0; i < 100000; i++) sum += file_read_long(f);
        benchmark::DoNotOptimize(sum);
        file_close(f);
    }
    state.SetBytesProcessed(state.iterations() * 400000);
    unlink(path.c_str());
}
BENCHMARK(BM_FileReadLong)->Unit(benchmark::kMillisecond);

static void BM_TextReplace(benchmark::State &state) {
    std::string s;
    for (int i = 0; i < 1000; i++) s += "Alle Dateien (*.*)|";
    for (auto _ : state) benchmark::DoNotOptimize(text_replace(s.c_str(), "|", "\n"));
}
BENCHMARK(BM_TextReplace)->Unit(benchmark::kMicrosecond);
