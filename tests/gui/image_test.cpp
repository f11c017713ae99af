// Image readers and decoders: every colour layout lands as B G R A rows with the right depth,
// and damaged data is refused without a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>

#include "gfx/image.h"
#include "tests/support/image_fixtures.h"

namespace {

// Channel values of one decoded pixel, listed in memory order. They are held as ints so that
// EXPECT_NEAR can apply a tolerance and expected values built with arithmetic need no casts.
struct Bgra {
    int b, g, r, a;
};

// Assumes tightly packed rows of 4 bytes per pixel with no padding, so the offset is (y * width +
// x) * 4. For example, x=2, y=1 in a width-5 image starts at byte 28. The size_t cast keeps the
// product out of int range, and nothing checks bounds, so callers must stay inside width and
// height.
Bgra pixel(const ImageData &img, int x, int y) {
    const uint8_t *p = img.pixels + ((size_t)y * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Colour channels may differ by up to tolerance, which the lossy JPEG tests rely on. Alpha must
// match exactly in every case, and each message carries the coordinates because callers check many
// pixels in loops.
void expect_pixel(const ImageData &img, int x, int y, Bgra want, int tolerance = 0) {
    Bgra got = pixel(img, x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
    EXPECT_EQ(got.a, want.a) << "alpha at " << x << "," << y;
}

// Every test starts with a fresh registry holding the PNG and JPEG decoders and shuts it down
// afterwards. Image numbers and decoders therefore never carry over between tests, and bitmap and
// icon files are caught here without any enable call.
class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        image_init();
        image_enable_png();
        image_enable_jpeg();
    }
    void TearDown() override { image_shutdown(); }
};

// ---- PNG colour layouts -------------------------------------------------------------------------

// Samples for a w x h image from a function of (x, y, channel).
std::vector<uint8_t> samples(int w, int h, int channels, int bytes_per_sample,
                             const std::function<int(int, int, int)> &value) {
    // Writes samples in row-major, pixel-interleaved order, with 2-byte samples written high byte
    // first. For example, 0x1234 gives 0x12 and then 0x34. At one byte per sample, values above
    // 255 are cut to their low byte by the cast.
    std::vector<uint8_t> out;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < channels; c++) {
                int v = value(x, y, c);
                if (bytes_per_sample == 2) out.push_back((uint8_t)(v >> 8));
                out.push_back((uint8_t)v);
            }
    return out;
}

// One layout: the spec handed to make_png, the depth image_depth must report, and the expected
// BGRA value at each (x, y).
struct PngCase {
    const char *name;
    PngSpec desc;
    int depth;                          // 24 or 32
    std::function<Bgra(int, int)> want; // expected pixel
};

std::vector<PngCase> png_cases() {
    std::vector<PngCase> cases;
    // Red grows with x, green grows with y and blue stays at 200. The expected pixel swaps these
    // into B G R order with opaque alpha. For example, (3, 2) has samples 120, 80, 200 and is
    // expected as Bgra{200, 80, 120, 255}.
    auto rgb = [](int x, int y, int c) { return c == 0 ? x * 40 : c == 1 ? y * 40 : 200; };
    cases.push_back({"rgb8",
                     {5, 4, PNG_COLOR_TYPE_RGB, 8, 0, samples(5, 4, 3, 1, rgb), {}, {}, 0, 0, 0, 0},
                     24,
                     [](int x, int y) {
                         return Bgra{200, y * 40, x * 40, 255};
                     }});
    // Alpha falls by 50 per column, from 255 at x=0 down to 55 at x=4, and must arrive unchanged,
    // which gives depth 32.
    auto rgba = [](int x, int y, int c) {
        return c == 3 ? 255 - x * 50 : c == 0 ? 10 : c == 1 ? y * 30 : 90;
    };
    cases.push_back(
        {"rgba8",
         {5, 4, PNG_COLOR_TYPE_RGBA, 8, 0, samples(5, 4, 4, 1, rgba), {}, {}, 0, 0, 0, 0},
         32,
         [](int x, int y) {
             return Bgra{90, y * 30, 10, 255 - x * 50};
         }});
    // The 16-bit samples are expected to come out as 8 bits, which for these values equals the
    // high byte. So 0xFF00 becomes red 0xFF, x*0x1000 becomes green x*0x10, 0x1234 becomes blue
    // 0x12 and 0x8000 becomes alpha 0x80.
    auto rgba16 = [](int x, int, int c) {
        return c == 3 ? 0x8000 : c == 0 ? 0xFF00 : c == 1 ? x * 0x1000 : 0x1234;
    };
    cases.push_back(
        {"rgba16",
         {4, 2, PNG_COLOR_TYPE_RGBA, 16, 0, samples(4, 2, 4, 2, rgba16), {}, {}, 0, 0, 0, 0},
         32,
         [](int x, int) {
             return Bgra{0x12, x * 0x10, 0xFF, 0x80};
         }});
    // Palette with a transparency entry: expanded to RGB, the transparency dropped.
    PngSpec pal = {3,
                   2,
                   PNG_COLOR_TYPE_PALETTE,
                   8,
                   0,
                   {0, 1, 2, 2, 1, 0},
                   {255, 0, 0, 0, 255, 0, 0, 0, 255},
                   {0, 128},
                   0,
                   0,
                   0,
                   0};
    // Row 0 holds indices 0, 1, 2 and row 1 holds 2, 1, 0, which gives i = x on row 0 and 2 - x on
    // row 1. Entries 0, 1 and 2 are red, green and blue. For example, (0, 1) gives i=2, blue,
    // which is Bgra{255, 0, 0, 255}. Alpha stays 255 even though the palette has transparency
    // entries.
    cases.push_back({"palette_trns", pal, 24, [](int x, int y) {
                         int i = y == 0 ? x : 2 - x;
                         return Bgra{i == 2 ? 255 : 0, i == 1 ? 255 : 0, i == 0 ? 255 : 0, 255};
                     }});
    // 1-bit grey: 8 pixels per byte, expanded to 0 / 255 in all three channels.
    cases.push_back({"grey1",
                     {8, 2, PNG_COLOR_TYPE_GRAY, 1, 0, {0xA5, 0x0F}, {}, {}, 0, 0, 0, 0},
                     24,
                     [](int x, int y) {
                         // Pixel x is bit 7 - x of its row's byte, taking the most significant bit
                         // first. For example, 0xA5 is 10100101, so x=0 is white and x=1 is black.
                         int bit = ((y == 0 ? 0xA5 : 0x0F) >> (7 - x)) & 1;
                         int v = bit ? 255 : 0;
                         return Bgra{v, v, v, 255};
                     }});
    // The high byte of x*0x2000 is x*0x20. For example, x=3 gives 0x6000 in, which is expected as
    // 0x60 in B, G and R.
    auto grey16 = [](int x, int, int) { return x * 0x2000; };
    cases.push_back(
        {"grey16",
         {4, 1, PNG_COLOR_TYPE_GRAY, 16, 0, samples(4, 1, 1, 2, grey16), {}, {}, 0, 0, 0, 0},
         24,
         [](int x, int) {
             return Bgra{x * 0x20, x * 0x20, x * 0x20, 255};
         }});
    // The grey sample 100 + x goes into all three colour channels and alpha is 50 * x. So the x=0
    // pixel is fully transparent but still keeps its grey value.
    auto grey_alpha = [](int x, int, int c) { return c == 0 ? 100 + x : 50 * x; };
    cases.push_back({"grey_alpha8",
                     {3,
                      1,
                      PNG_COLOR_TYPE_GRAY_ALPHA,
                      8,
                      0,
                      samples(3, 1, 2, 1, grey_alpha),
                      {},
                      {},
                      0,
                      0,
                      0,
                      0},
                     32,
                     [](int x, int) {
                         return Bgra{100 + x, 100 + x, 100 + x, 50 * x};
                     }});
    // Interlacing (the fifth spec field is 1) works on 8 x 8 blocks. A 17 x 13 image leaves
    // partial blocks at the right and bottom edges. Mixing x, y and c means a sample placed at the
    // wrong position or channel shows up as a mismatch.
    auto big = [](int x, int y, int c) { return (x * 7 + y * 3 + c * 50) & 255; };
    cases.push_back(
        {"rgb8_interlaced",
         {17, 13, PNG_COLOR_TYPE_RGB, 8, 1, samples(17, 13, 3, 1, big), {}, {}, 0, 0, 0, 0},
         24,
         [big](int x, int y) {
             // Recomputes the source samples through the captured lambda. Channel 2 becomes blue
             // and channel 0 becomes red.
             return Bgra{big(x, y, 2), big(x, y, 1), big(x, y, 0), 255};
         }});
    // An RGB colour key: no alpha channel comes out of it.
    cases.push_back({"rgb8_colour_key",
                     {2, 1, PNG_COLOR_TYPE_RGB, 8, 0, {1, 2, 3, 4, 5, 6}, {}, {}, 1, 1, 2, 3},
                     24,
                     [](int x, int) {
                         // The first pixel's samples 1, 2, 3 come back as Bgra{3, 2, 1, 255},
                         // which is opaque, and the depth stays 24.
                         return x == 0 ? Bgra{3, 2, 1, 255} : Bgra{6, 5, 4, 255};
                     }});
    return cases;
}

// Every case reuses image number 1. SCOPED_TRACE attaches the case name to any failure inside the
// loop.
TEST_F(ImageTest, PngLayoutsDecodeToBgraWithTheirDepth) {
    for (const PngCase &c : png_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = make_png(c.desc);
        ASSERT_FALSE(file.empty());
        intptr_t handle = image_catch(1, file.data(), file.size());
        ASSERT_NE(handle, 0);
        const ImageData *img = image_pixels(1);
        ASSERT_NE(img, nullptr);
        // The handle returned by image_catch is expected to be the address of the ImageData that
        // image_pixels gives for the same number.
        EXPECT_EQ(handle, (intptr_t)img);
        EXPECT_EQ(img->width, c.desc.width);
        EXPECT_EQ(img->height, c.desc.height);
        EXPECT_EQ(image_depth(1), c.depth);
        for (int y = 0; y < c.desc.height; y++)
            for (int x = 0; x < c.desc.width; x++) expect_pixel(*img, x, y, c.want(x, y));
    }
}

TEST_F(ImageTest, PngCheckReportsAlphaKindAndSize) {
    // A 7 x 3 grey-alpha image at 8 bits needs 7 * 3 * 2 = 42 samples, all set to 9 here. The
    // decoder is driven directly: check reads the size and returns 2 for this file, and decode
    // takes no file data, so it must follow check.
    PngSpec desc = {
        7, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, std::vector<uint8_t>(42, 9), {}, {}, 0, 0, 0, 0};
    std::vector<uint8_t> file = make_png(desc);
    int w = 0, h = 0;
    EXPECT_EQ(image_png_decoder()->check(file.data(), file.size(), &w, &h), 2);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    // A negative pitch writes the rows bottom-up.
    std::vector<uint8_t> rows(7 * 4 * 3, 0);
    // The buffer holds 3 rows of 28 bytes. The destination points at the last row (offset 56) with
    // a pitch of -28, so image row 0 lands there and image row 2 lands at rows[0], whose first
    // byte is a sample value of 9.
    ASSERT_EQ(image_png_decoder()->decode(rows.data() + 7 * 4 * 2, -7 * 4), 1);
    EXPECT_EQ(rows[0], 9);
}

// ---- JPEG ---------------------------------------------------------------------------------------

TEST_F(ImageTest, GreyJpegBecomesEqualChannels24Bit) {
    std::vector<uint8_t> grey(16 * 8);
    // Columns 0-7 are 40 and columns 8-15 are 200, since i % 16 is the column. Even quality 100 is
    // lossy, so the check allows 6 and samples x=1 and x=14, away from the step at column 8.
    for (size_t i = 0; i < grey.size(); i++) grey[i] = (uint8_t)(i % 16 < 8 ? 40 : 200);
    std::vector<uint8_t> file = make_jpeg(16, 8, 1, grey, 100);
    ASSERT_NE(image_catch(2, file.data(), file.size()), 0);
    const ImageData *img = image_pixels(2);
    EXPECT_EQ(img->depth, 24);
    for (int x : {1, 14}) {
        Bgra p = pixel(*img, x, 4);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
        EXPECT_NEAR(p.r, x < 8 ? 40 : 200, 6);
        EXPECT_EQ(p.a, 255);
    }
}

TEST_F(ImageTest, RgbJpegArrivesInBlueGreenRedOrder) {
    std::vector<uint8_t> rgb;
    // A single flat colour avoids edge artefacts. The tolerance of 4 absorbs the lossy round trip,
    // and the expected value lists the RGB input in reverse order.
    for (int i = 0; i < 16 * 16; i++) rgb.insert(rgb.end(), {230, 120, 20});
    std::vector<uint8_t> file = make_jpeg(16, 16, 3, rgb, 100);
    ASSERT_NE(image_catch(3, file.data(), file.size()), 0);
    expect_pixel(*image_pixels(3), 8, 8, Bgra{20, 120, 230, 255}, 4);
}

// ---- Bitmap and icon files ----------------------------------------------------------------------

TEST_F(ImageTest, BitmapLayoutsReadThroughTheirOwnHeaders) {
    // 24 bits, bottom-up: stored row 0 is the bottom row.
    std::vector<uint8_t> rows24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    // Each row is 2 pixels of 3 bytes padded to 8, with bytes stored as B, G, R. Stored row 0 is
    // image row 1, so (0, 0) reads 7, 8, 9 from stored row 1 and (1, 1) reads 4, 5, 6.
    std::vector<uint8_t> bmp = make_bmp(2, 2, 24, rows24, {}, 0);
    ASSERT_NE(image_catch(4, bmp.data(), bmp.size()), 0);
    expect_pixel(*image_pixels(4), 0, 0, Bgra{7, 8, 9, 255});
    expect_pixel(*image_pixels(4), 1, 1, Bgra{4, 5, 6, 255});
    // Top-down 8-bit with a palette.
    std::vector<uint8_t> palette = {10, 20, 30, 0, 40, 50, 60, 0};
    // Palette entries take 4 bytes each, and their fourth byte does not become alpha. Each row is
    // 2 index bytes plus padding. Top-down row 0 is {1, 0}, so (0, 0) gets entry 1 and (1, 0) gets
    // entry 0.
    std::vector<uint8_t> rows8 = {1, 0, 0, 0, 0, 1, 0, 0};
    bmp = make_bmp(2, 2, 8, rows8, palette, 1);
    ASSERT_NE(image_catch(4, bmp.data(), bmp.size()), 0);
    expect_pixel(*image_pixels(4), 0, 0, Bgra{40, 50, 60, 255});
    expect_pixel(*image_pixels(4), 1, 0, Bgra{10, 20, 30, 255});
    // 1 bit per pixel.
    bmp = make_bmp(3, 1, 1, {0xA0, 0, 0, 0}, {0, 0, 0, 0, 255, 255, 255, 0}, 0);
    ASSERT_NE(image_catch(4, bmp.data(), bmp.size()), 0);
    expect_pixel(*image_pixels(4), 0, 0, Bgra{255, 255, 255, 255});
    expect_pixel(*image_pixels(4), 1, 0, Bgra{0, 0, 0, 255});
    // 16 bits with 5-6-5 masks: pure red.
    bmp = make_bmp(1, 1, 16, {0x00, 0xF8, 0, 0}, {}, 0, 3, {0xF800, 0x07E0, 0x001F});
    ASSERT_NE(image_catch(4, bmp.data(), bmp.size()), 0);
    expect_pixel(*image_pixels(4), 0, 0, Bgra{0, 0, 255, 255});
    EXPECT_EQ(image_depth(4), 32);
}

TEST_F(ImageTest, IconWithMaskMakesMaskedPixelsTransparent) {
    // 2 x 2, 24 bits: colour rows (padded to 8 bytes), then the 1-bit mask rows (4 bytes each).
    std::vector<uint8_t> dib(40, 0);
    // A 40-byte header with width 2, height 4, 1 plane and 24 bits. The height counts the colour
    // rows plus the mask rows. Both sets of rows are bottom-up: mask row 0 (0x80) hides (0, 1) and
    // mask row 1 (0x40) hides (1, 0). Hidden pixels keep their colour but get alpha 0.
    dib[0] = 40, dib[4] = 2, dib[8] = 4, dib[12] = 1, dib[14] = 24;
    std::vector<uint8_t> colour = {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4, 4, 4, 0, 0};
    std::vector<uint8_t> mask = {0x80, 0, 0, 0, 0x40, 0, 0, 0}; // bottom-left, top-right hidden
    dib.insert(dib.end(), colour.begin(), colour.end());
    dib.insert(dib.end(), mask.begin(), mask.end());
    std::vector<uint8_t> ico = make_ico(2, 2, 24, dib);
    ASSERT_NE(image_catch(5, ico.data(), ico.size()), 0);
    const ImageData *img = image_pixels(5);
    EXPECT_EQ(img->depth, 32);
    expect_pixel(*img, 0, 0, Bgra{3, 3, 3, 255});
    expect_pixel(*img, 1, 0, Bgra{4, 4, 4, 0});
    expect_pixel(*img, 0, 1, Bgra{1, 1, 1, 0});
}

TEST_F(ImageTest, IconHoldingPngIsDecoded) {
    // 12 bytes is 2 x 2 x 3 samples of 77. The icon's image data is a complete PNG, which the
    // fixture's PNG decoder handles.
    PngSpec desc = {2, 2, PNG_COLOR_TYPE_RGB, 8, 0, std::vector<uint8_t>(12, 77), {}, {}, 0, 0,
                    0, 0};
    std::vector<uint8_t> ico = make_ico(2, 2, 32, make_png(desc));
    ASSERT_NE(image_catch(6, ico.data(), ico.size()), 0);
    expect_pixel(*image_pixels(6), 1, 1, Bgra{77, 77, 77, 255});
}

// ---- Damaged data -------------------------------------------------------------------------------

TEST_F(ImageTest, DamagedDataFailsAndLeavesTheNumberFree) {
    // Each damaged input is caught into number 7. It must return 0, leave no handle under 7 and
    // set a non-empty error text.
    PngSpec desc = {
        16, 16, PNG_COLOR_TYPE_RGB, 8, 0, std::vector<uint8_t>(16 * 16 * 3, 5), {}, {}, 0, 0, 0, 0};
    std::vector<uint8_t> png = make_png(desc);
    std::vector<uint8_t> png_cut(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> png_bad_crc = png;
    png_bad_crc[29] ^= 0xFF; // inside IHDR: its checksum no longer matches
    std::vector<uint8_t> png_huge = png;
    png_huge[16] = 0x7F; // width far beyond any sane limit (the checksum is wrong as well)
    std::vector<uint8_t> jpeg = make_jpeg(8, 8, 1, std::vector<uint8_t>(64, 1), 90);
    std::vector<uint8_t> jpeg_header_only(jpeg.begin(), jpeg.begin() + 20);
    // Begins with the JPEG start-of-image marker, so only the bytes after it can be rejected.
    std::vector<uint8_t> jpeg_garbage = {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A};
    std::vector<uint8_t> bmp = make_bmp(4, 4, 24, std::vector<uint8_t>(48, 1), {}, 0);
    std::vector<uint8_t> bmp_cut(bmp.begin(), bmp.end() - 10);
    // Run-length coding (RLE8) is only valid at 8 bits per pixel.
    std::vector<uint8_t> bmp_rle = make_bmp(4, 4, 24, std::vector<uint8_t>(48, 0), {}, 0, 1);
    std::vector<uint8_t> bmp_huge = bmp;
    // The 14-byte file header and the 4-byte header size put the width at offset 18,
    // little-endian. Byte 21 is its top byte, so the width 4 becomes 0x40000004.
    bmp_huge[18 + 3] = 0x40; // width 0x40000004
    std::vector<uint8_t> ico_cut = make_ico(16, 16, 32, std::vector<uint8_t>(100, 0));
    // Only the first 40 bytes of the file are kept, which cuts into the 100 bytes of image data.
    ico_cut.resize(40);
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    const std::vector<uint8_t> *cases[] = {
        &png_cut, &png_bad_crc, &png_huge, &jpeg_header_only, &jpeg_garbage,
        &bmp_cut, &bmp_rle,     &bmp_huge, &ico_cut,          &text};
    int index = 0;
    for (const std::vector<uint8_t> *data : cases) {
        // The index names the failing position in cases.
        SCOPED_TRACE(index++);
        EXPECT_EQ(image_catch(7, data->data(), data->size()), 0);
        EXPECT_EQ(image_handle(7), 0);
        EXPECT_STRNE(image_last_error(), "");
    }
    // A null pointer or a zero size must also be refused.
    EXPECT_EQ(image_catch(7, nullptr, 100), 0);
    EXPECT_EQ(image_catch(7, png.data(), 0), 0);
}

TEST_F(ImageTest, TruncatedJpegNeverAborts) {
    std::vector<uint8_t> pixels(32 * 32 * 3, 99);
    std::vector<uint8_t> jpeg = make_jpeg(32, 32, 3, pixels, 90);
    // Tries every seventh cut length starting at 2. Each prefix must either fail and leave nothing
    // under number 8 or give the full 32-pixel width, and it must never end the process.
    for (size_t cut = 2; cut < jpeg.size(); cut += 7) {
        std::vector<uint8_t> part(jpeg.begin(), jpeg.begin() + cut);
        // Either refused, or the whole image with the missing part filled in by the decoder.
        if (image_catch(8, part.data(), part.size()))
            EXPECT_EQ(image_width(8), 32);
        else
            EXPECT_EQ(image_handle(8), 0);
    }
}

// ---- Objects --------------------------------------------------------------------------------

TEST_F(ImageTest, StaticNumberIsReplacedAndDynamicHandlesWork) {
    std::vector<uint8_t> a = make_bmp(1, 1, 24, {1, 2, 3, 0}, {}, 0);
    // The 3 x 2 image has rows of 9 bytes padded to 12, which makes 24 bytes. Catching it into
    // static number 0 replaces the 1 x 1 image, so the width becomes 3.
    std::vector<uint8_t> b = make_bmp(3, 2, 24, std::vector<uint8_t>(24, 0), {}, 0);
    ASSERT_NE(image_catch(0, a.data(), a.size()), 0);
    ASSERT_NE(image_catch(0, b.data(), b.size()), 0);
    EXPECT_EQ(image_width(0), 3);
    // A DYNAMIC_NUMBER catch returns a handle that the query functions accept as a number. Once
    // that handle is freed, queries answer -1.
    intptr_t dyn = image_catch(DYNAMIC_NUMBER, a.data(), a.size());
    ASSERT_NE(dyn, 0);
    EXPECT_EQ(image_width(dyn), 1);
    EXPECT_NE(image_handle(dyn), 0);
    image_free(dyn);
    EXPECT_EQ(image_width(dyn), -1);
    image_free(0);
    EXPECT_EQ(image_handle(0), 0);
    EXPECT_EQ(image_height(0), -1);
}

TEST_F(ImageTest, WithoutRegisteredDecodersPngIsRefused) {
    image_shutdown();
    // After the restart no decoder is registered, so the PNG is refused. Enabling twice must still
    // leave the PNG decoder working.
    image_init(); // empty registry
    PngSpec desc = {1, 1, PNG_COLOR_TYPE_RGB, 8, 0, {1, 2, 3}, {}, {}, 0, 0, 0, 0};
    std::vector<uint8_t> png = make_png(desc);
    EXPECT_EQ(image_catch(0, png.data(), png.size()), 0);
    image_enable_png();
    image_enable_png(); // registered once
    EXPECT_NE(image_catch(0, png.data(), png.size()), 0);
}

} // namespace
