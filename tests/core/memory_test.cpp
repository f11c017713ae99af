// Memory blocks and the random generator.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/memory.h"

namespace {

// Byte-by-byte check behind the zero-fill promises of mem_alloc and mem_realloc.
bool all_zero(const void *p, int64_t n) {
    for (int64_t i = 0; i < n; i++)
        if (((const unsigned char *)p)[i]) return false;
    return true;
}

TEST(Memory, AllocIsZeroFilledAndRefusesBadSizes) {
    unsigned char *p = (unsigned char *)mem_alloc(1000);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_zero(p, 1000));
    EXPECT_EQ(mem_size(p), 1000);
    mem_free(p);
    EXPECT_EQ(mem_alloc(0), nullptr);
    EXPECT_EQ(mem_alloc(-5), nullptr);
    // An impossible size is refused with null rather than ending the program.
    EXPECT_EQ(mem_alloc(INT64_MAX), nullptr);
}

TEST(Memory, ReallocZeroesGrownPartAndKeepsBlockOnBadSize) {
    unsigned char *p = (unsigned char *)mem_alloc(16);
    std::memset(p, 0xAB, 16);
    // Bad sizes return null and leave the block as it was, so the caller's pointer stays valid.
    EXPECT_EQ(mem_realloc(p, 0), nullptr);
    EXPECT_EQ(mem_realloc(p, -1), nullptr);
    EXPECT_EQ(p[15], 0xAB); // still ours and intact
    p = (unsigned char *)mem_realloc(p, 100000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xAB);
    EXPECT_EQ(p[15], 0xAB);
    EXPECT_TRUE(all_zero(p + 16, 100000 - 16));
    // Shrinking to 8 drops bytes 8 to 15, so growing back to 16 must show zeros there, not the old
    // 0xAB.
    p = (unsigned char *)mem_realloc(p, 8); // shrink, then grow again: the tail is zero again
    p = (unsigned char *)mem_realloc(p, 16);
    EXPECT_TRUE(all_zero(p + 8, 8));
    mem_free(p);
    // A null block makes mem_realloc act as a zero-filling allocation.
    void *fresh = mem_realloc(nullptr, 32);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(all_zero(fresh, 32));
    mem_free(fresh);
    mem_free(nullptr);
}

TEST(Memory, CopyTakesSourceFirstAndHandlesOverlap) {
    char buf[8] = "abcdef";
    // Source first: five bytes move one place right over themselves, turning "abcdef" into
    // "aabcde".
    mem_copy(buf, buf + 1, 5);
    EXPECT_STREQ(buf, "aabcde");
    mem_copy(nullptr, buf, 3);
    // A null pointer or a negative count does nothing.
    mem_copy(buf, buf, -1);
    EXPECT_STREQ(buf, "aabcde");
}

TEST(Random, SeedZeroGivesTheKnownSequence) {
    random_seed(0);
    const uint32_t expected[] = {139, 200, 169, 96, 60, 159, 163, 107};
    for (uint32_t e : expected) EXPECT_EQ(random_number(255), e);
}

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    random_seed(12345);
    uint32_t first[20];
    // -1 asks for the full 32-bit range.
    for (uint32_t &v : first) v = random_number(-1);
    random_seed(12345);
    for (uint32_t v : first) EXPECT_EQ(random_number(-1), v);
    for (int i = 0; i < 2000; i++) EXPECT_LE(random_number(6), 6u);
    for (int i = 0; i < 100; i++) EXPECT_EQ(random_number(0), 0u);
}

TEST(Random, BoundScalesTheFullWord) {
    random_seed(7);
    uint32_t full = random_number(-1);
    random_seed(7);
    // A bound scales the full word instead of taking a remainder: bound 255 gives its top 8 bits,
    // and bound 0xFFFFFFFF gives the word itself.
    EXPECT_EQ(random_number(255), full >> 24);
    random_seed(7);
    EXPECT_EQ(random_number(0xFFFFFFFFLL), full);
}

TEST(Memory, DelayWaitsAtLeastTheTime) {
    // Lower bound only: the machine may be slow, never fast.
    auto start = std::chrono::steady_clock::now();
    delay_ms(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    delay_ms(-3); // returns at once
}

} // namespace
