// The status line under the map view: one line naming the cell under the pointer (its place, its
// object and that object's values) and the zoom, or for a few seconds a notice of what an edit
// did ("Nothing to undo", a fill stopped by the creature limit).
#pragma once
#include <cstdint>
#include <string>

// Creates the line's gadget in the main window (the window's gadget list must be current).
void status_line_build();

// The text for the cell (cx, cy): "X 12, Y 34: Knight (Life 150, Attack 150)"; cells outside
// the map say so, cells outside the array name nothing.
std::string status_line_cell_text(int32_t cx, int32_t cy);

// Shows the cell's text with the zoom, unless a notice is still up. Called by map_draw per frame;
// the gadget is only touched when its text changes.
void status_line_show_cell(int32_t cx, int32_t cy);

// Shows `text` in place of the cell's for a few seconds; "" ends a notice at once.
void status_line_notice(const char *text);

std::string status_line_text(); // what the line shows now
