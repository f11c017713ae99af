// Bitmap variants beyond the plain layouts: run-length coded rows (RLE8, RLE4), alpha masks of
// the larger headers, the alpha bytes of plain 32-bit pixels, and what image_keep_transparency,
// image_measure, image_read_icon_image and CMYK JPEGs add.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>

#include "gfx/image.h"
#include "tests/support/image_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ImageVariantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        image_init();
        image_enable_png();
        image_enable_jpeg();
    }
    void TearDown() override { image_shutdown(); }
};

// B G R A of one pixel, packed as 0xAARRGGBB for short expectations.
uint32_t argb(const ImageData &img, int x, int y) {
    const uint8_t *p = img.pixels + ((size_t)y * img.width + x) * 4;
    return (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

// Four palette colours (B G R 0): index i is red 10 * (i + 1), so a pixel shows its index.
const Bytes kPalette = {0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0};
uint32_t colour(int index) {
    return 0xFF000000u | (uint32_t)(10 * (index + 1)) << 16;
}
const uint32_t kHole = 0; // a pixel the run-length stream never reached: transparent black

// ---- Run-length rows ----------------------------------------------------------------------------

struct RleCase {
    const char *name;
    int bpp; // 8 (RLE8) or 4 (RLE4)
    int width, height;
    Bytes stream;
    std::vector<uint32_t> want; // top row first; colour(i) or kHole
};

std::vector<RleCase> rle_cases() {
    uint32_t c0 = colour(0), c1 = colour(1), c2 = colour(2), c3 = colour(3);
    return {
        // Bottom row: run of 3 x index 1, then index 2; end of line; top row: literal 2, 1, 3
        // (odd count, padded to a 16-bit boundary); end of bitmap.
        {"rle8 runs and literals",
         8,
         4,
         2,
         {3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 3, 0, 0, 1},
         {c2, c1, c3, kHole, c1, c1, c1, c2}},
        // After one pixel a delta moves 1 right and 1 up: the skipped pixels stay holes.
        {"rle8 delta",
         8,
         3,
         2,
         {1, 3, 0, 2, 1, 1, 1, 0, 0, 1},
         {kHole, kHole, c0, c3, kHole, kHole}},
        // RLE4: a run alternates the two nibbles; a literal of 3 nibbles takes 2 bytes.
        {"rle4 runs and literals",
         4,
         4,
         2,
         {4, 0x12, 0, 0, 0, 3, 0x30, 0x20, 0, 1},
         {c3, c0, c2, kHole, c1, c2, c1, c2}},
        // A run wider than the row is clipped; the stream then ends without an end marker.
        {"run past the row end, stream cut short", 8, 2, 2, {5, 3}, {kHole, kHole, c3, c3}},
        // Index 9 lies outside the 4-entry palette: black, like the plain reader does.
        {"index beyond the palette", 8, 1, 1, {1, 9, 0, 1}, {0xFF000000u}},
    };
}

TEST_F(ImageVariantTest, RunLengthBitmapsDecode) {
    for (const RleCase &c : rle_cases()) {
        SCOPED_TRACE(c.name);
        Bytes bmp = make_bmp(c.width, c.height, c.bpp, c.stream, kPalette, 0, c.bpp == 8 ? 1 : 2);
        ASSERT_NE(image_catch(1, bmp.data(), bmp.size()), 0) << image_last_error();
        const ImageData *img = image_pixels(1);
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->height, c.height);
        EXPECT_EQ(img->depth, 32);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++)
                EXPECT_EQ(argb(*img, x, y), c.want[(size_t)y * c.width + x]) << x << "," << y;
    }
}

