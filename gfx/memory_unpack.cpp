// Reading "JC" blocks: header, checksum and the bit-stream decoder used by the editor's tools and
// the game player. The decoder trusts nothing: every copy is checked against the output written
// so far and the header's size, and the stream may not run past the block.
#include <cstring>

#include "gfx/memory_pack_format.h"
#include "gfx/memory_packer.h"

// ---- Module state (process lifetime)
// -------------------------------------------------------------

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

// ---- Bit input
// -----------------------------------------------------------------------------------

// The next bits of the stream, left-aligned in a 64-bit accumulator: bit 63 is the next one.
// Words are added 32 at a time; past the block's end zero words are supplied and counted, so the
// hot path has one test per word. Zero bits decode as the end code, so a cut stream stops soon,
// and the caller then sees that bits past the end were consumed.
struct BitIn {
    uint64_t acc;          // pending bits, most significant first; unused bits are zero
    int count;             // number of pending bits
    const uint8_t *next;   // next word of the block
    int64_t words_left;    // whole words left in the block
    int64_t phantom_words; // zero words supplied past the block's end
};

// Makes at least n <= 32 bits pending. A word is loaded only when a bit of it is needed, so a
// valid stream is never read past its last word (mem_unpack does not know the block's length).
static inline void bits_need(BitIn &in, int n) {
    if (in.count >= n) return;
    uint32_t word = 0;
    if (in.words_left > 0) {
        word = mem_load_le32(in.next);
        in.next += 4;
        in.words_left--;
    } else {
        in.phantom_words++;
    }
    in.acc |= (uint64_t)word << (32 - in.count);
    in.count += 32;
}

// Takes n bits, 1 <= n <= count (the caller asked for them).
static inline uint32_t bits_take(BitIn &in, int n) {
    uint32_t v = (uint32_t)(in.acc >> (64 - n));
    in.acc <<= n;
    in.count -= n;
    return v;
}

static inline void bits_skip(BitIn &in, int n) {
    in.acc <<= n;
    in.count -= n;
}

// True when the decoder has used a bit that lies past the end of the block.
static inline bool bits_overrun(const BitIn &in) {
    return in.phantom_words * 32 > in.count;
}

// A gamma number: value bits each followed by a continuation bit. 0 for one too long to be real
// (more than 40 value bits), which every caller rejects.
static inline uint64_t bits_gamma(BitIn &in) {
    uint64_t v = 1;
    for (int i = 0; i < 40; i++) {
        bits_need(in, 2);
        uint32_t pair = (uint32_t)(in.acc >> 62);
        bits_skip(in, 2);
        v = v << 1 | pair >> 1;
        if (!(pair & 1)) return v;
    }
    return 0;
}

// Up to 63 bits (the low-bit count is a 6-bit field); more than 32 come in two parts.
static inline uint64_t bits_take_wide(BitIn &in, int n) {
    uint64_t v = 0;
    while (n > 0) {
        int part = n > 32 ? 32 : n;
        bits_need(in, part);
        v = v << part | bits_take(in, part);
        n -= part;
    }
    return v;
}

// ---- Output
// --------------------------------------------------------------------------------------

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

// ---- Decoder
// -------------------------------------------------------------------------------------

struct Decoder {
    BitIn in;             // the stream
    uint8_t *out;         // destination
    int64_t pos;          // bytes produced
    int64_t size;         // the header's unpacked size: nothing is written past it
    uint64_t last_offset; // offset of the last match, reused by repeat matches
    int low_bits;         // offset bits stored plainly after the gamma part
    int width;            // literal width, 7 or 8
    uint8_t base;         // added to every literal
};

static bool decode_copy(Decoder &d, uint64_t offset, uint64_t len) {
    if (offset == 0 || offset > (uint64_t)d.pos) {
        mem_packer_set_error("a match reaches before the start of the data");
        return false;
    }
    if (len > (uint64_t)(d.size - d.pos)) {
        mem_packer_set_error("the data runs past its stated size");
        return false;
    }
    out_copy(d.out, d.pos, offset, len, d.size);
    d.pos += (int64_t)len;
    return true;
}

