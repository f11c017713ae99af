// Fuzz target: the input is a ".MVTC" file opened the way File > Load opens a named project
// (project_open with a name: no dialog), on top of ZPAC with zlib loaded from the embedded payload.
// Beyond crashes it checks the promise of the reader: a refused file leaves the project exactly as
// it was, and an accepted one gives a map size inside the allowed range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/requesters.h"

// ---- Module state -------------------------------------------------------------------------------

// Lives for the fuzzing process.
static struct {
    int started;      // zlib, the pack library and the model are up
    std::string path; // the file each input is written to (inside the private work folder)
} g_fuzz;

// ---- Quiet requesters ---------------------------------------------------------------------------

// The refusal message is expected for most inputs; showing it would only slow the run down.
static int quiet_message(const char *, const char *, int) {
    return REQ_ANSWER_OK;
}
static std::string quiet_text(const char *, const char *, const char *) {
    return "";
}
static std::string quiet_file(const char *, const char *, const char *, int) {
    return "";
}
static const RequesterTable quiet_requesters = {quiet_message, quiet_text, quiet_file, quiet_file};

// ---- The model before and after -----------------------------------------------------------------

// Cells the sentinel marks: the first, one inside a small map, and the last the file can reach.
static const int32_t k_marked[][2] = {{0, 0}, {17, 23}, {2048, 0}, {2049, 2049}};

static void fuzz_mark_model() {
    g_map.map_width = 77;
    g_map.map_height = 66;
    for (const auto &c : k_marked) *map_cell(c[0], c[1]) = {28, c[0] + 1, c[1] + 1};
    std::memset(&g_map.settings, 0x5A, sizeof g_map.settings);
    std::memset(&g_map.cell_strings.records[CELL_STRING_COUNT - 1], 0x3C, sizeof(CellString));
}

static int fuzz_model_marked() {
    if (g_map.map_width != 77 || g_map.map_height != 66) return 0;
    for (const auto &c : k_marked) {
        const MapCell *cell = map_cell(c[0], c[1]);
        if (cell->object_id != 28 || cell->long1 != c[0] + 1 || cell->long2 != c[1] + 1) return 0;
    }
    const unsigned char *s = (const unsigned char *)&g_map.settings;
    for (size_t i = 0; i < sizeof g_map.settings; i++)
        if (s[i] != 0x5A) return 0;
    const unsigned char *t =
        (const unsigned char *)&g_map.cell_strings.records[CELL_STRING_COUNT - 1];
    for (size_t i = 0; i < sizeof(CellString); i++)
        if (t[i] != 0x3C) return 0;
    return 1;
}

// ---- The target ---------------------------------------------------------------------------------

static void fuzz_start() {
    requester_install(&quiet_requesters);
    if (!work_session_start() || !map_start()) {
        std::fprintf(stderr, "project fuzz: zlib or the model could not be started\n");
        std::exit(1);
    }
    ZPAC_Init(0);
    g_fuzz.path = WorkFolder() + "input.MVTC";
    std::atexit(work_session_stop);
    g_fuzz.started = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_fuzz.started) fuzz_start();
    FILE *f = std::fopen(g_fuzz.path.c_str(), "wb");
    if (!f) return 0;
    size_t written = size ? std::fwrite(data, 1, size, f) : 0;
    if (std::fclose(f) != 0 || written != size) return 0;

    fuzz_mark_model();
    if (project_open(g_fuzz.path.c_str())) {
        if (g_map.map_width < MAP_SIZE_MIN || g_map.map_width > MAP_SIZE_MAX ||
            g_map.map_height < MAP_SIZE_MIN || g_map.map_height > MAP_SIZE_MAX) {
            std::fprintf(stderr, "project fuzz: accepted a %dx%d map\n", g_map.map_width,
                         g_map.map_height);
            std::abort();
        }
    } else if (!fuzz_model_marked()) {
        std::fprintf(stderr, "project fuzz: a refused file changed the project\n");
        std::abort();
    }
    return 0;
}
