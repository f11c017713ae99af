// The 29 object icons of the editor, drawn from pixel maps (16 x 16, 8-bit RGBA, grass ground).
#pragma once

#include "assets/gen_image.h"

constexpr int ICON_COUNT = 29; // object ids 0..28
constexpr int ICON_SIZE = 16;  // pixels per side

// Renders the icon of object `number` (0..28); an empty image for any other number.
GenImage icon_art_render(int number);
