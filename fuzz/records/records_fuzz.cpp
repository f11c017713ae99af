// Fuzz target: the input is an exported game, read the way the player and `mvtc records` read
// one: the trailer and block at the file's end (appended_block_read), then every record walked and
// unpacked. The input is also walked as a bare block, so the walker sees inputs without a trailer.
// Beyond crashes it checks the walker's promises: every step moves forward and stays inside the
// block, and an unpacked record has exactly the size its header gives.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/memory.h"

#define FUZZ_UNPACK_LIMIT (16 << 20) // records claiming more are walked but not unpacked
#define FUZZ_RECORD_LIMIT 4096       // a walk this long means the walker does not advance

// ---- Module state -------------------------------------------------------------------------------

// Lives for the fuzzing process.
static struct {
    std::string path; // the file each input is written to
} g_fuzz;

static void fuzz_fail(const char *why, int64_t offset) {
    std::fprintf(stderr, "records fuzz: %s at offset %lld (%s)\n", why, (long long)offset,
                 appended_last_error());
    std::abort();
}

static void fuzz_cleanup() {
    unlink(g_fuzz.path.c_str());
}

// ---- The readers --------------------------------------------------------------------------------

static void fuzz_walk(const unsigned char *block, int64_t length) {
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *data = nullptr;
    for (int records = 0;; records++) {
        int64_t before = offset;
        int step = appended_record_next(block, length, &offset, &h, &data);
        if (step <= 0) return;
        if (records >= FUZZ_RECORD_LIMIT) fuzz_fail("the walk does not end", offset);
        if (offset <= before || offset > length || data < block ||
            data + h.stored_size > block + length)
            fuzz_fail("a step leaves the block or goes nowhere", before);
        if (h.unpacked_size > FUZZ_UNPACK_LIMIT) continue;
        unsigned char *out = nullptr;
        if (!appended_record_unpack(&h, data, &out)) continue;
        if (h.unpacked_size > 0 && (!out || mem_size(out) != h.unpacked_size))
            fuzz_fail("an unpacked record does not have its header's size", before);
        mem_free(out);
    }
}

static void fuzz_file(const uint8_t *data, size_t size) {
    if (g_fuzz.path.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/mv_records_fuzz_XXXXXX";
        int fd = mkstemp(&name[0]);
        if (fd < 0) return;
        close(fd);
        g_fuzz.path = name;
        std::atexit(fuzz_cleanup);
    }
    FILE *f = std::fopen(g_fuzz.path.c_str(), "wb");
    if (!f) return;
    size_t written = size ? std::fwrite(data, 1, size, f) : 0;
    if (std::fclose(f) != 0 || written != size) return;
    int64_t length = 0, image = 0;
    unsigned char *block =
        (unsigned char *)appended_block_read(g_fuzz.path.c_str(), &length, &image);
    if (!block) return;
    if (length <= 0 || image < 0 || image + length + 4 != (int64_t)size)
        fuzz_fail("the block does not fit the file", image);
    fuzz_walk(block, length);
    mem_free(block);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_walk(data, (int64_t)size);
    fuzz_file(data, size);
    return 0;
}
