// A strict reader of the asset archives for the tests: every header is checked against the
// central directory, and anything a plain stored ZIP should not have is reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipTestEntry {
    std::string name;            // as stored
    uint16_t method = 0;         // compression method
    uint16_t flags = 0;          // general-purpose flags
    uint32_t crc = 0;            // CRC-32 from the central directory
    uint32_t size = 0;           // uncompressed size
    uint32_t stored_size = 0;    // compressed size
    uint32_t external = 0;       // external attributes
    uint16_t time = 0, date = 0; // DOS timestamp
    size_t data_offset = 0;      // where the data starts
};

struct ZipTestArchive {
    std::vector<ZipTestEntry> entries; // central-directory order
    uint16_t comment_length = 0;       // from the end record
    std::string error;                 // empty when the archive is well formed
};

// Parses the archive; problems go to archive.error (the first one found).
ZipTestArchive zip_test_read(const std::vector<uint8_t> &bytes);

// The bytes of an entry (stored entries only).
std::vector<uint8_t> zip_test_data(const std::vector<uint8_t> &bytes, const ZipTestEntry &entry);

// Whole file into memory; empty on failure.
std::vector<uint8_t> read_file_bytes(const std::string &path);
