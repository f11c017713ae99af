// Reading packs: round trips, the reader's state rules, and damaged or hostile input.
#include "tests/zpac/zpac_fixture.h"

namespace {

// Builds n bytes that depend on the seed and stay in 0..96; the i >> 7 term adds one every 128
// bytes, so for seed 1 byte 200 is (200 * 4 + 1) % 97 = 25.
std::string patterned(size_t n, int seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * (seed + 3) + (i >> 7)) % 97);
    return s;
}

// Reads every entry of a pack; returns them, or stops at the first failure.
std::vector<std::string> read_entries(const std::string &p, int32_t key) {
    std::vector<std::string> out;
    // A failed open still gets ZPAC_CloseReadPack, because a refused pack can stay open and would
    // make the next ZPAC_ReadPack fail; the caller then sees an empty vector.
    if (!ZPAC_ReadPack(p.c_str(), key)) {
        ZPAC_CloseReadPack();
        return out;
    }
    // The header's count bounds the loop, and a null block ends it early, so a damaged pack yields
    // only the entries before the damage.
    for (int32_t i = 0; i < ZPAC_PackFileCount(); i++) {
        const char *block = (const char *)ZPAC_NextPackFile();
        if (!block) break;
        // The block is copied at once because the next ZPAC_NextPackFile call reuses the same
        // buffer.
        out.emplace_back(block, ZPAC_PackFileSize());
    }
    ZPAC_CloseReadPack();
    return out;
}

TEST_F(ZpacTest, EntriesComeBackInOrderWithAndWithoutKey) {
    const std::vector<std::string> blocks = {"100", patterned(200000, 1), "x", patterned(5000, 2)};
    // The keys cover zero, a negative value and INT32_MAX, and the blocks range from one byte to
    // 200000, so each key is also tried across buffer growth.
    for (int32_t key : {0, 1, -77, 0x7fffffff}) {
        make_pack("r.pack", blocks, key);
        EXPECT_EQ(read_entries(path("r.pack"), key), blocks) << "key " << key;
    }
    EXPECT_TRUE(scripted_calls().empty());
}

