// The fuzz entry (see the header).
#include "tests/gui/image_fuzz_target.h"

#include "gfx/image.h"
#include "gfx/screen.h"

int64_t image_fuzz_one(const uint8_t *data, size_t size) {
    static int started = 0;
    if (!started) {
        image_enable_png();
        image_enable_jpeg();
        sprite_init();
        started = 1;
    }
    int64_t pixels = 0;
    if (image_catch(0, data, size)) {
        const ImageData *img = image_pixels(0);
        pixels = (int64_t)img->width * img->height;
        // Touch every pixel: a size that does not match the buffer shows up under the sanitizer.
        uint32_t sum = 0;
        for (int64_t i = 0; i < pixels * 4; i++) sum += img->pixels[i];
        if (sum == 0xFFFFFFFFu) pixels++;
        image_free(0);
    }
    if (sprite_catch(0, data, size)) sprite_free(0);
    return pixels;
}
