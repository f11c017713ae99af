// The fuzz entry (see the header). Only crashes and sanitizer reports count.
#include "tests/export/export_fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/include/EXE_Includer/exe_includer.h"
#include "src/include/EXE_Includer/icon_resources.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"

#define FUZZ_UNPACK_LIMIT (16 << 20) // larger claimed sizes are walked but not unpacked

static struct {
    std::string path; // the file each input is written to
} g_fuzz;

static int fuzz_walk(const uint8_t *data, size_t size) {
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *bytes;
    int records = 0;
    while (appended_record_next(data, (int64_t)size, &offset, &h, &bytes) == 1) {
        records++;
        unsigned char *out = nullptr;
        if (h.unpacked_size <= FUZZ_UNPACK_LIMIT && appended_record_unpack(&h, bytes, &out))
            mem_free(out);
    }
    return records;
}

// The input as a file: the ELF reader, the rewriter, and the game reader at its end.
static int fuzz_file(const uint8_t *data, size_t size) {
    if (g_fuzz.path.empty()) {
        char name[] = "/tmp/mv_export_fuzz_XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0) return 0;
        close(fd);
        g_fuzz.path = name;
    }
    // A plain write: the input needs no durability, and thousands of syncs would be slow.
    FILE *f = std::fopen(g_fuzz.path.c_str(), "wb");
    if (!f) return 0;
    size_t written = size ? std::fwrite(data, 1, size, f) : 0;
    if (std::fclose(f) != 0 || written != size) return 0;
    ResourceTable table;
    int entries = resources_read(g_fuzz.path.c_str(), &table) ? (int)table.entries.size() : 0;
    resources_set(&table, RT_ICON, 1, 0, "fuzz", 4);
    resources_update(g_fuzz.path.c_str(), &table);
    int64_t length = 0;
    void *block = appended_block_read(g_fuzz.path.c_str(), &length, nullptr);
    mem_free(block);
    return entries;
}

int export_fuzz_one(const uint8_t *data, size_t size) {
    int found = fuzz_walk(data, size);
    IcoFile ico;
    if (ico_parse(data, (int64_t)size, &ico)) found += (int)ico.images.size();
    ResourceTable table;
    if (resources_parse(data, (int64_t)size, &table)) found += (int)table.entries.size();
    std::vector<GroupIconEntry> group;
    if (group_icon_parse(data, (int64_t)size, &group)) found += (int)group.size();
    return found + fuzz_file(data, size);
}
