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
// Appends an item to the latest title. A tab in the text names the item's keyboard shortcut,
// shown beside it and chosen by the key: "Save\tCtrl+S", "Play\tF9", "Redo\tCtrl+Shift+Z".
void menu_item(int id, const char *text);
void menu_separator();             // appends a separator line to the latest title
void menu_free(objnum menu);       // removes the bar from its window
intptr_t menu_handle(objnum menu); // native handle, 0 if none
void menu_disable_item(objnum menu, int id, int disable); // 1 greys the item out
