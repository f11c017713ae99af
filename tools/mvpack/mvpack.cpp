// mvpack IN OUT: packs a file with the memory packer at the export's level into OUT. The build
// packs the game payloads with it once, so that an export appends their packed records without
// packing megabytes again. When the packer cannot shrink the file into its block, OUT is written
// empty and the export packs (or stores) the file itself.
#include <cstdio>
#include <vector>

#include "gfx/memory_packer.h"
#include "toolkit/files.h"

#define MVPACK_LEVEL 9 // the level of every record of an exported game

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mvpack IN OUT\n");
        return 2;
    }
    objnum in = file_read_open(DYNAMIC_NUMBER, argv[1]);
    int64_t length = in ? file_length(in) : -1;
    std::vector<unsigned char> data(length > 0 ? (size_t)length : 0);
    int ok = length > 0 && length <= 0x7FFFFFFF &&
             file_read(in, data.data(), (int32_t)length) == (int32_t)length;
    if (in) file_close(in);
    if (!ok) {
        std::fprintf(stderr, "mvpack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> packed((size_t)mem_pack_bound(length));
    int32_t n = mem_pack(data.data(), packed.data(), (int32_t)length, MVPACK_LEVEL);
    if (!file_write_atomic(argv[2], packed.data(), n)) {
        std::fprintf(stderr, "mvpack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
