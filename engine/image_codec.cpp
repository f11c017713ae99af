// Image decoding from memory: PNG through libpng's simplified reader, JPEG through libjpeg with a
// memory source, and our own BMP/DIB reader (BI_RGB, BI_BITFIELDS, RLE4/RLE8; 1 to 32 bits).
#include "engine/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <png.h>

#include "engine/r3i.h"

// ---- Constants ----------------------------------------------------------------------------------

#define BMP_FILE_HEADER 14
#define BI_RGB          0
#define BI_RLE8         1
#define BI_RLE4         2
#define BI_BITFIELDS    3
#define BI_ALPHABITS    6

// ---- Types --------------------------------------------------------------------------------------

// What a DIB header says, after validation.
struct DibInfo {
    int32_t width;          // pixels
    int32_t height;         // pixels (colour part only for icons)
    int top_down;           // 1 when rows are stored top row first
    int bits;               // bits per pixel
    int compression;        // BI_*
    uint32_t masks[4];      // red, green, blue, alpha masks for 16/32-bit data
    const uint8_t *palette; // colour table (4 or 3 bytes an entry), or 0
    int palette_entries;    // entries in the table
    int palette_stride;     // 4, or 3 for the old 12-byte header
    const uint8_t *pixels;  // first byte of the pixel data
    int64_t pixel_bytes;    // bytes available from `pixels` to the end of the data
};

// ---- Module state -------------------------------------------------------------------------------

static struct {
    std::string error; // reason of the last failure
} g_image;

static void *image_fail(const char *reason) {
    g_image.error = reason;
    return nullptr;
}

static int image_refuse(const char *reason) {
    g_image.error = reason;
    return 0;
}

const char *image_last_error() {
    return g_image.error.c_str();
}

// ---- Small readers ------------------------------------------------------------------------------

static uint32_t read_le32(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
static uint16_t read_le16(const uint8_t *p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}
static uint32_t read_be32(const uint8_t *p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

static int size_acceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= IMAGE_MAX_SIDE && height <= IMAGE_MAX_SIDE &&
           width * height <= IMAGE_MAX_PIXELS;
}

static uint8_t *alloc_rgba(int width, int height) {
    return (uint8_t *)calloc((size_t)width * (size_t)height, 4);
}

// ---- Detection ----------------------------------------------------------------------------------

int image_detect(const void *data, int64_t size) {
    const uint8_t *p = (const uint8_t *)data;
    static const uint8_t png_magic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!p || size < 3) return R3I_IMAGE_UNKNOWN;
    if (size >= 8 && memcmp(p, png_magic, 8) == 0) return R3I_IMAGE_PNG;
    if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return R3I_IMAGE_JPEG;
    if (size >= BMP_FILE_HEADER + 12 && p[0] == 'B' && p[1] == 'M') return R3I_IMAGE_BMP;
    return R3I_IMAGE_UNKNOWN;
}

// ---- PNG ----------------------------------------------------------------------------------------

static int png_header_info(const uint8_t *p, int64_t size, int *width, int *height) {
    // The first chunk of every PNG is IHDR: length, type, width, height (big-endian).
    if (size < 24 || memcmp(p + 12, "IHDR", 4) != 0) return 0;
    *width = (int)read_be32(p + 16);
    *height = (int)read_be32(p + 20);
    return R3I_IMAGE_PNG;
}

static uint8_t *png_decode(const uint8_t *p, int64_t size, int *width, int *height) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, p, (size_t)size))
        return (uint8_t *)image_fail("PNG: damaged header");
    if (!size_acceptable(image.width, image.height)) {
        png_image_free(&image);
        return (uint8_t *)image_fail("PNG: image too large");
    }
    image.format = PNG_FORMAT_RGBA;
    uint8_t *rgba = alloc_rgba((int)image.width, (int)image.height);
    if (!rgba) {
        png_image_free(&image);
        return (uint8_t *)image_fail("PNG: out of memory");
    }
    if (!png_image_finish_read(&image, nullptr, rgba, 0, nullptr)) {
        free(rgba);
        png_image_free(&image);
        return (uint8_t *)image_fail("PNG: damaged image data");
    }
    *width = (int)image.width;
    *height = (int)image.height;
    return rgba;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr manager; // must come first: libjpeg hands us this pointer
    jmp_buf jump;           // where a fatal error returns to
};

static void jpeg_error_exit(j_common_ptr info) {
    JpegError *error = (JpegError *)info->err;
    longjmp(error->jump, 1);
}
static void jpeg_quiet(j_common_ptr, int) {}