TEST_F(ZpacTest, ReadingWithTheWrongKeyFailsCleanly) {
    make_pack("k.pack", {patterned(1000, 5)}, 99);
    // The open succeeds with the wrong key because only stored data is scrambled and the headers
    // read normally; the failure shows up at decompression. The rfind(..., 0) == 0 test only
    // checks that the message starts with the prefix, leaving zlib's code open.
    ASSERT_EQ(ZPAC_ReadPack(path("k.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(ZPAC_PackFileSize(), 0);
    EXPECT_EQ(
        ZPAC_GetLastError().rfind("ZPAC_NextPackFile: zlib uncompress failed with errorcode -", 0),
        0u)
        << ZPAC_GetLastError();
}

// The first 50000-byte entry sets the capacity; the 10-byte and the second 50000-byte entries
// reuse that pointer, so the bytes seen through it afterwards are the third entry's. Closing frees
// both buffers.
TEST_F(ZpacTest, BuffersOnlyGrowAndTheBlockStaysUntilTheNextCall) {
    make_pack("g.pack", {patterned(50000, 1), patterned(10, 2), patterned(50000, 3)});
    ASSERT_EQ(ZPAC_ReadPack(path("g.pack").c_str(), 0), 1);
    void *first = ZPAC_NextPackFile();
    ASSERT_NE(first, nullptr);
    int32_t capacity = g_zpac.output_capacity;
    EXPECT_EQ(ZPAC_NextPackFile(), first); // a smaller entry reuses the buffer
    EXPECT_EQ(ZPAC_PackFileSize(), 10);
    EXPECT_EQ(ZPAC_NextPackFile(), first); // an equal one too
    EXPECT_EQ(g_zpac.output_capacity, capacity);
    EXPECT_EQ(std::string((const char *)first, 50000), patterned(50000, 3));
    EXPECT_EQ(ZPAC_CloseReadPack(), 1);
    EXPECT_EQ(g_zpac.output, nullptr);
    EXPECT_EQ(g_zpac.packed, nullptr);
}

TEST_F(ZpacTest, OneCallPastTheLastEntryReportsNoFurtherFiles) {
    make_pack("two.pack", {"ab", "cd"});
    ASSERT_EQ(ZPAC_ReadPack(path("two.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_PackFileCount(), 2);
    ASSERT_NE(ZPAC_NextPackFile(), nullptr);
    ASSERT_NE(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(ZPAC_PackFileSize(), 2);
    // The call after the second entry returns null and resets the size to 0. A second close
    // returns 0, and reading after the close reports that no pack is open, in the order the
    // messages list shows.
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(ZPAC_PackFileSize(), 0);
    EXPECT_EQ(ZPAC_CloseReadPack(), 1);
    EXPECT_EQ(ZPAC_CloseReadPack(), 0);
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ZPAC_NextPackFile: There are no further files in this package",
                              "ZPAC_CloseReadPack: No pack file opened",
                              "ZPAC_NextPackFile: No pack file was opened",
                          }));
}

TEST_F(ZpacTest, AForeignFileStaysOpenUntilClosed) {
    write_file(path("foreign.bin"), {'P', 'K', 3, 4, 1, 0, 0, 0, 9, 9});
    write_file(path("short.bin"), {'Z', 'P'});
    std::string missing = path("missing.pack");
    make_pack("ok.pack", {"ok"});

    // A file with the wrong leading bytes and a two-byte file are both refused but stay open, so a
    // valid pack cannot be read until CloseReadPack. A missing file opens nothing, which is why
    // that close returns 0.
    EXPECT_EQ(ZPAC_ReadPack(path("foreign.bin").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_PackFileCount(), 0);
    EXPECT_EQ(ZPAC_ReadPack(path("ok.pack").c_str(), 0), 0); // still open
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    EXPECT_EQ(ZPAC_CloseReadPack(), 1);
    EXPECT_EQ(ZPAC_ReadPack(path("short.bin").c_str(), 0), 0);
    EXPECT_EQ(ZPAC_CloseReadPack(), 1);
    EXPECT_EQ(ZPAC_ReadPack(missing.c_str(), 0), 0);
    EXPECT_EQ(ZPAC_CloseReadPack(), 0);
    EXPECT_EQ(ZPAC_ReadPack(path("ok.pack").c_str(), 0), 1); // a valid pack reads normally after
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "ZPAC_ReadPack: File \"" + path("foreign.bin") + "\" is not a valid pack file",
                  "ZPAC_CreatePack: there is already a pack file opened",
                  "ZPAC_NextPackFile: There are no further files in this package",
                  "ZPAC_ReadPack: File \"" + path("short.bin") + "\" is not a valid pack file",
                  "ZPAC_CreatePack: Can't read pack file " + missing,
                  "ZPAC_CloseReadPack: No pack file opened",
              }));
}

// One entry's header and data, changed after writing.
struct Damage {
    // Label that SCOPED_TRACE attaches to each failing expectation.
    const char *what;
    size_t keep;            // bytes of the pack kept (0 = all)
    int32_t count;          // entry count written into the header (0 = unchanged)
    int64_t unpacked;       // unpacked size of the first entry (-1 = unchanged)
    int64_t stored;         // stored size of the first entry (-1 = unchanged)
    int flip_data;          // 1: the first data byte is changed (the zlib header breaks)
    const char *error_part; // expected in the last error
};

TEST_F(ZpacTest, DamagedEntriesAreRefusedWithoutCrashingOrHugeAllocations) {
    const std::string block = patterned(3000, 4);
    // The offsets used below follow the layout these cases rely on: count at byte 4, the first
    // entry's unpacked size at 8 and stored size at 12, and its data from 16. Keeping 12 bytes
    // cuts the first entry header, and keeping 40 cuts its data. An empty error_part matches any
    // message because find("") returns 0.
    const Damage cases[] = {
        {"header cut", 12, 0, -1, -1, 0, "is damaged (the file ends inside its header)"},
        {"data cut", 40, 0, -1, -1, 0, "the file ends before its data"},
        {"huge stored size", 0, 0, -1, 0x7fffffff, 0, "the file ends before its data"},
        {"negative stored size", 0, 0, -1, -8, 0, "stored size -8"},
        {"negative unpacked size", 0, 0, -3000, -1, 0, "unpacked size -3000"},
        {"zero unpacked size", 0, 0, 0, -1, 0, "unpacked size 0"},
        {"absurd unpacked size", 0, 0, 0x7fffffff, -1, 0, "more than its data can hold"},
        {"unpacked size too large", 0, 0, 3001, -1, 0, "holds 3000 bytes instead of 3001"},
        {"unpacked size too small", 0, 0, 2999, -1, 0, "uncompress failed with errorcode -5"},
        {"bad zlib data", 0, 0, -1, -1, 1, "uncompress failed with errorcode -3"},
        {"count beyond the entries", 0, 1000, -1, -1, 0, ""},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.what);
        Bytes pack = make_pack("d.pack", {block, "tail"});
        if (d.count) put_long(pack, 4, d.count);
        if (d.unpacked != -1) put_long(pack, 8, (int32_t)d.unpacked);
        if (d.stored != -1) put_long(pack, 12, (int32_t)d.stored);
        if (d.flip_data) pack[16] ^= 0xFF;
        if (d.keep) pack.resize(d.keep);
        write_file(path("d.pack"), pack);
        // ZPAC_Init(0) runs before every read, so each case starts from the same reader state.
        ZPAC_Init(0);
        ASSERT_EQ(ZPAC_ReadPack(path("d.pack").c_str(), 0), 1);
        // Counts the entries read before the first failure; only the count case checks it.
        int good = 0;
        while (ZPAC_NextPackFile()) good++;
        EXPECT_EQ(ZPAC_PackFileSize(), 0);
        EXPECT_NE(ZPAC_GetLastError().find(d.error_part), std::string::npos) << ZPAC_GetLastError();
        // When a header is damaged, the next entry's position is unknown, so further calls must
        // keep returning null.
        if (ZPAC_GetLastError().find("is damaged") != std::string::npos) {
            EXPECT_EQ(ZPAC_NextPackFile(), nullptr); // what follows cannot be located
        }
        // The limit shows that sizes such as 0x7fffffff from the header were refused before the
        // buffer grew to match them.
        EXPECT_LT(g_zpac.output_capacity, 1 << 20); // nothing absurd was allocated
        EXPECT_EQ(ZPAC_CloseReadPack(), 1);
        // With the count raised to 1000, both real entries still read, and only the call for a
        // third, absent entry fails.
        if (d.count) {
            EXPECT_EQ(good, 2);
        }
    }
}

TEST_F(ZpacTest, EveryTruncationOfAPackIsHandled) {
    Bytes pack = make_pack("t.pack", {patterned(700, 1), "100", patterned(90, 2)});
    // Tries every prefix from empty to one byte short. The last entry is always cut, so fewer than
    // 3 entries may come back. Init and close run each round because a refused pack can stay open.
    for (size_t keep = 0; keep < pack.size(); keep++) {
        write_file(path("t.pack"), Bytes(pack.begin(), pack.begin() + keep));
        ZPAC_Init(0);
        int entries = 0;
        if (ZPAC_ReadPack(path("t.pack").c_str(), 0))
            while (ZPAC_NextPackFile()) entries++;
        ZPAC_CloseReadPack();
        EXPECT_LT(entries, 3) << "kept " << keep;
    }
}

TEST_F(ZpacTest, AReaderLimitRefusesLargerEntriesBeforeAllocating) {
    Bytes pack = make_pack("l.pack", {patterned(100000, 1), "small"});
    // Rebuilds the first entry's little-endian stored size from bytes 12 to 15, because the
    // expected message contains it.
    int32_t stored = (int32_t)(pack[12] | pack[13] << 8 | pack[14] << 16 | pack[15] << 24);
    zpac_set_entry_limit(50000);
    ASSERT_EQ(ZPAC_ReadPack(path("l.pack").c_str(), 0), 1);
    EXPECT_EQ(ZPAC_NextPackFile(), nullptr);
    // The limit is set back to 0 right after the read, before the checks, so a failing expectation
    // cannot leave it set for later tests.
    zpac_set_entry_limit(0);
    EXPECT_EQ(g_zpac.output, nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "ZPAC_NextPackFile: entry 1 is damaged (unpacked size 100000, stored "
                              "size " +
                              std::to_string(stored) + ", larger than 50000)"});
}

} // namespace
