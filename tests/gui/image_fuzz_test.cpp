// The image fuzz entry over deterministic mutations of small valid files of every format:
// every input comes back without a crash and with a sane pixel count.
#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <vector>

#include "gfx/image.h"
#include "tests/support/image_fixtures.h"
#include "tests/gui/image_fuzz_target.h"
#include "tests/support/mutations.h"

namespace {

// Builds one small valid file for each reader: an RGBA PNG, a 4-bit palette PNG, a greyscale JPEG,
// an 8-bit palette bitmap and a 32-bit icon.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    PngSpec rgba = {
        9, 7, PNG_COLOR_TYPE_RGBA, 8, 1, std::vector<uint8_t>(9 * 7 * 4, 0x5A), {}, {}, 0, 0, 0, 0};
    out.push_back(make_png(rgba));
    PngSpec pal = {5,
                   3,
                   PNG_COLOR_TYPE_PALETTE,
                   4,
                   0,
                   std::vector<uint8_t>(9, 0x12),
                   {1, 2, 3, 4, 5, 6, 7, 8, 9},
                   {0},
                   0,
                   0,
                   0,
                   0};
    out.push_back(make_png(pal));
    std::vector<uint8_t> grey(24 * 16, 0x80);
    out.push_back(make_jpeg(24, 16, 1, grey, 80));
    std::vector<uint8_t> rows(4 * 3, 0x33);
    // Three rows of 3 palette bytes, each padded to 4, with two B G R 0 palette entries.
    out.push_back(make_bmp(3, 3, 8, rows, {1, 2, 3, 0, 4, 5, 6, 0}, 0));
    std::vector<uint8_t> dib(40, 0);
    // The height field holds 4 for a 2-row icon, since an icon image counts its colour rows and
    // mask rows together.
    dib[0] = 40, dib[4] = 2, dib[8] = 4, dib[12] = 1, dib[14] = 32;
    // Appends 16 bytes of 2 x 2 32-bit pixels, then 8 bytes of mask rows.
    dib.resize(40 + 16 + 8, 0x44);
    out.push_back(make_ico(2, 2, 32, dib));
    return out;
}

TEST(ImageFuzzReplay, MutatedImagesNeverCrashTheReaders) {
    // A fixed seed replays the same mutations on every run.
    std::mt19937 rng(20240611);
    for (const std::vector<uint8_t> &seed : seeds()) {
        // Each seed must decode first, so mutations start from a readable file.
        ASSERT_GT(image_fuzz_one(seed.data(), seed.size()), 0) << "seed " << seed.size();
        for (int i = 0; i < 600; i++) {
            std::vector<uint8_t> d = seed;
            mutate_bytes(&d, rng, 4);
            // A mutated input may be refused (0), but must never report more than
            // IMAGE_MAX_PIXELS.
            EXPECT_LE(image_fuzz_one(d.data(), d.size()), IMAGE_MAX_PIXELS) << "input " << i;
        }
    }
}

} // namespace
