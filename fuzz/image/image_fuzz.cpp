// Fuzz target: the input is an image file held in memory, decoded the way the editor and the
// toolkit's image objects take one (image_catch: BMP, ICO/CUR, then the PNG and JPEG decoders).
// An accepted image must have sane dimensions, and every one of its pixels must be readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gfx/image.h"

#define FUZZ_IMAGE_NUMBER 1 // a static image number, reused for every input

static void fuzz_fail(const char *why, const ImageData *img) {
    std::fprintf(stderr, "image fuzz: %s (%d x %d, depth %d)\n", why, img->width, img->height,
                 img->depth);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int started = 0;
    if (!started) {
        image_enable_png();
        image_enable_jpeg();
        started = 1;
    }
    if (!image_catch(FUZZ_IMAGE_NUMBER, data, size)) return 0;
    const ImageData *img = image_pixels(FUZZ_IMAGE_NUMBER);
    if (!img) std::abort();
    if (img->width <= 0 || img->height <= 0 || img->width > IMAGE_MAX_SIDE ||
        img->height > IMAGE_MAX_SIDE || (int64_t)img->width * img->height > IMAGE_MAX_PIXELS)
        fuzz_fail("accepted dimensions out of range", img);
    if (img->depth != 24 && img->depth != 32) fuzz_fail("accepted an odd depth", img);
    // Reading every byte makes a buffer smaller than its dimensions show up under the sanitizer.
    uint32_t sum = 0;
    size_t bytes = (size_t)img->width * (size_t)img->height * 4;
    for (size_t i = 0; i < bytes; i++) sum += img->pixels[i];
    if (img->depth == 24)
        for (size_t i = 3; i < bytes; i += 4)
            if (img->pixels[i] != 255) fuzz_fail("an image without alpha has a clear pixel", img);
    image_free(FUZZ_IMAGE_NUMBER);
    return sum == 0xFFFFFFFFu; // keeps the sum alive; libFuzzer ignores the value
}
