// Which draws can skip the alpha test. The 3D fragment program cuts out pixels whose texel alpha
// times the vertex colour's alpha falls below one half (leaves, fences); a program that may cut
// loses the early depth test on a software rasteriser, so parts that can never cut are drawn
// with a program that does not. No GL here, so that tests reach it.
#pragma once
#include <cstddef>
#include <cstdint>

// The lowest alpha of `pixels` RGBA pixels (255 for none).
uint8_t alpha_min(const uint8_t *rgba, size_t pixels);

// 1 when no pixel can be cut: the lowest texture alpha times the lowest colour alpha times the
// lowest tint alpha (each 0..255) stays clear of one half. Filtering only mixes texels, so a
// filtered alpha never falls below the lowest one.
int alpha_cut_free(int texture_alpha_min, int colour_alpha_min, int tint_alpha_min);
