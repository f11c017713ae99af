// The block writer: round trips of a varied corpus at every level, checked by the fast reader and
// by the slow reference reader, which also checks the rules every block must keep (the width
// command first, offsets inside the level's window, no low-bit count of 0, the end code).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/memory_packer.h"
#include "tests/packer/stream_builder.h"

// ---- Corpus -------------------------------------------------------------------------------------

static uint32_t next_random(uint32_t &seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

static Bytes random_bytes(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto &c : b) c = (uint8_t)next_random(seed);
    return b;
}

static Bytes text_bytes(size_t n) {
    static const char *words[] = {"the ",   "knight ", "walks ",  "through ", "a ",
                                  "dark ",  "forest ", "and ",    "finds ",   "gold ",
                                  "near ",  "old ",    "walls, ", "gates ",   "torches ",
                                  "burn. ", "Beware ", "spikes! "};
    uint32_t seed = 7;
    std::string s;
    while (s.size() < n) s += words[next_random(seed) % 18];
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

// 12-byte cells, mostly empty, with a repeating 10 x 10 block of objects, as a map is stored.
static Bytes map_bytes(int side) {
    Bytes b((size_t)side * side * 12, 0);
    for (int x = 0; x < side; x++)
        for (int y = 0; y < side; y++) {
            if ((x % 10) * (y % 10) % 7 != 3) continue;
            uint8_t *cell = &b[((size_t)x * side + y) * 12];
            cell[0] = (uint8_t)(1 + (x + y) % 28);
            if (cell[0] == 10) cell[4] = 150, cell[8] = 150;
        }
    return b;
}

static Bytes own_binary(size_t limit) {
    Bytes b;
    FILE *f = std::fopen("/proc/self/exe", "rb");
    if (!f) return random_bytes(limit, 99);
    b.resize(limit);
    b.resize(std::fread(b.data(), 1, limit, f));
    std::fclose(f);
    return b;
}

// Text whose first 1024 bytes fit 7 bits, with bytes far outside that range later on.
static Bytes narrow_then_wide() {
    Bytes b = text_bytes(90000);
    uint32_t seed = 3;
    for (size_t i = 2000; i < b.size(); i += 1 + next_random(seed) % 500)
        b[i] = (uint8_t)(0x80 + next_random(seed) % 128);
    for (size_t i = 70000; i < 70300; i++) b[i] = (uint8_t)(i * 7);
    return b;
}

// Repeats at distances around every window, so each level must leave some of them alone.
static Bytes far_repeats() {
    Bytes part = random_bytes(3000, 11), b = random_bytes(500, 12);
    for (size_t gap : {600, 1500, 3000, 6000, 12000, 24000, 36000, 50000, 60000, 66000}) {
        Bytes filler = random_bytes(gap, (uint32_t)gap);
        b.insert(b.end(), part.begin(), part.end());
        b.insert(b.end(), filler.begin(), filler.end());
    }
    return b;
}

struct CorpusItem {
    const char *name;
    Bytes data;
};

static const std::vector<CorpusItem> &corpus() {
    static std::vector<CorpusItem> items = {
        {"one byte", {0x5A}},
        {"two bytes", {0x00, 0xFF}},
        {"three bytes", {'a', 'a', 'a'}},
        {"all equal", Bytes(100000, 'x')},
        {"all zero", Bytes(300000, 0)},
        {"random", random_bytes(70000, 1)},
        {"text", text_bytes(120000)},
        {"binary", own_binary(300000)},
        {"map", map_bytes(160)},
        {"narrow then wide", narrow_then_wide()},
        {"far repeats", far_repeats()},
        {"segment edges", Bytes(text_bytes(65543))},
    };
    return items;
}

static uint32_t level_window(int level) {
    static const uint32_t w[] = {1024, 2048, 4096, 8192, 16384, 32768, 40960, 57344};
    return level >= 0 && level <= 7 ? w[level] : 65536;
}

static Bytes pack(const Bytes &data, int level) {
    Bytes block(mem_pack_bound((int64_t)data.size()));
    int32_t n = mem_pack(data.data(), block.data(), (int32_t)data.size(), level);
    block.resize(n > 0 ? n : 0);
    return block;
}

// ---- Round trips --------------------------------------------------------------------------------

TEST(Pack, RoundTripsEveryLevel) {
    for (const CorpusItem &item : corpus()) {
        for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}) {
            SCOPED_TRACE(std::string(item.name) + " level " + std::to_string(level));
            Bytes block = pack(item.data, level);
            ASSERT_GT(block.size(), 0u) << mem_packer_error();
            Bytes out(item.data.size());
            ASSERT_EQ(mem_unpack_checked(block.data(), (int64_t)block.size(), out.data(),
                                         (int64_t)out.size()),
                      (int32_t)item.data.size());
            ASSERT_EQ(out, item.data);
            RefReport r = ref_decode(block);
            ASSERT_TRUE(r.ok);
            EXPECT_TRUE(r.starts_with_width);
            EXPECT_LE(r.max_offset, level_window(level));
            EXPECT_GE(r.min_low_bits, 1);
            // The header always carries the checksum.
            uint32_t sum;
            std::memcpy(&sum, &block[6], 4);
            EXPECT_EQ(sum, mem_checksum(item.data.data(), (int64_t)item.data.size()));
        }
    }
}