// 01: a repeat match (gamma 2) or a match with a new offset.
static bool decode_match(Decoder &d) {
    uint64_t g = bits_gamma(d.in);
    if (g == 0) return mem_packer_set_error("a match is damaged"), false;
    if (g == 2) {
        uint64_t len = bits_gamma(d.in);
        if (len == 0) return mem_packer_set_error("a match is damaged"), false;
        return decode_copy(d, d.last_offset, len);
    }
    uint64_t high = g - 3, low = 0;
    if (d.low_bits > 0) low = bits_take_wide(d.in, d.low_bits);
    // Any offset of 2^32 or more lies before the start; refusing it early keeps the shift exact.
    if (high != 0 && (d.low_bits >= 32 || high >> (32 - d.low_bits) != 0))
        return mem_packer_set_error("a match reaches before the start of the data"), false;
    uint64_t offset = high << d.low_bits | low;
    uint64_t len = bits_gamma(d.in);
    if (len == 0) return mem_packer_set_error("a match is damaged"), false;
    d.last_offset = offset;
    return decode_copy(d, offset, len + mem_length_bonus(offset));
}

// 001 0000 1: raw blocks of 256 bytes, each followed by a continuation bit.
static bool decode_raw(Decoder &d) {
    do {
        if (d.size - d.pos < MEM_PACK_RAW_BLOCK) {
            mem_packer_set_error("the data runs past its stated size");
            return false;
        }
        uint8_t *o = d.out + d.pos;
        for (int i = 0; i < MEM_PACK_RAW_BLOCK; i += 4) {
            bits_need(d.in, 32);
            uint32_t four = bits_take(d.in, 32);
            o[i] = (uint8_t)(four >> 24);
            o[i + 1] = (uint8_t)(four >> 16);
            o[i + 2] = (uint8_t)(four >> 8);
            o[i + 3] = (uint8_t)four;
        }
        d.pos += MEM_PACK_RAW_BLOCK;
        bits_need(d.in, 1);
    } while (bits_take(d.in, 1));
    return true;
}

// 001 v: a zero byte, a one-byte copy, raw blocks or the literal-width command.
static bool decode_short_code(Decoder &d) {
    bits_need(d.in, 4);
    uint32_t v = bits_take(d.in, 4);
    if (v >= 2) return decode_copy(d, v - 1, 1);
    if (v == 1) {
        if (d.pos >= d.size)
            return mem_packer_set_error("the data runs past its stated size"), false;
        d.out[d.pos++] = 0;
        return true;
    }
    bits_need(d.in, 2);
    if (bits_take(d.in, 1)) return decode_raw(d);
    d.width = 7 + (int)bits_take(d.in, 1);
    d.base = 0;
    if (d.width == 7) {
        bits_need(d.in, 8);
        d.base = (uint8_t)bits_take(d.in, 8);
    }
    return true;
}

// Runs the stream to its end code. False for a damaged stream (reason set). A stream cut short
// still stops: the zero bits supplied past the block's end read as the end code (or end the
// command under way), and the caller then checks that no such bit was used.
static bool decode_stream(Decoder &d) {
    for (;;) {
        bits_need(d.in, 9); // the longest literal; a command and the end code take more
        uint64_t top = d.in.acc;
        if (top >> 63) { // literal; several in a row are the common case
            if (d.pos >= d.size)
                return mem_packer_set_error("the data runs past its stated size"), false;
            bits_skip(d.in, 1);
            d.out[d.pos++] = (uint8_t)(bits_take(d.in, d.width) + d.base);
            continue;
        }
        if (top >> 62) {
            bits_skip(d.in, 2);
            if (!decode_match(d)) return false;
        } else if (top >> 61) {
            bits_skip(d.in, 3);
            if (!decode_short_code(d)) return false;
        } else {
            bits_skip(d.in, 3);
            bits_need(d.in, 9);
            uint32_t offset = bits_take(d.in, 7);
            uint32_t len = bits_take(d.in, 2) + 2;
            if (offset) {
                d.last_offset = offset;
                if (!decode_copy(d, offset, len)) return false;
            } else if (len == 2) {
                return true;
            } else {
                bits_need(d.in, (int)len + 1);
                d.low_bits = (int)bits_take(d.in, (int)len + 1);
            }
        }
    }
}

