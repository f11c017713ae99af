// Map editing with mouse and keys, once per pass of the main loop: the arrow keys scroll the
// view, the left button paints the current object, the right button locks a cell so that the
// values typed into the Properties box go into it.
#pragma once
#include <cstdint>

// Reads keyboard, pointer and buttons and applies one pass of scrolling, locking and painting.
void map_input();

// Ends a lock: the Properties box follows the pointer again. Also used when the cells under
// the view change (New, Load, Resize), so that the box's values never land in another cell.
void map_input_release_lock();

// Shows the cell's values in the Properties box, or, while a cell is locked, writes the box's
// values into the cell. Called by map_draw with the cell under the pointer (or the lock point).
void properties_sync(int32_t cx, int32_t cy);
