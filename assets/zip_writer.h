// Writer of uncompressed ("stored") ZIP archives with fixed timestamps: the same entries give
// the same bytes on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipBuilder {
    std::vector<uint8_t> bytes;   // local headers and data so far
    std::vector<uint8_t> central; // central directory records so far
    uint32_t count = 0;           // entries added
};

// Every entry carries this DOS date and time: 2010-01-01 12:00:00.
constexpr uint16_t ZIP_DOS_TIME = (12 << 11);
constexpr uint16_t ZIP_DOS_DATE = ((2010 - 1980) << 9) | (1 << 5) | 1;

// Adds a file, or a folder when the name ends in "/" (then data must be empty).
void zip_add(ZipBuilder *zip, const std::string &name, const std::vector<uint8_t> &data);

// Appends the central directory and the end record (no comment) and returns the archive.
std::vector<uint8_t> zip_finish(ZipBuilder *zip);
