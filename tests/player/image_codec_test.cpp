// The engine's images through the toolkit's readers: PNG, JPEG, the BMP variants a logo may come
// in, icon DIBs, and damaged files of each kind, all arriving as RGBA.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/image_codec.h"
#include "engine/r3i.h"
#include "tests/player/game_fixture.h"
#include "tests/support/image_fixtures.h"

namespace {

void put16(Bytes &b, uint32_t v) {
    b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8));
}
void put32(Bytes &b, uint32_t v) {
    put16(b, v & 0xFFFF), put16(b, v >> 16);
}

// The colour every test image has at (x, y): easy to tell apart, exact in 8 bits.
uint32_t expected(int x, int y) {
    return (uint32_t)(x * 40) | (uint32_t)(y * 60) << 8 | 0x80u << 16;
}

// A BMP of `bits` (1, 4, 8 with a palette holding the test colours; 16, 24, 32 direct).
struct BmpSpec {
    int width = 3, height = 2, bits = 24;
    int top_down = 0;
    int compression = 0; // 0 BI_RGB, 3 BI_BITFIELDS (16-bit 565)
    int alpha = -1;      // 32 bits: alpha byte of every pixel (-1: x * 100)
};

int palette_index(int x, int y, int bits) {
    return (y * 3 + x) % (1 << bits);
}

// The desc's rows and palette (B G R 0 quads) in the shared bitmap writer.
Bytes make_bmp(const BmpSpec &s) {
    Bytes palette, rows;
    if (s.bits <= 8)
        for (int i = 0; i < (1 << s.bits); i++) {
            uint32_t c = expected(i % 3, i / 3 % 4);
            palette.insert(palette.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, 0});
        }
    int stride = (s.width * s.bits + 31) / 32 * 4;
    for (int row = 0; row < s.height; row++) {
        int y = s.top_down ? row : s.height - 1 - row;
        Bytes line((size_t)stride, 0);
        for (int x = 0; x < s.width; x++) {
            uint32_t c = expected(x, y);
            uint8_t r = c & 255, g = c >> 8 & 255, bl = c >> 16 & 255;
            if (s.bits <= 8) {
                int i = palette_index(x, y, s.bits), bit = x * s.bits;
                line[(size_t)bit / 8] |= (uint8_t)(i << (8 - s.bits - bit % 8));
            } else if (s.bits == 16) {
                uint16_t v = s.compression == 3
                                 ? (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | bl >> 3)
                                 : (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | bl >> 3);
                memcpy(&line[(size_t)x * 2], &v, 2);
            } else {
                int n = s.bits / 8;
                line[(size_t)x * n] = bl, line[(size_t)x * n + 1] = g, line[(size_t)x * n + 2] = r;
                if (n == 4) line[(size_t)x * 4 + 3] = (uint8_t)(s.alpha >= 0 ? s.alpha : x * 100);
            }
        }
        rows.insert(rows.end(), line.begin(), line.end());
    }
    std::vector<uint32_t> masks;
    if (s.compression == 3) masks = {0xF800, 0x07E0, 0x001F};
    return ::make_bmp(s.width, s.height, s.bits, rows, palette, s.top_down, (uint32_t)s.compression,
                      masks);
}

struct Decoded {
    uint8_t *rgba = nullptr;
    int width = 0, height = 0;
    ~Decoded() { free(rgba); }
    const uint8_t *at(int x, int y) const { return rgba + ((size_t)y * width + x) * 4; }
};

void decode(const Bytes &b, Decoded *d) {
    d->rgba = r3i_image_decode(b.data(), (int64_t)b.size(), &d->width, &d->height);
}

// Palette images show the palette colour of their index; direct ones the test colour.
uint32_t colour_of(const BmpSpec &s, int x, int y) {
    if (s.bits > 8) return expected(x, y);
    int i = palette_index(x, y, s.bits);
    return expected(i % 3, i / 3 % 4);
}

