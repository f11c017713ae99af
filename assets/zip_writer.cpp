// Stored ZIP entries: local header + data, a central directory record each, one end record.
#include "assets/zip_writer.h"

#include <zlib.h>

// ---- helpers ----------------------------------------------------------------------------------

static void put16(std::vector<uint8_t> *out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

static void put32(std::vector<uint8_t> *out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The fields that local header and central record share, from "version needed" on.
static void put_common(std::vector<uint8_t> *out, uint32_t crc, uint32_t size, size_t name_length) {
    put16(out, 10); // version needed: 1.0 is enough for stored data
    put16(out, 0);  // flags
    put16(out, 0);  // method: stored
    put16(out, ZIP_DOS_TIME);
    put16(out, ZIP_DOS_DATE);
    put32(out, crc);
    put32(out, size); // compressed size
    put32(out, size); // uncompressed size
    put16(out, uint32_t(name_length));
    put16(out, 0); // extra field length
}

// ---- archive ----------------------------------------------------------------------------------

void zip_add(ZipBuilder *zip, const std::string &name, const std::vector<uint8_t> &data) {
    uint32_t crc = uint32_t(crc32(0L, Z_NULL, 0));
    if (!data.empty()) crc = uint32_t(crc32(crc, data.data(), uInt(data.size())));
    uint32_t size = uint32_t(data.size());
    uint32_t offset = uint32_t(zip->bytes.size());
    int folder = !name.empty() && name.back() == '/';

    put32(&zip->bytes, 0x04034B50);
    put_common(&zip->bytes, crc, size, name.size());
    zip->bytes.insert(zip->bytes.end(), name.begin(), name.end());
    zip->bytes.insert(zip->bytes.end(), data.begin(), data.end());

    put32(&zip->central, 0x02014B50);
    put16(&zip->central, 20); // made by: MS-DOS attributes, ZIP 2.0
    put_common(&zip->central, crc, size, name.size());
    put16(&zip->central, 0);                    // comment length
    put16(&zip->central, 0);                    // disk number
    put16(&zip->central, 0);                    // internal attributes
    put32(&zip->central, folder ? 0x10 : 0x20); // DOS "directory" or "archive" attribute
    put32(&zip->central, offset);
    zip->central.insert(zip->central.end(), name.begin(), name.end());
    zip->count++;
}

std::vector<uint8_t> zip_finish(ZipBuilder *zip) {
    std::vector<uint8_t> out = zip->bytes;
    uint32_t directory_offset = uint32_t(out.size());
    out.insert(out.end(), zip->central.begin(), zip->central.end());
    put32(&out, 0x06054B50);
    put16(&out, 0); // this disk
    put16(&out, 0); // disk of the central directory
    put16(&out, zip->count);
    put16(&out, zip->count);
    put32(&out, uint32_t(zip->central.size()));
    put32(&out, directory_offset);
    put16(&out, 0); // no comment
    return out;
}
