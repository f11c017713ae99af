// Reading "JC" blocks: header, checksum and the bit-stream decoder used by the editor's tools and
// the game player. The decoder trusts nothing: every copy is checked against the output written
// so far and the header's size, and the stream may not run past the block.
#include <cstring>

#include "gfx/memory_pack_format.h"
#include "gfx/memory_packer.h"

// ---- Module state (process lifetime) ------------------------------------------------------------

struct MemPackerState {
    const char *last_error; // reason of the last failed pack or unpack, "" after a success
};
static MemPackerState g_mem_packer = {""};

void mem_packer_set_error(const char *reason) {
    g_mem_packer.last_error = reason;
}
const char *mem_packer_error() {
    return g_mem_packer.last_error;
}

// ---- Gamma numbers ------------------------------------------------------------------------------

// Gamma numbers read 8 bits (four value/continuation pairs) at a time: for each byte, how many
// pairs end the number (1..4, 0 when it goes on) and the value bits those pairs carry.
struct GammaStep {
    uint8_t pairs; // pairs up to and including the first continuation bit 0; 0: none in the byte
    uint8_t value; // the value bits of those pairs (all four when pairs is 0)
};

struct GammaTable {
    GammaStep step[256];
    constexpr GammaTable() : step() {
        for (int b = 0; b < 256; b++) {
            int value = 0, pairs = 0;
            for (int p = 0; p < 4 && !pairs; p++) {
                value = value << 1 | (b >> (7 - 2 * p) & 1);
                if (!(b >> (6 - 2 * p) & 1)) pairs = p + 1;
            }
            step[b] = {(uint8_t)pairs, (uint8_t)value};
        }
    }
};
static constexpr GammaTable g_gamma;

// ---- Output -------------------------------------------------------------------------------------

// Copies len bytes from `offset` back; the caller checked 1 <= offset <= pos and len <= size - pos.
// Overlapping copies repeat their own output, as a byte-by-byte copy would.
static inline void out_copy(uint8_t *out, int64_t pos, uint64_t offset, uint64_t len,
                            int64_t size) {
    uint8_t *d = out + pos;
    const uint8_t *s = d - offset;
    if (offset >= 8 && (uint64_t)(size - pos) - len >= 8) {
        // 8 bytes at a time; the last chunk may run up to 7 bytes past the copy, into space
        // that later output overwrites (checked above to lie inside the block's size).
        uint8_t *end = d + len;
        do {
            uint64_t chunk;
            std::memcpy(&chunk, s, 8);
            std::memcpy(d, &chunk, 8);
            d += 8;
            s += 8;
        } while (d < end);
    } else if (offset == 1) {
        std::memset(d, d[-1], len);
    } else {
        for (uint64_t i = 0; i < len; i++) d[i] = s[i];
    }
}

// ---- Decoder ------------------------------------------------------------------------------------

