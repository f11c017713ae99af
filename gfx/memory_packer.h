// The toolkit's memory packer: "JC" blocks, an LZ77 bit stream with a checksummed header.
// The block format is shared with the game player and must not change.
#pragma once
#include <cstdint>

#define MEM_PACK_HEADER_SIZE 10
#define MEM_PACK_SLACK       4096 // bytes a destination needs beyond the source length

// Packs `length` bytes at `level` 0..9 (the window: 0 = 1 KB ... 9 = 64 KB) into `destination`,
// which must hold length + 4096 bytes. Returns the block size, or 0 when the block would not fit
// there, on null arguments or for a length of 0 or less (an empty source gives no block).
int32_t mem_pack(const void *source, void *destination, int32_t length, int level);

// mem_pack into a destination of `capacity` bytes: 0 when the block would not fit there.
int32_t mem_pack_into(const void *source, int32_t length, int level, void *destination,
                      int64_t capacity);

// Unpacked size stored in a block's header, 0 when the magic is wrong.
int32_t mem_unpacked_size(const void *block);

// Checksum stored in a block's header (0: the block is not checked), 0 when the magic is wrong.
uint32_t mem_stored_checksum(const void *block);

// Unpacks a block whose length the caller already validated (the reader does not know it and
// trusts the stream not to end early). The destination must hold mem_unpacked_size(block) bytes;
// nothing is written past them, nor copied from before the output's start. Returns the unpacked
// size, 0 for a wrong magic, a damaged stream or a checksum mismatch.
int32_t mem_unpack(const void *block, void *destination);

// Bounds-checked unpack for outside data: never reads past block_length bytes of the block, never
// writes more than destination_capacity bytes, never copies from before the output's start.
// Returns the unpacked size, or 0 for any damaged block or checksum mismatch.
int32_t mem_unpack_checked(const void *block, int64_t block_length, void *destination,
                           int64_t destination_capacity);

// The header's checksum of `length` bytes (little-endian words added and mixed, the last partial
// word overlapping the one before); 0 for fewer than 4 bytes.
uint32_t mem_checksum(const void *data, int64_t length);

// Destination size mem_pack needs for `length` source bytes (length + 4096).
int64_t mem_pack_bound(int64_t length);

// mem_unpack_checked that tells an empty block from a damaged one: the unpacked size (0 for an
// empty block), or -1 for a damaged block; mem_packer_error() then says why.
int64_t mem_unpack_strict(const void *block, int64_t block_length, void *destination,
                          int64_t destination_capacity);

// Short reason for the last failure of mem_pack or an unpack ("" after a success).
const char *mem_packer_error();
