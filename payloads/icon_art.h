// The 29 object icons of the editor, drawn from pixel maps (16 x 16, 8-bit RGBA, grass ground).
#pragma once

#include <cstdint>

#include "assets/gen_image.h"

constexpr int ICON_COUNT = 29; // object ids 0..28
constexpr int ICON_SIZE = 16;  // pixels per side

// Renders the icon of object `number` (0..28); an empty image for any other number.
GenImage icon_art_render(int number);

// Grass ground with speckles over the rectangle; the speckles hang on the pixel's position in
// `image` and on `seed`, so every build draws the same ground.
void icon_grass_fill(GenImage *image, int left, int top, int width, int height, uint32_t seed);
