// Numbered top-level windows, the window-relative pointer and the module's lifetime.
#include "toolkit/window.h"

#include "gfx/input.h"
#include "toolkit/gui_internal.h"

// ---- Constants --------------------------------------------------------------------------------

#define WINDOW_GROWTH 16

// ---- Module state -----------------------------------------------------------------------------

static struct {
    // Set once by window_init and cleared by window_shutdown; while it is 0, window_find returns
    // null, so every call on a window does nothing and returns its empty result.
    int started;       // the window, gadget and menu tables exist
    // Slots are WindowRecord-sized and grow WINDOW_GROWTH at a time; window_close is handed to the
    // table as its close function.
    ObjectTable table; // window records
} g_windows;

// ---- Lifetime ---------------------------------------------------------------------------------

int window_init() {
    // The tables and the gadget and menu modules start only once, but the native layer below is
    // tried again on each call while it is not ready, so a display that failed to open can still
    // open later.
    if (!g_windows.started) {
        object_table_init(&g_windows.table, sizeof(WindowRecord), WINDOW_GROWTH, window_close);
        gadget_module_start();
        menu_module_start();
        g_windows.started = 1;
    }
    if (!plat_ready()) plat_init();
    // Reports only whether the native layer is ready; window_open and window_set_icon give 0 when
    // this is 0.
    return plat_ready();
}

void window_shutdown() {
    // A second shutdown, or one before any init, returns at once.
    if (!g_windows.started) return;
    // The window table is closed while the menu and gadget modules are still running; those are
    // then stopped in the reverse of window_init's order.
    object_table_close(&g_windows.table);
    menu_module_stop();
    gadget_module_stop();
    event_queue_clear();
    plat_shutdown();
    // Cleared last, so a later window_init builds the tables and modules again.
    g_windows.started = 0;
}

// ---- Look-up ----------------------------------------------------------------------------------

WindowRecord *window_find(objnum window) {
    if (!g_windows.started) return nullptr;
    return (WindowRecord *)object_find(&g_windows.table, window);
}

PlatContainer *window_client(objnum window) {
    WindowRecord *rec = window_find(window);
    return rec ? plat_window_client(rec->native) : nullptr;
}

objnum window_from_handle(intptr_t native) {
    if (!g_windows.started || !native) return -1;
    intptr_t cursor = 0;
    // object_next advances the cursor and returns -2, not -1, when no number is left; each number
    // is then looked up again to reach its record.
    for (objnum n = object_next(&g_windows.table, &cursor); n != -2;
         n = object_next(&g_windows.table, &cursor)) {
        WindowRecord *rec = window_find(n);
        // A null handle never gets here, so a window cannot match 0.
        if (rec && (intptr_t)rec->native == native) return n;
    }
    return -1;
}

// ---- Opening and closing ----------------------------------------------------------------------

intptr_t window_open(objnum number, int x, int y, int inner_w, int inner_h, const char *title,
                     uint32_t flags, objnum parent) {
    if (!window_init()) return 0;
    // The parent's native window is fetched before object_prepare, which can disturb the table,
    // and is checked again right after it.
    WindowRecord *parent_rec = parent != -1 ? window_find(parent) : nullptr;
    PlatWindow *parent_native = parent_rec ? parent_rec->native : nullptr;
    WindowRecord *rec = (WindowRecord *)object_prepare(&g_windows.table, number);
    if (!rec) return 0;
    // The prepared slot may have closed the old window of this number (and so the parent).
    if (parent != -1 && parent_native && !window_find(parent)) parent_native = nullptr;
    // For DYNAMIC_NUMBER the record's address is the id given to the native window and to the
    // gadget list.
    objnum id = number == DYNAMIC_NUMBER ? (objnum)rec : number;
    PlatWindow *win = plat_window_open(id, x, y, inner_w, inner_h, title, flags, parent_native);
    // The prepared slot is handed back with object_abandon, so a record is committed only once it
    // has a native window.
    if (!win) {
        object_abandon(&g_windows.table, number, rec);
        return 0;
    }
    // The native window is stored before the record is committed to the table.
    rec->native = win;
    objnum handle = object_commit(&g_windows.table, number, rec);
    if (!(flags & WINDOW_NO_GADGET_LIST)) gadget_list_set(id, plat_window_client(win), -1);
    return number == DYNAMIC_NUMBER ? handle : (intptr_t)win;
}

void window_close(objnum window) {
    WindowRecord *rec = window_find(window);
    if (!rec) return;
    // Gadgets and menus are closed while the record still exists.
    gadgets_close_window(window);
    menus_close_window(window);
    // The current GadgetList is emptied if it names this window, so later gadgets are not placed
    // in a closed window.
    if (g_gadget_list.window == window) gadget_list_set(-1, nullptr, -1);
    // The native pointer is copied first because the record is released before the native window
    // is closed.
    PlatWindow *native = rec->native;
    object_release(&g_windows.table, window);
    plat_window_close(native);
}

intptr_t window_handle(objnum window) {
    WindowRecord *rec = window_find(window);
    return rec ? (intptr_t)rec->native : 0;
}

// ---- Queries ----------------------------------------------------------------------------------

// The pointer in client pixels, or 0 when it is outside the client area (both axes checked).
static int window_pointer(objnum window, int *x, int *y) {
    WindowRecord *rec = window_find(window);
    if (!rec) return 0;
    int px, py, cw, ch;
    // A pointer override set in the input module for this window wins; the native position is
    // asked for only without one.
    if (!input_pointer_override(window, &px, &py) && !plat_window_pointer(rec->native, &px, &py))
        return 0;
    plat_window_client_size(rec->native, &cw, &ch);
    // The bounds are exclusive. For a 640 x 480 client area, px 640 or py -1 gives 0, and both
    // window_mouse_x and window_mouse_y then return -1.
    if (px < 0 || py < 0 || px >= cw || py >= ch) return 0;
    *x = px;
    *y = py;
    return 1;
}

int window_mouse_x(objnum window) {
    int x, y;
    return window_pointer(window, &x, &y) ? x : -1;
}

int window_mouse_y(objnum window) {
    int x, y;
    return window_pointer(window, &x, &y) ? y : -1;
}

int window_visible(objnum window) {
    WindowRecord *rec = window_find(window);
    return rec ? plat_window_visible(rec->native) : 0;
}

int window_width(objnum window) {
    WindowRecord *rec = window_find(window);
    if (!rec) return -1;
    int w, h;
    plat_window_client_size(rec->native, &w, &h);
    return w;
}

int window_height(objnum window) {
    WindowRecord *rec = window_find(window);
    if (!rec) return -1;
    int w, h;
    plat_window_client_size(rec->native, &w, &h);
    return h;
}

void window_set_title(objnum window, const char *title) {
    WindowRecord *rec = window_find(window);
    if (rec) plat_window_set_title(rec->native, title);
}

int window_set_icon(objnum window, intptr_t image) {
    // window_init runs here because the default icon may be set before any window is open; an
    // empty image is refused before that.
    if (!image || !window_init()) return 0;
    PlatWindow *native = nullptr;
    // With WINDOW_ICON_DEFAULT, the native window stays null and the native layer sets the default
    // icon.
    if (window != WINDOW_ICON_DEFAULT) {
        WindowRecord *rec = window_find(window);
        if (!rec) return 0;
        native = rec->native;
    }
    return plat_window_set_icon(native, (const ImageData *)image);
}

void window_activate(objnum window) {
    WindowRecord *rec = window_find(window);
    if (rec) plat_window_activate(rec->native);
}

int menu_bar_height() {
    return plat_menu_bar_height();
}