TEST(ImageCodec, BitmapVariantsDecodeToTheSamePicture) {
    BmpSpec specs[8];
    specs[0].bits = 24;
    specs[1].bits = 24, specs[1].top_down = 1;
    specs[2].bits = 8;
    specs[3].bits = 4, specs[3].width = 5;
    specs[4].bits = 1, specs[4].width = 9;
    specs[5].bits = 32, specs[5].alpha = 0; // unused alpha bytes: opaque
    specs[6].bits = 16, specs[6].compression = 3;
    specs[7].bits = 16;
    for (const BmpSpec &s : specs) {
        SCOPED_TRACE(testing::Message() << s.bits << " bits, top-down " << s.top_down
                                        << ", compression " << s.compression);
        Bytes bmp = make_bmp(s);
        Decoded d;
        decode(bmp, &d);
        ASSERT_NE(d.rgba, nullptr) << r3i_image_error();
        ASSERT_EQ(d.width, s.width);
        ASSERT_EQ(d.height, s.height);
        int tolerance = s.bits == 16 ? 8 : 0; // 5 or 6 bits a channel
        for (int y = 0; y < s.height; y++)
            for (int x = 0; x < s.width; x++) {
                uint32_t c = colour_of(s, x, y);
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(d.at(x, y)[k], (int)(c >> (8 * k) & 255), tolerance)
                        << x << "," << y;
                EXPECT_EQ(d.at(x, y)[3], 255);
            }
        int w = 0, h = 0;
        EXPECT_EQ(r3i_image_info(bmp.data(), (int64_t)bmp.size(), &w, &h), R3I_IMAGE_BMP);
        EXPECT_EQ(w * 1000 + h, s.width * 1000 + s.height);
    }
}

TEST(ImageCodec, ThirtyTwoBitAlphaIsKeptWhenUsed) {
    BmpSpec s;
    s.bits = 32;
    Bytes bmp = make_bmp(s);
    Decoded d;
    decode(bmp, &d);
    ASSERT_NE(d.rgba, nullptr);
    EXPECT_EQ(d.at(0, 0)[3], 0);
    EXPECT_EQ(d.at(2, 1)[3], 200);
}

TEST(ImageCodec, RunLengthBitmap) {
    // 4 x 2, 8 bits: row 0 (bottom) = run of 3 x index 1 then 1 x index 2; row 1 = literal 2,1,2.
    BmpSpec s;
    s.bits = 8, s.width = 4;
    Bytes b = make_bmp(s);
    size_t pixels = b.size() - 8;
    b.resize(pixels);
    const uint8_t stream[] = {3, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1};
    b.insert(b.end(), stream, stream + sizeof stream);
    uint32_t rle = 1;
    memcpy(&b[30], &rle, 4);
    Decoded d;
    decode(b, &d);
    ASSERT_NE(d.rgba, nullptr) << r3i_image_error();
    uint32_t c1 = expected(1, 0), c2 = expected(2, 0);
    EXPECT_EQ(d.at(0, 1)[0], (c1 & 255)); // bottom row is y = 1
    EXPECT_EQ(d.at(3, 1)[0], (c2 & 255));
    EXPECT_EQ(d.at(1, 0)[0], (c1 & 255));
    EXPECT_EQ(d.at(3, 0)[3], 0) << "a pixel the stream never reached stays transparent";
}

TEST(ImageCodec, DamagedBitmapsAreRefused) {
    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
        const char *message;
    } cases[] = {
        {"pixel offset past the end", 10, 100000, "pixel data truncated"},
        {"unknown header size", 14, 20, "unknown bitmap header"},
        {"zero width", 18, 0, "empty or negative image size"},
        {"enormous width", 18, 1000000, "too large"},
        {"odd bit depth", 28, 7, "bits per pixel"},
        {"unknown compression", 30, 9, "unsupported compression"},
        {"more rows than data", 22, 50, "pixel data truncated"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bmp = make_bmp(BmpSpec());
        if (c.at == 28)
            bmp[28] = (uint8_t)c.value, bmp[29] = 0;
        else
            memcpy(&bmp[c.at], &c.value, 4);
        Decoded d;
        decode(bmp, &d);
        EXPECT_EQ(d.rgba, nullptr);
        EXPECT_NE(std::string(r3i_image_error()).find(c.message), std::string::npos)
            << r3i_image_error();
    }
}