// ---- Header and checksum
// -------------------------------------------------------------------------

static bool header_valid(const uint8_t *b) {
    return b[0] == MEM_PACK_MAGIC0 && b[1] == MEM_PACK_MAGIC1;
}

uint32_t mem_checksum(const void *data, int64_t length) {
    if (!data || length < 4) return 0;
    const uint8_t *p = (const uint8_t *)data;
    uint32_t sum = 0;
    int64_t words = length / 4;
    for (int64_t i = 0; i < words; i++) {
        uint32_t w = mem_load_le32(p + i * 4);
        sum += w;
        sum ^= ((w << 1) | (w >> 31)) + 1;
    }
    if (length & 3) { // the last word ends at the last byte and overlaps the one before
        uint32_t w = mem_load_le32(p + length - 4);
        sum += w;
        sum ^= ((w << 1) | (w >> 31)) + 1;
    }
    return sum;
}

int32_t mem_unpacked_size(const void *block) {
    if (!block || !header_valid((const uint8_t *)block)) return 0;
    uint32_t size = mem_load_le32((const uint8_t *)block + 2);
    return size > 0x7FFFFFFF ? 0 : (int32_t)size; // a size the interface cannot report
}

int64_t mem_pack_bound(int64_t length) {
    return length < 0 ? MEM_PACK_SLACK : length + MEM_PACK_SLACK;
}

// ---- Unpacking
// -----------------------------------------------------------------------------------

// The one decoder behind every unpack entry point. block_length < 0 means "not known": the caller
// vouches for the block, and only the output is checked.
static int64_t unpack_block(const uint8_t *block, int64_t block_length, uint8_t *destination,
                            int64_t capacity) {
    if (!block || !destination) return mem_packer_set_error("no block or no destination"), -1;
    if (block_length >= 0 && block_length < MEM_PACK_HEADER_SIZE)
        return mem_packer_set_error("the block is shorter than its header"), -1;
    if (!header_valid(block)) return mem_packer_set_error("not a packed block (wrong magic)"), -1;
    uint32_t size = mem_load_le32(block + 2);
    uint32_t stored_sum = mem_load_le32(block + 6);
    if (size > 0x7FFFFFFF || (int64_t)size > capacity)
        return mem_packer_set_error("the unpacked size does not fit the destination"), -1;

    Decoder d = {};
    d.in.next = block + MEM_PACK_HEADER_SIZE;
    d.in.words_left = block_length < 0 ? INT64_MAX : (block_length - MEM_PACK_HEADER_SIZE) / 4;
    d.out = destination;
    d.size = size;
    d.last_offset = MEM_PACK_FIRST_OFFSET;
    d.low_bits = MEM_PACK_FIRST_LOWBITS;
    d.width = 8;
    if (!decode_stream(d)) return -1;
    if (bits_overrun(d.in)) return mem_packer_set_error("the block is cut short"), -1;
    if (d.pos != d.size) return mem_packer_set_error("the data ends before its stated size"), -1;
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
    if (!block) return mem_packer_set_error("no block or no destination"), 0;
    int64_t n =
        unpack_block((const uint8_t *)block, -1, (uint8_t *)destination, mem_unpacked_size(block));
    return n < 0 ? 0 : (int32_t)n;
}
