// The engine's images through the toolkit's readers: the format check the engine reports, and
// the turn from the readers' blue, green, red, alpha pixels into the RGBA that GL and the
// window icon take.
#include "engine/image_codec.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/r3i.h"
#include "gfx/image.h"

// ---- Module state -------------------------------------------------------------------------------

static struct {
    std::string error; // reason of the last failure
} g_codec;

static uint8_t *codec_fail(const char *reason) {
    g_codec.error = reason;
    return nullptr;
}

const char *r3i_image_error() {
    return g_codec.error.c_str();
}

// The readers as the engine wants them: PNG and JPEG registered, transparency kept (a palette
// PNG's transparent entries and a bitmap's alpha bytes matter for sprites and logos).
static void codec_start() {
    image_enable_png();
    image_enable_jpeg();
    image_keep_transparency(1);
    g_codec.error.clear();
}

// ---- Detection ----------------------------------------------------------------------------------

int r3i_image_detect(const void *data, int64_t size) {
    const uint8_t *p = (const uint8_t *)data;
    static const uint8_t png_magic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!p || size < 3) return R3I_IMAGE_UNKNOWN;
    if (size >= 8 && memcmp(p, png_magic, 8) == 0) return R3I_IMAGE_PNG;
    if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return R3I_IMAGE_JPEG;
    if (size >= 26 && p[0] == 'B' && p[1] == 'M') return R3I_IMAGE_BMP; // file and core header
    return R3I_IMAGE_UNKNOWN;
}

// ---- Decoding -----------------------------------------------------------------------------------

// Moves the decoded pixels into a malloc block of R G B A and frees the reader's copy.
static uint8_t *codec_to_rgba(ImageData *image, int *width, int *height) {
    size_t count = (size_t)image->width * image->height;
    uint8_t *rgba = (uint8_t *)malloc(count * 4);
    if (!rgba) {
        image_data_free(image);
        return codec_fail("out of memory");
    }
    const uint8_t *in = image->pixels;
    for (size_t i = 0; i < count; i++, in += 4) {
        rgba[i * 4] = in[2], rgba[i * 4 + 1] = in[1], rgba[i * 4 + 2] = in[0];
        rgba[i * 4 + 3] = in[3];
    }
    if (width) *width = image->width;
    if (height) *height = image->height;
    image_data_free(image);
    return rgba;
}

int r3i_image_info(const void *data, int64_t size, int *width, int *height) {
    codec_start();
    int format = r3i_image_detect(data, size);
    if (!format) {
        codec_fail("unknown image format (not PNG, BMP or JPEG)");
        return 0;
    }
    int w = 0, h = 0;
    if (!image_measure((const uint8_t *)data, (size_t)size, &w, &h)) {
        g_codec.error = image_last_error();
        return 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return format;
}

uint8_t *r3i_image_decode(const void *data, int64_t size, int *width, int *height) {
    codec_start();
    if (!r3i_image_detect(data, size))
        return codec_fail("unknown image format (not PNG, BMP or JPEG)");
    ImageData image;
    if (!image_decode((const uint8_t *)data, (size_t)size, &image))
        return codec_fail(image_last_error());
    return codec_to_rgba(&image, width, height);
}

uint8_t *r3i_image_decode_icon(const void *data, int64_t size, int *width, int *height) {
    codec_start();
    if (!data || size <= 0) return codec_fail("no icon image");
    ImageData image;
    if (!image_read_icon_image((const uint8_t *)data, (size_t)size, &image))
        return codec_fail(image_last_error());
    return codec_to_rgba(&image, width, height);
}
