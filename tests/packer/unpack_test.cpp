// The block reader: every command kind from hand-made streams, the header and checksum rules, and
// damaged blocks that must be refused without touching memory outside the buffers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gfx/memory_packer.h"
#include "tests/packer/stream_builder.h"

// Unpacks into a buffer of exactly the header's size (so a sanitizer sees any stray write) and
// checks every entry point agrees. Returns the bytes, or sets *failed.
static Bytes unpack_all_ways(const Bytes &block, bool *failed) {
    // A header size of zero or less still gets a one-byte buffer, so every data() pointer is real
    // memory; the 0xEE fill lets the comparisons below catch a reader that skips bytes it should
    // write.
    int32_t size = mem_unpacked_size(block.data());
    Bytes out(size > 0 ? size : 1, 0xEE), out2(out.size(), 0xEE), out3(out.size(), 0xEE);
    // The three entry points report differently: mem_unpack_checked gives 0 on refusal,
    // mem_unpack_strict a negative value, and mem_unpack takes no sizes at all.
    int32_t a = mem_unpack_checked(block.data(), (int64_t)block.size(), out.data(), size);
    int64_t b = mem_unpack_strict(block.data(), (int64_t)block.size(), out2.data(), size);
    int32_t c = mem_unpack(block.data(), out3.data());
    // A negative strict result is mapped to 0 so that one equality covers both success counts and
    // refusals.
    EXPECT_EQ(a, b < 0 ? 0 : b);
    EXPECT_EQ(a, c);
    *failed = b < 0;
    // Once a refusal is seen, the buffers are not compared, because each reader may leave
    // different partial output.
    if (*failed) return {};
    EXPECT_EQ(out, out2);
    EXPECT_EQ(out, out3);
    // This drops the spare byte that a zero-size block was given above.
    out.resize(size);
    return out;
}

static Bytes unpack_ok(const Bytes &block) {
    bool failed = false;
    Bytes out = unpack_all_ways(block, &failed);
    // On a refusal, the library's last error text is added to the failure message.
    EXPECT_FALSE(failed) << mem_packer_error();
    return out;
}

// Each byte comes from a linear congruential step, taking bits 16 to 23 of the state, so one seed
// always yields the same bytes.
static Bytes pattern(size_t n, uint32_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        b[i] = (uint8_t)(seed >> 16);
    }
    return b;
}

// ---- Edge cases of the format -------------------------------------------------------------------

