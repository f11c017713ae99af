// In-memory RGBA images for the build-time generators (icons, About card, game textures, HUD
// pictures, glyphs) and their encoders. Nothing here runs inside the editor or the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA image, rows top to bottom, 4 bytes per pixel (R, G, B, A).
struct GenImage {
    int width = 0;             // pixels per row
    int height = 0;            // rows
    std::vector<uint8_t> rgba; // width * height * 4 bytes
};

// An 8-bit coverage mask (text, shapes): 0 = outside, 255 = fully inside.
struct GenMask {
    int width = 0;              // pixels per row
    int height = 0;             // rows
    std::vector<uint8_t> value; // width * height bytes
};

struct GenColor {
    uint8_t r, g, b, a; // straight (not premultiplied) alpha
};

// ---- pixels ---------------------------------------------------------------------------------
GenImage gen_image_make(int width, int height, GenColor fill);
GenColor gen_image_get(const GenImage &image, int x, int y);       // clamps to the edge
void gen_image_set(GenImage *image, int x, int y, GenColor color); // ignores outside pixels
void gen_image_blend(GenImage *image, int x, int y, GenColor color, int coverage); // "over", 0..255
GenColor gen_color_mix(GenColor a, GenColor b, float t);                           // t = 0 gives a
GenImage gen_image_scale_nearest(const GenImage &image, int factor);
GenImage gen_image_half(const GenImage &image); // 2x2 box filter
void gen_image_paste(GenImage *target, const GenImage &source, int x, int y);

// Clamps a coverage or a blend factor to 0..1.
inline float gen_clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// ---- masks ----------------------------------------------------------------------------------
GenMask gen_mask_make(int width, int height);
GenMask gen_mask_dilate(const GenMask &mask, int radius); // round structuring element
void gen_image_fill_mask(GenImage *image, const GenMask &mask, int x, int y, GenColor color);

// ---- encoders (0 = success, -1 = failure with a tagged line on stderr) ----------------------
int gen_png_encode(const GenImage &image, std::vector<uint8_t> *out);
int gen_jpeg_encode(const GenImage &image, int quality, std::vector<uint8_t> *out);

// Writes the whole buffer next to the target and renames it over, so a failed run never
// leaves a truncated file that a later build step would take for finished.
int gen_file_write(const std::string &path, const std::vector<uint8_t> &data);

// The folder with a '/' at its end (none added to an empty one), ready for file names.
std::string gen_folder_slash(std::string folder);
