// Shared by the toolkit's window, gadget and menu modules (not for callers).
#pragma once
#include <cstdint>

#include "toolkit/objects.h"
#include "toolkit/platform/platform.h"

// A window in the window table.
struct WindowRecord {
    PlatWindow *native; // native window (non-zero while the window exists)
};

// Where new gadgets go: a window's client area or the page of a panel's newest tab.
struct GadgetList {
    objnum window;            // the window the gadgets belong to, -1 for none
    PlatContainer *container; // native container, nullptr for none
    objnum panel;             // the panel whose page it is, -1 for the client area
};
extern GadgetList g_gadget_list;

WindowRecord *window_find(objnum window);
PlatContainer *window_client(objnum window);
void gadget_list_set(objnum window, PlatContainer *container, objnum panel);

void gadget_module_start();
void gadget_module_stop();
void gadgets_close_window(objnum window); // frees every gadget of the window
void menu_module_start();
void menu_module_stop();
void menus_close_window(objnum window); // frees the window's menu bar
