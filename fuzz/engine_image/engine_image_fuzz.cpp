// Fuzz target: the input is an image file held in memory, read the way the engine reads a texture
// or a window icon. An accepted image must have sane dimensions and every one of its RGBA bytes
// must be readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/image_codec.h"
#include "gfx/image.h"

static uint32_t fuzz_read_image(uint8_t *rgba, int width, int height) {
    if (!rgba) return 0;
    if (width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE ||
        (int64_t)width * height > IMAGE_MAX_PIXELS) {
        std::fprintf(stderr, "engine media fuzz: accepted %d x %d\n", width, height);
        std::abort();
    }
    // Reading every byte makes a buffer smaller than its dimensions show up under the sanitizer.
    uint32_t sum = 0;
    for (size_t i = 0; i < (size_t)width * height * 4; i++) sum += rgba[i];
    std::free(rgba);
    return sum;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int w = 0, h = 0;
    uint32_t sum = fuzz_read_image(r3i_image_decode(data, (int64_t)size, &w, &h), w, h);
    sum += fuzz_read_image(r3i_image_decode_icon(data, (int64_t)size, &w, &h), w, h);
    return sum == 0xFFFFFFFFu; // keeps the sum alive; libFuzzer ignores the value
}