// Runs the stream to its end code; returns the bytes produced, or -1 for a damaged stream (reason
// set). One loop with the whole state in locals, so that it stays in registers: this is the game
// player's start-up path.
//
// The pending bits sit left-aligned in a 64-bit accumulator (bit 63 is the next one). A word is
// loaded only when a bit of it is needed, so a valid stream is never read past its last word
// (mem_unpack does not know the block's length). Past the block's end, zero words are supplied
// and counted: zero bits read as the end code (or end the command under way), so a cut stream
// stops soon, and the caller then sees that bits past the end were used.
static int64_t decode_stream(const uint8_t *next, int64_t words_left, uint8_t *out, int64_t size,
                             bool *cut) {
    uint64_t acc = 0;    // pending bits, most significant first; unused bits are zero
    int count = 0;       // number of pending bits
    int64_t phantom = 0; // zero words supplied past the block's end
    int64_t pos = 0;     // bytes produced
    uint64_t last = MEM_PACK_FIRST_OFFSET; // offset of the last match
    int low_bits = MEM_PACK_FIRST_LOWBITS; // offset bits stored plainly
    int width = 8;                         // literal width
    uint8_t base = 0;                      // added to every literal

    auto need = [&](int n) { // at least n <= 32 bits pending
        if (count >= n) return;
        uint32_t word = 0;
        if (words_left > 0) {
            word = le_get32(next);
            next += 4;
            words_left--;
        } else {
            phantom++;
        }
        acc |= (uint64_t)word << (32 - count);
        count += 32;
    };
    auto take = [&](int n) { // 1 <= n <= count
        uint32_t v = (uint32_t)(acc >> (64 - n));
        acc <<= n;
        count -= n;
        return v;
    };
    auto gamma = [&]() -> uint64_t { // 0 for more than 40 value bits: refused by every caller
        need(8);
        GammaStep st = g_gamma.step[acc >> 56];
        if (st.pairs) {
            take(2 * st.pairs);
            return (uint64_t)1 << st.pairs | st.value;
        }
        take(8);
        uint64_t v = 16 | st.value;
        for (int i = 4; i < 40; i++) {
            need(2);
            uint32_t pair = take(2);
            v = v << 1 | pair >> 1;
            if (!(pair & 1)) return v;
        }
        return 0;
    };
    auto fail = [&](const char *why) -> int64_t {
        mem_packer_set_error(why);
        return -1;
    };
    auto copy = [&](uint64_t offset, uint64_t len) { // 1 <= offset <= pos: every caller checked
        if (len > (uint64_t)(size - pos)) return false;
        out_copy(out, pos, offset, len, size);
        pos += (int64_t)len;
        return true;
    };
    const char *before_start = "a match reaches before the start of the data";
    const char *too_long = "the data runs past its stated size";

    for (;;) {
        need(9);         // the longest literal; a command and the end code after it take more
        if (acc >> 63) { // 1: literal
            if (pos >= size) return fail(too_long);
            out[pos++] = (uint8_t)((uint8_t)((acc << 1) >> (64 - width)) + base);
            take(1 + width);
            continue;
        }
        if (acc >> 62) { // 01: repeat match (gamma 2) or a match with its own offset
            take(2);
            uint64_t g = gamma(), offset = last, len;
            if (g == 0) return fail("a match is damaged");
            if (g > 2) {
                uint64_t high = g - 3, low = 0;
                for (int n = low_bits; n > 0; n -= 32) { // up to 63 bits, 32 at a time
                    int part = n > 32 ? 32 : n;
                    need(part);
                    low = low << part | take(part);
                }
                // Any offset of 2^32 or more lies before the start; refused before the shift.
                if (high != 0 && (low_bits >= 32 || high >> (32 - low_bits) != 0))
                    return fail(before_start);
                offset = last = high << low_bits | low;
            }
            len = gamma();
            if (len == 0) return fail("a match is damaged");
            if (g > 2) len += mem_length_bonus(offset);
            if (offset == 0 || offset > (uint64_t)pos) return fail(before_start);
            if (!copy(offset, len)) return fail(too_long);
        } else if (acc >> 61) { // 001 v: zero byte, one-byte copy, raw blocks, literal width
            take(3);
            uint32_t v = take(4);
            if (v >= 2) {
                if (v - 1 > pos) return fail(before_start);
                if (!copy(v - 1, 1)) return fail(too_long);
            } else if (v == 1) {
                if (pos >= size) return fail(too_long);
                out[pos++] = 0;
            } else if (take(1)) { // raw blocks of 256 bytes, each followed by a continuation bit
                do {
                    if (size - pos < MEM_PACK_RAW_BLOCK) return fail(too_long);
                    for (int i = 0; i < MEM_PACK_RAW_BLOCK; i += 4) {
                        need(32);
                        mem_store_be32(out + pos + i, take(32));
                    }
                    pos += MEM_PACK_RAW_BLOCK;
                    need(1);
                } while (take(1));
            } else {
                need(1);
                width = 7 + (int)take(1);
                base = 0;
                if (width == 7) {
                    need(8);
                    base = (uint8_t)take(8);
                }
            }
        } else { // 000 o n: short match, end code, low-bit count
            take(3);
            need(9);
            uint32_t offset = take(7), len = take(2) + 2;
            if (offset) {
                last = offset;
                if (offset > pos) return fail(before_start);
                if (!copy(offset, len)) return fail(too_long);
            } else if (len == 2) {
                *cut = phantom * 32 > count; // a bit past the block's end was used
                return pos;
            } else {
                need((int)len + 1);
                low_bits = (int)take((int)len + 1);
            }
        }
    }
}

