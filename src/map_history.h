// Undo and redo. Every change to the project (cells, cell texts, game settings, the map size) is
// kept as a step that holds only what changed, before and after: a paint stroke or a fill stores
// its cells, never the whole cell array. The steps live within a memory bound, the oldest
// dropped first; New and Load start an empty history.
#pragma once
#include <cstdint>

#include "format/level_records.h"

// ---- Constants ----------------------------------------------------------------------------------

#define HISTORY_MEMORY_LIMIT (64ll * 1024 * 1024) // bytes of steps kept; the newest always stays

// ---- Steps --------------------------------------------------------------------------------------

// Opens a step: what follows until history_end is undone as one. Notes the cell texts, the game
// settings and the map size, so that the step keeps whatever of those changed. A step already
// open is closed first.
void history_begin();
// Closes the open step. A step in which nothing changed is dropped; a kept one empties the redo
// list and, when the memory bound is passed, pushes the oldest steps out.
void history_end();
int history_step_open(); // 1 between history_begin and history_end

// Writes `value` into the cell and records the change in the open step (opening one when none
// is open). The object counts of the creature limit stay right. Cells outside the array are
// ignored.
void history_put_cell(int32_t x, int32_t y, const MapCell &value);
// The same for `count` cells of column x from row y downwards, all given the same value.
void history_put_column(int32_t x, int32_t y, int32_t count, const MapCell &value);

// ---- The cell under the Properties box ----------------------------------------------------------

// While a cell is locked, the values typed into the Properties box go into it frame by frame.
// Watching it makes all of that one step: from the lock to its end (or to the next other step,
// after which watching goes on in a new step).
void history_watch_cell(int32_t x, int32_t y);
void history_watch_stop(); // closes the watched cell's step
int history_watching();    // 1 while a cell is watched

// ---- Undo and redo ------------------------------------------------------------------------------

// Closes any open step, then puts the project back to what it was before the newest step (undo)
// or applies the newest undone step again (redo). Return 1, or 0 when there was none.
int history_undo();
int history_redo();
int history_undo_count();
int history_redo_count();

// Forgets every step (New, Load). Ends watching.
void history_clear();

// The bytes the kept steps take, and the bound (tests lower it).
int64_t history_bytes();
void history_set_limit(int64_t bytes);
