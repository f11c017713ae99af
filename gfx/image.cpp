// Image objects and the readers of bitmap and icon files; PNG and JPEG come through the decoder
// registry (image_png.cpp, image_jpeg.cpp).
#include "gfx/image.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "toolkit/byte_order.h"
#include "toolkit/memory.h"

// ---- Constants ------------------------------------------------------------------------------

#define IMAGE_GROWTH       16 // slots of the image table
#define BMP_FILE_HEADER    14 // "BM", size, reserved, pixel offset
#define DIB_CORE_HEADER    12 // the oldest info header (16-bit sizes)
#define DIB_INFO_HEADER    40 // the usual info header
#define DIB_V3_HEADER      56 // the first header that carries an alpha mask (at byte 52)
#define DIB_RGB            0  // uncompressed
#define DIB_RLE8           1  // run-length coded, 8 bits per pixel
#define DIB_RLE4           2  // run-length coded, 4 bits per pixel
#define DIB_BITFIELDS      3  // uncompressed with channel masks
#define DIB_ALPHABITFIELDS 6  // the same with an alpha mask
#define ICON_DIR_HEADER    6  // reserved, type, count
#define ICON_DIR_ENTRY     16 // one directory entry

// ---- Types ----------------------------------------------------------------------------------

struct ImageRecord {
    ImageData *data; // decoded pixels (non-zero while the image exists)
};

// The layout of a device-independent bitmap as found in bitmap and icon files.
struct DibLayout {
    int width;              // pixels
    int height;             // rows (positive)
    int top_down;           // 1 when the first stored row is the top one
    int bpp;                // 1, 2, 4, 8, 16, 24 or 32
    int compression;        // DIB_RGB, DIB_RLE8, DIB_RLE4, DIB_BITFIELDS or DIB_ALPHABITFIELDS
    uint32_t masks[4];      // red, green, blue, alpha masks (16 and 32 bits)
    const uint8_t *palette; // colour table, or nullptr
    int palette_entries;    // entries available
    int palette_stride;     // 4 (info header) or 3 (core header)
    const uint8_t *bits;    // first stored row
    size_t stride;          // bytes per stored row
};

// ---- Module state ---------------------------------------------------------------------------

static struct {
    int started;                                // image_init ran
    ObjectTable table;                          // image records
    std::vector<const ImageDecoder *> decoders; // registry in enabling order
    int keep_transparency;                      // image_keep_transparency setting
    char error[160];                            // reason of the last failure
} g_image;

// ---- Errors ---------------------------------------------------------------------------------

static int image_fail(const char *reason) {
    std::snprintf(g_image.error, sizeof g_image.error, "IMAGE: %s", reason);
    return 0;
}

const char *image_last_error() {
    return g_image.error;
}

// ---- Bounded reading ----------------------------------------------------------------------------

// 1 when [offset, offset + length) lies inside a buffer of `size` bytes.
static int in_bounds(size_t size, uint64_t offset, uint64_t length) {
    return offset <= size && length <= size - offset;
}

// ---- Pixel buffers --------------------------------------------------------------------------

