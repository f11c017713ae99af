// Times whole exports of the default project (a new 100 x 100 map, no icon, music or logo)
// through export_game_to, the path File > Export takes after its prompts, then the packing of
// each payload alone, which is where the time goes.
//
//   export_bench [RUNS] [--low-polygon]      RUNS defaults to 3
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/memory_packer.h"
#include "src/export.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "src/map_model.h"
#include "src/payloads.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/files.h"

#define EXPORT_GOAL_SECONDS 3.0

// Processor time of this process: on a shared, busy machine it shows the work an export takes
// apart from the waits for a free core.
static double cpu_seconds() {
    return (double)std::clock() / CLOCKS_PER_SEC;
}

static double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds mem_pack takes for one payload at the export's level, and its packed size.
static double time_pack(const Payload *p, int32_t *packed) {
    std::vector<unsigned char> out((size_t)mem_pack_bound(payload_size(p)));
    double start = now_seconds();
    *packed = mem_pack(p->start, out.data(), (int32_t)payload_size(p), APPENDED_PACK_LEVEL);
    return now_seconds() - start;
}

int main(int argc, char **argv) {
    int runs = 3, low = 0;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--low-polygon"))
            low = 1;
        else
            runs = std::atoi(argv[i]) > 0 ? std::atoi(argv[i]) : runs;
    }
    if (!work_session_start() || !map_start()) {
        std::fprintf(stderr, "export_bench: cannot start the model and zlib\n");
        return 1;
    }
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    ExportOptions options = export_options_from_settings(&g_map.settings);
    options.lowPolygon = low;
    std::string target = temp_directory() + "export_bench_game.exe";

    std::vector<double> times, cpu;
    for (int i = 0; i < runs; i++) {
        double start = now_seconds(), cpu_start = cpu_seconds();
        if (!export_game_to(target.c_str(), &options)) {
            std::fprintf(stderr, "export_bench: export failed: %s\n", g_export.error.c_str());
            work_session_stop();
            return 1;
        }
        times.push_back(now_seconds() - start);
        cpu.push_back(cpu_seconds() - cpu_start);
    }
    double best = times[0], sum = 0, best_cpu = cpu[0];
    for (int i = 0; i < runs; i++) {
        best = times[i] < best ? times[i] : best;
        best_cpu = cpu[i] < best_cpu ? cpu[i] : best_cpu;
        sum += times[i];
    }
    std::printf("whole export (%s assets), %d runs: best %.3f s, mean %.3f s, game %lld bytes\n",
                low ? "low-polygon" : "standard", runs, best, sum / runs,
                (long long)path_size(target.c_str()));
    std::printf("processor time of the best run: %.3f s\n", best_cpu);
    std::printf("goal under %.1f s: %s\n\n", EXPORT_GOAL_SECONDS,
                best < EXPORT_GOAL_SECONDS
                    ? "met"
                    : "MISSED (see the processor time if the machine is busy)");
    std::remove(target.c_str());

    std::printf("%-18s %12s %12s %9s\n", "payload", "bytes", "packed", "pack s");
    for (const Payload *p = g_payloads; p->file_name; p++) {
        if (!payload_wanted(p, 0, low) || !std::strcmp(p->file_name, "Morvellantic.exe")) continue;
        int32_t packed = 0;
        double seconds = time_pack(p, &packed);
        std::printf("%-18s %12lld %12d %9.3f\n", p->file_name, (long long)payload_size(p), packed,
                    seconds);
    }
    // The project the export saves into the work folder as "Map.MVTC".
    std::string project = temp_directory() + "export_bench_project.MVTC";
    double start = now_seconds();
    int saved = project_write(project.c_str());
    std::printf("%-18s %12lld %12s %9.3f  (project save)\n", "Map.MVTC",
                (long long)path_size(project.c_str()), saved ? "" : "FAILED",
                now_seconds() - start);
    std::remove(project.c_str());
    work_session_stop();
    return 0;
}
