// Reading the game's asset archive ("Data.dat"): a ZIP archive whose entries are stored
// uncompressed. The archive is held in memory; every offset and size is checked against it
// before use, and an entry's data is checked against its CRC-32 when it is taken.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#define ZIP_METHOD_STORED 0

struct ZipEntry {
    std::string name;    // as stored ("data/Blood.png"); folders end with "/"
    int32_t method;      // compression method, ZIP_METHOD_STORED to be readable
    int32_t flags;       // general-purpose flags (bit 0: encrypted)
    uint32_t crc;        // CRC-32 of the data
    int64_t stored_size; // bytes in the archive
    int64_t size;        // bytes of the file
    int64_t data_offset; // where the data starts in the archive
};

struct ZipArchive {
    const uint8_t *data;           // the whole archive (not owned)
    int64_t size;                  // its length
    std::vector<ZipEntry> entries; // in central-directory order
    std::string error;             // reason of the last failure
};

// Parses the central directory and every local header. Returns 1, or 0 with archive->error.
int zip_open(ZipArchive *archive, const void *data, int64_t size);

// Index of the entry with exactly this name, or -1.
int zip_find(const ZipArchive *archive, const char *name);

// The data of a stored entry (inside the archive), after checking its CRC-32; 0 with
// archive->error for a compressed, encrypted or damaged entry.
const uint8_t *zip_entry_data(ZipArchive *archive, int index, int64_t *size);

// CRC-32 as ZIP uses it (reflected, polynomial 0xEDB88320).
uint32_t zip_crc32(const void *data, int64_t size);
