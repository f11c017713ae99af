// JPEG decoder on libjpeg: check reads the header and starts decompression, decode reads the
// scan lines (greyscale delivered as RGB) and turns them into blue, green, red.
// Every libjpeg error lands in a setjmp of ours, so damaged data is a failure, never an exit.
#include <cstdio> // jpeglib.h needs FILE
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "gfx/image.h"

// ---- Types ----------------------------------------------------------------------------------

// libjpeg's error manager with the place to jump back to.
struct JpegError {
    jpeg_error_mgr mgr; // must stay first: libjpeg hands this pointer back
    jmp_buf jump;       // recovery point
};

// ---- Module state ---------------------------------------------------------------------------

static struct {
    jpeg_decompress_struct cinfo; // decompressor
    JpegError error;              // its error manager
    int active;                   // 1 between a successful check and the decode
    int width;                    // output width
    int height;                   // output height
    int cmyk;                     // 1: the scan lines come as inverted C M Y K
    uint8_t *cmyk_row;            // malloc'd scan line of 4 bytes a pixel (cmyk only)
} g_jpeg;

// ---- libjpeg callbacks ----------------------------------------------------------------------

static void jpeg_error_exit(j_common_ptr cinfo) {
    JpegError *err = (JpegError *)cinfo->err;
    std::longjmp(err->jump, 1);
}

static void jpeg_quiet_message(j_common_ptr) {}

static void jpeg_release() {
    if (g_jpeg.active) jpeg_destroy_decompress(&g_jpeg.cinfo);
    g_jpeg.active = 0;
    std::free(g_jpeg.cmyk_row);
    g_jpeg.cmyk_row = nullptr;
}

// ---- check and decode -----------------------------------------------------------------------

static int jpeg_check(const uint8_t *data, size_t size, int *width, int *height) {
    jpeg_release();
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
    if (size > 0x7FFFFFFF) return 0; // the memory source takes an unsigned long, keep it sane
    g_jpeg.cinfo.err = jpeg_std_error(&g_jpeg.error.mgr);
    g_jpeg.error.mgr.error_exit = jpeg_error_exit;
    g_jpeg.error.mgr.output_message = jpeg_quiet_message;
    if (setjmp(g_jpeg.error.jump)) {
        jpeg_release();
        return 0;
    }
    jpeg_create_decompress(&g_jpeg.cinfo);
    g_jpeg.active = 1;
    jpeg_mem_src(&g_jpeg.cinfo, (const unsigned char *)data, (unsigned long)size);
    jpeg_read_header(&g_jpeg.cinfo, TRUE);
    if (g_jpeg.cinfo.image_width > IMAGE_MAX_SIDE || g_jpeg.cinfo.image_height > IMAGE_MAX_SIDE ||
        (uint64_t)g_jpeg.cinfo.image_width * g_jpeg.cinfo.image_height > IMAGE_MAX_PIXELS) {
        jpeg_release();
        return 0;
    }
    // Greyscale and YCbCr both come out as RGB; CMYK and YCCK come out as CMYK, turned into
    // RGB row by row.
    J_COLOR_SPACE space = g_jpeg.cinfo.jpeg_color_space;
    g_jpeg.cmyk = space == JCS_CMYK || space == JCS_YCCK;
    g_jpeg.cinfo.out_color_space = g_jpeg.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&g_jpeg.cinfo);
    if (g_jpeg.cinfo.output_components != (g_jpeg.cmyk ? 4 : 3)) {
        jpeg_release();
        return 0;
    }
    if (g_jpeg.cmyk)
        g_jpeg.cmyk_row = (uint8_t *)std::malloc((size_t)g_jpeg.cinfo.output_width * 4);
    if (g_jpeg.cmyk && !g_jpeg.cmyk_row) {
        jpeg_release();
        return 0;
    }
    g_jpeg.width = (int)g_jpeg.cinfo.output_width;
    g_jpeg.height = (int)g_jpeg.cinfo.output_height;
    *width = g_jpeg.width;
    *height = g_jpeg.height;
    return 1;
}

static void rgb_to_bgr(uint8_t *row, int width) {
    for (int x = 0; x < width; x++) {
        uint8_t r = row[x * 3];
        row[x * 3] = row[x * 3 + 2];
        row[x * 3 + 2] = r;
    }
}

// Inverted CMYK (as Adobe writes it: each value is 255 - ink) to B G R.
static void cmyk_to_bgr(const uint8_t *cmyk, uint8_t *row, int width) {
    for (int x = 0; x < width; x++) {
        const uint8_t *in = cmyk + x * 4;
        int c = in[0], m = in[1], y = in[2], k = in[3];
        uint8_t *out = row + x * 3;
        out[0] = (uint8_t)(y * k / 255), out[1] = (uint8_t)(m * k / 255);
        out[2] = (uint8_t)(c * k / 255);
    }
}

static int jpeg_decode(uint8_t *dest, ptrdiff_t pitch) {
    if (!g_jpeg.active || !dest) {
        jpeg_release();
        return 0;
    }
    if (setjmp(g_jpeg.error.jump)) {
        jpeg_release();
        return 0;
    }
    while (g_jpeg.cinfo.output_scanline < g_jpeg.cinfo.output_height) {
        uint8_t *row = dest + (ptrdiff_t)g_jpeg.cinfo.output_scanline * pitch;
        JSAMPROW rows[1] = {g_jpeg.cmyk ? g_jpeg.cmyk_row : row};
        if (jpeg_read_scanlines(&g_jpeg.cinfo, rows, 1) != 1) break;
        if (g_jpeg.cmyk)
            cmyk_to_bgr(g_jpeg.cmyk_row, row, g_jpeg.width);
        else
            rgb_to_bgr(row, g_jpeg.width);
    }
    jpeg_finish_decompress(&g_jpeg.cinfo);
    jpeg_release();
    return 1;
}

static const ImageDecoder g_jpeg_decoder = {"JPEG", jpeg_check, jpeg_decode};

const ImageDecoder *image_jpeg_decoder() {
    return &g_jpeg_decoder;
}
