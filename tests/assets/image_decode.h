// Independent PNG and JPEG decoding for the asset tests (libpng / libjpeg, straight from memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedPng {
    int ok = 0;                // 1 when the whole image decoded
    int width = 0, height = 0; // from IHDR
    int bit_depth = 0;         // from IHDR
    int color_type = 0;        // from IHDR (6 = RGBA)
    std::vector<uint8_t> rgba; // decoded pixels, expanded to 8-bit RGBA
};

struct DecodedJpeg {
    int ok = 0; // 1 when every scan line decoded
    int width = 0, height = 0;
    int components = 0;       // components in the file (3 = YCbCr colour)
    int jfif = 0;             // 1 when the file carries a JFIF marker
    std::vector<uint8_t> rgb; // decoded pixels
};

DecodedPng decode_png(const uint8_t *data, size_t size);
DecodedJpeg decode_jpeg(const uint8_t *data, size_t size);
