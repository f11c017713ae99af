// Level files: a project (".MVTC") and the level of an exported game ("Map.MVTC") are the same
// ZPAC pack of five entries, key 0, level 9, in this order:
//   1 map width as decimal text, 2 map height as decimal text, 3 the first 4,198,401 cell
//   records (50,380,812 bytes), 4 the GameSettings record (1298 bytes), 5 the cell-text table
//   (108,000 bytes).
// The editor, mvtc and the game player all read them here, with one set of limits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/level_records.h"

#define LEVEL_ENTRY_COUNT   5
#define LEVEL_PACK_LEVEL    9                                                     // zlib level
#define LEVEL_CELL_BYTES    ((int64_t)MAP_SAVED_CELLS * (int64_t)sizeof(MapCell)) // 50,380,812
#define LEVEL_CELL_LIMIT    ((int64_t)MAP_CELL_COUNT * (int64_t)sizeof(MapCell))  // the array
#define LEVEL_SIZE_TEXT_MAX 32 // longest width/height entry read as text

// What a level file holds, read and checked in full before anything is taken from it. An entry
// may be shorter than its record (an older or hand-made file): then it covers only the start.
struct LevelEntries {
    int32_t width;                       // entry 1, MAP_SIZE_MIN..MAP_SIZE_MAX
    int32_t height;                      // entry 2, MAP_SIZE_MIN..MAP_SIZE_MAX
    unsigned char *cells;                // entry 3 (mem_alloc), cells_size bytes
    int64_t cells_size;                  // at most LEVEL_CELL_LIMIT, the whole cell array
    std::vector<unsigned char> settings; // entry 4, at most sizeof(GameSettings)
    std::vector<unsigned char> strings;  // entry 5, at most sizeof(CellStringTable)
};

enum LevelReadResult {
    LEVEL_READ_OK = 0,  // every entry read and within its limits
    LEVEL_READ_NO_PACK, // the pack layer could not open the file as a pack (it has reported it)
    LEVEL_READ_INVALID, // a pack, but not a level: an entry is missing, damaged or out of bounds
};

// Reads the level at `path` into `entries` (zero-initialised by the caller; release it with
// level_entries_free whatever the result). The pack layer's failures to open the file are shown
// as its messages setting says; the entries' failures never show a message. On failure `why`
// says what is wrong in one line (the pack layer's last error for LEVEL_READ_NO_PACK). The
// reader is closed again in every case. zlib must be loaded.
LevelReadResult level_file_read(const char *path, LevelEntries *entries, std::string *why);
void level_entries_free(LevelEntries *entries);

// The cell (x, y) as entry 3 holds it; a zero cell (weed) for coordinates outside the array or
// past the end of a short entry.
MapCell level_entries_cell(const LevelEntries *entries, int32_t x, int32_t y);