TEST(Pack, RefusesNothingToPack) {
    Bytes block(MEM_PACK_SLACK + 16);
    uint8_t byte = 1;
    EXPECT_EQ(mem_pack(nullptr, block.data(), 1, 9), 0);
    EXPECT_EQ(mem_pack(&byte, nullptr, 1, 9), 0);
    EXPECT_EQ(mem_pack(&byte, block.data(), 0, 9), 0);
    EXPECT_EQ(mem_pack(&byte, block.data(), -5, 9), 0);
}

// A destination one byte too small gives 0 and is never written past (the sanitizer build checks
// the exact-size buffers).
TEST(Pack, ReturnsZeroWhenTheBlockDoesNotFit) {
    for (const Bytes &data : {text_bytes(5000), random_bytes(3000, 5)}) {
        Bytes block = pack(data, 9);
        ASSERT_GT(block.size(), 0u);
        for (size_t cap :
             {block.size(), block.size() - 1, block.size() - 4, (size_t)10, (size_t)9}) {
            Bytes exact(cap);
            int32_t n =
                mem_pack_into(data.data(), (int32_t)data.size(), 9, exact.data(), (int64_t)cap);
            EXPECT_EQ(n, cap == block.size() ? (int32_t)cap : 0) << cap;
        }
    }
}

// ---- Choices the block shows --------------------------------------------------------------------

TEST(Pack, LiteralWidthFollowsTheFirst1024Bytes) {
    struct Case {
        const char *name;
        Bytes data;
        int width, base;
    } cases[] = {
        {"text", text_bytes(3000), 7, ' '},
        {"binary", random_bytes(3000, 4), 8, 0},
        {"all equal", Bytes(3000, 'q'), 8, 0},
        {"narrow then wide", narrow_then_wide(), 7, ' '},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        RefReport r = ref_decode(pack(c.data, 9));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.first_width, c.width);
        EXPECT_EQ(r.first_base, c.base);
    }
}

TEST(Pack, CompressesWhatRepeatsAndRawCodesWhatDoesNot) {
    Bytes zeros(300000, 0), text = text_bytes(120000), noise = random_bytes(100000, 8);
    EXPECT_LT(pack(zeros, 9).size(), 64u);
    EXPECT_LT(pack(text, 9).size(), text.size() / 4);
    Bytes block = pack(noise, 9);
    RefReport r = ref_decode(block);
    EXPECT_GT(r.raws, 0);
    // Raw blocks cost one bit per 256 bytes beyond the bytes themselves.
    EXPECT_LE(block.size(), noise.size() + noise.size() / 2048 + 64);
}

// Matches far out priced with a larger low-bit count than the initial 8.
TEST(Pack, ChangesTheLowBitCountWhenItPays) {
    Bytes base = random_bytes(60000, 21), data = base;
    uint32_t seed = 5;
    while (data.size() < 400000) {
        size_t from = data.size() - 40000 - next_random(seed) % 20000,
               len = 8 + next_random(seed) % 24;
        for (size_t i = 0; i < len; i++) data.push_back(data[from + i]);
        data.push_back((uint8_t)next_random(seed));
    }
    RefReport r = ref_decode(pack(data, 9));
    EXPECT_TRUE(r.ok);
    EXPECT_GT(r.low_bit_commands, 0);
    EXPECT_GE(r.min_low_bits, 9);
}

// Text between stretches of binary data: its literals go out 7 bits wide, between two width
// commands, and the bytes still come back.
TEST(Pack, CodesTextInsideBinaryDataWithSevenBitLiterals) {
    Bytes data = random_bytes(5000, 31), text = random_bytes(3000, 32);
    for (auto &c : text) c = (uint8_t)('a' + c % 26); // letters that rarely repeat in pairs
    data.insert(data.end(), text.begin(), text.end());
    Bytes tail = random_bytes(5000, 33);
    data.insert(data.end(), tail.begin(), tail.end());
    Bytes block = pack(data, 9);
    RefReport r = ref_decode(block);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.out, data);
    EXPECT_EQ(r.first_width, 8);
    EXPECT_GE(r.widths, 3); // the first command, 7 bits for the text, 8 bits again
}
