// Text rendering for the build-time generators: FreeType outlines turned into coverage masks.
#pragma once

#include <cstdint>
#include <string>

#include "assets/gen_image.h"

// Loads a TrueType font file; returns its number (0, 1, ...) or -1 with a tagged line.
int gen_font_load(const std::string &path);

// Renders UTF-8 text on one line into a mask `pad` pixels larger on every side. The mask is one
// line high (ascender to descender of the font at this size) and as wide as the advances, so
// single characters rendered alone line up when placed side by side. *baseline receives the
// baseline row inside the mask. An empty mask means the font number was bad.
GenMask gen_text_mask(int font, int pixel_size, const std::string &utf8, int pad, int *baseline);

// Advance width of the text in pixels (kerning included), without padding.
int gen_text_width(int font, int pixel_size, const std::string &utf8);

// UTF-8 bytes of one code point (used to render Latin-1 codes by number).
std::string gen_utf8(uint32_t code);

// Frees every loaded font and the FreeType library.
void gen_font_close_all();
