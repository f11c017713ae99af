// Map editing input: scrolling and zooming, painting and the fills, the picker, locking a cell,
// and the Properties box that shows a cell's values or feeds typed values into the locked cell.
#include "src/map_input.h"

#include <cstdlib>
#include <string>

#include "gfx/input.h"
#include "src/constants.h"
#include "src/map_history.h"
#include "src/map_model.h"
#include "src/map_tools.h"
#include "src/map_view.h"
#include "src/palette.h"
#include "src/status_line.h"
#include "toolkit/gadget.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define NEW_PRESS (MOUSE_DOWN_NOW | MOUSE_PRESSED_SINCE) // down now and pressed since last asked

#define REPEAT_DELAY_PASSES 20 // a held page key waits this many passes (a third of a second)
#define REPEAT_EVERY_PASSES 4  // and then moves a screen every this many passes
#define DRAG_START_PIXELS   4  // a middle press that moves this far is a drag, not a pick

// ---- Types --------------------------------------------------------------------------------------

enum StrokeMode {
    STROKE_NONE,  // no left press is being followed
    STROKE_PAINT, // painting the cell under the pointer on every pass
    STROKE_RECT,  // Shift held at the press: a rectangle from the press cell to the pointer
    STROKE_DONE,  // the press did its work (a bucket fill, a lock released): the rest does nothing
};

// ---- Module state -------------------------------------------------------------------------------

// Lives for the process: what a held button or key has done so far.
static struct {
    StrokeMode stroke;        // the left button's current stroke
    int32_t rect_x0, rect_y0; // cell where a rectangle started
    int32_t rect_x1, rect_y1; // cell the pointer is on now
    int middle_down;          // the middle button is being followed
    int middle_dragging;      // it moved far enough to be a drag
    int middle_x, middle_y;   // pointer where it went down
    int32_t middle_view_x;    // view offset then
    int32_t middle_view_y;    //
    int held[4];              // passes each page key has been held (PAGE_KEYS order)
} g_in;

// ---- Gadget helpers -----------------------------------------------------------------------------

// The box is rewritten every frame; touching a control only when it changes keeps the native
// layer from redrawing it 60 times a second.
static void gadget_put_text(objnum gadget, const std::string &text) {
    if (gadget_get_text(gadget) != text) gadget_set_text(gadget, text.c_str());
}

static void gadget_put_hidden(objnum gadget, int hide) {
    if (gadget_hidden(gadget) != hide) gadget_hide(gadget, hide);
}

// ---- The lock and its undo step -----------------------------------------------------------------

// Keeps the history watching the locked cell exactly while a lock lasts, so that everything typed
// into the Properties box for one lock is undone as one step.
static void input_track_lock() {
    const EditState &e = g_map.edit;
    int locked = e.lock_x != -1;
    if (locked && !history_watching())
        history_watch_cell(view_cell_x(e.lock_x), view_cell_y(e.lock_y));
    if (!locked && history_watching()) history_watch_stop();
}

void map_input_release_lock() {
    EditState &e = g_map.edit;
    e.lock_x = -1;
    e.lock_y = -1;
    e.mouse_x = window_mouse_x(WINDOW_MAIN);
    e.mouse_y = window_mouse_y(WINDOW_MAIN);
    input_track_lock();
}

// ---- Scrolling and zooming ----------------------------------------------------------------------

static int32_t clamp_view(int32_t v, int32_t map_size, int32_t shown) {
    int32_t last = map_size - shown;
    if (v > last) v = last;
    return v < 0 ? 0 : v;
}

static void view_move_to(int32_t x, int32_t y) {
    EditState &e = g_map.edit;
    e.view_x = clamp_view(x, g_map.map_width, view_columns());
    e.view_y = clamp_view(y, g_map.map_height, view_rows());
}

static int pointer_in_view(int x, int y) {
    return x >= 0 && y >= 0 && x < SCREEN_W && y < SCREEN_H;
}

