// ZIP reading for the asset archive: end record, central directory and local headers, each
// checked against the archive's bounds. Only stored entries are read; ZIP64 is refused.
#include "player/game_zip.h"

#include <cstring>

#include "toolkit/byte_order.h"

// ---- Constants ----------------------------------------------------------------------------------

#define ZIP_END_SIGNATURE     0x06054b50u
#define ZIP_CENTRAL_SIGNATURE 0x02014b50u
#define ZIP_LOCAL_SIGNATURE   0x04034b50u
// Fixed lengths in bytes of the end record, central header and local header, before their variable
// name, extra and comment fields.
#define ZIP_END_SIZE          22
#define ZIP_CENTRAL_SIZE      46
#define ZIP_LOCAL_SIZE        30
// The comment length is a 16-bit field, so the end record starts within the last 22 + 65535 bytes.
#define ZIP_COMMENT_MAX       65535
#define ZIP_FLAG_ENCRYPTED    1

// ---- Helpers ------------------------------------------------------------------------------------

static int zip_fail(ZipArchive *archive, const std::string &why) {
    archive->error = why;
    return 0;
}

uint32_t zip_crc32(const void *data, int64_t size) {
    static uint32_t table[256];
    // The table is built on the first call; table[1] is nonzero once filled while table[0] stays
    // 0, so table[1] serves as the marker.
    if (!table[1])
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    const uint8_t *p = (const uint8_t *)data;
    uint32_t crc = 0xFFFFFFFFu;
    for (int64_t i = 0; i < size; i++) crc = table[(crc ^ p[i]) & 255] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// ---- Directory ----------------------------------------------------------------------------------

// The end record: searched backwards, since an archive comment may follow it. The comment must
// reach exactly to the end of the archive, which rules out the signature bytes inside data.
static int64_t find_end_record(const uint8_t *data, int64_t size) {
    // For an archive of 100 bytes, lowest goes negative and is clamped to 0, so the scan runs from
    // offset 78 down to 0.
    int64_t lowest = size - ZIP_END_SIZE - ZIP_COMMENT_MAX;
    if (lowest < 0) lowest = 0;
    for (int64_t at = size - ZIP_END_SIZE; at >= lowest; at--)
        if (le_get32(data + at) == ZIP_END_SIGNATURE &&
            at + ZIP_END_SIZE + le_get16(data + at + 20) == size)
            return at;
    return -1;
}

// Reads the local header of `entry` (found at `local`) and sets where its data starts.
static int read_local_header(ZipArchive *archive, int64_t local, int64_t directory,
                             ZipEntry *entry) {
    const uint8_t *d = archive->data;
    // Written as a subtraction so the bound cannot overflow; the local header must end before the
    // central directory begins.
    if (local > directory - ZIP_LOCAL_SIZE || le_get32(d + local) != ZIP_LOCAL_SIGNATURE)
        return zip_fail(archive, "entry \"" + entry->name + "\" has no local header");
    // The local header's own name and extra lengths, at offsets 26 and 28, are used, since they
    // may differ from the central header's.
    int64_t start = local + ZIP_LOCAL_SIZE + le_get16(d + local + 26) + le_get16(d + local + 28);
    if (start > directory || entry->stored_size > directory - start)
        return zip_fail(archive, "entry \"" + entry->name + "\" runs past its archive");
    entry->data_offset = start;
    return 1;
}

// Parses one central header at `*at` and moves past it.
static int read_central_header(ZipArchive *archive, int64_t *at, int64_t directory_end,
                               int64_t directory, ZipEntry *entry) {
    const uint8_t *d = archive->data, *h = d + *at;
    // The first check makes sure all 46 fixed bytes lie before the directory's end before any
    // field is read.
    if (*at > directory_end - ZIP_CENTRAL_SIZE || le_get32(h) != ZIP_CENTRAL_SIGNATURE)
        return zip_fail(archive, "the directory is damaged");
    int64_t name_length = le_get16(h + 28), extra = le_get16(h + 30), comment = le_get16(h + 32);
    if (*at + ZIP_CENTRAL_SIZE + name_length + extra + comment > directory_end)
        return zip_fail(archive, "the directory is cut short");
    entry->name.assign((const char *)h + ZIP_CENTRAL_SIZE, (size_t)name_length);
    entry->flags = (int32_t)le_get16(h + 8);
    entry->method = (int32_t)le_get16(h + 10);
    entry->crc = le_get32(h + 16);
    entry->stored_size = le_get32(h + 20);
    entry->size = le_get32(h + 24);
    int64_t local = le_get32(h + 42);
    // A field of all ones means the real value sits in a ZIP64 extra field.
    if (entry->stored_size == 0xFFFFFFFF || entry->size == 0xFFFFFFFF || local == 0xFFFFFFFF)
        return zip_fail(archive, "entry \"" + entry->name + "\" needs ZIP64, which is not read");
    *at += ZIP_CENTRAL_SIZE + name_length + extra + comment;
    // Each entry's local header is checked while the directory is walked, so one bad entry fails
    // the whole open.
    return read_local_header(archive, local, directory, entry);
}

int zip_open(ZipArchive *archive, const void *data, int64_t size) {
    archive->data = (const uint8_t *)data;
    archive->size = size;
    archive->entries.clear();
    archive->error.clear();
    // An archive shorter than 22 bytes cannot hold an end record; a null pointer is refused here
    // too.
    if (!data || size < ZIP_END_SIZE) return zip_fail(archive, "too short for a ZIP archive");
    int64_t end = find_end_record(archive->data, size);
    if (end < 0) return zip_fail(archive, "not a ZIP archive (no end record)");
    const uint8_t *e = archive->data + end;
    int64_t count = le_get16(e + 10), directory_size = le_get32(e + 12),
            directory = le_get32(e + 16);
    // Both disk numbers must be 0, and this disk's entry count must equal the total.
    if (le_get16(e + 4) != 0 || le_get16(e + 6) != 0 || le_get16(e + 8) != count)
        return zip_fail(archive, "archives split over several files are not read");
    // The directory must lie wholly before the end record.
    if (directory > end || directory_size > end - directory)
        return zip_fail(archive, "the directory lies outside the archive");
    archive->entries.resize((size_t)count);
    int64_t at = directory;
    for (ZipEntry &entry : archive->entries)
        if (!read_central_header(archive, &at, directory + directory_size, directory, &entry)) {
            // A failed open leaves no entries, so zip_find and zip_entry_data find nothing in it.
            archive->entries.clear();
            return 0;
        }
    return 1;
}

// ---- Entries ------------------------------------------------------------------------------------

int zip_find(const ZipArchive *archive, const char *name) {
    // With duplicate names, the first entry in directory order wins.
    for (size_t i = 0; i < archive->entries.size(); i++)
        if (archive->entries[i].name == name) return (int)i;
    return -1;
}

// Content checks are deferred to here, and the CRC is recomputed on every call over the whole
// entry.
const uint8_t *zip_entry_data(ZipArchive *archive, int index, int64_t *size) {
    if (index < 0 || index >= (int)archive->entries.size()) {
        zip_fail(archive, "no such entry");
        return nullptr;
    }
    const ZipEntry &entry = archive->entries[(size_t)index];
    std::string name = "entry \"" + entry.name + "\"";
    const char *why = nullptr;
    // Size equality is tested before the CRC: read_local_header only proved that stored_size bytes
    // fit before the directory, so hashing entry.size bytes stays in bounds only when the two
    // match.
    if (entry.flags & ZIP_FLAG_ENCRYPTED)
        why = " is encrypted";
    else if (entry.method != ZIP_METHOD_STORED)
        why = " is compressed; only stored entries are read";
    else if (entry.size != entry.stored_size)
        why = " has a stored size unlike its size";
    else if (zip_crc32(archive->data + entry.data_offset, entry.size) != entry.crc)
        why = " is damaged (CRC mismatch)";
    if (why) {
        zip_fail(archive, name + why);
        return nullptr;
    }
    *size = entry.size;
    return archive->data + entry.data_offset;
}
