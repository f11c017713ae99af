// Menu bars: one numbered bar per window; titles, items and separators go into the newest bar.
#include "toolkit/menu.h"

#include "toolkit/gui_internal.h"
#include "toolkit/window.h"

// ---- Constants --------------------------------------------------------------------------------

#define MENU_GROWTH 16

// ---- Types ------------------------------------------------------------------------------------

struct MenuRecord {
    PlatMenu *native; // the bar (non-zero while the menu exists)
    objnum window;    // the window it belongs to
};

// ---- Module state -----------------------------------------------------------------------------

static struct {
    int started;       // the table exists
    ObjectTable table; // menu records
    objnum current;    // the menu titles and items go into, -1 for none
} g_menus = {0, {}, -1};

// ---- Lifetime ---------------------------------------------------------------------------------

void menu_module_start() {
    if (g_menus.started) return;
    object_table_init(&g_menus.table, sizeof(MenuRecord), MENU_GROWTH, menu_free);
    g_menus.current = -1;
    g_menus.started = 1;
}

void menu_module_stop() {
    if (!g_menus.started) return;
    object_table_close(&g_menus.table);
    g_menus.started = 0;
}

static MenuRecord *menu_find(objnum menu) {
    if (!g_menus.started) return nullptr;
    return (MenuRecord *)object_find(&g_menus.table, menu);
}

// The number of the window's menu bar (a window carries at most one), or -2 for none.
static objnum menu_of_window(objnum window) {
    if (!g_menus.started) return -2;
    intptr_t cursor = 0;
    for (objnum n = object_next(&g_menus.table, &cursor); n != -2;
         n = object_next(&g_menus.table, &cursor))
        if (menu_find(n)->window == window) return n;
    return -2;
}

void menus_close_window(objnum window) {
    objnum menu = menu_of_window(window);
    if (menu != -2) menu_free(menu);
}

// ---- Operations -------------------------------------------------------------------------------

intptr_t menu_create(objnum number, intptr_t window, int style) {
    if (!window_init()) return 0;
    objnum win = window_from_handle(window);
    if (win == -1) return 0;
    menus_close_window(win); // a window carries one bar
    MenuRecord *rec = (MenuRecord *)object_prepare(&g_menus.table, number);
    if (!rec) return 0;
    WindowRecord *wrec = window_find(win);
    PlatMenu *native = wrec ? plat_menu_create(wrec->native, style) : nullptr;
    if (!native) {
        object_abandon(&g_menus.table, number, rec);
        return 0;
    }
    rec->native = native;
    rec->window = win;
    objnum handle = object_commit(&g_menus.table, number, rec);
    g_menus.current = number == DYNAMIC_NUMBER ? handle : number;
    return number == DYNAMIC_NUMBER ? handle : (intptr_t)native;
}

static PlatMenu *menu_current() {
    MenuRecord *rec = menu_find(g_menus.current);
    return rec ? rec->native : nullptr;
}

void menu_title(const char *text) {
    if (PlatMenu *m = menu_current()) plat_menu_title(m, text);
}

void menu_item(int id, const char *text) {
    if (PlatMenu *m = menu_current()) plat_menu_item(m, id, text);
}

void menu_item_key(int id, const char *keys) {
    if (PlatMenu *m = menu_current()) plat_menu_item_key(m, id, keys);
}

void menu_separator() {
    if (PlatMenu *m = menu_current()) plat_menu_separator(m);
}

void menu_free(objnum menu) {
    MenuRecord *rec = menu_find(menu);
    if (!rec) return;
    PlatMenu *native = rec->native;
    if (g_menus.current == menu) g_menus.current = -1;
    object_release(&g_menus.table, menu);
    plat_menu_destroy(native);
}

intptr_t menu_handle(objnum menu) {
    MenuRecord *rec = menu_find(menu);
    return rec ? (intptr_t)rec->native : 0;
}

void menu_disable_item(objnum menu, int id, int disable) {
    MenuRecord *rec = menu_find(menu);
    if (rec) plat_menu_disable_item(rec->native, id, disable);
}

// Tests: chooses the item in the window's bar as a click would.
int menu_choose_for_test(objnum window, int id) {
    MenuRecord *rec = menu_find(menu_of_window(window));
    return rec ? plat_menu_choose(rec->native, id) : 0;
}