// NOTE: libjpeg reports fatal errors through longjmp, so this function holds nothing with a
// destructor; the pixel block is a plain malloc block that the error path frees.
static uint8_t *jpeg_decode_rgba(const uint8_t *p, int64_t size, int *width, int *height) {
    jpeg_decompress_struct info;
    JpegError error;
    uint8_t *volatile rgba = nullptr;
    uint8_t *volatile row = nullptr;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_error_exit;
    error.manager.emit_message = jpeg_quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        free(rgba);
        free(row);
        return (uint8_t *)image_fail("JPEG: damaged data");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, p, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    if (!size_acceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return (uint8_t *)image_fail("JPEG: image too large");
    }
    *width = (int)info.image_width;
    *height = (int)info.image_height;
    int cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    int channels = info.output_components;
    rgba = alloc_rgba(*width, *height);
    row = (uint8_t *)malloc((size_t)info.output_width * channels);
    if (!rgba || !row) longjmp(error.jump, 1);
    while (info.output_scanline < info.output_height) {
        uint8_t *out = rgba + (size_t)info.output_scanline * *width * 4;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < *width; x++, out += 4) {
            const uint8_t *in = row + x * channels;
            if (channels == 1) {
                out[0] = out[1] = out[2] = in[0];
            } else if (cmyk) { // Adobe writes inverted CMYK: the values are already 255 - ink
                out[0] = (uint8_t)(in[0] * in[3] / 255);
                out[1] = (uint8_t)(in[1] * in[3] / 255);
                out[2] = (uint8_t)(in[2] * in[3] / 255);
            } else {
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
            }
            out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    free(row);
    return rgba;
}

// The size from the frame header, without decoding (same error handling as above).
static int jpeg_info(const uint8_t *p, int64_t size, int *width, int *height) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_error_exit;
    error.manager.emit_message = jpeg_quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return image_refuse("JPEG: damaged header");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, p, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    *width = (int)info.image_width;
    *height = (int)info.image_height;
    jpeg_destroy_decompress(&info);
    return R3I_IMAGE_JPEG;
}

// ---- BMP and DIB --------------------------------------------------------------------------------

// Reads a DIB header at `p` (`size` bytes to the end of the data; `pixels_at` is the offset of
// the pixel data from `p`, or -1 when the data follows the colour table). `height_divisor` is 2
// for icons, whose header counts the mask rows too.
static int dib_parse(const uint8_t *p, int64_t size, int64_t pixels_at, int height_divisor,
                     DibInfo *dib) {
    memset(dib, 0, sizeof *dib);
    if (size < 12) return image_refuse("BMP: header cut short");
    uint32_t header = read_le32(p);
    int64_t height;
    if (header == 12) { // the old OS/2 header: 16-bit sizes, 3-byte colour entries
        dib->width = read_le16(p + 4);
        height = read_le16(p + 6);
        dib->bits = read_le16(p + 10);
        dib->palette_stride = 3;
    } else if (header >= 40 && header <= 124 && size >= header) {
        dib->width = (int32_t)read_le32(p + 4);
        height = (int32_t)read_le32(p + 8);
        dib->bits = read_le16(p + 14);
        dib->compression = (int)read_le32(p + 16);
        dib->palette_entries = (int)read_le32(p + 32);
        dib->palette_stride = 4;
    } else {
        return image_refuse("BMP: unknown header");
    }
    if (height < 0) dib->top_down = 1, height = -height;
    dib->height = (int32_t)(height / height_divisor);
    if (!size_acceptable(dib->width, dib->height))
        return image_refuse("BMP: image size out of range");
    int64_t table = header;
    int bits = dib->bits;
    if (dib->compression == BI_BITFIELDS || dib->compression == BI_ALPHABITS) {
        int count = dib->compression == BI_ALPHABITS ? 4 : 3;
        int64_t at = header == 40 ? header : 40; // v4/v5 headers hold the masks inside
        if (size < at + count * 4) return image_refuse("BMP: masks cut short");
        for (int i = 0; i < count; i++) dib->masks[i] = read_le32(p + at + i * 4);
        if (header >= 56) dib->masks[3] = read_le32(p + 52);
        if (header == 40) table += count * 4;
        if (bits != 16 && bits != 32) return image_refuse("BMP: bit fields need 16 or 32 bits");
    } else if (bits == 16) {
        dib->masks[0] = 0x7C00, dib->masks[1] = 0x03E0, dib->masks[2] = 0x001F;
    } else if (bits == 32) {
        dib->masks[0] = 0xFF0000, dib->masks[1] = 0xFF00, dib->masks[2] = 0xFF;
        dib->masks[3] = 0xFF000000; // BI_RGB 32-bit: alpha used only when not all zero
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return image_refuse("BMP: unsupported bit depth");
    int rle = dib->compression == BI_RLE8 || dib->compression == BI_RLE4;
    if (dib->compression != BI_RGB && !rle && dib->compression != BI_BITFIELDS &&
        dib->compression != BI_ALPHABITS)
        return image_refuse("BMP: unsupported compression");
    if ((dib->compression == BI_RLE8 && bits != 8) || (dib->compression == BI_RLE4 && bits != 4))
        return image_refuse("BMP: run-length data of the wrong depth");
    if (rle && dib->top_down) return image_refuse("BMP: top-down run-length data");
    if (bits <= 8) {
        int most = 1 << bits;
        if (dib->palette_entries <= 0 || dib->palette_entries > most) dib->palette_entries = most;
        if (table + (int64_t)dib->palette_entries * dib->palette_stride > size)
            return image_refuse("BMP: colour table cut short");
        dib->palette = p + table;
        table += (int64_t)dib->palette_entries * dib->palette_stride;
    }
    if (pixels_at < 0) pixels_at = table;
    if (pixels_at < table || pixels_at > size)
        return image_refuse("BMP: pixel data outside the file");
    dib->pixels = p + pixels_at;
    dib->pixel_bytes = size - pixels_at;
    return 1;
}

static int64_t dib_stride(int width, int bits) {
    return (((int64_t)width * bits + 31) / 32) * 4;
}

static uint8_t mask_channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, shift++;
    uint32_t v = (value >> shift) & mask;
    return (uint8_t)(mask == 255 ? v : (v * 255 + mask / 2) / mask);
}

