// The map as a picture (see the header): the 29 tiles are decoded from the editor's own icons
// and scaled once per picture, then copied cell by cell.
#include "src/map_picture.h"

#include <png.h>

#include <cstring>

#include "gfx/image.h"
#include "payloads/pictures.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

// A quick zlib level: maps are runs of a few tiles, which compress well at any level, and a
// 2048 x 2048 render must stay well under a second.
#define MAP_PICTURE_PNG_LEVEL 3

// ---- Tiles --------------------------------------------------------------------------------------

// The tiles of one picture at its cell size: id * cell * cell * 3 bytes, RGB.
struct ScaledTiles {
    int32_t cell;             // pixels a side
    std::vector<uint8_t> rgb; // OBJECT_ID_COUNT tiles one after the other
};

// One tile as the map view shows it: the icon's colours, its alpha ignored as the view's sprites
// ignore it. Black when the icon cannot be decoded.
static void tile_decode(int32_t id, uint8_t out[MAP_PICTURE_TILE * MAP_PICTURE_TILE * 3]) {
    std::memset(out, 0, MAP_PICTURE_TILE * MAP_PICTURE_TILE * 3);
    image_enable_png();
    ImageData image;
    if (!image_decode_registered(picture_data(id), (size_t)picture_size(id), &image)) return;
    if (image.width == MAP_PICTURE_TILE && image.height == MAP_PICTURE_TILE) {
        for (int i = 0; i < MAP_PICTURE_TILE * MAP_PICTURE_TILE; i++) {
            out[i * 3 + 0] = image.pixels[i * 4 + 2];
            out[i * 3 + 1] = image.pixels[i * 4 + 1];
            out[i * 3 + 2] = image.pixels[i * 4 + 0];
        }
    }
    image_data_free(&image);
}

// Pixel (i, j) of a cell-sized tile averages the tile's pixels it covers; above 16 pixels a cell
// each covers part of one pixel, which it takes whole.
static void tile_scale(const uint8_t *tile, int32_t cell, uint8_t *out) {
    for (int32_t j = 0; j < cell; j++) {
        int32_t y0 = j * MAP_PICTURE_TILE / cell, y1 = (j + 1) * MAP_PICTURE_TILE / cell;
        if (y1 <= y0) y1 = y0 + 1;
        for (int32_t i = 0; i < cell; i++) {
            int32_t x0 = i * MAP_PICTURE_TILE / cell, x1 = (i + 1) * MAP_PICTURE_TILE / cell;
            if (x1 <= x0) x1 = x0 + 1;
            int32_t sum[3] = {0, 0, 0}, n = (x1 - x0) * (y1 - y0);
            for (int32_t y = y0; y < y1; y++)
                for (int32_t x = x0; x < x1; x++)
                    for (int c = 0; c < 3; c++) sum[c] += tile[(y * MAP_PICTURE_TILE + x) * 3 + c];
            for (int c = 0; c < 3; c++)
                out[(j * cell + i) * 3 + c] = (uint8_t)((sum[c] + n / 2) / n);
        }
    }
}

static void tiles_make(int32_t cell, ScaledTiles *tiles) {
    size_t size = (size_t)cell * (size_t)cell * 3;
    tiles->cell = cell;
    tiles->rgb.assign(size * OBJECT_ID_COUNT, 0);
    uint8_t tile[MAP_PICTURE_TILE * MAP_PICTURE_TILE * 3];
    for (int32_t id = 0; id < OBJECT_ID_COUNT; id++) {
        tile_decode(id, tile);
        tile_scale(tile, cell, &tiles->rgb[size * (size_t)id]);
    }
}

// ---- Drawing ------------------------------------------------------------------------------------

std::string map_picture_size_problem(int32_t columns, int32_t rows, int32_t cell) {
    if (cell < 1 || cell > MAP_PICTURE_CELL_MAX)
        return "the cell size must be 1.." + int_to_text(MAP_PICTURE_CELL_MAX) + " pixels";
    int64_t w = (int64_t)columns * cell, h = (int64_t)rows * cell;
    if (columns < 1 || rows < 1) return "the map has no cells";
    if (w <= MAP_PICTURE_MAX_SIDE && h <= MAP_PICTURE_MAX_SIDE && w * h <= MAP_PICTURE_MAX_PIXELS)
        return "";
    // The largest cell size that fits, to say what would work.
    int32_t fits = cell;
    while (fits > 1 && ((int64_t)columns * fits > MAP_PICTURE_MAX_SIDE ||
                        (int64_t)rows * fits > MAP_PICTURE_MAX_SIDE ||
                        (int64_t)columns * fits * rows * fits > MAP_PICTURE_MAX_PIXELS))
        fits--;
    return "a " + int_to_text(columns) + " x " + int_to_text(rows) + " map at " +
           int_to_text(cell) + " pixels a cell would be " + int_to_text(w) + " x " +
           int_to_text(h) + " pixels, larger than " + int_to_text(MAP_PICTURE_MAX_SIDE) +
           " on a side or 64 million pixels; use --cell " + int_to_text(fits) + " or less";
}

