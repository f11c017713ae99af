// mvtc records GAME: lists the records appended to an exported game.
#include <cstdio>

#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/memory.h"
#include "tools/mvtc/mvtc.h"

int mvtc_records(int argc, char **argv) {
    if (argc != 2) return mvtc_usage_error(argv[0], "expects one game file");
    int64_t length = 0, image_length = 0;
    // appended_block_read returns the game's appended block and fills in its length and the length
    // of the player image before it; null means it failed, and appended_last_error gives the
    // reason.
    void *block = appended_block_read(argv[1], &length, &image_length);
    if (!block) {
        std::fprintf(stderr, "mvtc records: %s\n", appended_last_error());
        return 1;
    }
    std::printf("player image: %lld bytes, appended block: %lld bytes\n", (long long)image_length,
                (long long)length);
    std::printf("%-24s %12s %12s %s\n", "name", "stored", "unpacked", "packed");
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *data;
    int r;
    // appended_record_next moves offset past one record per call and returns 1 while it finds one;
    // the loop stops on any other value, and a negative one is reported below as damage.
    while ((r = appended_record_next(block, length, &offset, &h, &data)) == 1)
        std::printf("%-24s %12d %12d %d\n", appended_record_name(&h).c_str(), h.stored_size,
                    h.unpacked_size, h.packed);
    // The block is freed before the status check so that the damaged path releases it too.
    mem_free(block);
    if (r < 0) {
        std::fprintf(stderr, "mvtc records: %s: %s\n", argv[1], appended_last_error());
        return 1;
    }
    return 0;
}