// A JPEG of one colour: (220, 30, 30), or grey 90.
Bytes make_jpeg(int width, int height, int grey) {
    Bytes pixels;
    for (int i = 0; i < width * height; i++) {
        if (grey)
            pixels.push_back(90);
        else
            pixels.insert(pixels.end(), {220, 30, 30});
    }
    return ::make_jpeg(width, height, grey ? 1 : 3, pixels, 95);
}

TEST(ImageCodec, PngAndJpeg) {
    struct Case {
        const char *what;
        Bytes bytes;
        int format, width, height;
        uint8_t r, g, b; // at (0, 0), within 6
    } cases[] = {
        {"PNG", fixture_png(40, 30), R3I_IMAGE_PNG, 40, 30, 0, 0, 160},
        {"JPEG colour", make_jpeg(33, 17, 0), R3I_IMAGE_JPEG, 33, 17, 220, 30, 30},
        {"JPEG grey", make_jpeg(16, 16, 1), R3I_IMAGE_JPEG, 16, 16, 90, 90, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        EXPECT_EQ(r3i_image_info(c.bytes.data(), (int64_t)c.bytes.size(), &w, &h), c.format);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        Decoded d;
        decode(c.bytes, &d);
        ASSERT_NE(d.rgba, nullptr) << r3i_image_error();
        EXPECT_EQ(d.width, c.width);
        EXPECT_NEAR(d.at(0, 0)[0], c.r, 6);
        EXPECT_NEAR(d.at(0, 0)[1], c.g, 6);
        EXPECT_NEAR(d.at(0, 0)[2], c.b, 6);
        EXPECT_EQ(d.at(0, 0)[3], 255);
    }
}

TEST(ImageCodec, EveryCutOfEachFormatIsHandled) {
    // Cut files must be refused or decoded partly, never read past their end (sanitizer builds).
    Bytes files[] = {make_bmp(BmpSpec()), fixture_png(20, 20), make_jpeg(20, 20, 0)};
    for (const Bytes &whole : files) {
        for (size_t cut = 0; cut < whole.size(); cut += 1 + cut / 16) {
            Bytes part(whole.begin(), whole.begin() + (long)cut);
            Decoded d;
            decode(part, &d);
            if (d.rgba) {
                EXPECT_GT(d.width, 0);
            }
        }
    }
    Bytes png = fixture_png(20, 20);
    png[png.size() / 2] ^= 0xFF; // inside the compressed data: the checksum no longer matches
    Decoded d;
    decode(png, &d);
    EXPECT_EQ(d.rgba, nullptr);
}

TEST(ImageCodec, IconImageWithMask) {
    // A 4 x 2 icon at 24 bits: colour rows, then the mask rows; mask bit set = transparent.
    Bytes b;
    put32(b, 40), put32(b, 4), put32(b, 4), put16(b, 1), put16(b, 24), put32(b, 0);
    for (int i = 0; i < 5; i++) put32(b, 0);
    for (int i = 0; i < 2 * 12; i++) b.push_back(0x7F);
    const uint8_t mask[8] = {0xA0, 0, 0, 0, 0x00, 0, 0, 0}; // bottom row: x = 0 and 2 transparent
    b.insert(b.end(), mask, mask + 8);
    int w = 0, h = 0;
    uint8_t *rgba = r3i_image_decode_icon(b.data(), (int64_t)b.size(), &w, &h);
    ASSERT_NE(rgba, nullptr) << r3i_image_error();
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    const uint8_t *bottom = rgba + 4 * 4;
    EXPECT_EQ(bottom[3], 0);
    EXPECT_EQ(bottom[4 + 3], 255);
    EXPECT_EQ(bottom[8 + 3], 0);
    EXPECT_EQ(rgba[3], 255);
    free(rgba);
    // A PNG image inside an icon decodes as a PNG.
    Bytes png = fixture_png(8, 8);
    rgba = r3i_image_decode_icon(png.data(), (int64_t)png.size(), &w, &h);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(w, 8);
    free(rgba);
}

} // namespace
