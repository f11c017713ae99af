// Test-side decoders; they share nothing with the generators so a fault in the encoders shows.
#include "tests/assets/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// ---- PNG --------------------------------------------------------------------------------------

struct PngSource {
    const uint8_t *data; // whole file
    size_t size;         // bytes in it
    size_t pos;          // next byte to hand to libpng
};

// libpng calls this for each span of input it wants. A request past the end raises png_error,
// which longjmps to the setjmp in decode_png, so a truncated file gives ok 0. pos never exceeds
// size, so the subtraction cannot wrap.
static void png_source_read(png_structp png, png_bytep out, png_size_t length) {
    auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
    if (length > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

DecodedPng decode_png(const uint8_t *data, size_t size) {
    DecodedPng result;
    // Input shorter than eight bytes, or with a bad signature, returns the default result before
    // any libpng state exists.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource src{data, size, 0};
    std::vector<png_bytep> rows;
    // Any libpng error after this point lands here. Width, height and the IHDR fields may already
    // be set, but ok is 0.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        result.ok = 0;
        return result;
    }
    png_set_read_fn(png, &src, png_source_read);
    png_read_info(png, info);
    result.width = int(png_get_image_width(png, info));
    result.height = int(png_get_image_height(png, info));
    result.bit_depth = png_get_bit_depth(png, info);
    result.color_type = png_get_color_type(png, info);
    // These transforms make every colour type 8-bit RGBA: palette and low gray depths are
    // expanded, 16-bit samples are cut to 8, and an opaque 0xFF alpha is added where the file has
    // none. The IHDR values read above describe the file, not this output.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result.rgba.resize(size_t(result.width) * size_t(result.height) * 4);
    rows.resize(size_t(result.height));
    // Row pointers point straight into rgba, four bytes per pixel, so a 16-wide image has rows 64
    // bytes apart.
    for (int y = 0; y < result.height; y++)
        rows[size_t(y)] = &result.rgba[size_t(y) * result.width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    result.ok = 1;
    return result;
}

// ---- JPEG -------------------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr base; // libjpeg's own part, first so the pointers convert
    jmp_buf escape;      // where a fatal error returns to
};

// cinfo->err points at err.base, the first member of JpegError, so this cast reaches the jmp_buf.
static void jpeg_fail(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError *>(cinfo->err)->escape, 1);
}

static void jpeg_quiet(j_common_ptr, int) {}

DecodedJpeg decode_jpeg(const uint8_t *data, size_t size) {
    DecodedJpeg result;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpeg_fail;
    err.base.emit_message = jpeg_quiet;
    // A fatal libjpeg error or a bad header arrives here and returns a fresh result, so partly set
    // fields never reach the caller.
    if (setjmp(err.escape)) {
        jpeg_destroy_decompress(&cinfo);
        DecodedJpeg failed;
        return failed;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) longjmp(err.escape, 1);
    result.components = cinfo.num_components;
    result.jfif = cinfo.saw_JFIF_marker ? 1 : 0;
    // Converts to RGB whatever the stored colour space is, while components still reports the
    // file's own count.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    result.width = int(cinfo.output_width);
    result.height = int(cinfo.output_height);
    result.rgb.resize(size_t(result.width) * size_t(result.height) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &result.rgb[size_t(cinfo.output_scanline) * result.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Any warning counts as failure, even though libjpeg finished the image.
    result.ok = err.base.num_warnings == 0 ? 1 : 0;
    return result;
}
