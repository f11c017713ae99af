// Menu bars: one numbered menu per window. Items are identified by ids the caller chooses;
// choosing one queues EVENT_MENU (toolkit/window.h) with event_source = the id.
#pragma once
#include <cstdint>
#include "toolkit/objects.h"

#define MENU_STYLE_IMAGE 1 // the toolkit's image-menu look (a gradient strip at the left)

// Creates an empty menu bar for the window with native handle `window` (window_handle) and
// makes it the current menu. The bar takes menu_bar_height() pixels from the top of the
// window's client area. Returns the native handle (static number) or the handle
// (DYNAMIC_NUMBER); 0 when the window does not exist.
intptr_t menu_create(objnum number, intptr_t window, int style);
void menu_title(const char *text); // starts a new top-level menu in the current bar
// Appends an item to the latest title. A tab in the text puts the item's shortcut after it
// ("Undo\tCtrl+Z", "Save\tCtrl+S", "Play\tShift+F9", "Zoom In\t+"): the menu shows it and the
// key chooses the item (as long as the focused control does not use the key itself).
void menu_item(int id, const char *text);
// Gives the item `id` of the latest title one more shortcut that the menu does not show
// ("Ctrl+Shift+Z" beside a Redo shown with "Ctrl+Y").
void menu_item_key(int id, const char *keys);
void menu_separator();             // appends a separator line to the latest title
void menu_free(objnum menu);       // removes the bar from its window
intptr_t menu_handle(objnum menu); // native handle, 0 if none
void menu_disable_item(objnum menu, int id, int disable); // 1 greys the item out
