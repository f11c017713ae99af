// Fuzz target: the input is an image or an Ogg Vorbis file held in memory, read the way the engine
// reads a texture, a window icon or the music. An accepted image must have sane dimensions and
// every one of its RGBA bytes must be readable; music is decoded to its end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include "engine/image_codec.h"
#include "gfx/image.h"

#define FUZZ_MUSIC_SHORTS 4096 // samples decoded per call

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

static uint32_t fuzz_read_music(const uint8_t *data, size_t size) {
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0 || size > 1 << 20) return 0;
    int error = 0;
    stb_vorbis *file = stb_vorbis_open_memory(data, (int)size, &error, nullptr);
    if (!file) return 0;
    int channels = stb_vorbis_get_info(file).channels;
    static short samples[FUZZ_MUSIC_SHORTS];
    uint32_t sum = 0;
    if (channels >= 1 && channels <= 8)
        while (stb_vorbis_get_samples_short_interleaved(file, channels, samples,
                                                        FUZZ_MUSIC_SHORTS) > 0)
            sum += (uint16_t)samples[0];
    stb_vorbis_close(file);
    return sum;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int w = 0, h = 0;
    uint32_t sum = fuzz_read_image(r3i_image_decode(data, (int64_t)size, &w, &h), w, h);
    sum += fuzz_read_image(r3i_image_decode_icon(data, (int64_t)size, &w, &h), w, h);
    sum += fuzz_read_music(data, size);
    return sum == 0xFFFFFFFFu; // keeps the sums alive; libFuzzer ignores the value
}
