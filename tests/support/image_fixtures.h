// Small image files made in memory for the decoder tests: PNG through libpng, JPEG through
// libjpeg, bitmap and icon files byte by byte.
#pragma once
#include <cstdint>
#include <vector>

// One PNG: colour type and bit depth as libpng names them; `samples` holds the raw samples of
// each row (channels x bit depth, 16-bit samples big-endian as in the file). For palette images
// `palette` is RGB triples and `trns` the transparency entries (also used as the colour key of
// grey and RGB images when trns_key is set).
struct PngSpec {
    int width;
    int height;
    int colour_type;
    int bit_depth;
    int interlaced;
    std::vector<uint8_t> samples;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> trns;
    int trns_key; // 1: add a tRNS colour key (grey or RGB)
    uint16_t key_r, key_g, key_b;
};
std::vector<uint8_t> make_png(const PngSpec &desc);

// A JPEG of w x h with 1 (grey), 3 (RGB) or 4 (CMYK, stored as given) components; pixels row
// by row.
std::vector<uint8_t> make_jpeg(int w, int h, int components, const std::vector<uint8_t> &pixels,
                               int quality);

// A bitmap file: info header with this bit count, `rows` as stored (bottom-up unless top_down),
// each padded to 4 bytes by the caller; palette as B G R 0 quads.
std::vector<uint8_t> make_bmp(int w, int h, int bpp, const std::vector<uint8_t> &rows,
                              const std::vector<uint8_t> &palette, int top_down,
                              uint32_t compression = 0, const std::vector<uint32_t> &masks = {});

// An icon file with one entry holding `image` (a DIB with doubled height, or PNG bytes).
std::vector<uint8_t> make_ico(int w, int h, int bpp, const std::vector<uint8_t> &image);
