// Map editing input: scrolling, painting, locking a cell, and the Properties box that shows a
// cell's values or feeds typed values into the locked cell.
#include "src/map_input.h"

#include <string>

#include "gfx/input.h"
#include "src/constants.h"
#include "src/map_model.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define NEW_PRESS (MOUSE_DOWN_NOW | MOUSE_PRESSED_SINCE) // down now and pressed since last asked

// ---- Gadget helpers -----------------------------------------------------------------------------

// The box is rewritten every frame; touching a control only when it changes keeps the native
// layer from redrawing it 60 times a second.
static void gadget_put_text(objnum gadget, const std::string &text) {
    if (gadget_get_text(gadget) != text) gadget_set_text(gadget, text.c_str());
}

static void gadget_put_hidden(objnum gadget, int hide) {
    if (gadget_hidden(gadget) != hide) gadget_hide(gadget, hide);
}

// ---- Scrolling, locking, painting ---------------------------------------------------------------

void map_input_release_lock() {
    EditState &e = g_map.edit;
    e.lock_x = -1;
    e.lock_y = -1;
    e.mouse_x = window_mouse_x(WINDOW_MAIN);
    e.mouse_y = window_mouse_y(WINDOW_MAIN);
}

static void input_scroll() {
    EditState &e = g_map.edit;
    int32_t old_x = e.view_x, old_y = e.view_y;
    if (key_down(KEY_UP) && e.view_y > 0) e.view_y--;
    if (key_down(KEY_DOWN) && e.view_y < g_map.map_height - VIEW_ROWS) e.view_y++;
    if (key_down(KEY_LEFT) && e.view_x > 0) e.view_x--;
    if (key_down(KEY_RIGHT) && e.view_x < g_map.map_width - VIEW_COLS) e.view_x++;
    // NOTE: the lock holds a point of the view, not a cell. Once the view moves that point names
    // another cell, which must not be given the values typed for the locked one.
    if (e.lock_x != -1 && (e.view_x != old_x || e.view_y != old_y)) map_input_release_lock();
}

// A new right press locks the cell under the pointer, or releases a lock when the pointer has
// left both the lock point's pixel column and its pixel row.
static void input_lock(int pointer_x, int pointer_y) {
    EditState &e = g_map.edit;
    if ((mouse_button_state(MOUSE_RIGHT) & NEW_PRESS) != NEW_PRESS) return;
    if (e.lock_x == -1) {
        e.lock_x = e.mouse_x;
        e.lock_y = e.mouse_y;
    } else if (pointer_x != e.lock_x && pointer_y != e.lock_y) {
        e.lock_x = -1;
        e.lock_y = -1;
    }
}

static void input_paint(int pointer_x, int pointer_y) {
    EditState &e = g_map.edit;
    if (pointer_x < 0 || pointer_y < 0 || pointer_x >= SCREEN_W || pointer_y >= SCREEN_H) return;
    int was_locked = e.lock_x != -1;
    e.lock_x = -1;
    e.lock_y = -1;
    if (was_locked) return; // this click only released the lock
    int32_t x = pointer_x / TILE_SIZE + e.view_x;
    int32_t y = pointer_y / TILE_SIZE + e.view_y;
    if (!map_cell_in_array(x, y)) return;
    MapCell *cell = map_cell(x, y);
    if (cell->object_id == e.current_object) return;
    if (e.current_object == OBJ_START) map_replace_object(OBJ_START, OBJ_WEED);
    if (!placement_allowed(e.current_object)) return;
    map_set_object(x, y, e.current_object);
    cell->long1 = e.current_long1;
    cell->long2 = e.current_long2;
}

void map_input() {
    EditState &e = g_map.edit;
    keyboard_examine();
    int pointer_x = window_mouse_x(WINDOW_MAIN);
    int pointer_y = window_mouse_y(WINDOW_MAIN);
    e.mouse_x = e.lock_x != -1 ? e.lock_x : pointer_x;
    e.mouse_y = e.lock_y != -1 ? e.lock_y : pointer_y;
    if (!window_visible(WINDOW_MAIN)) return;
    input_scroll();
    input_lock(pointer_x, pointer_y);
    // Any non-zero state counts: a click that came and went between two passes paints too.
    if (mouse_button_state(MOUSE_LEFT) == 0) return;
    input_paint(pointer_x, pointer_y);
}

// ---- Properties box -----------------------------------------------------------------------------

// One caption and its field: shown with the value when the object has that property.
static void properties_show_row(objnum caption, objnum field, const std::string &label,
                                const std::string &value) {
    gadget_put_text(caption, label + ":");
    int has = !label.empty();
    gadget_put_hidden(caption, !has);
    gadget_put_hidden(field, !has);
    if (has) gadget_put_text(field, value);
}

// A cell beyond the cell array (the pointer over the palette of a map scrolled fully right):
// nothing to show, and nothing is read.
static void properties_show_nothing() {
    const objnum captions[] = {GADGET_LONG1_TEXT, GADGET_LONG2_TEXT, GADGET_STRING_TEXT};
    const objnum fields[] = {GADGET_LONG1_FIELD, GADGET_LONG2_FIELD, GADGET_STRING_FIELD};
    for (int i = 0; i < 3; i++) {
        gadget_put_text(captions[i], "");
        gadget_put_hidden(fields[i], 1);
    }
}

static void properties_show(int32_t cx, int32_t cy, const CatalogueEntry &entry) {
    const MapCell *cell = map_cell(cx, cy);
    properties_show_row(GADGET_LONG1_TEXT, GADGET_LONG1_FIELD, entry.long1_label,
                        int_to_text(cell->long1));
    properties_show_row(GADGET_LONG2_TEXT, GADGET_LONG2_FIELD, entry.long2_label,
                        int_to_text(cell->long2));
    properties_show_row(GADGET_STRING_TEXT, GADGET_STRING_FIELD, entry.string_label,
                        cell_string_text(cell_string_find(cx, cy)));
}

// While a cell is locked the fields are the user's: their values go into the cell every frame.
static void properties_take(int32_t cx, int32_t cy, const CatalogueEntry &entry) {
    MapCell *cell = map_cell(cx, cy);
    const MapCell before = *cell;
    if (!entry.long1_label.empty())
        cell->long1 = (int32_t)text_to_int(gadget_get_text(GADGET_LONG1_FIELD).c_str());
    if (!entry.long2_label.empty())
        cell->long2 = (int32_t)text_to_int(gadget_get_text(GADGET_LONG2_FIELD).c_str());
    if (cell->long1 != before.long1 || cell->long2 != before.long2) map_mark_modified();
    if (!entry.string_label.empty())
        cell_string_store(cx, cy, gadget_get_text(GADGET_STRING_FIELD).c_str());
}

void properties_sync(int32_t cx, int32_t cy) {
    int locked = g_map.edit.lock_x != -1;
    if (!map_cell_in_array(cx, cy)) {
        if (!locked) properties_show_nothing();
        return;
    }
    // An id from a foreign file may lie outside the catalogue: such a cell has no properties.
    static const CatalogueEntry no_entry = {};
    const CatalogueEntry *entry = catalogue_entry(map_cell(cx, cy)->object_id);
    if (!entry) entry = &no_entry;
    if (locked)
        properties_take(cx, cy, *entry);
    else
        properties_show(cx, cy, *entry);
}