TEST(Unpack, WidthCommandAndEndCodeGiveAnEmptyBlock) {
    // A width command followed by the end code has no output bytes, so the header size is 0.
    StreamBuilder s;
    s.width_cmd(8);
    s.end();
    Bytes block = s.block();
    Bytes out(1, 0xEE);
    EXPECT_EQ(mem_unpacked_size(block.data()), 0);
    // A capacity of 0 is accepted here, and 0 means success with nothing written, which the
    // sentinel check below confirms.
    EXPECT_EQ(mem_unpack_strict(block.data(), (int64_t)block.size(), out.data(), 0), 0);
    EXPECT_EQ(mem_unpack(block.data(), out.data()), 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(Unpack, OneLiteralAndALongMatchAtOffsetOne) {
    StreamBuilder s;
    s.width_cmd(8);
    s.literal('A');
    // Offset 1 copies the byte just written, over and over: 1 literal plus 999 copied gives 1000
    // 'A's. bonus(1) is 4, so the stream stores a length of 995.
    s.match(1, 999);
    s.end();
    Bytes out = unpack_ok(s.block());
    EXPECT_EQ(out, Bytes(1000, 'A'));
}

TEST(Unpack, StoredChecksumZeroIsNotVerified) {
    StreamBuilder s;
    s.width_cmd(8);
    for (uint8_t c : std::string("hello")) s.literal(c);
    s.end();
    // A stored checksum of 0 turns verification off, so any output is accepted.
    EXPECT_EQ(unpack_ok(s.block(5, 0)), Bytes({'h', 'e', 'l', 'l', 'o'}));
    bool failed = false;
    // A non-zero stored checksum is compared against the output, and the error text names the
    // mismatch.
    unpack_all_ways(s.block(5, 12345), &failed);
    EXPECT_TRUE(failed);
    EXPECT_STREQ(mem_packer_error(), "checksum mismatch");
}

TEST(Checksum, HandComputedValues) {
    const uint8_t one[] = {1, 0, 0, 0, 2};
    EXPECT_EQ(mem_checksum(one, 3), 0u); // shorter than a word
    EXPECT_EQ(mem_checksum(one, 4), 2u); // 1, then 1 ^ (rol(1) + 1)
    // The tail word 0x02000000 ends at the last byte and overlaps the first word.
    EXPECT_EQ(mem_checksum(one, 5), 0x06000003u);
    const uint8_t high[] = {0, 0, 0, 0x80};
    // 0x80000000, then XOR (rol = 1) + 1 = 2
    EXPECT_EQ(mem_checksum(high, 4), 0x80000002u);
}

TEST(Unpack, SizeThreeHasChecksumZero) {
    StreamBuilder s;
    s.width_cmd(8);
    s.literal(1), s.literal(2), s.literal(3);
    s.end();
    Bytes block = s.block();
    // Three bytes are shorter than a word, so block() stores the checksum 0, which is also the
    // value that disables the check.
    EXPECT_EQ(mem_checksum(s.expect.data(), 3), 0u);
    EXPECT_EQ(unpack_ok(block), Bytes({1, 2, 3}));
}

// ---- Every command kind -------------------------------------------------------------------------

struct CommandCase {
    // name labels the failing case through SCOPED_TRACE, and build appends commands after the
    // width-8 command that the test writes first.
    const char *name;
    std::function<void(StreamBuilder &)> build;
};

static const CommandCase command_cases[] = {
    {"literals width 8",
     [](StreamBuilder &s) {
         // At width 8, each literal takes 1 flag bit plus 8 bits, so all 256 values are stored
         // unchanged.
         for (int c = 0; c < 256; c++) s.literal((uint8_t)c);
     }},
    {"literals width 7 wrap past 255",
     [](StreamBuilder &s) {
         // The literal field holds byte minus base modulo 256. For example, 300 wraps to 44, and
         // 44 - 200 is 100 as a uint8_t, so 200 to 327 all fit in 7 bits.
         s.width_cmd(7, 200);
         for (int c = 200; c < 200 + 128; c++) s.literal((uint8_t)c);
     }},
    {"width changes mid-stream",
     [](StreamBuilder &s) {
         // 0xFF needs width 8, so it comes before the switch. 'z' - 'a' is 25, which fits width 7
         // with base 'a', and returning to width 8 resets the base to 0.
         s.literal(0xFF);
         s.width_cmd(7, 'a');
         s.literal('a'), s.literal('z');
         s.width_cmd(8);
         s.literal(0x01), s.literal(0xFE);
     }},
    {"zero byte and near copies",
     [](StreamBuilder &s) {
         // Fourteen literals give every near offset from 1 to 14 a byte to copy. Near codes use 2
         // to 15 in the 4-bit field, while 1 means zero and 0 leads to the raw and width commands.
         for (int c = 1; c <= 14; c++) s.literal((uint8_t)c);
         s.zero();
         for (int off = 1; off <= 14; off++) s.near(off);
     }},
    {"near copy keeps the last offset",
     [](StreamBuilder &s) {
         for (int c = 0; c < 10; c++) s.literal((uint8_t)(c * 7));
         // The short match sets the last offset to 9, and a near copy leaves it alone, so the
         // repeat copies from offset 9.
         s.short_match(9, 3);
         s.near(2);
         s.rep(4); // still offset 9
     }},
    {"one raw block", [](StreamBuilder &s) { s.raw(pattern(256, 1)); }},
    {"three chained raw blocks",
     [](StreamBuilder &s) {
         s.literal(9);
         // 768 bytes are three 256-byte chunks chained by continuation bits. The match at offset
         // 300 then reaches back across the raw bytes into the 769 bytes written so far.
         s.raw(pattern(768, 2));
         s.match(300, 40);
     }},
    {"short matches of every length",
     [](StreamBuilder &s) {
         // 127 literals make offset 127, the largest a 7-bit field can hold, reachable. Lengths 2
         // to 5 cover the whole 2-bit length field.
         for (int c = 0; c < 127; c++) s.literal((uint8_t)(c * 3));
         for (int len = 2; len <= 5; len++) s.short_match(127, len), s.short_match(1, len);
     }},
    {"repeat match after a match",
     [](StreamBuilder &s) {
         Bytes p = pattern(1000, 3);
         for (uint8_t c : p) s.literal(c);
         s.match(700, 10);
         s.literal(5);
         // The lone literal does not change the last offset, so both repeats copy from offset 700.
         // The 1000-byte repeat is longer than its offset, so it reads bytes it has just written.
         s.rep(2);
         s.rep(1000);
     }},
    {"repeat match uses the initial offset 1",
     [](StreamBuilder &s) {
         // The builder and the reference reader both start with the last offset at 1, so this
         // repeats the 42.
         s.literal(42);
         s.rep(7);
     }},
    {"low-bit counts 1, 4, 15, 16, 31 and 40",
     [](StreamBuilder &s) {
         for (uint8_t c : pattern(3000, 4)) s.literal(c);
         // Counts below 16 use a 4-bit field, below 32 a 5-bit one, and others a 6-bit one, so 1,
         // 4, 15, 16, 31 and 40 try every field size and its edges. With k = 40, offset >> 40 is
         // 0, so the high part is gamma(3).
         for (int k : {1, 4, 15, 16, 31, 40}) {
             s.set_low_bits(k);
             s.match(2999, 12);
             s.match(129, 3);
             s.match(5, 6);
         }
     }},
    {"low-bit count 0",
     [](StreamBuilder &s) {
         for (uint8_t c : pattern(700, 5)) s.literal(c);
         // With no low bits, the whole offset goes in the gamma: 650 + 3 = 653.
         s.set_low_bits(0);
         s.match(650, 9);
     }},
};

TEST(Unpack, EveryCommandKind) {
    for (const CommandCase &c : command_cases) {
        SCOPED_TRACE(c.name);
        StreamBuilder s;
        s.width_cmd(8);
        c.build(s);
        s.end();
        // valid turns false if the builder was asked to copy before the start, which would make
        // expect wrong.
        ASSERT_TRUE(s.valid);
        EXPECT_EQ(unpack_ok(s.block()), s.expect);
        // The slow bit-by-bit reader must also reach the end code with the stated size and
        // checksum.
        EXPECT_TRUE(ref_decode(s.block()).ok);
    }
}

// The length bonus changes at offsets 128, 639, 14335, 65536: each side of every edge.
TEST(Unpack, LengthBonusAtEveryOffsetEdge) {
    StreamBuilder s;
    s.width_cmd(8);
    // 70000 / 256 * 256 + 256 = 70144 bytes, a multiple of 256 and more than the largest offset,
    // 70000.
    s.raw(pattern(70000 / 256 * 256 + 256, 6));
    for (uint64_t off : {127, 128, 638, 639, 14334, 14335, 65535, 65536, 70000}) {
        // bonus + 2 is the shortest length, the one whose stored gamma value is 2; for example,
        // offset 127 gives 6 and offset 128 gives 2.
        uint32_t shortest = StreamBuilder::bonus(off) + 2;
        s.match(off, shortest);
        s.match(off, shortest + 7);
        s.rep(3);
    }
    s.end();
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(unpack_ok(s.block()), s.expect);
}

// ---- Damaged blocks -----------------------------------------------------------------------------

static void expect_refused(const Bytes &block, const char *why) {
    // The failure flag alone decides the outcome, and unpack_all_ways has already checked that the
    // three entry points agree.
    SCOPED_TRACE(why);
    bool failed = false;
    unpack_all_ways(block, &failed);
    EXPECT_TRUE(failed);
}

TEST(Unpack, RefusesCopiesBeforeTheStart) {
    struct Case {
        const char *name;
        std::function<void(StreamBuilder &)> build;
    } cases[] = {
        {"match past the start", [](StreamBuilder &s) { s.literal(1), s.match(2, 6); }},
        {"repeat at offset 1 of nothing", [](StreamBuilder &s) { s.rep(3); }},
        {"short match", [](StreamBuilder &s) { s.literal(1), s.literal(2), s.short_match(3, 2); }},
        {"near copy", [](StreamBuilder &s) { s.literal(1), s.near(2); }},
        {"offset 0 with low-bit count 0",
         [](StreamBuilder &s) { s.literal(1), s.set_low_bits(0), s.match(0, 6); }},
        {"huge offset",
         [](StreamBuilder &s) { s.literal(1), s.set_low_bits(40), s.match(1ull << 41, 9); }},
    };
    // The cases copy too far back: offset 2 after one byte, a repeat with nothing written, offset
    // 3 after two bytes, near 2 after one byte, offset 0, and 2^41, sent as gamma(5) with 40 low
    // bits.
    for (auto &c : cases) {
        StreamBuilder s;
        s.width_cmd(8);
        c.build(s);
        s.end();
        EXPECT_FALSE(s.valid);
        // A size that would take the bytes, and no checksum, so only the offset can fail it.
        expect_refused(s.block(64, 0), c.name);
    }
}

TEST(Unpack, RefusesOutputPastTheStatedSize) {
    struct Case {
        const char *name;
        uint32_t size;
        std::function<void(StreamBuilder &)> build;
    } cases[] = {
        {"literal", 2, [](StreamBuilder &s) { s.literal(1), s.literal(2), s.literal(3); }},
        {"zero byte", 1, [](StreamBuilder &s) { s.literal(1), s.zero(); }},
        {"match", 10, [](StreamBuilder &s) { s.literal(1), s.match(1, 10); }},
        {"repeat", 4, [](StreamBuilder &s) { s.literal(1), s.rep(4); }},
        {"raw block", 255, [](StreamBuilder &s) { s.raw(pattern(256, 7)); }},
        {"huge gamma length", 100, [](StreamBuilder &s) { s.literal(1), s.rep(0xFFFFFFFFFull); }},
        {"ends early", 3, [](StreamBuilder &s) { s.literal(1), s.literal(2); }},
    };
    for (auto &c : cases) {
        StreamBuilder s;
        s.width_cmd(8);
        c.build(s);
        s.end();
        // The size limits are one below the produced counts, for example 1 + 10 = 11 bytes against
        // 10. The 2^36 - 1 repeat stays unmodelled in the builder. "ends early" reaches the end
        // code one byte short.
        expect_refused(s.block(c.size, 0), c.name);
    }
}

TEST(Unpack, RefusesBadHeadersAndSmallDestinations) {
    StreamBuilder s;
    s.width_cmd(8);
    s.literal(7), s.rep(20);
    s.end();
    Bytes good = s.block();
    Bytes out(64);
    Bytes bad = good;
    // Byte 1 is the second byte of the 'J' 'C' magic.
    bad[1] = 'D';
    EXPECT_EQ(mem_unpacked_size(bad.data()), 0);
    EXPECT_EQ(mem_unpack(bad.data(), out.data()), 0);
    // Nine bytes are less than the 10-byte header.
    EXPECT_EQ(mem_unpack_checked(good.data(), 9, out.data(), 64), 0);
    EXPECT_EQ(mem_unpack_checked(good.data(), (int64_t)good.size(), out.data(), 20), 0);
    EXPECT_EQ(mem_unpack_checked(good.data(), (int64_t)good.size(), nullptr, 64), 0);
    EXPECT_EQ(mem_unpack_checked(nullptr, 10, out.data(), 64), 0);
    EXPECT_EQ(mem_unpack(nullptr, out.data()), 0);
    EXPECT_EQ(mem_unpacked_size(nullptr), 0);
    Bytes huge = good; // a size the interface cannot report
    // Header bytes 2 to 5 are the size, little-endian, so setting bit 7 of byte 5 makes it at
    // least 2^31, beyond int32_t.
    huge[5] = 0x80;
    EXPECT_EQ(mem_unpacked_size(huge.data()), 0);
    EXPECT_EQ(mem_unpack_checked(huge.data(), (int64_t)huge.size(), out.data(), 64), 0);
    EXPECT_EQ(mem_unpack_checked(good.data(), (int64_t)good.size(), out.data(), 21), 21);
}

TEST(Unpack, StoredChecksumIsTheHeadersOwn) {
    std::string text = "the checksum a block keeps in its header, for callers that match blocks";
    // MEM_PACK_SLACK gives the packer room beyond the input length.
    Bytes block(text.size() + MEM_PACK_SLACK);
    ASSERT_GT(mem_pack(text.data(), block.data(), (int32_t)text.size(), 9), 0);
    uint32_t sum = mem_checksum(text.data(), (int64_t)text.size());
    // A non-zero sum keeps the equality from being met by the 0 that is reported for a non-block.
    ASSERT_NE(sum, 0u);
    EXPECT_EQ(mem_stored_checksum(block.data()), sum);
    block[0] = 'X'; // not a block: nothing to report
    EXPECT_EQ(mem_stored_checksum(block.data()), 0u);
    EXPECT_EQ(mem_stored_checksum(nullptr), 0u);
}

TEST(Unpack, RefusesAGammaThatNeverEnds) {
    StreamBuilder s;
    s.width_cmd(8);
    s.literal(1);
    // The prefix 01 selects a match. Each pair is a value bit 0 and a continuation bit 1, so the
    // gamma never stops; the reference reader gives up after 40 pairs.
    s.bits(1, 2); // match prefix, then value/continuation pairs that go on and on
    for (int i = 0; i < 60; i++) s.bits(0x1, 2);
    s.end();
    expect_refused(s.block(50, 0), "endless gamma");
}

// A cut block is refused however it was cut, with the buffer holding exactly the kept bytes.
TEST(Unpack, RefusesEveryTruncation) {
    StreamBuilder s;
    s.width_cmd(8);
    Bytes p = pattern(300, 8);
    for (int i = 0; i < 40; i++) s.literal(p[i]);
    s.raw(Bytes(p.begin(), p.begin() + 256));
    s.match(200, 30), s.zero(), s.near(3), s.short_match(9, 4), s.rep(12);
    s.end();
    Bytes block = s.block();
    ASSERT_EQ(unpack_ok(block), s.expect);
    Bytes out(s.expect.size());
    // Every prefix is tried, including ones shorter than the header, and each must be refused.
    for (size_t keep = 0; keep < block.size(); keep++) {
        Bytes cut(block.begin(), block.begin() + keep);
        EXPECT_EQ(mem_unpack_checked(cut.data(), (int64_t)keep, out.data(), (int64_t)out.size()), 0)
            << keep;
    }
}

// Any flipped bit either yields the original bytes (a bit nobody reads) or a refusal.
TEST(Unpack, FlippedBitsNeverYieldWrongData) {
    StreamBuilder s;
    s.width_cmd(8);
    Bytes p = pattern(600, 9);
    for (int i = 0; i < 300; i++) s.literal(p[i]);
    s.match(290, 40), s.rep(9), s.short_match(20, 5), s.zero(), s.near(14);
    s.raw(Bytes(p.begin() + 300, p.begin() + 556));
    s.set_low_bits(5), s.match(400, 17);
    s.end();
    Bytes block = s.block();
    Bytes out(s.expect.size());
    int refused = 0;
    // Bits in the padding after the end code are never read, so a flip there still yields the
    // original bytes. A flipped literal bit is left to the stored checksum to catch.
    for (size_t bit = 0; bit < block.size() * 8; bit++) {
        Bytes bad = block;
        bad[bit / 8] ^= (uint8_t)(1 << bit % 8);
        int32_t size = mem_unpacked_size(bad.data());
        // The buffer is capped at 1 MiB so that a flipped size field cannot force a huge
        // allocation.
        Bytes exact(size > 0 && size < (1 << 20) ? size : 1); // a flipped size may be huge
        int32_t n = mem_unpack_checked(bad.data(), (int64_t)bad.size(), exact.data(),
                                       (int64_t)exact.size());
        if (n == 0) {
            refused++;
            continue;
        }
        exact.resize(n);
        EXPECT_EQ(exact, s.expect) << "bit " << bit;
    }
    // More than nine in ten flips must be refused.
    EXPECT_GT(refused, (int)(block.size() * 8) * 9 / 10);
}