static void palette_colour(const DibInfo *dib, int index, uint8_t *out) {
    if (index >= dib->palette_entries) index = 0; // a stray index shows the first colour
    const uint8_t *c = dib->palette + index * dib->palette_stride;
    out[0] = c[2], out[1] = c[1], out[2] = c[0], out[3] = 255;
}

// Decodes one uncompressed row of `dib` into RGBA `out`.
static void dib_row(const DibInfo *dib, const uint8_t *row, uint8_t *out) {
    for (int x = 0; x < dib->width; x++, out += 4) {
        switch (dib->bits) {
        case 1:
            palette_colour(dib, (row[x >> 3] >> (7 - (x & 7))) & 1, out);
            break;
        case 4:
            palette_colour(dib, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15, out);
            break;
        case 8:
            palette_colour(dib, row[x], out);
            break;
        case 24:
            out[0] = row[x * 3 + 2], out[1] = row[x * 3 + 1], out[2] = row[x * 3], out[3] = 255;
            break;
        default: {
            uint32_t v = dib->bits == 16 ? read_le16(row + x * 2) : read_le32(row + x * 4);
            for (int c = 0; c < 3; c++) out[c] = mask_channel(v, dib->masks[c]);
            out[3] = dib->masks[3] ? mask_channel(v, dib->masks[3]) : 255;
        }
        }
    }
}

static uint8_t *dib_decode_plain(const DibInfo *dib) {
    int64_t stride = dib_stride(dib->width, dib->bits);
    if (stride * dib->height > dib->pixel_bytes)
        return (uint8_t *)image_fail("BMP: pixel data cut short");
    uint8_t *rgba = alloc_rgba(dib->width, dib->height);
    if (!rgba) return (uint8_t *)image_fail("BMP: out of memory");
    for (int y = 0; y < dib->height; y++) {
        int out_y = dib->top_down ? y : dib->height - 1 - y;
        dib_row(dib, dib->pixels + stride * y, rgba + (size_t)out_y * dib->width * 4);
    }
    return rgba;
}

// Run-length data (RLE8 / RLE4), bottom-up; pixels not written stay transparent black.
static uint8_t *dib_decode_rle(const DibInfo *dib) {
    uint8_t *rgba = alloc_rgba(dib->width, dib->height);
    if (!rgba) return (uint8_t *)image_fail("BMP: out of memory");
    const uint8_t *p = dib->pixels, *end = dib->pixels + dib->pixel_bytes;
    int four = dib->compression == BI_RLE4;
    int x = 0, y = 0;
    auto put = [&](int index) {
        if (x < dib->width && y < dib->height)
            palette_colour(dib, index, rgba + ((size_t)(dib->height - 1 - y) * dib->width + x) * 4);
        x++;
    };
    while (p + 2 <= end && y < dib->height) {
        int count = p[0], value = p[1];
        p += 2;
        if (count > 0) { // a run of one colour (two alternating ones for RLE4)
            for (int i = 0; i < count; i++) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) { // end of line
            x = 0, y++;
        } else if (value == 1) { // end of bitmap
            return rgba;
        } else if (value == 2) { // move right and up
            if (p + 2 > end) break;
            x += p[0], y += p[1];
            p += 2;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            int64_t bytes = four ? (value + 1) / 2 : value;
            if (p + bytes > end) break;
            for (int i = 0; i < value; i++)
                put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            p += bytes + (bytes & 1);
        }
    }
    return rgba; // a stream cut short keeps what it drew
}