// The arrow keys move the view by one cell per pass at 16 pixels a cell, and by the same distance
// on screen at the farther zooms.
static void input_scroll() {
    EditState &e = g_map.edit;
    int32_t step = TILE_SIZE / view_cell_px();
    if (key_down(KEY_UP) && e.view_y > 0) e.view_y -= step < e.view_y ? step : e.view_y;
    if (key_down(KEY_DOWN) && e.view_y < g_map.map_height - view_rows())
        view_move_to(e.view_x, e.view_y + step);
    if (key_down(KEY_LEFT) && e.view_x > 0) e.view_x -= step < e.view_x ? step : e.view_x;
    if (key_down(KEY_RIGHT) && e.view_x < g_map.map_width - view_columns())
        view_move_to(e.view_x + step, e.view_y);
}

// 1 on the pass a key goes down, and again at the repeat rate while it stays down.
static int key_repeats(int key, int *held) {
    if (!key_down(key)) {
        *held = 0;
        return 0;
    }
    int n = ++*held;
    return n == 1 ||
           (n > REPEAT_DELAY_PASSES && (n - REPEAT_DELAY_PASSES) % REPEAT_EVERY_PASSES == 0);
}

static int control_down() {
    return key_down(KEY_LCONTROL) || key_down(KEY_RCONTROL);
}

static int shift_down() {
    return key_down(KEY_LSHIFT) || key_down(KEY_RSHIFT);
}

// Page Up / Page Down move the view a screen up or down, Home / End a screen left or right; with
// Ctrl, Home and End go to the map's top-left and bottom-right corners.
static void input_page_keys() {
    const EditState &e = g_map.edit;
    int columns = view_columns(), rows = view_rows();
    if (key_repeats(KEY_PAGE_UP, &g_in.held[0])) view_move_to(e.view_x, e.view_y - rows);
    if (key_repeats(KEY_PAGE_DOWN, &g_in.held[1])) view_move_to(e.view_x, e.view_y + rows);
    int home = key_repeats(KEY_HOME, &g_in.held[2]), end = key_repeats(KEY_END, &g_in.held[3]);
    if (home) view_move_to(control_down() ? 0 : e.view_x - columns, control_down() ? 0 : e.view_y);
    if (end && control_down()) view_move_to(g_map.map_width, g_map.map_height);
    if (end && !control_down()) view_move_to(e.view_x + columns, e.view_y);
}

void map_zoom(int steps, int anchor_x, int anchor_y) {
    int old_px = view_cell_px(), px = old_px;
    for (; steps > 0 && px < TILE_SIZE; steps--) px *= 2;
    for (; steps < 0 && px > CELL_PX_MIN; steps++) px /= 2;
    if (px == old_px) return;
    // The cell under the anchor stays under it.
    int32_t cell_x = view_cell_x(anchor_x), cell_y = view_cell_y(anchor_y);
    g_map.edit.cell_px = px;
    view_move_to(cell_x - anchor_x / px, cell_y - anchor_y / px);
    if (g_map.edit.lock_x != -1) map_input_release_lock(); // the lock point names another cell
}

// Keys and menu: around the pointer when it is over the view, else around the view's centre.
static void map_zoom_keyed(int steps) {
    int x = window_mouse_x(WINDOW_MAIN), y = window_mouse_y(WINDOW_MAIN);
    if (!pointer_in_view(x, y)) x = SCREEN_W / 2, y = SCREEN_H / 2;
    map_zoom(steps, x, y);
}

void map_zoom_in() {
    map_zoom_keyed(1);
}

void map_zoom_out() {
    map_zoom_keyed(-1);
}

// The wheel zooms around the pointer; turned away from the user it brings the map closer.
static void input_wheel(int pointer_x, int pointer_y) {
    int steps = mouse_wheel_take();
    if (steps != 0 && pointer_in_view(pointer_x, pointer_y)) map_zoom(-steps, pointer_x, pointer_y);
}

// ---- Picker and middle button -------------------------------------------------------------------

static void input_pick(int pointer_x, int pointer_y) {
    PaintObject p;
    if (!tool_pick(view_cell_x(pointer_x), view_cell_y(pointer_y), &p)) return;
    EditState &e = g_map.edit;
    e.current_object = p.object_id;
    e.current_long1 = p.long1;
    e.current_long2 = p.long2;
    palette_show_object(p.object_id);
    std::string text = "Picked " + std::string(object_name(p.object_id));
    status_line_notice(text.c_str());
}

