// Test-side ZIP reader: end record, central directory, local headers, nothing shared with the
// generator's writer.
#include "tests/assets/zip_reader.h"

#include <cstdio>

// ---- helpers ----------------------------------------------------------------------------------

static uint32_t get16(const std::vector<uint8_t> &b, size_t at) {
    // Little-endian 16-bit read; a field that would run past the buffer reads as 0, so a truncated
    // archive fails the signature or count checks that follow instead of reading outside the
    // vector.
    return at + 2 <= b.size() ? uint32_t(b[at] | (b[at + 1] << 8)) : 0;
}

// Low half first, so bytes 50 4B 03 04 give 0x04034B50; each half is bounds-checked on its own.
static uint32_t get32(const std::vector<uint8_t> &b, size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}

// Checks the local header of an entry against its central record and finds its data.
static std::string check_local(const std::vector<uint8_t> &b, uint32_t offset, ZipTestEntry *e) {
    // The 30-byte fixed local header must fit and begin with the ZIP local-header signature before
    // any of its fields are read.
    if (size_t(offset) + 30 > b.size() || get32(b, offset) != 0x04034B50)
        return "bad local header of " + e->name;
    uint32_t name_length = get16(b, offset + 26), extra = get16(b, offset + 28);
    // Local offsets 8, 14, 18 and 22 hold method, CRC, compressed size and uncompressed size; each
    // must equal the central record's copy.
    if (get16(b, offset + 8) != e->method || get32(b, offset + 14) != e->crc ||
        get32(b, offset + 18) != e->stored_size || get32(b, offset + 22) != e->size)
        return "local header disagrees with the directory for " + e->name;
    if (size_t(offset) + 30 + name_length > b.size() ||
        std::string(b.begin() + offset + 30, b.begin() + offset + 30 + name_length) != e->name)
        return "local name differs for " + e->name;
    // Data follows the fixed header, the name and the local extra field, whose length is taken
    // from the local header because it need not match the central one.
    e->data_offset = size_t(offset) + 30 + name_length + extra;
    if (e->data_offset + e->stored_size > b.size()) return "data past the end for " + e->name;
    return "";
}

// ---- reader -----------------------------------------------------------------------------------

ZipTestArchive zip_test_read(const std::vector<uint8_t> &b) {
    ZipTestArchive archive;
    // 22 bytes is the fixed size of the end-of-central-directory record without a comment.
    if (b.size() < 22) return archive.error = "too short", archive;
    size_t end = b.size() - 22; // no comment: the end record closes the file
    // The end record is only looked for in the last 22 bytes and is never searched for, so an
    // archive with a trailing comment is reported here.
    if (get32(b, end) != 0x06054B50) return archive.error = "no end record at the end", archive;
    uint32_t count = get16(b, end + 10), dir_size = get32(b, end + 12),
             dir_offset = get32(b, end + 16);
    archive.comment_length = uint16_t(get16(b, end + 20));
    // Entries on this disk (offset 8) must equal the total (offset 10), and the directory must run
    // right up to the end record with no gap.
    if (get16(b, end + 8) != count || size_t(dir_offset) + dir_size != end)
        return archive.error = "central directory does not end at the end record", archive;
    size_t at = dir_offset;
    // Each central record is 46 fixed bytes followed by a name, an extra field and a comment,
    // whose lengths sit at offsets 28, 30 and 32.
    for (uint32_t i = 0; i < count; i++) {
        if (at + 46 > end || get32(b, at) != 0x02014B50)
            return archive.error = "bad central record", archive;
        ZipTestEntry e;
        e.flags = uint16_t(get16(b, at + 8));
        e.method = uint16_t(get16(b, at + 10));
        e.time = uint16_t(get16(b, at + 12));
        e.date = uint16_t(get16(b, at + 14));
        e.crc = get32(b, at + 16);
        e.stored_size = get32(b, at + 20);
        e.size = get32(b, at + 24);
        uint32_t name_length = get16(b, at + 28), extra = get16(b, at + 30),
                 comment = get16(b, at + 32);
        e.external = get32(b, at + 38);
        if (at + 46 + name_length > end) return archive.error = "name past the directory", archive;
        e.name.assign(b.begin() + at + 46, b.begin() + at + 46 + name_length);
        // Offset 42 holds the local header's position; check_local also fills e.data_offset, so an
        // entry is stored only once its data is located.
        archive.error = check_local(b, get32(b, at + 42), &e);
        if (!archive.error.empty()) return archive;
        archive.entries.push_back(e);
        // Skips the variable parts; a 10-byte name with no extra field or comment moves at forward
        // by 56.
        at += 46 + name_length + extra + comment;
    }
    // Catches a directory whose records end before its declared size; records that overrun it were
    // stopped by the at + 46 > end test.
    if (at != end) archive.error = "central directory size does not match its records";
    return archive;
}

// Relies on data_offset and stored_size having been checked against the same buffer by
// zip_test_read; for a stored entry these bytes are the file's content.
std::vector<uint8_t> zip_test_data(const std::vector<uint8_t> &b, const ZipTestEntry &e) {
    return std::vector<uint8_t>(b.begin() + e.data_offset,
                                b.begin() + e.data_offset + e.stored_size);
}

// Reads in 64 KiB chunks until fread returns 0; a file that cannot be opened gives the same empty
// vector as an empty file.
std::vector<uint8_t> read_file_bytes(const std::string &path) {
    std::vector<uint8_t> out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}