int map_picture_draw(const Map *map, int32_t cell, MapPicture *out, std::string *why) {
    *out = MapPicture();
    int32_t columns = map->map_width, rows = map->map_height;
    if (columns > MAP_SIZE_MAX) columns = MAP_SIZE_MAX;
    if (rows > MAP_SIZE_MAX) rows = MAP_SIZE_MAX;
    *why = map_picture_size_problem(columns, rows, cell);
    if (!why->empty() || !map->cells) return 0;
    ScaledTiles tiles;
    tiles_make(cell, &tiles);
    out->width = columns * cell;
    out->height = rows * cell;
    size_t pitch = (size_t)out->width * 3, tile_size = (size_t)cell * cell * 3, run = cell * 3;
    out->rgb.assign(pitch * (size_t)out->height, 0);
    for (int32_t x = 0; x < columns; x++) {
        const MapCell *column = &map->cells[(int64_t)x * MAP_ARRAY_SIDE];
        for (int32_t y = 0; y < rows; y++) {
            int32_t id = column[y].object_id;
            if (id < 0 || id >= OBJECT_ID_COUNT) continue; // black, as in the map view
            const uint8_t *src = &tiles.rgb[tile_size * (size_t)id];
            uint8_t *dst = &out->rgb[(size_t)y * cell * pitch + (size_t)x * run];
            for (int32_t j = 0; j < cell; j++) std::memcpy(dst + j * pitch, src + j * run, run);
        }
    }
    return 1;
}

void map_picture_fit(MapPicture *picture, int32_t max_side) {
    int32_t side = picture->width > picture->height ? picture->width : picture->height;
    if (max_side < 1 || side <= max_side) return;
    int32_t k = (side + max_side - 1) / max_side; // source pixels a side per new pixel
    int32_t w = (picture->width + k - 1) / k, h = (picture->height + k - 1) / k;
    std::vector<uint8_t> small((size_t)w * h * 3);
    for (int32_t j = 0; j < h; j++) {
        for (int32_t i = 0; i < w; i++) {
            uint32_t sum[3] = {0, 0, 0}, n = 0;
            for (int32_t y = j * k; y < (j + 1) * k && y < picture->height; y++)
                for (int32_t x = i * k; x < (i + 1) * k && x < picture->width; x++, n++)
                    for (int c = 0; c < 3; c++)
                        sum[c] += picture->rgb[((size_t)y * picture->width + x) * 3 + c];
            for (int c = 0; c < 3; c++) small[((size_t)j * w + i) * 3 + c] = (uint8_t)(sum[c] / n);
        }
    }
    picture->width = w;
    picture->height = h;
    picture->rgb.swap(small);
}

// ---- PNG ----------------------------------------------------------------------------------------

static void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void png_no_flush(png_structp) {}

int map_picture_png(const MapPicture *picture, std::vector<uint8_t> *png_out, std::string *why) {
    png_out->clear();
    if (picture->width < 1 || picture->height < 1) {
        *why = "the picture is empty";
        return 0;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows((size_t)picture->height);
    for (int32_t y = 0; y < picture->height; y++)
        rows[(size_t)y] = const_cast<png_bytep>(&picture->rgb[(size_t)y * picture->width * 3]);
    // libpng reports errors by longjmp; only its own structures need freeing past this point.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        png_out->clear();
        *why = "the PNG encoder failed";
        return 0;
    }
    png_set_write_fn(png, png_out, png_append, png_no_flush);
    png_set_IHDR(png, info, (png_uint_32)picture->width, (png_uint_32)picture->height, 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, MAP_PICTURE_PNG_LEVEL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 1;
}

int map_picture_write(const MapPicture *picture, const char *path, std::string *why) {
    std::vector<uint8_t> png;
    if (!map_picture_png(picture, &png, why)) return 0;
    if (file_write_atomic(path, png.data(), (int64_t)png.size())) return 1;
    *why = std::string("can't write ") + path;
    return 0;
}
