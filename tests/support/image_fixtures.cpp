// Image files made in memory for the decoder tests.
#include "tests/support/image_fixtures.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

// ---- PNG --------------------------------------------------------------------------------------

static void png_to_vector(png_structp png, png_bytep data, png_size_t length) {
    auto *out = (std::vector<uint8_t> *)png_get_io_ptr(png);
    out->insert(out->end(), data, data + length);
}

// Output goes straight into memory, so there is nothing to flush, but libpng still needs a
// callback to call.
static void png_no_flush(png_structp) {}

static int png_channels(int colour_type) {
    switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

std::vector<uint8_t> make_png(const PngSpec &s) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error jumps back here, and the caller gets an empty vector with any partial
    // output dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, png_to_vector, png_no_flush);
    // The spec's values go through unchecked, so a bad depth and colour type pair surfaces as an
    // empty result through the setjmp above.
    png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The entry count is the byte count divided by 3, so 7 palette bytes give 2 entries and the
    // last byte is ignored.
    if (!s.palette.empty())
        png_set_PLTE(png, info, (png_colorp)s.palette.data(), (int)s.palette.size() / 3);
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), (int)s.trns.size(), nullptr);
    // The zeroed struct leaves the index field at 0. Grey images take key_r as their key, since
    // gray is copied from it.
    if (s.trns_key) {
        png_color_16 key;
        std::memset(&key, 0, sizeof key);
        key.red = s.key_r, key.green = s.key_g, key.blue = s.key_b, key.gray = s.key_r;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // The header chunks must go out before any row is written.
    png_write_info(png, info);
    // Bits per row are rounded up to whole bytes. Width 3 at 1-bit grey gives (3 + 7) / 8 = 1
    // byte, and width 2 of 16-bit RGB gives (96 + 7) / 8 = 12.
    size_t row_bytes = ((size_t)s.width * png_channels(s.colour_type) * s.bit_depth + 7) / 8;
    std::vector<png_bytep> rows;
    // Each row pointer points into samples, which must hold height times row_bytes bytes, with
    // rows tightly packed.
    for (int y = 0; y < s.height; y++) rows.push_back((png_bytep)&s.samples[y * row_bytes]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- JPEG -------------------------------------------------------------------------------------

std::vector<uint8_t> make_jpeg(int w, int h, int components, const std::vector<uint8_t> &pixels,
                               int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // With libjpeg's standard error manager, a compression error exits the process instead of
    // returning to the caller.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    // Any count other than 1 or 4 is treated as RGB.
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults bases its choices on in_color_space, so that field must be set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline. Row 2 of a 4-pixel-wide RGB image starts at
    // byte 2 * 4 * 3 = 24.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = (JSAMPROW)&pixels[(size_t)c.next_scanline * w * components];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the compressor is destroyed and the buffer freed.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

// ---- Bitmaps and icons ------------------------------------------------------------------------

static void put16(std::vector<uint8_t> &f, size_t at, uint32_t v) {
    // Bitmap and icon fields are little-endian, so the low byte is stored first.
    f[at] = (uint8_t)v, f[at + 1] = (uint8_t)(v >> 8);
}

static void put32(std::vector<uint8_t> &f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = (uint8_t)(v >> (8 * i));
}

// A 40-byte info header followed by masks (if any) and the palette.
static std::vector<uint8_t> info_header(int w, int h, int bpp, const std::vector<uint8_t> &palette,
                                        uint32_t compression, const std::vector<uint32_t> &masks) {
    // Masks directly follow the 40-byte header, so three masks put the palette at byte 52.
    std::vector<uint8_t> f(40 + masks.size() * 4, 0);
    // The header size field stays 40 even when masks follow.
    put32(f, 0, 40);
    put32(f, 4, (uint32_t)w);
    // A negative top-down height is stored as its two's-complement bit pattern.
    put32(f, 8, (uint32_t)h);
    put16(f, 12, 1);
    put16(f, 14, (uint32_t)bpp);
    put32(f, 16, compression);
    // The colours-used field is the palette byte count over 4, one quad per colour. Image size,
    // resolution and important colours stay zero.
    put32(f, 32, (uint32_t)(palette.size() / 4));
    for (size_t i = 0; i < masks.size(); i++) put32(f, 40 + 4 * i, masks[i]);
    f.insert(f.end(), palette.begin(), palette.end());
    return f;
}

std::vector<uint8_t> make_bmp(int w, int h, int bpp, const std::vector<uint8_t> &rows,
                              const std::vector<uint8_t> &palette, int top_down,
                              uint32_t compression, const std::vector<uint32_t> &masks) {
    std::vector<uint8_t> info = info_header(w, top_down ? -h : h, bpp, palette, compression, masks);
    std::vector<uint8_t> f;
    f.reserve(14 + info.size() + rows.size());
    // The 14-byte file header is zero-filled first, and its offset and size fields are patched
    // once the lengths are known.
    f.resize(14, 0);
    f[0] = 'B', f[1] = 'M';
    f.insert(f.end(), info.begin(), info.end());
    // The pixel data offset is the header length so far. A 40-byte header with a two-colour
    // palette gives 14 + 40 + 8 = 62.
    put32(f, 10, (uint32_t)f.size());
    f.insert(f.end(), rows.begin(), rows.end());
    // Written after the rows are appended, so it holds the total file length.
    put32(f, 2, (uint32_t)f.size());
    return f;
}

std::vector<uint8_t> make_ico(int w, int h, int bpp, const std::vector<uint8_t> &image) {
    // A 6-byte directory header and one 16-byte entry, followed by the image.
    std::vector<uint8_t> f(6 + 16, 0);
    put16(f, 2, 1);
    put16(f, 4, 1);
    // Width and height keep only their low byte, so 256 is stored as 0.
    f[6] = (uint8_t)w, f[7] = (uint8_t)h;
    put16(f, 6 + 4, 1);
    put16(f, 6 + 6, (uint32_t)bpp);
    put32(f, 6 + 8, (uint32_t)image.size());
    // The image starts right after the single entry, at 6 + 16 = 22.
    put32(f, 6 + 12, 22);
    f.insert(f.end(), image.begin(), image.end());
    return f;
}
