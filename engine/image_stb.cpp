// The toolkit's PNG and JPEG decoder entry points (gfx/image.h) for the engine, on stb_image.
// NOTE: the engine links the toolkit's image module for its bitmap and icon readers, but not the
// toolkit's PNG and JPEG decoders: those sit on libpng and libjpeg, which an exported game cannot
// count on finding. These definitions take their place in every link that uses r3i_codec, so
// the engine carries its decoders inside and the editor keeps its own.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/image_codec.h"
#include "gfx/image.h"

static void *stb_bounded_malloc(size_t size);
static void *stb_bounded_realloc(void *block, size_t size);

// stb_image, compiled here with its functions private to this file, its blocks bounded.
#define STBI_MALLOC(size)         stb_bounded_malloc(size)
#define STBI_REALLOC(block, size) stb_bounded_realloc(block, size)
#define STBI_FREE(block)          free(block)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS IMAGE_MAX_SIDE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// ---- Constants ----------------------------------------------------------------------------------

#define PNG_COLOUR_ALPHA 4 // the alpha bit of the header's colour type

// ---- Module state -------------------------------------------------------------------------------

// The data last accepted by a check, decoded by the next decode (one image at a time, like the
// toolkit's registry).
static struct {
    const uint8_t *data; // the accepted file, nullptr when none
    size_t size;         // its length
    int width;           // from the header
    int height;          // from the header
    int kind;            // 1 = no alpha, 2 = alpha
    int keep_trns;       // 1: a PNG transparency entry or colour key becomes alpha
    size_t block_limit;  // largest block stb_image may take for the image being read
} g_stb;

// ---- Bounded blocks -----------------------------------------------------------------------------

// NOTE: stb_image inflates a PNG's whole compressed stream whatever the header's size says, so a
// small damaged file could make it grow one block to gigabytes; every block is held to what the
// image at hand can need, and a larger request fails the decode like a lack of memory.
static void *stb_bounded_malloc(size_t size) {
    return size <= g_stb.block_limit ? malloc(size) : nullptr;
}

static void *stb_bounded_realloc(void *block, size_t size) {
    return size <= g_stb.block_limit ? realloc(block, size) : nullptr;
}

// The most any block may hold for a w x h image read from `size` bytes: 16-bit RGBA pixels with
// every row filter byte of every interlace pass, or twice the file (its chunks gathered).
static size_t stb_block_limit(int w, int h, size_t size) {
    size_t pixels = (size_t)w * h * 8 + (size_t)h * 16 + 65536;
    return pixels > 2 * size ? pixels : 2 * size;
}

// ---- Reading headers ----------------------------------------------------------------------------

