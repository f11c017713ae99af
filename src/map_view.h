// The map view: once per pass the whole 640 x 480 screen is drawn again from the model, at the
// zoom of the editing state (16, 8, 4 or 2 pixels a cell).
#pragma once
#include <cstdint>

// Draws the cells under the view offset, the blue cursor square around the cell under the
// pointer (or the locked cell), a rectangle being dragged, the two coordinate labels, the status
// line and the Properties box, then presents the frame.
void map_draw();

// ---- What the view shows ------------------------------------------------------------------------

int view_cell_px(); // pixels a cell takes: 16, 8, 4 or 2
int view_columns(); // cells across the view at that zoom (640 / pixels)
int view_rows();    // cells down the view (480 / pixels)
// The map cell under a client pixel: the view offset plus the pixel divided by the cell size,
// truncated toward zero (so the pointer outside the window, -1, names the top-left cell).
int32_t view_cell_x(int px);
int32_t view_cell_y(int py);