// BI_RGB 32-bit data whose alpha bytes are all 0 is opaque: old writers left them unused.
static void dib_fix_alpha(const DibInfo *dib, uint8_t *rgba) {
    if (dib->bits != 32 || dib->compression != BI_RGB) return;
    size_t n = (size_t)dib->width * dib->height;
    for (size_t i = 0; i < n; i++)
        if (rgba[i * 4 + 3]) return;
    for (size_t i = 0; i < n; i++) rgba[i * 4 + 3] = 255;
}

static uint8_t *dib_decode(const DibInfo *dib) {
    uint8_t *rgba = (dib->compression == BI_RLE8 || dib->compression == BI_RLE4)
                        ? dib_decode_rle(dib)
                        : dib_decode_plain(dib);
    if (rgba) dib_fix_alpha(dib, rgba);
    return rgba;
}

static int bmp_parse(const uint8_t *p, int64_t size, DibInfo *dib) {
    if (size < BMP_FILE_HEADER + 12) return image_refuse("BMP: file cut short");
    uint32_t pixels_at = read_le32(p + 10);
    if (pixels_at < BMP_FILE_HEADER) return image_refuse("BMP: bad pixel offset");
    return dib_parse(p + BMP_FILE_HEADER, size - BMP_FILE_HEADER, pixels_at - BMP_FILE_HEADER, 1,
                     dib);
}

// ---- Public entry points ------------------------------------------------------------------------

int image_info(const void *data, int64_t size, int *width, int *height) {
    const uint8_t *p = (const uint8_t *)data;
    int w = 0, h = 0;
    DibInfo dib;
    switch (image_detect(data, size)) {
    case R3I_IMAGE_PNG:
        if (!png_header_info(p, size, &w, &h)) return 0;
        break;
    case R3I_IMAGE_JPEG:
        if (!jpeg_info(p, size, &w, &h)) return 0;
        break;
    case R3I_IMAGE_BMP:
        if (!bmp_parse(p, size, &dib)) return 0;
        w = dib.width, h = dib.height;
        break;
    default:
        image_fail("unknown image format");
        return 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return image_detect(data, size);
}

uint8_t *image_decode(const void *data, int64_t size, int *width, int *height) {
    const uint8_t *p = (const uint8_t *)data;
    DibInfo dib;
    int w = 0, h = 0;
    uint8_t *rgba = nullptr;
    g_image.error.clear();
    switch (image_detect(data, size)) {
    case R3I_IMAGE_PNG:
        rgba = png_decode(p, size, &w, &h);
        break;
    case R3I_IMAGE_JPEG:
        rgba = jpeg_decode_rgba(p, size, &w, &h);
        break;
    case R3I_IMAGE_BMP:
        if (bmp_parse(p, size, &dib)) rgba = dib_decode(&dib), w = dib.width, h = dib.height;
        break;
    default:
        return (uint8_t *)image_fail("unknown image format (not PNG, BMP or JPEG)");
    }
    if (rgba && width) *width = w;
    if (rgba && height) *height = h;
    return rgba;
}

uint8_t *image_decode_icon(const void *data, int64_t size, int *width, int *height) {
    const uint8_t *p = (const uint8_t *)data;
    g_image.error.clear();
    if (image_detect(data, size) == R3I_IMAGE_PNG) return image_decode(data, size, width, height);
    DibInfo dib;
    if (!dib_parse(p, size, -1, 2, &dib)) return nullptr;
    if (dib.compression != BI_RGB && dib.compression != BI_BITFIELDS)
        return (uint8_t *)image_fail("icon: compressed icon image");
    dib.top_down = 0; // icon images are always stored bottom-up
    int64_t colour_bytes = dib_stride(dib.width, dib.bits) * dib.height;
    int64_t mask_stride = dib_stride(dib.width, 1);
    uint8_t *rgba = dib_decode(&dib);
    if (!rgba) return nullptr;
    // The 1-bit mask follows the colour rows; 1 = transparent. Icons of 32 bits carry their own
    // alpha and may omit a usable mask, so the mask only matters below 32 bits.
    if (dib.bits < 32 && colour_bytes + mask_stride * dib.height <= dib.pixel_bytes) {
        const uint8_t *mask = dib.pixels + colour_bytes;
        for (int y = 0; y < dib.height; y++) {
            const uint8_t *row = mask + mask_stride * y;
            uint8_t *out = rgba + (size_t)(dib.height - 1 - y) * dib.width * 4;
            for (int x = 0; x < dib.width; x++)
                if ((row[x >> 3] >> (7 - (x & 7))) & 1) out[x * 4 + 3] = 0;
        }
    }
    if (width) *width = dib.width;
    if (height) *height = dib.height;
    return rgba;
}