// A middle click picks the cell's object; a middle drag pulls the map along with the pointer.
static void input_middle(int pointer_x, int pointer_y) {
    int state = mouse_button_state(MOUSE_MIDDLE);
    if (!g_in.middle_down) {
        if (state == 0 || !pointer_in_view(pointer_x, pointer_y)) return;
        g_in.middle_down = 1;
        g_in.middle_dragging = 0;
        g_in.middle_x = pointer_x, g_in.middle_y = pointer_y;
        g_in.middle_view_x = g_map.edit.view_x, g_in.middle_view_y = g_map.edit.view_y;
    }
    int dx = pointer_x - g_in.middle_x, dy = pointer_y - g_in.middle_y;
    if ((state & MOUSE_DOWN_NOW) && pointer_x >= 0 && pointer_y >= 0) {
        if (std::abs(dx) + std::abs(dy) >= DRAG_START_PIXELS) g_in.middle_dragging = 1;
        int px = view_cell_px();
        if (g_in.middle_dragging)
            view_move_to(g_in.middle_view_x - dx / px, g_in.middle_view_y - dy / px);
    }
    if (state & MOUSE_DOWN_NOW) return;
    if (!g_in.middle_dragging) input_pick(g_in.middle_x, g_in.middle_y);
    g_in.middle_down = 0;
}

// ---- Locking ------------------------------------------------------------------------------------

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

// ---- Painting and fills -------------------------------------------------------------------------

static PaintObject current_paint() {
    const EditState &e = g_map.edit;
    return PaintObject{e.current_object, e.current_long1, e.current_long2};
}

// A click on the map ends a lock and does nothing else. Returns 1 when it did.
static int input_release_lock_by_click() {
    EditState &e = g_map.edit;
    int was_locked = e.lock_x != -1;
    e.lock_x = -1;
    e.lock_y = -1;
    input_track_lock();
    return was_locked;
}

static void input_report_fill(const FillResult &r) {
    if (!r.stopped) return;
    int32_t id = g_map.edit.current_object;
    std::string text = id == OBJ_START
                           ? std::string("A map has one start cell: the fill painted one cell.")
                           : "The fill stopped at the limit: a map holds at most " +
                                 int_to_text(LIMITED_OBJECT_MAX) + " cells of " + object_name(id) +
                                 ".";
    status_line_notice(text.c_str());
}

// The cell under the pointer, moved onto the map when the pointer is beside it (the far zooms
// show black around a small map).
static void cell_on_map(int pointer_x, int pointer_y, int32_t *x, int32_t *y) {
    *x = view_cell_x(pointer_x), *y = view_cell_y(pointer_y);
    if (*x >= g_map.map_width) *x = g_map.map_width - 1;
    if (*y >= g_map.map_height) *y = g_map.map_height - 1;
}

// The press decides what the stroke does. Returns 1 when this pass paints as well.
static int input_stroke_begin(int pointer_x, int pointer_y) {
    // NOTE: the whole press that releases a lock paints nothing, however many passes it lasts:
    // a click of a tenth of a second would otherwise paint the cell it released the lock on.
    g_in.stroke = STROKE_DONE;
    if (input_release_lock_by_click()) return 0;
    g_in.stroke = STROKE_PAINT;
    if (shift_down()) {
        g_in.stroke = STROKE_RECT;
        cell_on_map(pointer_x, pointer_y, &g_in.rect_x0, &g_in.rect_y0);
    } else if (control_down()) {
        g_in.stroke = STROKE_DONE;
        int32_t x = view_cell_x(pointer_x), y = view_cell_y(pointer_y);
        input_report_fill(tool_flood_fill(x, y, current_paint()));
    }
    return 1;
}

