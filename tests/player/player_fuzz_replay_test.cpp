// The fuzz entry over many deterministic mutations of real inputs (an asset archive, bitmaps of
// several depths, a PNG, an icon image): every one must come back without a crash or a read
// outside the input (the sanitizer builds catch those).
#include <gtest/gtest.h>

#include <random>

#include "tests/player/game_fixture.h"
#include "tests/player/player_fuzz_target.h"
#include "tests/support/mutations.h"

namespace {

void mutate_all(const Bytes &seed, int rounds, unsigned salt) {
    std::mt19937 gen(salt);
    for (int i = 0; i < rounds; i++) {
        Bytes m = seed;
        mutate_once(&m, gen, {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 40, 0xFFFF, 16384});
        player_fuzz_one(m.data(), m.size());
    }
}

TEST(PlayerFuzzReplay, MutatedInputsNeverCrashTheReaders) {
    Bytes archive = fixture_zip({{"data/", {}},
                                 {"data/metallic03/66.png", fixture_png(6, 9)},
                                 {"data/Blur.hlsl", text_bytes("// shader source")}});
    EXPECT_EQ(player_fuzz_one(archive.data(), archive.size()), 4); // archive + 3 entries
    Bytes png = fixture_png(12, 7), bmp = fixture_bmp(9, 5);
    EXPECT_EQ(player_fuzz_one(png.data(), png.size()), 4); // info, image, icon image, kind
    EXPECT_EQ(player_fuzz_one(bmp.data(), bmp.size()), 3); // not an icon image
    // An icon image: the bitmap's info header and data with a doubled height and a mask.
    Bytes icon(bmp.begin() + 14, bmp.end());
    icon[8] = 10;
    icon.insert(icon.end(), 5 * 4, 0);
    EXPECT_EQ(player_fuzz_one(icon.data(), icon.size()), 1);
    unsigned salt = 1;
    for (const Bytes *seed : {&archive, &png, &bmp, &icon}) mutate_all(*seed, 1500, salt++);
}

} // namespace
