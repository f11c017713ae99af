// PNG decoder on libpng: check reads the header, decode the rows (blue, green, red (, alpha)).
// Every libpng error lands in a setjmp of ours, so damaged data is a failure, never an abort.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "gfx/image.h"

// ---- Module state ---------------------------------------------------------------------------

// The decoding state between check and decode (one image at a time, like the registry).
static struct {
    png_structp png;     // libpng read state, or nullptr
    png_infop info;      // header information
    const uint8_t *data; // the PNG stream
    size_t size;         // its length
    size_t pos;          // read position
    int width;           // from the header
    int height;          // from the header
    int kind;            // 1 = no alpha, 2 = alpha
    int keep_trns;       // 1: a transparency entry or colour key becomes alpha
} g_png;

// ---- libpng callbacks -----------------------------------------------------------------------

// Copies from the moving memory pointer; running past the end is a decoding error.
static void png_memory_read(png_structp png, png_bytep out, png_size_t length) {
    if (length > g_png.size - g_png.pos) png_error(png, "read past the end of the data");
    std::memcpy(out, g_png.data + g_png.pos, length);
    g_png.pos += length;
}

static void png_quiet_warning(png_structp, png_const_charp) {}

// Errors jump back to our setjmp without printing: damaged data is reported by the caller.
static void png_quiet_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

static void png_release() {
    if (g_png.png) png_destroy_read_struct(&g_png.png, &g_png.info, nullptr);
    g_png.png = nullptr;
    g_png.info = nullptr;
}

// ---- check and decode -----------------------------------------------------------------------

// Sets the transformations that give 8-bit B G R (A) rows for the header's colour type.
static void png_set_transforms(png_structp png, png_infop info) {
    int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // Colour types without an alpha channel stay 24-bit: a transparency entry is dropped,
    // unless the caller asked to keep it.
    if (g_png.kind == 2 && !(colour & PNG_COLOR_MASK_ALPHA))
        png_set_tRNS_to_alpha(png);
    else if (!(colour & PNG_COLOR_MASK_ALPHA))
        png_set_strip_alpha(png);
    png_set_bgr(png);
}

static int png_check(const uint8_t *data, size_t size, int *width, int *height) {
    png_release();
    if (!data || size < 8 || png_sig_cmp((png_const_bytep)data, 0, 8)) return 0;
    g_png.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!g_png.png) return 0;
    g_png.info = png_create_info_struct(g_png.png);
    if (!g_png.info || setjmp(png_jmpbuf(g_png.png))) {
        png_release();
        return 0;
    }
    g_png.data = data;
    g_png.size = size;
    g_png.pos = 8;
    png_set_user_limits(g_png.png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
    png_set_read_fn(g_png.png, nullptr, png_memory_read);
    png_set_sig_bytes(g_png.png, 8);
    png_read_info(g_png.png, g_png.info);
    png_uint_32 w = png_get_image_width(g_png.png, g_png.info);
    png_uint_32 h = png_get_image_height(g_png.png, g_png.info);
    if ((uint64_t)w * h > IMAGE_MAX_PIXELS) png_error(g_png.png, "image too large");
    g_png.width = (int)w;
    g_png.height = (int)h;
    g_png.kind = (png_get_color_type(g_png.png, g_png.info) & PNG_COLOR_MASK_ALPHA) ? 2 : 1;
    if (g_png.keep_trns && png_get_valid(g_png.png, g_png.info, PNG_INFO_tRNS)) g_png.kind = 2;
    *width = g_png.width;
    *height = g_png.height;
    return g_png.kind;
}

static int png_decode(uint8_t *dest, ptrdiff_t pitch) {
    if (!g_png.png || !dest) {
        png_release();
        return 0;
    }
    if (setjmp(png_jmpbuf(g_png.png))) {
        png_release();
        return 0;
    }
    png_set_transforms(g_png.png, g_png.info);
    int passes = png_set_interlace_handling(g_png.png);
    png_read_update_info(g_png.png, g_png.info);
    // The transformations must give exactly the row size the caller made room for.
    size_t expected = (size_t)g_png.width * (g_png.kind == 2 ? 4 : 3);
    if (png_get_rowbytes(g_png.png, g_png.info) != expected)
        png_error(g_png.png, "unexpected row layout");
    for (int pass = 0; pass < passes; pass++)
        for (int y = 0; y < g_png.height; y++)
            png_read_row(g_png.png, (png_bytep)(dest + (ptrdiff_t)y * pitch), nullptr);
    png_release();
    return 1;
}

static const ImageDecoder g_png_decoder = {"PNG", png_check, png_decode};

void image_png_keep_transparency(int on) {
    g_png.keep_trns = on ? 1 : 0;
}

const ImageDecoder *image_png_decoder() {
    return &g_png_decoder;
}
