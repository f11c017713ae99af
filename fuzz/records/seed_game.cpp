// Writes the packed seed of the records target: a small "game" made with the export's own
// writer, so that the seeds carry real packed streams. Usage: fuzz_records_seed FILE
#include <cstdio>
#include <cstring>

#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/memory.h"

// A record of `length` bytes from `text` repeated, handed to the writer (which frees it).
static int seed_record(const char *game, const char *name, const char *text, int length) {
    unsigned char *data = (unsigned char *)mem_alloc(length);
    if (!data) return 0;
    for (int i = 0; i < length; i++) data[i] = (unsigned char)text[i % std::strlen(text)];
    return AppendRecord(game, name, data, length);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_records_seed FILE\n");
        return 2;
    }
    FILE *f = std::fopen(argv[1], "wb");
    if (!f || std::fputs("\177ELF stands in for the player", f) < 0 || std::fclose(f) != 0)
        return 1;
    int ok = seed_record(argv[1], "Map.MVTC", "ZPAC level bytes, ", 600) &&
             seed_record(argv[1], "Data.dat", "PK\3\4 stored entries ", 900) &&
             seed_record(argv[1], "x", "\x93", 1) && FinishAppendedFiles(argv[1]);
    if (!ok) std::fprintf(stderr, "fuzz_records_seed: %s\n", appended_last_error());
    return ok ? 0 : 1;
}
