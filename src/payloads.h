// Files the program carries inside itself and writes into the work folder: zlib always, and for
// an export the game player, its engine and one of the two asset archives. Each blob is linked
// in from src/payload_blobs.S; one that is not built yet has size 0 and is skipped.
#pragma once
#include <cstdint>

// When a payload is written (WritePayloads' arguments decide).
enum PayloadUse {
    PAYLOAD_ALWAYS,        // every call, the start-up one included
    PAYLOAD_GAME,          // exports only
    PAYLOAD_GAME_STANDARD, // exports with the standard models and textures
    PAYLOAD_GAME_LOW,      // exports with the low-polygon models and textures
};

// The symbols src/payload_blobs.S gives each embedded blob, declared and used in tables.
#define MV_BLOB_SYMBOLS(name)                                                                      \
    extern "C" const unsigned char mv_blob_##name##_start[];                                       \
    extern "C" const unsigned char mv_blob_##name##_end[];
#define MV_BLOB(name) mv_blob_##name##_start, mv_blob_##name##_end

struct Payload {
    const char *file_name;      // name inside the work folder
    const unsigned char *start; // first embedded byte
    const unsigned char *end;   // one past the last embedded byte (== start: not built)
    PayloadUse use;             // when it is written
};

extern const Payload g_payloads[]; // in writing order, ended by a record with a null file_name

int64_t payload_size(const Payload *payload);
// Whether WritePayloads(zlibOnly, lowPolygon) writes this payload (built ones only).
int payload_wanted(const Payload *payload, int zlibOnly, int lowPolygon);
// The payload WritePayloads(0, lowPolygon) would write under this file name, or nullptr.
const Payload *payload_find(const char *file_name, int lowPolygon);
