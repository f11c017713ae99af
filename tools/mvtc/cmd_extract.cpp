// mvtc extract GAME DIR: unpacks every record of an exported game into DIR. Every record is
// checked and unpacked before the first file is written, so a damaged game writes nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "tools/mvtc/mvtc.h"

struct ExtractedFile {
    std::string name;     // record name
    unsigned char *bytes; // unpacked data (mem_alloc), 0 for an empty record
    int32_t length;       // bytes of data
};

static void extracted_free(std::vector<ExtractedFile> *files) {
    for (ExtractedFile &f : *files) mem_free(f.bytes);
    files->clear();
}

// Unpacks every record of the block; 0 with the reason in appended_last_error() on damage.
static int extract_all(const void *block, int64_t length, std::vector<ExtractedFile> *files) {
    int64_t offset = 0;
    AppendedRecordHeader h;
    const unsigned char *data;
    int r;
    while ((r = appended_record_next(block, length, &offset, &h, &data)) == 1) {
        ExtractedFile f = {appended_record_name(&h), nullptr, h.unpacked_size};
        if (!appended_record_unpack(&h, data, &f.bytes)) return 0;
        files->push_back(f);
    }
    return r == 0;
}

int mvtc_extract(int argc, char **argv) {
    if (argc != 3) return mvtc_usage_error(argv[0], "expects a game file and a folder");
    const char *game = argv[1], *folder = argv[2];
    int64_t length = 0;
    void *block = appended_block_read(game, &length, nullptr);
    std::vector<ExtractedFile> files;
    int ok = block && extract_all(block, length, &files);
    mem_free(block);
    if (!ok) {
        std::fprintf(stderr, "mvtc extract: %s: %s\n", game, appended_last_error());
        extracted_free(&files);
        return 1;
    }
    if (path_size(folder) != -2 && !dir_create(folder)) {
        std::fprintf(stderr, "mvtc extract: cannot create the folder %s\n", folder);
        extracted_free(&files);
        return 1;
    }
    int status = 0;
    for (const ExtractedFile &f : files) {
        std::string target = std::string(folder) + "/" + f.name;
        if (file_write_atomic(target.c_str(), f.bytes, f.length)) {
            std::printf("%s (%d bytes)\n", target.c_str(), f.length);
        } else {
            std::fprintf(stderr, "mvtc extract: cannot write %s\n", target.c_str());
            status = 1;
        }
    }
    extracted_free(&files);
    return status;
}
