// The table of embedded payloads. Adding one: a blob line in src/payload_blobs.S, its file in
// src/CMakeLists.txt (MV_BLOB_...), and one line in the table below.
#include "src/payloads.h"

#include <cstring>

#include "format/game_records.h"

// ---------------------------------------------------------------------------------------------
// Embedded blobs (src/payload_blobs.S)
// ---------------------------------------------------------------------------------------------

MV_BLOB_SYMBOLS(data_standard)
MV_BLOB_SYMBOLS(data_low)
MV_BLOB_SYMBOLS(engine)
MV_BLOB_SYMBOLS(player)
MV_BLOB_SYMBOLS(zlib)

// ---------------------------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------------------------

const Payload g_payloads[] = {
    {RECORD_DATA, MV_BLOB(data_standard), PAYLOAD_GAME_STANDARD},
    {RECORD_DATA, MV_BLOB(data_low), PAYLOAD_GAME_LOW},
    {RECORD_ENGINE, MV_BLOB(engine), PAYLOAD_GAME},
    {GAME_PLAYER_NAME, MV_BLOB(player), PAYLOAD_GAME},
    {RECORD_ZLIB, MV_BLOB(zlib), PAYLOAD_ALWAYS},
    {nullptr, nullptr, nullptr, PAYLOAD_ALWAYS},
};

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

int64_t payload_size(const Payload *payload) {
    // Pointer distance between the linked symbols; 0 when the blob is not built (end == start).
    return payload->end - payload->start;
}

int payload_wanted(const Payload *payload, int zlibOnly, int lowPolygon) {
    // An unbuilt blob is never wanted, whatever its use, so an empty file is never written.
    if (payload_size(payload) <= 0) return 0;
    // With zlibOnly 0 and lowPolygon 1, ALWAYS, GAME and GAME_LOW pass: zlib, engine, player and
    // data_low, but not data_standard; with zlibOnly 1 only zlib passes.
    switch (payload->use) {
    case PAYLOAD_ALWAYS:
        return 1;
    case PAYLOAD_GAME:
        return !zlibOnly;
    case PAYLOAD_GAME_STANDARD:
        return !zlibOnly && !lowPolygon;
    case PAYLOAD_GAME_LOW:
        return !zlibOnly && lowPolygon;
    }
    // Reached only by a use value outside the four cases.
    return 0;
}

const Payload *payload_find(const char *file_name, int lowPolygon) {
    // Scans up to the terminating record with a null file_name. The two data records share one
    // name, so lowPolygon decides which one matches; if that one is unbuilt the result is nullptr.
    for (const Payload *p = g_payloads; p->file_name; p++)
        if (std::strcmp(p->file_name, file_name) == 0 && payload_wanted(p, 0, lowPolygon)) return p;
    return nullptr;
}
