// Deterministic 2D noise for the texture generator: value noise, fractal sums and cell noise.
// Everything is a pure function of its arguments, so two builds give the same pixels.
#pragma once

#include <cstdint>

// Hash of a lattice point, 0..1.
float noise_hash(int x, int y, uint32_t seed);

// Smooth value noise in 0..1 at (x, y) in lattice units; with period > 0 it repeats every
// `period` units in both directions (tileable textures).
float noise_value(float x, float y, int period, uint32_t seed);

// Sum of `octaves` value-noise layers, each twice as fine and half as strong; 0..1.
float noise_fbm(float x, float y, int octaves, int period, uint32_t seed);

// Cell (Worley) noise: distance to the nearest feature point (*nearest), the gap between the
// nearest and the second nearest (*edge, small near cell borders) and a 0..1 id of the cell.
void noise_cells(float x, float y, int period, uint32_t seed, float *nearest, float *edge,
                 float *cell_id);
