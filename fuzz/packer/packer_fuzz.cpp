// Fuzz target: the memory packer. The input is read as a packed block, the way the game player
// reads its records, and also packed as data. Beyond crashes and sanitizer reports it checks the
// promises callers rely on: an accepted block unpacks to exactly its header's size, the unchecked
// reader agrees with the checked one without reading past what the checked one accepted, and
// whatever is packed unpacks to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/memory_packer.h"

#define FUZZ_UNPACK_LIMIT (1 << 20)  // blocks claiming more are only checked against a small buffer
#define FUZZ_PACK_LIMIT   (64 << 10) // inputs packed as data (the parse is costly per byte)

static void fuzz_fail(const char *why) {
    std::fprintf(stderr, "packer fuzz: %s (%s)\n", why, mem_packer_error());
    std::abort();
}

// The input as a block, into buffers of exactly the claimed size.
static void fuzz_unpack(const uint8_t *data, size_t size) {
    int32_t claimed = mem_unpacked_size(data);
    if (claimed > FUZZ_UNPACK_LIMIT) { // must be refused for lack of room, and touch nothing
        uint8_t small[16];
        if (mem_unpack_strict(data, (int64_t)size, small, sizeof small) >= 0)
            fuzz_fail("a block larger than its destination was accepted");
        return;
    }
    std::vector<uint8_t> out(claimed > 0 ? claimed : 1);
    int64_t n = mem_unpack_strict(data, (int64_t)size, out.data(), claimed);
    if (n < 0) return;
    if (n != claimed) fuzz_fail("an accepted block gave another size than its header");
    // What the checked reader accepted, the unchecked one reads within the same bytes (ASan sees
    // any read past them: the copy below has exactly the block's length).
    std::vector<uint8_t> block(data, data + size), again(out.size());
    if (mem_unpack(block.data(), again.data()) != claimed || again != out)
        fuzz_fail("the unchecked reader disagrees with the checked one");
}

// The input as data: packed at a level its first byte picks, then unpacked.
static void fuzz_pack(const uint8_t *data, size_t size) {
    if (size == 0 || size > FUZZ_PACK_LIMIT) return;
    int level = data[0] % 10;
    std::vector<uint8_t> block((size_t)mem_pack_bound((int64_t)size)), back(size);
    int32_t length = mem_pack(data, block.data(), (int32_t)size, level);
    if (length <= 0) fuzz_fail("packing failed");
    block.resize(length); // exact length: a read past the block is reported
    if (mem_unpack_checked(block.data(), length, back.data(), (int64_t)size) != (int32_t)size ||
        std::memcmp(back.data(), data, size) != 0)
        fuzz_fail("a packed block did not unpack to its data");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size >= MEM_PACK_HEADER_SIZE) fuzz_unpack(data, size);
    fuzz_pack(data, size);
    return 0;
}
