// The game's bitmap font "metallic03": one PNG per character, white-to-grey metal letters with a
// dark outline on a transparent ground, all of one height so they line up on a baseline.
#pragma once

#include <string>

#include "assets/gen_image.h"

constexpr int GLYPH_PIXEL_SIZE = 30; // font size of the letters

// Renders Latin-1 character `code`; -1 when the font cannot be loaded from font_dir.
int glyph_render(int code, const std::string &font_dir, GenImage *out);
