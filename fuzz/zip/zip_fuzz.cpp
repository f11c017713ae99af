// Fuzz target: the input is the game's asset archive ("Data.dat"), opened and read entry by entry
// the way the player takes it. Beyond crashes it checks what the player relies on: an entry's data
// lies inside the archive, and every entry can be found again by its name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "player/game_zip.h"

static void fuzz_fail(const char *why, const ZipEntry &entry) {
    std::fprintf(stderr, "zip fuzz: %s (entry \"%s\")\n", why, entry.name.c_str());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ZipArchive archive;
    if (!zip_open(&archive, data, (int64_t)size)) return 0;
    for (size_t i = 0; i < archive.entries.size(); i++) {
        const ZipEntry &entry = archive.entries[i];
        // Names are looked up as C strings; one holding a NUL byte is simply never asked for.
        int found = zip_find(&archive, entry.name.c_str());
        if (entry.name.find('\0') == std::string::npos &&
            (found < 0 || archive.entries[(size_t)found].name != entry.name))
            fuzz_fail("an entry cannot be found by its name", entry);
        int64_t length = -1;
        const uint8_t *bytes = zip_entry_data(&archive, (int)i, &length);
        if (!bytes) continue;
        if (length < 0 || bytes < data || bytes + length > data + size)
            fuzz_fail("an entry's data lies outside the archive", entry);
        if (zip_crc32(bytes, length) != entry.crc) fuzz_fail("an entry passed a wrong CRC", entry);
    }
    return 0;
}
