// The "JC" block layout shared by the packer's reader and writer (internal to gfx/memory_*.cpp).
//
// Header: "JC", unpacked size (u32 LE), checksum (u32 LE, 0 = unchecked), then a bit stream held
// in 32-bit little-endian words, each consumed from its most significant bit.
//
// Commands, by their leading bits:
//   1                    literal: `width` bits, plus the literal base modulo 256
//   01 gamma(2) gamma(L) repeat match: L bytes from the last offset
//   01 gamma(g>2) low(k) gamma(L)
//                        match: offset ((g-3) << k) | low, length L + mem_length_bonus(offset)
//   001 0001             one zero byte
//   001 v(2..15)         one byte copied from offset v-1 (the last offset is kept)
//   001 0000 1 256x8 {1 256x8} 0
//                        raw blocks of 256 bytes, chained by continuation bits
//   001 0000 0 w [base8] literal width 7 + w; base 0, or the next 8 bits when the width is 7
//   000 o7 n2            o > 0: match of n + 2 bytes from offset o (becomes the last offset)
//                        o = 0, n = 0: end of stream
//                        o = 0, n > 0: the next n + 3 bits are the new low-bit count k
// gamma(x), x >= 2: the bits of x after its leading 1, each followed by a continuation bit.
#pragma once
#include <cstdint>
#include <cstring>

#include "toolkit/byte_order.h"

#define MEM_PACK_MAGIC0        0x4A // 'J'
#define MEM_PACK_MAGIC1        0x43 // 'C'
#define MEM_PACK_RAW_BLOCK     256  // bytes in one raw block
#define MEM_PACK_FIRST_LOWBITS 8    // offset low-bit count at the start of a stream
#define MEM_PACK_FIRST_OFFSET  1    // last offset at the start of a stream
#define MEM_PACK_SHORT_OFFSETS 127  // largest offset of the 12-bit short match
#define MEM_PACK_NEAR_OFFSETS  14   // largest offset of the one-byte copy

// Matches at larger offsets carry a length bonus, so the stored length (a gamma number, >= 2)
// starts lower: a far match needs more bytes before it pays.
static inline uint32_t mem_length_bonus(uint64_t offset) {
    if (offset <= 127) return 4;
    if (offset <= 638) return 0;
    if (offset <= 14334) return 1;
    if (offset <= 65535) return 2;
    return 3;
}

static inline void mem_store_be32(uint8_t *p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

// The module's failure reason, kept by the reader and the writer.
void mem_packer_set_error(const char *reason);