// 1 when the size is acceptable; the pixel count fits IMAGE_MAX_PIXELS (and so int and size_t).
static int size_acceptable(int64_t width, int64_t height) {
    if (width < 1 || height < 1) return image_fail("empty or negative image size");
    if (width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return image_fail("image too large");
    if (width * height > IMAGE_MAX_PIXELS) return image_fail("image too large");
    return 1;
}

static int image_data_alloc(ImageData *out, int width, int height, int depth, int flags) {
    std::memset(out, 0, sizeof *out);
    if (!size_acceptable(width, height)) return 0;
    out->pixels = (uint8_t *)mem_alloc((int64_t)width * height * 4);
    if (!out->pixels) return image_fail("out of memory");
    out->width = width;
    out->height = height;
    out->depth = depth;
    out->flags = flags;
    return 1;
}

void image_data_free(ImageData *image) {
    if (!image) return;
    mem_free(image->pixels);
    std::memset(image, 0, sizeof *image);
}

// 1 when any pixel's alpha byte is not zero.
static int has_alpha(const ImageData *image) {
    size_t count = (size_t)image->width * image->height;
    for (size_t i = 0; i < count; i++)
        if (image->pixels[i * 4 + 3]) return 1;
    return 0;
}

static void make_opaque(ImageData *image) {
    size_t count = (size_t)image->width * image->height;
    for (size_t i = 0; i < count; i++) image->pixels[i * 4 + 3] = 255;
}

// ---- Device-independent bitmaps -------------------------------------------------------------

// Bytes of one stored row: rows are padded to a whole number of 32-bit words.
static size_t row_stride(int width, int bpp) {
    return (((size_t)width * (size_t)bpp + 31) / 32) * 4;
}

// Position of the lowest set bit and the width of the mask, for scaling a channel to 8 bits.
static void mask_shift(uint32_t mask, int *shift, int *bits) {
    *shift = 0;
    *bits = 0;
    if (!mask) return;
    while (!(mask & 1)) mask >>= 1, (*shift)++;
    while (mask & 1) mask >>= 1, (*bits)++;
}

static uint8_t mask_channel(uint32_t value, uint32_t mask) {
    int shift, bits;
    mask_shift(mask, &shift, &bits);
    if (!bits) return 0;
    uint32_t v = (value & mask) >> shift;
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return (uint8_t)((uint64_t)v * 255 / max);
}

// Reads the info header at `info` (bytes available: `avail`), fills the layout except the bits.
// `icon` halves the height (icons store colour and mask rows one after the other).
static int dib_parse_header(const uint8_t *info, size_t avail, int icon, DibLayout *dib) {
    std::memset(dib, 0, sizeof *dib);
    if (avail < 4) return image_fail("truncated bitmap header");
    uint32_t header = le_get32(info);
    int64_t width, height;
    uint32_t compression = DIB_RGB, colours_used = 0;
    if (header == DIB_CORE_HEADER) {
        if (avail < DIB_CORE_HEADER) return image_fail("truncated bitmap header");
        width = le_get16(info + 4);
        height = le_get16(info + 6);
        dib->bpp = (int)le_get16(info + 10);
        dib->palette_stride = 3;
    } else if (header >= DIB_INFO_HEADER && header <= 1024) {
        if (avail < header) return image_fail("truncated bitmap header");
        width = (int32_t)le_get32(info + 4);
        height = (int32_t)le_get32(info + 8);
        dib->bpp = (int)le_get16(info + 14);
        compression = le_get32(info + 16);
        colours_used = le_get32(info + 32);
        dib->palette_stride = 4;
    } else {
        return image_fail("unknown bitmap header");
    }
    if (icon) height /= 2;
    if (height < 0) {
        if (height == INT32_MIN) return image_fail("bad bitmap height");
        dib->top_down = 1;
        height = -height;
    }
    if (!size_acceptable(width, height)) return 0;
    dib->width = (int)width;
    dib->height = (int)height;
    int bpp = dib->bpp;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return image_fail("unsupported bits per pixel");
    // Default channel masks: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
    if (bpp == 16) {
        dib->masks[0] = 0x7C00, dib->masks[1] = 0x03E0, dib->masks[2] = 0x001F;
    } else if (bpp == 32) {
        dib->masks[0] = 0xFF0000, dib->masks[1] = 0xFF00, dib->masks[2] = 0xFF;
    }
    size_t palette_at = header;
    if (compression == DIB_BITFIELDS || compression == DIB_ALPHABITFIELDS) {
        if (bpp != 16 && bpp != 32) return image_fail("channel masks need 16 or 32 bits");
        int count = compression == DIB_ALPHABITFIELDS ? 4 : 3;
        // The masks follow a plain info header; larger headers carry them inside.
        size_t at = DIB_INFO_HEADER;
        if (!in_bounds(avail, at, (size_t)count * 4)) return image_fail("truncated masks");
        for (int i = 0; i < count; i++) dib->masks[i] = le_get32(info + at + 4 * i);
        if (count == 3 && header >= DIB_V3_HEADER) dib->masks[3] = le_get32(info + 52);
        if (header == DIB_INFO_HEADER) palette_at += (size_t)count * 4;
    } else if (compression == DIB_RLE8 || compression == DIB_RLE4) {
        if (bpp != (compression == DIB_RLE8 ? 8 : 4))
            return image_fail("run-length data of the wrong bit depth");
        if (dib->top_down) return image_fail("top-down run-length data");
    } else if (compression != DIB_RGB) {
        return image_fail("unsupported compression");
    } else if (bpp == 32 && g_image.keep_transparency) {
        dib->masks[3] = 0xFF000000u; // alpha bytes count unless all zero (dib_drop_unused_alpha)
    }
    dib->compression = (int)compression;
    if (bpp <= 8) {
        int64_t entries = colours_used ? colours_used : (1 << bpp);
        if (entries > 256) return image_fail("bad colour table size");
        int64_t stride = dib->palette_stride;
        int64_t fits = avail > palette_at ? (int64_t)(avail - palette_at) / stride : 0;
        dib->palette_entries = (int)(entries < fits ? entries : fits);
        dib->palette = info + palette_at;
        dib->bits = info + palette_at + (size_t)(entries * stride); // may be replaced by caller
    } else {
        dib->bits = info + palette_at;
    }
    dib->stride = row_stride(dib->width, bpp);
    return 1;
}

// One stored pixel of row `row` (as stored) at column x, as B G R A.
static void dib_pixel(const DibLayout *dib, const uint8_t *row, int x, uint8_t *bgra) {
    int bpp = dib->bpp;
    if (bpp <= 8) {
        int per_byte = 8 / bpp;
        int byte = row[x / per_byte];
        int shift = (per_byte - 1 - x % per_byte) * bpp;
        int index = (byte >> shift) & ((1 << bpp) - 1);
        if (index < dib->palette_entries) {
            const uint8_t *c = dib->palette + (size_t)index * dib->palette_stride;
            bgra[0] = c[0], bgra[1] = c[1], bgra[2] = c[2];
        } else {
            bgra[0] = bgra[1] = bgra[2] = 0;
        }
        bgra[3] = 255;
        return;
    }
    if (bpp == 24) {
        const uint8_t *p = row + (size_t)x * 3;
        bgra[0] = p[0], bgra[1] = p[1], bgra[2] = p[2], bgra[3] = 255;
        return;
    }
    uint32_t v = bpp == 16 ? le_get16(row + (size_t)x * 2) : le_get32(row + (size_t)x * 4);
    bgra[2] = mask_channel(v, dib->masks[0]);
    bgra[1] = mask_channel(v, dib->masks[1]);
    bgra[0] = mask_channel(v, dib->masks[2]);
    bgra[3] = dib->masks[3] ? mask_channel(v, dib->masks[3]) : 255;
}

// Copies the stored rows into `out` (top row first); the bits must have been bounds-checked.
static void dib_copy_pixels(const DibLayout *dib, ImageData *out) {
    for (int y = 0; y < dib->height; y++) {
        int stored = dib->top_down ? y : dib->height - 1 - y;
        const uint8_t *row = dib->bits + (size_t)stored * dib->stride;
        uint8_t *dest = out->pixels + (size_t)y * dib->width * 4;
        for (int x = 0; x < dib->width; x++) dib_pixel(dib, row, x, dest + (size_t)x * 4);
    }
}

// Sets the palette colour `index` at column x of row y counted from the bottom, when inside.
static void rle_put(const DibLayout *dib, ImageData *out, int x, int y, int index) {
    if (x >= dib->width || y >= dib->height) return;
    uint8_t *p = out->pixels + ((size_t)(dib->height - 1 - y) * dib->width + x) * 4;
    if (index < dib->palette_entries) {
        const uint8_t *c = dib->palette + (size_t)index * dib->palette_stride;
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    p[3] = 255;
}

// Run-length rows (RLE8 / RLE4) from `bits` to `end`, bottom row first. Pixels the stream never
// reaches stay transparent black; a stream cut short keeps what it drew.
static void dib_decode_rle(const DibLayout *dib, const uint8_t *bits, const uint8_t *end,
                           ImageData *out) {
    int four = dib->compression == DIB_RLE4;
    int64_t x = 0, y = 0;
    while (end - bits >= 2 && y < dib->height) {
        int count = bits[0], value = bits[1];
        bits += 2;
        if (count > 0) { // a run of one colour (two alternating ones for RLE4)
            for (int i = 0; i < count && x < dib->width; i++, x++)
                rle_put(dib, out, (int)x, (int)y,
                        four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) { // end of line
            x = 0, y++;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // move right and up
            if (end - bits < 2) return;
            x += bits[0], y += bits[1];
            bits += 2;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            int bytes = four ? (value + 1) / 2 : value;
            if (end - bits < bytes) return;
            for (int i = 0; i < value; i++, x++)
                if (x < dib->width)
                    rle_put(dib, out, (int)x, (int)y,
                            four ? ((i & 1) ? bits[i / 2] & 15 : bits[i / 2] >> 4) : bits[i]);
            bits += bytes + (bytes & 1);
        }
    }
}

// Plain 32-bit pixels whose alpha bytes are all 0 are opaque: old writers left them unused.
static void dib_drop_unused_alpha(const DibLayout *dib, ImageData *out) {
    if (dib->bpp != 32 || dib->compression != DIB_RGB || !dib->masks[3]) return;
    if (!has_alpha(out)) make_opaque(out);
}

// ---- Bitmap files ---------------------------------------------------------------------------

int image_read_bmp(const uint8_t *data, size_t size, ImageData *out) {
    std::memset(out, 0, sizeof *out);
    if (!data || size < BMP_FILE_HEADER + 4 || data[0] != 'B' || data[1] != 'M')
        return image_fail("not a bitmap file");
    DibLayout dib;
    if (!dib_parse_header(data + BMP_FILE_HEADER, size - BMP_FILE_HEADER, 0, &dib)) return 0;
    uint32_t offset = le_get32(data + 10);
    int rle = dib.compression == DIB_RLE8 || dib.compression == DIB_RLE4;
    if (!in_bounds(size, offset, rle ? 0 : (uint64_t)dib.stride * dib.height))
        return image_fail("bitmap pixel data truncated");
    dib.bits = data + offset;
    // The file keeps 32-bit pixels; an alpha channel is only trusted with an explicit mask
    // (or, with image_keep_transparency, when its bytes are not all zero).
    if (!image_data_alloc(out, dib.width, dib.height, 32, IMAGE_FROM_BMP)) return 0;
    if (rle)
        dib_decode_rle(&dib, dib.bits, data + size, out);
    else
        dib_copy_pixels(&dib, out);
    dib_drop_unused_alpha(&dib, out);
    g_image.error[0] = 0;
    return 1;
}

// The first registered decoder whose check accepts the data, with the size and kind (1 or 2)
// it read; nullptr when none does.
static const ImageDecoder *find_decoder(const uint8_t *data, size_t size, int *width, int *height,
                                        int *kind) {
    for (const ImageDecoder *d : g_image.decoders) {
        int w = 0, h = 0, k = d->check(data, size, &w, &h);
        if (!k) continue;
        *width = w, *height = h, *kind = k;
        return d;
    }
    return nullptr;
}

int image_measure(const uint8_t *data, size_t size, int *width, int *height) {
    int w = 0, h = 0;
    if (!data || !size) return image_fail("no image data");
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        DibLayout dib;
        if (size < BMP_FILE_HEADER + 4) return image_fail("not a bitmap file");
        if (!dib_parse_header(data + BMP_FILE_HEADER, size - BMP_FILE_HEADER, 0, &dib)) return 0;
        w = dib.width, h = dib.height;
    } else {
        image_init();
        int kind;
        const ImageDecoder *found = find_decoder(data, size, &w, &h, &kind);
        if (!found) return image_fail("no decoder accepts the data");
        found->decode(nullptr, 0); // lets the decoder drop what check kept
    }
    if (width) *width = w;
    if (height) *height = h;
    g_image.error[0] = 0;
    return 1;
}

static int decode_with(const ImageDecoder *d, int kind, int w, int h, ImageData *out);

// ---- Icon and cursor files ------------------------------------------------------------------

// Applies the 1-bit AND mask that follows the colour rows: a set bit is a transparent pixel.
static void icon_apply_mask(const DibLayout *dib, const uint8_t *mask, ImageData *out) {
    size_t stride = row_stride(dib->width, 1);
    for (int y = 0; y < dib->height; y++) {
        int stored = dib->top_down ? y : dib->height - 1 - y;
        const uint8_t *row = mask + (size_t)stored * stride;
        uint8_t *dest = out->pixels + (size_t)y * dib->width * 4;
        for (int x = 0; x < dib->width; x++)
            if (row[x / 8] & (0x80 >> (x % 8))) dest[(size_t)x * 4 + 3] = 0;
    }
}

// One icon image: a PNG stream or an info header with colour rows and a mask.
static int icon_read_entry(const uint8_t *data, size_t size, ImageData *out) {
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    if (!data) return image_fail("no image data");
    if (size >= 8 && std::memcmp(data, png_signature, 8) == 0) {
        const ImageDecoder *png = image_png_decoder();
        int w, h, kind = png->check(data, size, &w, &h);
        if (!kind) return image_fail("damaged icon image");
        if (!decode_with(png, kind, w, h, out)) return 0;
        out->depth = 32;
        out->flags = IMAGE_FROM_ICO;
        return 1;
    }
    DibLayout dib;
    if (!dib_parse_header(data, size, 1, &dib)) return 0;
    if (dib.compression == DIB_RLE8 || dib.compression == DIB_RLE4)
        return image_fail("compressed icon image");
    size_t mask_stride = row_stride(dib.width, 1);
    uint64_t colour_bytes = (uint64_t)dib.stride * dib.height;
    size_t bits_at = (size_t)(dib.bits - data);
    if (!in_bounds(size, bits_at, colour_bytes)) return image_fail("icon pixel data truncated");
    // A 32-bit icon keeps its alpha bytes; when they are all zero the mask decides instead.
    if (dib.bpp == 32 && dib.compression == DIB_RGB) dib.masks[3] = 0xFF000000u;
    if (!image_data_alloc(out, dib.width, dib.height, 32, IMAGE_FROM_ICO)) return 0;
    dib_copy_pixels(&dib, out);
    int alpha = dib.bpp == 32 && has_alpha(out);
    if (dib.bpp == 32 && !alpha) make_opaque(out);
    uint64_t mask_at = bits_at + colour_bytes;
    if (!alpha && in_bounds(size, mask_at, (uint64_t)mask_stride * dib.height))
        icon_apply_mask(&dib, data + mask_at, out);
    return 1;
}

// Picks the largest entry, then the deepest; returns its index or -1.
static int icon_pick_entry(const uint8_t *data, int count) {
    int best = -1;
    int64_t best_score = -1;
    for (int i = 0; i < count; i++) {
        const uint8_t *e = data + ICON_DIR_HEADER + (size_t)i * ICON_DIR_ENTRY;
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        int64_t score = (int64_t)w * h * 64 + (int)le_get16(e + 6);
        if (score > best_score) best_score = score, best = i;
    }
    return best;
}

int image_read_ico(const uint8_t *data, size_t size, ImageData *out) {
    std::memset(out, 0, sizeof *out);
    if (!data || size < ICON_DIR_HEADER) return image_fail("not an icon file");
    uint32_t type = le_get16(data + 2), count = le_get16(data + 4);
    if (le_get16(data) == 0 && (type == 1 || type == 2) && count > 0) {
        if (!in_bounds(size, ICON_DIR_HEADER, (uint64_t)count * ICON_DIR_ENTRY))
            return image_fail("icon directory truncated");
        int pick = icon_pick_entry(data, (int)count);
        const uint8_t *e = data + ICON_DIR_HEADER + (size_t)pick * ICON_DIR_ENTRY;
        uint32_t bytes = le_get32(e + 8), offset = le_get32(e + 12);
        if (!in_bounds(size, offset, bytes)) return image_fail("icon image truncated");
        if (!icon_read_entry(data + offset, bytes, out)) return 0;
        g_image.error[0] = 0;
        return 1;
    }
    // A bare icon resource: an info header whose height counts colour and mask rows.
    if (size >= DIB_INFO_HEADER && le_get32(data) == DIB_INFO_HEADER && le_get16(data + 12) == 1 &&
        (int32_t)le_get32(data + 8) > 0 && (int32_t)le_get32(data + 8) % 2 == 0 &&
        (int32_t)le_get32(data + 8) / 2 == (int32_t)le_get32(data + 4)) {
        if (!icon_read_entry(data, size, out)) return 0;
        g_image.error[0] = 0;
        return 1;
    }
    return image_fail("not an icon file");
}

int image_read_icon_image(const uint8_t *data, size_t size, ImageData *out) {
    std::memset(out, 0, sizeof *out);
    if (!icon_read_entry(data, size, out)) return 0;
    g_image.error[0] = 0;
    return 1;
}

// ---- Decoder registry -----------------------------------------------------------------------

void image_init() {
    if (g_image.started) return;
    object_table_init(&g_image.table, sizeof(ImageRecord), IMAGE_GROWTH, image_free);
    g_image.decoders.clear();
    g_image.started = 1;
}

void image_shutdown() {
    if (!g_image.started) return;
    object_table_close(&g_image.table);
    g_image.decoders.clear();
    image_keep_transparency(0);
    g_image.started = 0;
}

void image_keep_transparency(int on) {
    g_image.keep_transparency = on ? 1 : 0;
    image_png_keep_transparency(on);
}

static void image_register(const ImageDecoder *decoder) {
    image_init();
    for (const ImageDecoder *d : g_image.decoders)
        if (d == decoder) return;
    g_image.decoders.push_back(decoder);
}

void image_enable_png() {
    image_register(image_png_decoder());
}

void image_enable_jpeg() {
    image_register(image_jpeg_decoder());
}

// Spreads rows decoded at 3 bytes per pixel (packed at the start of 4-byte rows) to B G R 255.
static void widen_rows(ImageData *out) {
    for (int y = 0; y < out->height; y++) {
        uint8_t *row = out->pixels + (size_t)y * out->width * 4;
        for (int x = out->width - 1; x >= 0; x--) {
            uint8_t b = row[x * 3], g = row[x * 3 + 1], r = row[x * 3 + 2];
            row[x * 4] = b, row[x * 4 + 1] = g, row[x * 4 + 2] = r, row[x * 4 + 3] = 255;
        }
    }
}

// Decodes with one decoder whose check already accepted the data (kind 1 or 2).
static int decode_with(const ImageDecoder *d, int kind, int w, int h, ImageData *out) {
    if (!image_data_alloc(out, w, h, kind == 2 ? 32 : 24, IMAGE_FROM_DECODER)) return 0;
    if (!d->decode(out->pixels, (ptrdiff_t)w * 4)) {
        image_data_free(out);
        return image_fail("damaged image data");
    }
    if (kind == 1) widen_rows(out);
    return 1;
}

int image_decode_registered(const uint8_t *data, size_t size, ImageData *out) {
    std::memset(out, 0, sizeof *out);
    image_init();
    if (!data || !size) return image_fail("no image data");
    int w, h, kind;
    const ImageDecoder *found = find_decoder(data, size, &w, &h, &kind);
    if (!found) return image_fail("no decoder accepts the data");
    if (!decode_with(found, kind, w, h, out)) return 0;
    g_image.error[0] = 0;
    return 1;
}

int image_decode(const uint8_t *data, size_t size, ImageData *out) {
    std::memset(out, 0, sizeof *out);
    if (!data || !size) return image_fail("no image data");
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return image_read_bmp(data, size, out);
    if (image_read_ico(data, size, out)) return 1;
    return image_decode_registered(data, size, out);
}

// ---- Image objects --------------------------------------------------------------------------

intptr_t image_catch(objnum number, const void *data, size_t size) {
    image_init();
    ImageData decoded;
    if (!image_decode((const uint8_t *)data, size, &decoded)) return 0;
    ImageData *copy = (ImageData *)mem_alloc(sizeof(ImageData));
    ImageRecord *rec = copy ? (ImageRecord *)object_prepare(&g_image.table, number) : nullptr;
    if (!rec) {
        mem_free(copy);
        image_data_free(&decoded);
        return 0;
    }
    *copy = decoded;
    rec->data = copy;
    objnum handle = object_commit(&g_image.table, number, rec);
    return number == DYNAMIC_NUMBER ? handle : (intptr_t)copy;
}

static ImageRecord *image_find(objnum image) {
    if (!g_image.started) return nullptr;
    return (ImageRecord *)object_find(&g_image.table, image);
}

intptr_t image_handle(objnum image) {
    ImageRecord *rec = image_find(image);
    return rec ? (intptr_t)rec->data : 0;
}

const ImageData *image_pixels(objnum image) {
    ImageRecord *rec = image_find(image);
    return rec ? rec->data : nullptr;
}

int image_width(objnum image) {
    ImageRecord *rec = image_find(image);
    return rec ? rec->data->width : -1;
}

int image_height(objnum image) {
    ImageRecord *rec = image_find(image);
    return rec ? rec->data->height : -1;
}

int image_depth(objnum image) {
    ImageRecord *rec = image_find(image);
    return rec ? rec->data->depth : -1;
}

void image_free(objnum image) {
    ImageRecord *rec = image_find(image);
    if (!rec) return;
    ImageData *data = rec->data;
    object_release(&g_image.table, image);
    image_data_free(data);
    mem_free(data);
}