static void input_stroke_pass(int pointer_x, int pointer_y) {
    if (!pointer_in_view(pointer_x, pointer_y)) return; // the palette and the box are not map
    if (g_in.stroke == STROKE_RECT && key_down(KEY_ESCAPE)) g_in.stroke = STROKE_DONE; // dropped
    if (g_in.stroke == STROKE_RECT) cell_on_map(pointer_x, pointer_y, &g_in.rect_x1, &g_in.rect_y1);
    int32_t x = view_cell_x(pointer_x), y = view_cell_y(pointer_y);
    if (g_in.stroke != STROKE_PAINT) return;
    // Locked during the stroke (locking closed its step): the rest of this press does nothing.
    if (input_release_lock_by_click()) {
        g_in.stroke = STROKE_DONE;
        return;
    }
    tool_paint_cell(x, y, current_paint());
}

static void input_stroke_end() {
    if (g_in.stroke == STROKE_RECT)
        input_report_fill(tool_fill_rect(g_in.rect_x0, g_in.rect_y0, g_in.rect_x1, g_in.rect_y1,
                                         current_paint()));
    if (g_in.stroke == STROKE_PAINT && history_step_open() && !history_watching()) history_end();
    g_in.stroke = STROKE_NONE;
}

// A stroke runs from the press to the release and is one undo step. Any non-zero state counts,
// so a click that came and went between two passes paints too.
static void input_left(int pointer_x, int pointer_y) {
    int state = mouse_button_state(MOUSE_LEFT);
    if (g_in.stroke != STROKE_NONE && (state == 0 || (state & MOUSE_PRESSED_SINCE)))
        input_stroke_end();
    if (state == 0) return;
    int paints = 1;
    if (g_in.stroke == STROKE_NONE) {
        if (!pointer_in_view(pointer_x, pointer_y)) return; // clicks beside the view start nothing
        paints = input_stroke_begin(pointer_x, pointer_y);
    }
    if (paints) input_stroke_pass(pointer_x, pointer_y);
    if (!(state & MOUSE_DOWN_NOW)) input_stroke_end();
}

int map_input_rect(int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1) {
    if (g_in.stroke != STROKE_RECT) return 0;
    *x0 = g_in.rect_x0, *y0 = g_in.rect_y0, *x1 = g_in.rect_x1, *y1 = g_in.rect_y1;
    return 1;
}

// ---- Undo and redo ------------------------------------------------------------------------------

// The lock would write the box's values straight back, and a stroke in progress belongs before
// the undo: both end first.
static void input_settle_for_history() {
    if (g_in.stroke == STROKE_PAINT && history_step_open() && !history_watching()) history_end();
    if (g_in.stroke != STROKE_NONE) g_in.stroke = STROKE_DONE; // a rectangle is dropped unfilled
    map_input_release_lock();
}

void map_undo() {
    input_settle_for_history();
    if (!history_undo()) status_line_notice("Nothing to undo.");
}

void map_redo() {
    input_settle_for_history();
    if (!history_redo()) status_line_notice("Nothing to redo.");
}

// ---- One pass -----------------------------------------------------------------------------------

void map_input() {
    EditState &e = g_map.edit;
    keyboard_examine();
    int pointer_x = window_mouse_x(WINDOW_MAIN);
    int pointer_y = window_mouse_y(WINDOW_MAIN);
    e.mouse_x = e.lock_x != -1 ? e.lock_x : pointer_x;
    e.mouse_y = e.lock_y != -1 ? e.lock_y : pointer_y;
    if (!window_visible(WINDOW_MAIN)) return;
    int32_t old_x = e.view_x, old_y = e.view_y;
    input_scroll();
    input_page_keys();
    input_wheel(pointer_x, pointer_y);
    input_middle(pointer_x, pointer_y);
    // NOTE: the lock holds a point of the view, not a cell. Once the view moves that point names
    // another cell, which must not be given the values typed for the locked one.
    if (e.lock_x != -1 && (e.view_x != old_x || e.view_y != old_y)) map_input_release_lock();
    input_lock(pointer_x, pointer_y);
    input_track_lock();
    input_left(pointer_x, pointer_y);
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
    if (!entry.long1_label.empty())
        cell->long1 = (int32_t)text_to_int(gadget_get_text(GADGET_LONG1_FIELD).c_str());
    if (!entry.long2_label.empty())
        cell->long2 = (int32_t)text_to_int(gadget_get_text(GADGET_LONG2_FIELD).c_str());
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
