// The map view: cells, cursor square, a dragged rectangle, coordinate labels and status line,
// then the frame is presented. At 16 pixels a cell the tiles are the object sprites; at the
// farther zooms each object's tile is shrunk once and kept, and cells are copied straight into
// the frame.
#include "src/map_view.h"

#include <string>

#include "gfx/image.h"
#include "gfx/screen.h"
#include "src/constants.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "src/status_line.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define SHRUNK_LEVELS   3 // zooms below the sprites' size: 8, 4 and 2 pixels a cell
#define SHRUNK_PX_LARGE 8 // the largest of them

// ---- Module state -------------------------------------------------------------------------------

// The shrunk tiles, made on first use; lives for the process (the icons never change).
static struct {
    int made[SHRUNK_LEVELS][OBJECT_ID_COUNT]; // 1 once made
    uint32_t tiles[SHRUNK_LEVELS][OBJECT_ID_COUNT][SHRUNK_PX_LARGE * SHRUNK_PX_LARGE]; // pixels
} g_view;

// ---- Geometry -----------------------------------------------------------------------------------

int view_cell_px() {
    int px = g_map.edit.cell_px;
    return px == 8 || px == 4 || px == CELL_PX_MIN ? px : TILE_SIZE;
}

int view_columns() {
    return SCREEN_W / view_cell_px();
}

int view_rows() {
    return SCREEN_H / view_cell_px();
}

int32_t view_cell_x(int px) {
    return px / view_cell_px() + g_map.edit.view_x;
}

int32_t view_cell_y(int py) {
    return py / view_cell_px() + g_map.edit.view_y;
}

// ---- Shrunk tiles -------------------------------------------------------------------------------

static int shrunk_level(int px) {
    return px == 8 ? 0 : (px == 4 ? 1 : 2);
}

// Each pixel of the shrunk tile is the average colour of the icon's block it stands for. The
// icon's pixels are blue, green, red, alpha; the frame's are red in the low byte.
static void shrunk_make(int px, int32_t id, uint32_t *out) {
    const ImageData *icon = image_pixels(IMAGE_ICON_FIRST + id);
    for (int ty = 0; ty < px; ty++)
        for (int tx = 0; tx < px; tx++) {
            uint32_t sum[3] = {0, 0, 0}, n = 0;
            for (int sy = ty * TILE_SIZE / px; icon && sy < (ty + 1) * TILE_SIZE / px; sy++)
                for (int sx = tx * TILE_SIZE / px; sx < (tx + 1) * TILE_SIZE / px; sx++) {
                    if (sx >= icon->width || sy >= icon->height) continue;
                    const uint8_t *p = icon->pixels + ((size_t)sy * icon->width + sx) * 4;
                    sum[0] += p[2], sum[1] += p[1], sum[2] += p[0], n++;
                }
            if (n == 0) n = 1;
            out[ty * px + tx] = (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16;
        }
}

static const uint32_t *shrunk_tile(int px, int32_t id) {
    int level = shrunk_level(px);
    uint32_t *tile = g_view.tiles[level][id];
    if (!g_view.made[level][id]) {
        shrunk_make(px, id, tile);
        g_view.made[level][id] = 1;
    }
    return tile;
}

// ---- Drawing steps ------------------------------------------------------------------------------

// Every cell under the view, inside the map or not. Cells past the array's end and ids without a
// tile (from a foreign file) stay black.
static void view_draw_tiles() {
    const EditState &e = g_map.edit;
    for (int i = 0; i < VIEW_COLS; i++) {
        int32_t x = e.view_x + i;
        for (int j = 0; j < VIEW_ROWS; j++) {
            int32_t y = e.view_y + j;
            if (!map_cell_in_array(x, y)) continue;
            int32_t id = map_cell(x, y)->object_id;
            if (id < 0 || id >= OBJECT_ID_COUNT) continue;
            sprite_display(id, TILE_SIZE * i, TILE_SIZE * j);
        }
    }
}

static void view_copy_tile(DrawingOutput *out, const uint32_t *tile, int px, int left, int top) {
    for (int r = 0; r < px; r++) {
        uint32_t *row = out->pixels + (size_t)(top + r) * out->pitch + left;
        for (int c = 0; c < px; c++) row[c] = tile[r * px + c];
    }
}

// The farther zooms show the map's cells only: the black around them marks the map's edge.
static void view_draw_shrunk(int px) {
    DrawingOutput *out = screen_output();
    if (!out || out->width < SCREEN_W || out->height < SCREEN_H) return;
    const EditState &e = g_map.edit;
    int columns = view_columns(), rows = view_rows();
    for (int i = 0; i < columns; i++) {
        int32_t x = e.view_x + i;
        if (!map_cell_in_map(x, 0)) continue;
        const MapCell *column = map_cell(x, 0);
        for (int j = 0; j < rows && map_cell_in_map(x, e.view_y + j); j++) {
            int32_t id = column[e.view_y + j].object_id;
            if (id < 0 || id >= OBJECT_ID_COUNT) continue;
            view_copy_tile(out, shrunk_tile(px, id), px, i * px, j * px);
        }
    }
}

// "X: " and "Y: " with the cell under the pointer; a cell past the array's end has no number. A
// label given its own text again is not redrawn, so this runs every frame.
static void view_draw_labels(int32_t cx, int32_t cy) {
    int inside = map_cell_in_array(cx, cy);
    gadget_set_text(GADGET_LABEL_X, ("X: " + (inside ? int_to_text(cx) : std::string())).c_str());
    gadget_set_text(GADGET_LABEL_Y, ("Y: " + (inside ? int_to_text(cy) : std::string())).c_str());
}

// A (span + 1)-pixel square outline: the right and bottom lines lie on the neighbouring cells'
// first pixels.
static void view_draw_outline(int left, int top, int right, int bottom, int colour) {
    draw_line(left, top, right, top, colour);
    draw_line(left, top, left, bottom, colour);
    draw_line(left, bottom, right, bottom, colour);
    draw_line(right, top, right, bottom, colour);
}

// The rectangle a Shift-drag will fill, cell edges included.
static void view_draw_rect_preview(int px) {
    int32_t x0, y0, x1, y1;
    if (!map_input_rect(&x0, &y0, &x1, &y1)) return;
    const EditState &e = g_map.edit;
    int32_t left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
    int32_t top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
    view_draw_outline((left - e.view_x) * px, (top - e.view_y) * px, (right + 1 - e.view_x) * px,
                      (bottom + 1 - e.view_y) * px, RECT_PREVIEW_COLOUR);
}

void map_draw() {
    const EditState &e = g_map.edit;
    int px = view_cell_px();
    screen_clear(SCREEN_CLEAR_COLOUR);
    if (px == TILE_SIZE)
        view_draw_tiles();
    else
        view_draw_shrunk(px);
    cell_string_sweep(); // texts of cells painted over go now
    drawing_start(screen_output());
    // Division truncates toward zero: a pointer outside the window (-1) names the top-left tile.
    int cx_px = px * (e.mouse_x / px);
    int cy_px = px * (e.mouse_y / px);
    int32_t cx = view_cell_x(e.mouse_x), cy = view_cell_y(e.mouse_y);
    view_draw_labels(cx, cy);
    status_line_show_cell(cx, cy);
    properties_sync(cx_px / px + e.view_x, cy_px / px + e.view_y);
    view_draw_rect_preview(px);
    view_draw_outline(cx_px, cy_px, cx_px + px, cy_px + px, CURSOR_COLOUR);
    drawing_stop();
    screen_flip();
}
