// The player's start-up before its window: unpack, check the asset archive, read the level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "player/player.h"
#include "tests/player/game_fixture.h"

namespace {

// A 5 MB archive of 191 entries shaped like the real one: glyph images, models, textures.
Bytes bench_archive() {
    // The two folder entries come first and hold no data, followed by the 189 file entries.
    std::vector<std::pair<std::string, Bytes>> entries = {{"data/", {}}, {"data/metallic03/", {}}};
    uint32_t seed = 12345;
    // 106 entries of 1,500 bytes and 83 of 60,000 bytes make 5,139,000 bytes of data.
    for (int i = 0; i < 189; i++) {
        Bytes data((size_t)(i < 106 ? 1500 : 60000));
        for (size_t k = 0; k < data.size(); k++) {
            // A fixed seed and linear congruential step make the archive the same on every run.
            seed = seed * 1103515245u + 12345u;
            // Bytes not taken from the generator hold k / 64, so they repeat in runs of 64 equal
            // values.
            data[k] = (uint8_t)(k % 7 == 0 ? seed >> 24 : k / 64); // half noise, half runs
        }
        entries.push_back({"data/entry" + std::to_string(i), data});
    }
    return fixture_zip(entries);
}

struct BenchGame {
    std::string dir, exe; // where the game lies
    Bytes archive;        // its Data.dat
    Bytes level;          // its Map.MVTC
};

// Built once on first use and shared by all three benchmarks.
BenchGame g_bench;

void bench_cleanup() {
    std::error_code ec;
    if (!g_bench.dir.empty()) std::filesystem::remove_all(g_bench.dir, ec);
}

BenchGame &bench_game() {
    BenchGame &game = g_bench;
    // A non-empty exe marks the game as already built.
    if (!game.exe.empty()) return game;
    char tmpl[] = "/tmp/mv_player_bench_XXXXXX";
    game.dir = mkdtemp(tmpl);
    // Registered after the folder exists, so it is removed when the process exits.
    std::atexit(bench_cleanup);
    setenv("TMPDIR", game.dir.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    game.exe = game.dir + "/game.exe";
    game.archive = bench_archive();
    game.level = fixture_level(level_fixture_default());
    auto records = fixture_records(MV_ENGINE_DLL, game.level, game.archive, Bytes(), Bytes());
    fixture_game(game.exe, "/bin/true", records);
    return game;
}

void BM_UnpackGame(benchmark::State &state) {
    BenchGame &game = bench_game();
    for (auto _ : state) {
        // Each iteration creates the folder, extracts and removes the folder again, so no run sees
        // another's files.
        if (!player_folder_create() || !player_extract(game.exe.c_str()))
            state.SkipWithError(g_player.error.c_str());
        player_folder_remove();
    }
    // Throughput counts the archive plus a fixed 1,200,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * (int64_t)(game.archive.size() + 1200000));
}
BENCHMARK(BM_UnpackGame)->Unit(benchmark::kMillisecond);

void BM_CheckArchive(benchmark::State &state) {
    BenchGame &game = bench_game();
    for (auto _ : state) {
        ZipArchive archive;
        int64_t size = 0;
        zip_open(&archive, game.archive.data(), (int64_t)game.archive.size());
        // Every entry's data is fetched; DoNotOptimize keeps the calls from being dropped.
        for (size_t i = 0; i < archive.entries.size(); i++)
            benchmark::DoNotOptimize(zip_entry_data(&archive, (int)i, &size));
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)game.archive.size());
}
BENCHMARK(BM_CheckArchive)->Unit(benchmark::kMillisecond);

void BM_ReadLevel(benchmark::State &state) {
    BenchGame &game = bench_game();
    std::string path = game.dir + "/Map.MVTC";
    // Written once before the loop, so only the read is timed.
    file_put(path, game.level);
    for (auto _ : state) {
        GameLevel level;
        if (!level_read(path.c_str(), &level)) state.SkipWithError(g_player.error.c_str());
    }
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);

} // namespace
