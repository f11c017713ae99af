// The game's ".png" pictures for its screens: logo, blood, fog, panels, life bar and heart,
// banner, tooltip. All 8-bit RGBA with transparent surroundings.
#pragma once

#include <string>

#include "assets/gen_image.h"

// Paints the picture of archive file `name` ("LifeBar.png"); -1 for an unknown name or a font
// that cannot be loaded from font_dir.
int hud_render(const std::string &name, const std::string &font_dir, GenImage *out);
