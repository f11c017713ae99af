// The asset archive reader: a sound archive, and archives damaged in the ways that matter.
#include <gtest/gtest.h>

#include <cstring>

#include "player/game_zip.h"
#include "tests/player/game_fixture.h"

namespace {

// Three entries in this order: a folder entry with no data, a stored glyph and a stored shader
// text; the tests below rely on this order and on the names' lengths.
Bytes sample_archive() {
    return fixture_zip({{"data/", {}},
                        {"data/metallic03/65.png", text_bytes("glyph A")},
                        {"data/Blur.hlsl", text_bytes("float4 main() : COLOR { return 0; }")}});
}

// Offset of the end record (no comment in our archives).
size_t end_record(const Bytes &zip) {
    // The end record is 22 bytes long when it carries no comment, so this must be taken before a
    // comment is appended, as the comment test does.
    return zip.size() - 22;
}
// These copies use host byte order, while ZIP fields are little-endian.
uint32_t get32(const Bytes &b, size_t at) {
    uint32_t v;
    memcpy(&v, b.data() + at, 4);
    return v;
}
void put32(Bytes *b, size_t at, uint32_t v) {
    memcpy(b->data() + at, &v, 4);
}
void put16(Bytes *b, size_t at, uint16_t v) {
    memcpy(b->data() + at, &v, 2);
}
// The directory's offset sits 16 bytes into the end record.
size_t directory_start(const Bytes &zip) {
    return get32(zip, end_record(zip) + 16);
}

TEST(ZipReader, ReadsNamesAndStoredData) {
    Bytes zip = sample_archive();
    ZipArchive archive;
    ASSERT_EQ(zip_open(&archive, zip.data(), (int64_t)zip.size()), 1) << archive.error;
    ASSERT_EQ(archive.entries.size(), 3u);
    EXPECT_EQ(archive.entries[0].name, "data/");
    EXPECT_EQ(zip_find(&archive, "data/Blur.hlsl"), 2);
    EXPECT_EQ(zip_find(&archive, "data/blur.hlsl"), -1); // names are exact
    int64_t size = 0;
    const uint8_t *data = zip_entry_data(&archive, 1, &size);
    ASSERT_NE(data, nullptr) << archive.error;
    EXPECT_EQ(std::string((const char *)data, (size_t)size), "glyph A");
    ASSERT_NE(zip_entry_data(&archive, 0, &size), nullptr); // a folder entry is empty
    EXPECT_EQ(size, 0);
}

TEST(ZipReader, AnArchiveCommentIsAllowed) {
    Bytes zip = sample_archive();
    // The comment length at offset 20 of the end record must match the five bytes appended after
    // it.
    put16(&zip, end_record(zip) + 20, 5);
    for (char c : std::string("hello")) zip.push_back((uint8_t)c);
    ZipArchive archive;
    EXPECT_EQ(zip_open(&archive, zip.data(), (int64_t)zip.size()), 1) << archive.error;
    EXPECT_EQ(archive.entries.size(), 3u);
}

TEST(ZipReader, Crc32MatchesTheKnownValue) {
    EXPECT_EQ(zip_crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(zip_crc32("", 0), 0u);
}

struct ZipDamage {
    const char *what;
    void (*spoil)(Bytes *zip);
    const char *message;
};

// Each damage breaks the end record (offset 4 disk number, 8 and 10 entry counts, 12 directory
// size, 16 directory offset) or the first central header (20 compressed size, 24 uncompressed
// size, 28 name length, 42 local header offset); the message is a piece of the expected error.
const ZipDamage OPEN_DAMAGES[] = {
    {"empty", [](Bytes *z) { z->clear(); }, "too short"},
    {"not an archive", [](Bytes *z) { *z = text_bytes(std::string(100, 'x')); }, "no end record"},
    {"end record cut", [](Bytes *z) { z->resize(z->size() - 3); }, "no end record"},
    {"directory past the end", [](Bytes *z) { put32(z, end_record(*z) + 16, 0xFFFFFF); },
     "outside the archive"},
    {"directory too long", [](Bytes *z) { put32(z, end_record(*z) + 12, 0xFFFFFF); },
     "outside the archive"},
    {"more entries than the directory holds",
     [](Bytes *z) { put16(z, end_record(*z) + 8, 9), put16(z, end_record(*z) + 10, 9); },
     "directory"},
    {"split archive", [](Bytes *z) { put16(z, end_record(*z) + 4, 1); }, "split"},
    {"name longer than the directory", [](Bytes *z) { put16(z, directory_start(*z) + 28, 60000); },
     "cut short"},
    {"local header offset wrong", [](Bytes *z) { put32(z, directory_start(*z) + 42, 7); },
     "no local header"},
    {"entry larger than the archive",
     [](Bytes *z) { put32(z, directory_start(*z) + 20, 1u << 30); }, "runs past"},
    {"ZIP64 marker", [](Bytes *z) { put32(z, directory_start(*z) + 24, 0xFFFFFFFF); }, "ZIP64"},
};

// A refused archive must keep no entries, so a caller never sees half a directory.
TEST(ZipReader, DamagedArchivesAreRefused) {
    for (const ZipDamage &d : OPEN_DAMAGES) {
        SCOPED_TRACE(d.what);
        Bytes zip = sample_archive();
        d.spoil(&zip);
        ZipArchive archive;
        EXPECT_EQ(zip_open(&archive, zip.data(), (int64_t)zip.size()), 0);
        EXPECT_NE(archive.error.find(d.message), std::string::npos) << archive.error;
        EXPECT_TRUE(archive.entries.empty());
    }
}

TEST(ZipReader, DamagedEntriesAreRefusedWhenTaken) {
    // These fields are read only when an entry's data is taken, so the archive still opens and
    // only entry 2 fails: method 8 is deflate, bit 0 of the flags marks encryption, and offset 24
    // holds the uncompressed size.
    struct Case {
        const char *what;
        size_t field;   // offset inside the third central header
        uint32_t value; // written there (16 bits for method and flags)
        int wide;       // 1: 32-bit field
        const char *message;
    } cases[] = {
        {"deflated", 10, 8, 0, "compressed"},
        {"encrypted", 8, 1, 0, "encrypted"},
        {"wrong checksum", 16, 0x12345678, 1, "CRC"},
        {"sizes differ", 24, 3, 1, "stored size"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip = sample_archive();
        ZipArchive probe;
        ASSERT_TRUE(zip_open(&probe, zip.data(), (int64_t)zip.size()));
        // Central headers are 46 bytes plus the name; adding only the two names assumes no extra
        // field or comment in the first two headers.
        size_t header = directory_start(zip) + 2 * 46 + probe.entries[0].name.size() +
                        probe.entries[1].name.size();
        if (c.wide)
            put32(&zip, header + c.field, c.value);
        else
            put16(&zip, header + c.field, (uint16_t)c.value);
        ZipArchive archive;
        ASSERT_EQ(zip_open(&archive, zip.data(), (int64_t)zip.size()), 1) << archive.error;
        int64_t size = 0;
        EXPECT_EQ(zip_entry_data(&archive, 2, &size), nullptr);
        EXPECT_NE(archive.error.find(c.message), std::string::npos) << archive.error;
        EXPECT_NE(zip_entry_data(&archive, 1, &size), nullptr); // the others stay readable
    }
}

TEST(ZipReader, EveryCutOfTheArchiveIsRefusedOrReadSafely) {
    // Cutting anywhere must never read outside the bytes given (checked under the sanitizers).
    Bytes zip = sample_archive();
    // Every cut removes at least the last byte of the end record, so each prefix, the empty one
    // included, must be refused.
    for (size_t cut = 0; cut < zip.size(); cut++) {
        Bytes part(zip.begin(), zip.begin() + (long)cut);
        ZipArchive archive;
        EXPECT_EQ(zip_open(&archive, part.data(), (int64_t)part.size()), 0) << cut;
    }
}

} // namespace
