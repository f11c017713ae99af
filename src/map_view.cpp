// The map view: tiles, cursor square, coordinate labels, then the frame is presented. Nothing is
// cached between frames.
#include "src/map_view.h"

#include <string>

#include "gfx/image.h"
#include "gfx/screen.h"
#include "src/constants.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"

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

// "X: " and "Y: " with the cell under the pointer; a cell past the array's end has no number. A
// label given its own text again is not redrawn, so this runs every frame.
static void view_draw_labels(int32_t cx, int32_t cy) {
    int inside = map_cell_in_array(cx, cy);
    gadget_set_text(GADGET_LABEL_X, ("X: " + (inside ? int_to_text(cx) : std::string())).c_str());
    gadget_set_text(GADGET_LABEL_Y, ("Y: " + (inside ? int_to_text(cy) : std::string())).c_str());
}

// A 17 x 17 outline: the right and bottom lines lie on the neighbouring tiles' first pixels.
static void view_draw_cursor(int px, int py) {
    draw_line(px, py, px + CURSOR_SPAN, py, CURSOR_COLOUR);
    draw_line(px, py, px, py + CURSOR_SPAN, CURSOR_COLOUR);
    draw_line(px, py + CURSOR_SPAN, px + CURSOR_SPAN, py + CURSOR_SPAN, CURSOR_COLOUR);
    draw_line(px + CURSOR_SPAN, py, px + CURSOR_SPAN, py + CURSOR_SPAN, CURSOR_COLOUR);
}

void map_draw() {
    const EditState &e = g_map.edit;
    screen_clear(SCREEN_CLEAR_COLOUR);
    view_draw_tiles();
    cell_string_sweep(); // texts of cells painted over go now
    drawing_start(screen_output());
    // Division truncates toward zero: a pointer outside the window (-1) names the top-left tile.
    int px = TILE_SIZE * (e.mouse_x / TILE_SIZE);
    int py = TILE_SIZE * (e.mouse_y / TILE_SIZE);
    int32_t cx = e.mouse_x / TILE_SIZE + e.view_x;
    int32_t cy = e.mouse_y / TILE_SIZE + e.view_y;
    view_draw_labels(cx, cy);
    properties_sync(px / TILE_SIZE + e.view_x, py / TILE_SIZE + e.view_y);
    view_draw_cursor(px, py);
    drawing_stop();
    screen_flip();
}
