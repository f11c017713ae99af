// The fuzz entry (see the header). Messages go nowhere: only crashes and sanitizer reports count.
#include "tests/zpac/zpac_fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/include/zpac/zpac.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "toolkit/requesters.h"

static int quiet_message(const char *, const char *, int) {
    return 1;
}
static std::string quiet_text(const char *, const char *, const char *) {
    return "";
}
static std::string quiet_file(const char *, const char *, const char *, int) {
    return "";
}
static const RequesterTable quiet_requesters = {quiet_message, quiet_text, quiet_file, quiet_file};

static struct {
    int started;      // zlib and the model are up
    std::string path; // the file each input is written to
} g_fuzz;

static void fuzz_start() {
    requester_install(&quiet_requesters);
    map_start();
    work_session_start();
    ZPAC_Init(0);
    g_fuzz.path = WorkFolder() + "input.pack";
    std::atexit(work_session_stop);
    g_fuzz.started = 1;
}

int zpac_fuzz_one(const uint8_t *data, size_t size) {
    if (!g_fuzz.started) fuzz_start();
    FILE *f = std::fopen(g_fuzz.path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    int entries = 0;
    if (ZPAC_ReadPack(g_fuzz.path.c_str(), 0))
        while (ZPAC_NextPackFile()) entries++;
    ZPAC_CloseReadPack();
    project_read(g_fuzz.path.c_str());
    return entries;
}
