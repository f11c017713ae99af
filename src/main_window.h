// The main window: the map screen, the menu bar, the Properties box, the coordinate labels and
// the palette; and the dispatch of its events to the operations they start.
#pragma once
#include <cstdint>

// Opens window 0 (client 850 x 480 below the menu bar) with its screen, menus, gadgets and
// palette.
void BuildMainWindow();

// Handles one event fetched by the main loop: palette buttons and menu commands of window 0.
// Events of other windows are ignored. Returns 0.
int DispatchEvent(int32_t event, int32_t window);

// Rebuilds the menu bar so that its recent files match the stored list.
void main_window_refresh_recent();

// Runs the operation of a menu item id; ids without an operation do nothing.
void menu_run(int32_t item);

// Asks for a new map size with the two size prompts; answers that are not numbers give 0,
// which the model clamps to the smallest size.
void ask_map_size(int64_t *width, int64_t *height);
