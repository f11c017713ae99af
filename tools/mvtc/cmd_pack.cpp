// mvtc pack [--level N] IN OUT: packs a file into a "JC" block, as the export packs a game's files.
// mvtc unpack IN OUT: unpacks a block; a damaged block is refused with its reason.
// Both write OUT through a temporary file renamed over it, so a failure leaves OUT as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/memory_packer.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/files.h"
#include "tools/mvtc/mvtc.h"

// Largest input: the block (input + 4096 bytes) must stay within a 32-bit signed length.
#define PACK_INPUT_MAX (0x7FFFFFFF - MEM_PACK_SLACK)

// Reads a whole file; 0 with a message on stderr when it cannot, or when it exceeds `limit`.
static int read_whole(const char *command, const char *path, int64_t limit,
                      std::vector<unsigned char> *data) {
    if (!mvtc_file_readable(command, path)) return 0;
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "mvtc %s: cannot open %s\n", command, path);
        return 0;
    }
    int64_t size = path_size(path);
    if (size > limit) {
        std::fclose(f);
        std::fprintf(stderr, "mvtc %s: %s is too large (%lld bytes, at most %lld)\n", command, path,
                     (long long)size, (long long)limit);
        return 0;
    }
    data->resize(size > 0 ? (size_t)size : 0);
    bool ok = data->empty() || std::fread(data->data(), 1, data->size(), f) == data->size();
    ok = ok && std::fgetc(f) == EOF; // the file did not grow while we read it
    std::fclose(f);
    if (!ok) std::fprintf(stderr, "mvtc %s: cannot read %s completely\n", command, path);
    return ok;
}

static int write_result(const char *command, const char *path, const void *data, int64_t length) {
    if (!mvtc_folder_writable(command, path)) return 0;
    if (file_write_atomic(path, data, length)) return 1;
    std::fprintf(stderr, "mvtc %s: cannot write %s\n", command, path);
    return 0;
}

// "--level N" with N in 0..9; returns the level, or -1 when the text is not one.
static int parse_level(const char *text) {
    char *end = nullptr;
    long level = std::strtol(text, &end, 10);
    return end != text && *end == 0 && level >= 0 && level <= 9 ? (int)level : -1;
}

int mvtc_pack(int argc, char **argv) {
    int level = APPENDED_PACK_LEVEL, i = 1; // as the export packs
    if (i < argc && !std::strcmp(argv[i], "--level")) {
        if (i + 1 >= argc || (level = parse_level(argv[i + 1])) < 0)
            return mvtc_usage_error(argv[0], "--level takes a number from 0 to 9");
        i += 2;
    }
    if (argc - i != 2) return mvtc_usage_error(argv[0], "expects an input file and an output file");
    const char *in = argv[i], *out = argv[i + 1];
    std::vector<unsigned char> source;
    if (!read_whole("pack", in, PACK_INPUT_MAX, &source)) return 1;
    if (source.empty()) {
        std::fprintf(stderr, "mvtc pack: %s is empty: a block holds at least one byte\n", in);
        return 1;
    }
    std::vector<unsigned char> block((size_t)mem_pack_bound((int64_t)source.size()));
    int32_t length = mem_pack(source.data(), block.data(), (int32_t)source.size(), level);
    if (length <= 0) {
        std::fprintf(stderr, "mvtc pack: %s: %s\n", in, mem_packer_error());
        return 1;
    }
    if (!write_result("pack", out, block.data(), length)) return 1;
    std::printf("%s: %zu -> %d bytes (%.1f%%)\n", out, source.size(), length,
                100.0 * length / (double)source.size());
    return 0;
}

int mvtc_unpack(int argc, char **argv) {
    if (argc != 3) return mvtc_usage_error(argv[0], "expects a block file and an output file");
    const char *in = argv[1], *out = argv[2];
    std::vector<unsigned char> block;
    if (!read_whole("unpack", in, INT64_MAX, &block)) return 1;
    if (block.size() < MEM_PACK_HEADER_SIZE || mem_unpacked_size(block.data()) == 0) {
        // Only a real empty block (magic, size 0) may go on to be checked as one.
        bool empty_block = block.size() >= MEM_PACK_HEADER_SIZE && block[0] == 'J' &&
                           block[1] == 'C' && !block[2] && !block[3] && !block[4] && !block[5];
        if (!empty_block) {
            std::fprintf(stderr, "mvtc unpack: %s is not a packed block\n", in);
            return 1;
        }
    }
    int32_t size = mem_unpacked_size(block.data());
    unsigned char *data = (unsigned char *)std::malloc(size > 0 ? (size_t)size : 1);
    if (!data) {
        std::fprintf(stderr, "mvtc unpack: %s: not enough memory for %d bytes\n", in, size);
        return 1;
    }
    int64_t n = mem_unpack_strict(block.data(), (int64_t)block.size(), data, size);
    if (n < 0) {
        std::fprintf(stderr, "mvtc unpack: %s is damaged: %s\n", in, mem_packer_error());
        std::free(data);
        return 1;
    }
    int ok = write_result("unpack", out, data, n);
    std::free(data);
    if (!ok) return 1;
    std::printf("%s: %zu -> %lld bytes\n", out, block.size(), (long long)n);
    return 0;
}