static uint32_t stb_be32(const uint8_t *p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Whether a "tRNS" chunk comes before the first image data: the chunks are walked within the
// data's bounds, a damaged length ends the walk.
static int stb_png_has_trns(const uint8_t *data, size_t size) {
    size_t pos = 8;
    while (size - pos >= 12) {
        uint32_t length = stb_be32(data + pos);
        if (memcmp(data + pos + 4, "tRNS", 4) == 0) return 1;
        if (memcmp(data + pos + 4, "IDAT", 4) == 0) return 0;
        if (length > size - pos - 12) return 0;
        pos += 12 + (size_t)length;
    }
    return 0;
}

// The Huffman tables a JPEG has defined so far, while its markers are walked.
struct StbJpegTables {
    unsigned dc;     // bit n: DC table n defined
    unsigned ac;     // bit n: AC table n defined
    int progressive; // the frame is progressive (its scans need only some tables)
};

static uint8_t stb_byte(const uint8_t *d, size_t size, size_t pos) {
    return pos < size ? d[pos] : 0; // stb_image reads 0 past the end too
}

// Whether every Huffman table of the DHT segment whose payload starts at `pos` holds at most 256
// codes, noting each one as defined. It reads as stb_image does: table after table while the
// declared length lasts, each table's counts even past the segment's end.
// NOTE: this stb_image writes a table's codes into arrays of 256 without counting them first, so a
// table declaring more would overrun them; such files are refused before stb_image sees them.
static int stb_jpeg_dht_ok(const uint8_t *d, size_t size, size_t pos, long length,
                           StbJpegTables *tables) {
    while (length > 0) {
        uint8_t id = stb_byte(d, size, pos);
        size_t codes = 0;
        for (size_t i = pos + 1; i <= pos + 16; i++) codes += stb_byte(d, size, i);
        if (codes > 256) return 0;
        if ((id & 15) < 4) (id >> 4 ? tables->ac : tables->dc) |= 1u << (id & 15);
        length -= 17 + (long)codes;
        pos += 17 + codes;
    }
    return 1;
}

// Whether the scan whose header starts at `pos` uses only tables defined before it.
// NOTE: this stb_image decodes with an undefined (empty) table by reading outside it, so such
// files are refused. A progressive first DC scan needs DC tables only, an AC scan AC tables only,
// a DC refinement none; every other scan needs both.
static int stb_jpeg_scan_ok(const uint8_t *d, size_t size, size_t pos, const StbJpegTables *t) {
    int count = stb_byte(d, size, pos);
    size_t after = pos + 1 + 2 * (size_t)count;
    int spectral_start = stb_byte(d, size, after), high_bit = stb_byte(d, size, after + 2) >> 4;
    int needs_dc = !t->progressive || (spectral_start == 0 && high_bit == 0);
    int needs_ac = !t->progressive || spectral_start != 0;
    for (int c = 0; c < count; c++) {
        uint8_t ids = stb_byte(d, size, pos + 2 + 2 * (size_t)c);
        if (needs_dc && !(t->dc >> (ids >> 4) & 1)) return 0;
        if (needs_ac && !(t->ac >> (ids & 15) & 1)) return 0;
    }
    return 1;
}

// Walks a JPEG's markers to its end (segments by their length, entropy-coded data byte by byte,
// where 0xFF is always followed by 0 or a restart marker) and checks every DHT segment and every
// scan, including those of a progressive file. A damaged length ends the walk.
static int stb_jpeg_tables_ok(const uint8_t *d, size_t size) {
    StbJpegTables tables = {0, 0, 0};
    size_t pos = 2;
    while (pos + 1 < size) {
        uint8_t marker = d[pos + 1];
        if (d[pos] != 0xFF || marker == 0xFF) {
            pos++; // entropy-coded data, or a fill byte before a marker
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // a stuffed 0xFF, or a marker without a length
            continue;
        }
        if (marker == 0xD9 || size - pos < 4) return 1;
        size_t length = (size_t)d[pos + 2] << 8 | d[pos + 3];
        if (length < 2) return 0;
        if (marker == 0xC2) tables.progressive = 1;
        if (marker == 0xC4 && !stb_jpeg_dht_ok(d, size, pos + 4, (long)length - 2, &tables))
            return 0;
        if (marker == 0xDA && !stb_jpeg_scan_ok(d, size, pos + 4, &tables)) return 0;
        pos += 2 + length;
    }
    return 1;
}

// Size and kind of a PNG or JPEG whose header stb_image accepts; 0 when it does not.
static int stb_check(const uint8_t *data, size_t size, int *width, int *height, int png) {
    g_stb.data = nullptr;
    g_stb.block_limit = stb_block_limit(1, 1, size); // the headers only
    int w = 0, h = 0, channels = 0;
    if (!data || size > INT_MAX || !stbi_info_from_memory(data, (int)size, &w, &h, &channels))
        return 0;
    if (w < 1 || h < 1 || (uint64_t)w * h > IMAGE_MAX_PIXELS) return 0;
    int kind = 1;
    // The header's colour type, not stb's channel count, says whether a PNG has alpha: the
    // count of a palette image already includes an alpha made from its transparency entries.
    if (png && (data[25] & PNG_COLOUR_ALPHA)) kind = 2;
    if (png && g_stb.keep_trns && stb_png_has_trns(data, size)) kind = 2;
    g_stb = {data, size, w, h, kind, g_stb.keep_trns, stb_block_limit(w, h, size)};
    *width = w;
    *height = h;
    return kind;
}

static int stb_png_check(const uint8_t *data, size_t size, int *width, int *height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    if (!data || size < 33 || memcmp(data, signature, 8) != 0) return 0;
    return stb_check(data, size, width, height, 1);
}

static int stb_jpeg_check(const uint8_t *data, size_t size, int *width, int *height) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return 0;
    if (!stb_jpeg_tables_ok(data, size)) return 0;
    return stb_check(data, size, width, height, 0);
}

// ---- Decoding -----------------------------------------------------------------------------------

// Decodes the accepted data to R G B A and writes B G R (A) rows as the registry asks.
static int stb_decode(uint8_t *dest, ptrdiff_t pitch) {
    const uint8_t *data = g_stb.data;
    g_stb.data = nullptr;
    if (!data || !dest) return 0;
    int w = 0, h = 0, channels = 0;
    uint8_t *rgba = stbi_load_from_memory(data, (int)g_stb.size, &w, &h, &channels, 4);
    if (!rgba) return 0;
    if (w != g_stb.width || h != g_stb.height) {
        stbi_image_free(rgba);
        return 0;
    }
    int step = g_stb.kind == 2 ? 4 : 3;
    for (int y = 0; y < h; y++) {
        const uint8_t *in = rgba + (size_t)y * w * 4;
        uint8_t *out = dest + (ptrdiff_t)y * pitch;
        for (int x = 0; x < w; x++, in += 4, out += step) {
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (step == 4) out[3] = in[3];
        }
    }
    stbi_image_free(rgba);
    return 1;
}

// ---- Writing ------------------------------------------------------------------------------------

int r3i_image_write_png(const char *path, const uint8_t *rgba, int width, int height,
                        int bottom_up) {
    if (!path || !rgba || width < 1 || height < 1 || width > INT_MAX / 4) return 0;
    stbi_flip_vertically_on_write(bottom_up ? 1 : 0);
    int ok = stbi_write_png(path, width, height, 4, rgba, width * 4);
    stbi_flip_vertically_on_write(0);
    return ok ? 1 : 0;
}

// ---- The toolkit's entry points -----------------------------------------------------------------

static const ImageDecoder g_stb_png = {"PNG", stb_png_check, stb_decode};
static const ImageDecoder g_stb_jpeg = {"JPEG", stb_jpeg_check, stb_decode};

void image_png_keep_transparency(int on) {
    g_stb.keep_trns = on ? 1 : 0;
}

const ImageDecoder *image_png_decoder() {
    return &g_stb_png;
}

const ImageDecoder *image_jpeg_decoder() {
    return &g_stb_jpeg;
}
