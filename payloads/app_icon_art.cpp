// The application icon, drawn from the object icons' own art so that it matches the palette:
// a wooden frame around a 2 x 2 map of 20-pixel cells (wall, tree / start, weed).
#include "payloads/app_icon_art.h"

#include <cstdint>

#include "payloads/icon_art.h"

// ---- constants --------------------------------------------------------------------------------

constexpr int FRAME = 4;                              // frame width around the map
constexpr int CELL = (APP_ICON_SIZE - 2 * FRAME) / 2; // map cell side
constexpr int CORNER = 5;                             // radius of the rounded corners
constexpr int OBJECT_WEED = 0, OBJECT_TREE = 1;       // object icons on the map
// Speckle seed of the ground; the object icons use their own numbers, 99 is none of them.
constexpr uint32_t GRASS_SEED = 99;

const GenColor k_outline = {24, 20, 18, 255};    // outermost line and cell borders
const GenColor k_wood = {156, 104, 52, 255};     // frame
const GenColor k_wood_lit = {214, 164, 96, 255}; // frame, upper left edge
const GenColor k_wood_dark = {92, 56, 26, 255};  // frame, lower right edge and inner line
const GenColor k_stone_lit = {200, 200, 206, 255};
const GenColor k_stone = {140, 142, 150, 255};
const GenColor k_mortar = {82, 82, 92, 255};
const GenColor k_letter = {250, 250, 244, 255}; // the start's S

// The start's S, bolder than on the 16-pixel object icon so that it survives the scaling to
// 16 pixels: 'w' letter, 'k' outline, '.' ground.
// clang-format off
static const char *const k_start_letter[] = {
    "..kkkkkkkk..",
    ".kwwwwwwwwk.",
    "kwwwwwwwwwwk",
    "kwwwkkkkkwwk",
    "kwwwk...kkk.",
    "kwwwkkkkkk..",
    ".kwwwwwwwwk.",
    "..kwwwwwwwwk",
    "..kkkkkkwwwk",
    ".kkk...kwwwk",
    "kwwkkkkkwwwk",
    "kwwwwwwwwwwk",
    ".kwwwwwwwwk.",
    "..kkkkkkkk..",
    nullptr,
};
// clang-format on
constexpr int LETTER_W = 12, LETTER_H = 14; // size of the map above

// ---- helpers ----------------------------------------------------------------------------------

// Courses of 5 rows (a mortar row, two lit, two shaded); joints every 10 pixels, staggered.
static void fill_wall(GenImage *image, int left, int top) {
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            int course = y / 5, row = y % 5;
            int joint = (x + (course % 2) * 5) % 10 == 0;
            GenColor c = row == 0 || joint ? k_mortar : (row < 3 ? k_stone_lit : k_stone);
            gen_image_set(image, left + x, top + y, c);
        }
}

// An object icon centred on a grass cell; its own 16-pixel ground blends into the cell's.
static int place_object(GenImage *image, int number, int left, int top) {
    GenImage art = icon_art_render(number);
    if (art.width != ICON_SIZE) return -1;
    icon_grass_fill(image, left, top, CELL, CELL, GRASS_SEED);
    gen_image_paste(image, art, left + (CELL - ICON_SIZE) / 2, top + (CELL - ICON_SIZE) / 2);
    return 0;
}

static void place_start(GenImage *image, int left, int top) {
    icon_grass_fill(image, left, top, CELL, CELL, GRASS_SEED);
    int x0 = left + (CELL - LETTER_W) / 2, y0 = top + (CELL - LETTER_H) / 2;
    for (int y = 0; k_start_letter[y]; y++)
        for (int x = 0; k_start_letter[y][x]; x++) {
            char c = k_start_letter[y][x];
            if (c != '.') gen_image_set(image, x0 + x, y0 + y, c == 'w' ? k_letter : k_outline);
        }
}

// 1 inside the rounded square of side APP_ICON_SIZE shrunk by `inset` on every side.
static int inside_rounded(int x, int y, int inset) {
    int lo = inset, hi = APP_ICON_SIZE - 1 - inset, r = CORNER - inset;
    if (x < lo || y < lo || x > hi || y > hi) return 0;
    if (r <= 0) return 1;
    int cx = x < lo + r ? lo + r : (x > hi - r ? hi - r : x);
    int cy = y < lo + r ? lo + r : (y > hi - r ? hi - r : y);
    int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// Outline, then the wood with light from the upper left, then a dark line round the map.
static void draw_frame(GenImage *image) {
    for (int y = 0; y < APP_ICON_SIZE; y++)
        for (int x = 0; x < APP_ICON_SIZE; x++) {
            if (!inside_rounded(x, y, 0)) continue;
            GenColor c = k_outline;
            if (inside_rounded(x, y, 1)) {
                int lit = x + y < APP_ICON_SIZE - 1;
                c = x < 2 || y < 2 ? k_wood_lit : k_wood;
                if (x > APP_ICON_SIZE - 3 || y > APP_ICON_SIZE - 3) c = k_wood_dark;
                if (!lit && (x < 2 || y < 2) && (x > APP_ICON_SIZE - 3 || y > APP_ICON_SIZE - 3))
                    c = k_wood_dark;
            }
            if (x >= FRAME - 1 && y >= FRAME - 1 && x <= APP_ICON_SIZE - FRAME &&
                y <= APP_ICON_SIZE - FRAME)
                c = k_wood_dark;
            gen_image_set(image, x, y, c);
        }
}

// Thin dark lines between the cells, half transparent, so the map reads as a grid.
static void draw_grid(GenImage *image) {
    GenColor line = {20, 40, 16, 110};
    int mid = FRAME + CELL;
    for (int i = FRAME; i < APP_ICON_SIZE - FRAME; i++) {
        gen_image_blend(image, mid, i, line, 255);
        if (i != mid) gen_image_blend(image, i, mid, line, 255);
    }
}

// ---- rendering --------------------------------------------------------------------------------

GenImage app_icon_render() {
    GenImage image = gen_image_make(APP_ICON_SIZE, APP_ICON_SIZE, {0, 0, 0, 0});
    draw_frame(&image);
    fill_wall(&image, FRAME, FRAME);
    place_start(&image, FRAME, FRAME + CELL);
    if (place_object(&image, OBJECT_TREE, FRAME + CELL, FRAME) != 0 ||
        place_object(&image, OBJECT_WEED, FRAME + CELL, FRAME + CELL) != 0)
        return GenImage();
    draw_grid(&image);
    return image;
}
