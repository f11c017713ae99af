// The About picture of the editor: a 512 x 256 credits card.
#pragma once

#include <string>

#include "assets/gen_image.h"

constexpr int ABOUT_WIDTH = 512;
constexpr int ABOUT_HEIGHT = 256;

// Renders the card with the DejaVu fonts found in font_dir (ending in "/"); an empty image and a
// tagged line when a font cannot be loaded.
GenImage about_card_render(const std::string &font_dir);