TEST_F(ImageVariantTest, RunLengthDataThatCannotBeReadIsRefused) {
    struct Case {
        const char *name;
        int bpp, top_down;
        uint32_t compression;
        const char *reason;
    } cases[] = {
        {"rle8 at 4 bits", 4, 0, 1, "wrong bit depth"},
        {"rle4 at 8 bits", 8, 0, 2, "wrong bit depth"},
        {"top-down rows", 8, 1, 1, "top-down"},
        {"unknown compression", 8, 0, 4, "unsupported compression"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bmp = make_bmp(2, 2, c.bpp, {2, 1, 0, 1}, kPalette, c.top_down, c.compression);
        ImageData img;
        EXPECT_EQ(image_read_bmp(bmp.data(), bmp.size(), &img), 0);
        EXPECT_NE(std::strstr(image_last_error(), c.reason), nullptr) << image_last_error();
    }
    // Every cut of a run-length file: refused or decoded, never read past the end.
    Bytes whole = make_bmp(4, 2, 8, rle_cases()[0].stream, kPalette, 0, 1);
    for (size_t cut = 0; cut < whole.size(); cut++) {
        Bytes part(whole.begin(), whole.begin() + (long)cut);
        ImageData img;
        if (image_read_bmp(part.data(), part.size(), &img)) {
            EXPECT_EQ(img.width, 4);
            image_data_free(&img);
        }
    }
}

// ---- Alpha --------------------------------------------------------------------------------------

// A 2 x 1 bitmap of 32 bits with a 124-byte header: bit-field masks, alpha mask at byte 52.
Bytes bmp_v5(uint32_t alpha_mask, const Bytes &pixels) {
    Bytes f(14 + 124 + pixels.size(), 0);
    auto put32 = [&f](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) f[at + i] = (uint8_t)(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(10, 14 + 124);
    put32(14, 124), put32(18, 2), put32(22, 1);
    f[26] = 1, f[28] = 32;
    put32(30, 3); // bit fields
    put32(14 + 40, 0xFF0000), put32(14 + 44, 0xFF00), put32(14 + 48, 0xFF);
    put32(14 + 52, alpha_mask);
    std::copy(pixels.begin(), pixels.end(), f.begin() + 14 + 124);
    put32(2, (uint32_t)f.size());
    return f;
}

TEST_F(ImageVariantTest, AlphaOfThirtyTwoBitBitmaps) {
    Bytes alpha_pixels = {1, 2, 3, 0x80, 4, 5, 6, 0};
    Bytes zero_alpha = {1, 2, 3, 0, 4, 5, 6, 0};
    struct Case {
        const char *name;
        int keep; // image_keep_transparency
        Bytes file;
        uint32_t left, right;
    } cases[] = {
        {"large header's alpha mask", 0, bmp_v5(0xFF000000u, alpha_pixels), 0x80030201u,
         0x00060504u},
        {"large header without alpha mask", 0, bmp_v5(0, alpha_pixels), 0xFF030201u, 0xFF060504u},
        {"plain pixels ignore their alpha bytes", 0, make_bmp(2, 1, 32, alpha_pixels, {}, 0),
         0xFF030201u, 0xFF060504u},
        {"plain pixels, transparency kept", 1, make_bmp(2, 1, 32, alpha_pixels, {}, 0), 0x80030201u,
         0x00060504u},
        {"plain pixels with all alpha bytes zero are opaque", 1,
         make_bmp(2, 1, 32, zero_alpha, {}, 0), 0xFF030201u, 0xFF060504u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        image_keep_transparency(c.keep);
        ImageData img;
        ASSERT_EQ(image_read_bmp(c.file.data(), c.file.size(), &img), 1) << image_last_error();
        EXPECT_EQ(argb(img, 0, 0), c.left);
        EXPECT_EQ(argb(img, 1, 0), c.right);
        image_data_free(&img);
    }
}

TEST_F(ImageVariantTest, PngTransparencyEntriesBecomeAlphaWhenKept) {
    PngSpec pal = {2, 1, PNG_COLOR_TYPE_PALETTE, 8, 0, {0, 1}, {255, 0, 0, 0, 0, 255}, {64}, 0, 0,
                   0, 0};
    PngSpec key = {2, 1, PNG_COLOR_TYPE_RGB, 8, 0, {1, 2, 3, 4, 5, 6}, {}, {}, 1, 1, 2, 3};
    struct Case {
        const char *name;
        PngSpec desc;
        int keep, depth;
        uint32_t left, right;
    } cases[] = {
        {"palette, dropped", pal, 0, 24, 0xFFFF0000u, 0xFF0000FFu},
        {"palette, kept", pal, 1, 32, 0x40FF0000u, 0xFF0000FFu},
        {"colour key, kept", key, 1, 32, 0x00010203u, 0xFF040506u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        image_keep_transparency(c.keep);
        Bytes png = make_png(c.desc);
        ImageData img;
        ASSERT_EQ(image_decode(png.data(), png.size(), &img), 1) << image_last_error();
        EXPECT_EQ(img.depth, c.depth);
        EXPECT_EQ(argb(img, 0, 0), c.left);
        EXPECT_EQ(argb(img, 1, 0), c.right);
        image_data_free(&img);
    }
    image_shutdown(); // resets the setting
    image_init();
    image_enable_png();
    Bytes png = make_png(pal);
    ImageData img;
    ASSERT_EQ(image_decode(png.data(), png.size(), &img), 1);
    EXPECT_EQ(img.depth, 24);
    image_data_free(&img);
}

// ---- CMYK JPEG, sizes, icon images --------------------------------------------------------------

TEST_F(ImageVariantTest, CmykJpegTurnsIntoRgb) {
    // Stored as inverted CMYK (each value 255 - ink): full cyan ink is (0, 255, 255, 255).
    Bytes cmyk;
    for (int i = 0; i < 16 * 8; i++) cmyk.insert(cmyk.end(), {0, 255, 255, 255});
    for (int i = 0; i < 16 * 8; i++) cmyk.insert(cmyk.end(), {255, 255, 255, 128});
    Bytes jpeg = make_jpeg(16, 16, 4, cmyk, 100);
    ImageData img;
    ASSERT_EQ(image_decode(jpeg.data(), jpeg.size(), &img), 1) << image_last_error();
    EXPECT_EQ(img.depth, 24);
    const uint8_t *top = img.pixels + (4 * 16 + 8) * 4, *bottom = img.pixels + (12 * 16 + 8) * 4;
    EXPECT_NEAR(top[2], 0, 6);      // red
    EXPECT_NEAR(top[1], 255, 6);    // green
    EXPECT_NEAR(top[0], 255, 6);    // blue
    EXPECT_NEAR(bottom[2], 128, 6); // grey from the black ink alone
    EXPECT_NEAR(bottom[0], 128, 6);
    EXPECT_EQ(top[3], 255);
    image_data_free(&img);
}

TEST_F(ImageVariantTest, MeasureReadsTheHeaderOnly) {
    Bytes rows(3 * 4 * 5, 0);
    Bytes bmp = make_bmp(3, 5, 24, rows, {}, 0);
    PngSpec desc = {7, 2, PNG_COLOR_TYPE_GRAY, 8, 0, Bytes(14, 9), {}, {}, 0, 0, 0, 0};
    Bytes png = make_png(desc);
    Bytes jpeg = make_jpeg(9, 4, 1, Bytes(36, 50), 90);
    struct Case {
        const char *name;
        Bytes file;
        int ok, width, height;
    } cases[] = {
        {"bitmap", bmp, 1, 3, 5},
        {"bitmap without its pixels", Bytes(bmp.begin(), bmp.begin() + 54), 1, 3, 5},
        {"png", png, 1, 7, 2},
        {"png cut after its header chunk", Bytes(png.begin(), png.begin() + 33), 0, -1, -1},
        {"jpeg", jpeg, 1, 9, 4},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, 0, -1, -1},
        {"bitmap with a bad header", Bytes(bmp.begin(), bmp.begin() + 20), 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int w = -1, h = -1;
        EXPECT_EQ(image_measure(c.file.data(), c.file.size(), &w, &h), c.ok);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    // The decoders are ready for the next image after a measure.
    ImageData img;
    ASSERT_EQ(image_decode(png.data(), png.size(), &img), 1);
    image_data_free(&img);
}

TEST_F(ImageVariantTest, IconImagesReadOnTheirOwn) {
    // 2 x 1 at 32 bits with alpha bytes: the alpha decides, not the mask.
    Bytes dib(40, 0);
    dib[0] = 40, dib[4] = 2, dib[8] = 2, dib[12] = 1, dib[14] = 32;
    Bytes with_alpha = dib;
    with_alpha.insert(with_alpha.end(), {1, 2, 3, 0x90, 4, 5, 6, 0, 0xC0, 0, 0, 0});
    // The same with all alpha bytes zero: the mask (first pixel set = transparent) decides.
    Bytes masked = dib;
    masked.insert(masked.end(), {1, 2, 3, 0, 4, 5, 6, 0, 0x80, 0, 0, 0});
    Bytes rle = dib;
    rle[14] = 8, rle[16] = 1;
    rle.resize(40 + 1024 + 8, 0);
    PngSpec desc = {3, 3, PNG_COLOR_TYPE_RGB, 8, 0, Bytes(27, 7), {}, {}, 0, 0, 0, 0};
    Bytes png = make_png(desc);
    struct Case {
        const char *name;
        Bytes file;
        int ok;
        uint32_t left, right;
    } cases[] = {
        {"alpha bytes", with_alpha, 1, 0x90030201u, 0x00060504u},
        {"mask", masked, 1, 0x00030201u, 0xFF060504u},
        {"png", png, 1, 0xFF070707u, 0xFF070707u},
        {"run-length colour rows", rle, 0, 0, 0},
        {"cut header", Bytes(dib.begin(), dib.begin() + 20), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageData img;
        ASSERT_EQ(image_read_icon_image(c.file.data(), c.file.size(), &img), c.ok)
            << image_last_error();
        if (!c.ok) continue;
        EXPECT_EQ(argb(img, 0, 0), c.left);
        EXPECT_EQ(argb(img, 1, 0), c.right);
        image_data_free(&img);
    }
}

} // namespace
