// The game's ".jpg" textures, painted from noise with fixed seeds (bark, leaves, stone, wood,
// metal, fire, ground, fur, cloth...). Models map their parts onto regions of these pictures,
// so the layouts below are shared with models.cpp (see the region notes in textures.cpp).
#pragma once

#include <string>

#include "assets/gen_image.h"

// Paints the texture of archive file `name` ("Burg.jpg") at its full size; -1 for a name that
// has no texture.
int texture_render(const std::string &name, GenImage *out);

// 1 when the low-polygon set carries the texture at half size, 0 when it carries the same
// file (small textures gain nothing from halving).
int texture_halved_in_low(const std::string &name);
