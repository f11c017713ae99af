// The map as a picture: every cell drawn with the editor's own tile of its object, at any number
// of pixels a cell, written as PNG. `mvtc render`, the desktop thumbnailer and the benchmarks
// use it; at 16 pixels a cell it is what the map view shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "src/map_model.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MAP_PICTURE_TILE       16                   // pixels of the editor's tiles
#define MAP_PICTURE_CELL_MAX   64                   // most pixels a cell
#define MAP_PICTURE_MAX_SIDE   16384                // widest or tallest picture
#define MAP_PICTURE_MAX_PIXELS (64LL * 1024 * 1024) // largest picture (192 MB of pixels)

// ---- Types --------------------------------------------------------------------------------------

struct MapPicture {
    int32_t width = 0, height = 0; // pixels
    std::vector<uint8_t> rgb;      // rows from the top, 3 bytes a pixel: red, green, blue
};

// ---- Drawing ------------------------------------------------------------------------------------

// "" when a map of `columns` x `rows` cells drawn at `cell` pixels a cell makes a picture within
// the limits; else why not, in one line that says what would work.
std::string map_picture_size_problem(int32_t columns, int32_t rows, int32_t cell);

// Draws the map (its width x height cells) at `cell` pixels a cell: tiles shrunk by averaging,
// or grown pixel by pixel, from the editor's 16 x 16 tiles; ids without a tile are black.
// Returns 0 with `why` when the size is refused or the memory is not there.
int map_picture_draw(const Map *map, int32_t cell, MapPicture *out, std::string *why);

// Shrinks the picture by averaging so that neither side exceeds `max_side` (thumbnails of maps
// larger than the thumbnail). A picture that fits is left alone.
void map_picture_fit(MapPicture *picture, int32_t max_side);

// The picture as PNG bytes; 0 with `why` on failure.
int map_picture_png(const MapPicture *picture, std::vector<uint8_t> *png, std::string *why);

// Writes the PNG to `path` through a temporary file, so a failure leaves no half picture and an
// older file there as it was. 0 with `why` on failure.
int map_picture_write(const MapPicture *picture, const char *path, std::string *why);
