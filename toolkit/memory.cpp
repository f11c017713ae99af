// Zero-filled memory blocks and waiting.
#include "toolkit/memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Each block is preceded by a header recording its requested size, so that a grown block can zero
// exactly the new part and mem_size can answer. 16 bytes keep the payload aligned for any type.
struct BlockHeader {
    int64_t size;    // bytes the caller asked for
    int64_t padding; // keeps the payload 16-byte aligned
};

static const int64_t BLOCK_LIMIT = INT64_MAX / 2; // beyond this, size arithmetic could overflow

static BlockHeader *header_of(const void *block) {
    return (BlockHeader *)block - 1;
}

void *mem_alloc(int64_t size) {
    if (size <= 0 || size > BLOCK_LIMIT) return nullptr;
    BlockHeader *h = (BlockHeader *)std::calloc(1, sizeof(BlockHeader) + (size_t)size);
    if (!h) return nullptr;
    h->size = size;
    return h + 1;
}

void *mem_realloc(void *block, int64_t size) {
    if (size <= 0 || size > BLOCK_LIMIT) return nullptr; // NOTE: the block stays valid
    if (!block) return mem_alloc(size);
    int64_t old_size = header_of(block)->size;
    BlockHeader *h =
        (BlockHeader *)std::realloc(header_of(block), sizeof(BlockHeader) + (size_t)size);
    if (!h) return nullptr;
    if (size > old_size) std::memset((char *)(h + 1) + old_size, 0, (size_t)(size - old_size));
    h->size = size;
    return h + 1;
}

void mem_free(void *block) {
    if (block) std::free(header_of(block));
}

void mem_copy(const void *source, void *destination, int64_t length) {
    if (!source || !destination || length <= 0) return;
    std::memmove(destination, source, (size_t)length);
}

int64_t mem_size(const void *block) {
    return block ? header_of(block)->size : 0;
}

void delay_ms(int milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    timespec wait = {milliseconds / 1000, (long)(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