// ---- Header and checksum ------------------------------------------------------------------------

static bool header_valid(const uint8_t *b) {
    return b[0] == MEM_PACK_MAGIC0 && b[1] == MEM_PACK_MAGIC1;
}

uint32_t mem_checksum(const void *data, int64_t length) {
    if (!data || length < 4) return 0;
    const uint8_t *p = (const uint8_t *)data;
    uint32_t sum = 0;
    int64_t words = length / 4;
    for (int64_t i = 0; i < words; i++) {
        uint32_t w = le_get32(p + i * 4);
        sum += w;
        sum ^= ((w << 1) | (w >> 31)) + 1;
    }
    if (length & 3) { // the last word ends at the last byte and overlaps the one before
        uint32_t w = le_get32(p + length - 4);
        sum += w;
        sum ^= ((w << 1) | (w >> 31)) + 1;
    }
    return sum;
}

int32_t mem_unpacked_size(const void *block) {
    if (!block || !header_valid((const uint8_t *)block)) return 0;
    uint32_t size = le_get32((const uint8_t *)block + 2);
    return size > 0x7FFFFFFF ? 0 : (int32_t)size; // a size the interface cannot report
}

uint32_t mem_stored_checksum(const void *block) {
    if (!block || !header_valid((const uint8_t *)block)) return 0;
    return le_get32((const uint8_t *)block + 6);
}

int64_t mem_pack_bound(int64_t length) {
    return length < 0 ? MEM_PACK_SLACK : length + MEM_PACK_SLACK;
}

// ---- Unpacking ----------------------------------------------------------------------------------

// The one decoder behind every unpack entry point. block_length < 0 means "not known": the caller
// vouches for the block, and only the output is checked.
static int64_t unpack_block(const uint8_t *block, int64_t block_length, uint8_t *destination,
                            int64_t capacity) {
    if (!block || !destination) return mem_packer_set_error("no block or no destination"), -1;
    if (block_length >= 0 && block_length < MEM_PACK_HEADER_SIZE)
        return mem_packer_set_error("the block is shorter than its header"), -1;
    if (!header_valid(block)) return mem_packer_set_error("not a packed block (wrong magic)"), -1;
    uint32_t size = le_get32(block + 2);
    uint32_t stored_sum = le_get32(block + 6);
    if (size > 0x7FFFFFFF || (int64_t)size > capacity)
        return mem_packer_set_error("the unpacked size does not fit the destination"), -1;

    int64_t words = block_length < 0 ? INT64_MAX : (block_length - MEM_PACK_HEADER_SIZE) / 4;
    bool cut = false;
    int64_t produced = decode_stream(block + MEM_PACK_HEADER_SIZE, words, destination, size, &cut);
    if (produced < 0) return -1;
    if (cut) return mem_packer_set_error("the block is cut short"), -1;
    if (produced != size) return mem_packer_set_error("the data ends before its stated size"), -1;
    if (stored_sum != 0 && mem_checksum(destination, size) != stored_sum)
        return mem_packer_set_error("checksum mismatch"), -1;
    mem_packer_set_error("");
    return size;
}

int64_t mem_unpack_strict(const void *block, int64_t block_length, void *destination,
                          int64_t destination_capacity) {
    if (block_length < 0) return mem_packer_set_error("negative block length"), -1;
    return unpack_block((const uint8_t *)block, block_length, (uint8_t *)destination,
                        destination_capacity);
}

int32_t mem_unpack_checked(const void *block, int64_t block_length, void *destination,
                           int64_t destination_capacity) {
    int64_t n = mem_unpack_strict(block, block_length, destination, destination_capacity);
    return n < 0 ? 0 : (int32_t)n;
}

// The destination is taken to hold the header's size, as the caller validated.
int32_t mem_unpack(const void *block, void *destination) {
    int64_t n =
        unpack_block((const uint8_t *)block, -1, (uint8_t *)destination, mem_unpacked_size(block));
    return n < 0 ? 0 : (int32_t)n;
}
