// The large game payloads (engine, both asset archives) packed once at build time. Packing is
// deterministic, so the block built then is byte for byte what mem_pack would make of the same
// file at export time; an export takes it instead of packing megabytes again.
#pragma once
#include <cstdint>

#include "src/payloads.h"

struct PackedPayload {
    const char *file_name;      // payload it was packed from (as in g_payloads)
    PayloadUse use;             // which of the payloads of that name
    const unsigned char *start; // the packed block
    const unsigned char *end;   // one past it (== start: not built, the export packs itself)
};

extern const PackedPayload g_packed_payloads[]; // ended by a record with a null file_name

// The packed block of `length` bytes at `data` when they are exactly a payload packed at build
// time (same bytes, and the block's size and checksum say it was made from them): stores it in
// *packed and returns its length; 0 otherwise. Installed as the record writer's packed lookup.
int32_t export_packed_lookup(const void *data, int32_t length, const void **packed);
