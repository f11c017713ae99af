// Map editing with mouse and keys, once per pass of the main loop: the arrow keys, Page Up/Down,
// Home/End and a middle-button drag scroll the view, the wheel zooms it; the left button paints
// the current object (with Shift a rectangle, with Ctrl the connected area); a middle click picks
// the object under the pointer; the right button locks a cell so that the values typed into the
// Properties box go into it.
#pragma once
#include <cstdint>

// Reads keyboard, pointer and buttons and applies one pass of scrolling, locking and painting.
void map_input();

// The rectangle a Shift-drag is spanning, in map cells: 1 while one is dragged, else 0.
int map_input_rect(int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1);

// Zoom by `steps` halvings (negative) or doublings of the cell size, between 2 and 16 pixels,
// keeping the cell under client pixel (anchor_x, anchor_y) where it is. Ends a lock.
void map_zoom(int steps, int anchor_x, int anchor_y);
void map_zoom_in();  // one step closer, around the pointer when it is over the view
void map_zoom_out(); // one step farther

// Edit > Undo and Redo: end a lock and a stroke in progress, then step the history; with nothing
// to undo or redo the status line says so.
void map_undo();
void map_redo();

// Ends a lock: the Properties box follows the pointer again. Also used when the cells under
// the view change (New, Load, Resize), so that the box's values never land in another cell.
void map_input_release_lock();

// Shows the cell's values in the Properties box, or, while a cell is locked, writes the box's
// values into the cell. Called by map_draw with the cell under the pointer (or the lock point).
void properties_sync(int32_t cx, int32_t cy);
