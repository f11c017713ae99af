// mvpack IN OUT: packs a file with the memory packer at the export's level into OUT. The build
// packs the game payloads with it once, so that an export appends their packed records without
// packing megabytes again. When the packer cannot shrink the file into its block, OUT is written
// empty and the export packs (or stores) the file itself.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/memory_packer.h"
#include "src/include/EXE_Includer/exe_includer.h"
#include "toolkit/files.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mvpack IN OUT\n");
        return 2;
    }
    // An empty file is refused too: the packer makes no block of nothing.
    std::string data;
    if (!file_read_whole(argv[1], INT32_MAX, &data) || data.empty()) {
        std::fprintf(stderr, "mvpack: cannot read %s\n", argv[1]);
        return 1;
    }
    int32_t length = (int32_t)data.size();
    std::vector<unsigned char> packed((size_t)mem_pack_bound(length));
    int32_t n = mem_pack(data.data(), packed.data(), length, APPENDED_PACK_LEVEL);
    if (!file_write_atomic(argv[2], packed.data(), n)) {
        std::fprintf(stderr, "mvpack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
