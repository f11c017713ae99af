// The project held in memory: the cell array, the texts of message cells, the object catalogue,
// the editing state shared by the view and the mouse, and the game settings record. The stored
// records themselves (MapCell, CellString, GameSettings) are in format/level_records.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "format/game_settings.h"
#include "format/level_records.h"
#include "format/objects.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MAP_START_SIZE     100 // the map made at start-up and by default
#define CATALOGUE_CAPACITY 101 // catalogue records, indexed by object id 0..100
#define PALETTE_TAB_COUNT  4   // palette tabs
#define LIMITED_OBJECT_MAX 500 // cells of each limited object (the creatures) a map may hold
#define CELL_PX_START      16  // pixels a cell takes in the view at start: the tiles' own size

// ---- Catalogue and editing state ----------------------------------------------------------------

// One row of the object list, in palette order (tab, then position). The palette and the
// catalogue are both built from OBJECT_LIST, so the list exists once; the values a freshly
// painted cell gets come from the object table (object_long1_default, object_long2_default).
struct ObjectListItem {
    const char *tab;          // palette tab, one of PALETTE_TABS
    int32_t object_id;        // id written into cells; also gadget, image and sprite number
    const char *name;         // tooltip name; "\r" is a carriage-return byte
    int32_t walk;             // 1 "walkable: yes", 0 "walkable: no", -1 nothing appended
    const char *long1_label;  // caption of long1; "" = the object has none
    const char *long2_label;  // caption of long2; "" = none
    const char *string_label; // caption of the cell text; "" = none
};

extern const ObjectListItem OBJECT_LIST[OBJECT_ID_COUNT];
extern const char *const PALETTE_TABS[PALETTE_TAB_COUNT]; // "landscape" .. "other"

struct CatalogueEntry {
    int32_t gadget;           // palette button number (equals the object id)
    int32_t object_id;        // id written into cells
    int32_t long1_default;    // long1 of a freshly painted cell
    int32_t long2_default;    // long2 of a freshly painted cell
    std::string long1_label;  // caption of long1; "" = none
    std::string long2_label;  // caption of long2; "" = none
    std::string string_label; // caption of the cell text; "" = none
    int32_t filled;           // 1 once the entry was set
};

struct ObjectCatalogue {
    CatalogueEntry entries[CATALOGUE_CAPACITY]; // indexed by object id
    int32_t count;                              // filled entries; 29 once the palette is built
};

struct EditState {
    int32_t view_x;         // map column in the view's top-left tile
    int32_t view_y;         // map row in the view's top-left tile
    int32_t mouse_x;        // pointer x in client pixels (-1 outside), or the lock point
    int32_t mouse_y;        // pointer y in client pixels (-1 outside), or the lock point
    int32_t lock_x;         // client x at which a cell was locked; -1 = none
    int32_t lock_y;         // client y of the lock; -1 = none
    int32_t current_object; // object id a left click paints
    int32_t current_long1;  // long1 a left click writes
    int32_t current_long2;  // long2 a left click writes
    int32_t cell_px;        // pixels a cell takes in the view: 16, 8, 4 or 2 (map_start: 16)
};

// ---- Module state (lives from map_start to exit) ------------------------------------------------

// NOTE: g_map holds std::string labels in its catalogue: never memset or memcpy the whole record;
// it is zero at process start, and map_new resets what a new map resets.

// Cells per object id inside the map, so that painting checks the creature limit and moves the
// start object without scanning four million cells. Bulk writers (new, resize, open) mark it
// stale and the next question rescans once; single cells change through map_set_object.
struct ObjectTally {
    int valid;                      // counts match the cells
    int32_t width, height;          // map size the counts were taken for
    int64_t count[OBJECT_ID_COUNT]; // cells holding each id 0..28 inside the map
    int32_t start_x, start_y;       // the start cell last placed by map_set_object, or -1
};

struct Map {
    int32_t map_width;            // columns of the map, 50..2048 after map_new/map_resize
    int32_t map_height;           // rows of the map
    MapCell *cells;               // MAP_CELL_COUNT records, column by column; map_start
    CellStringTable cell_strings; // texts of message cells
    ObjectCatalogue catalogue;    // the placeable objects by id
    EditState edit;               // view offset, pointer, lock and paint object
    GameSettings settings;        // game options
    int started;                  // map_start ran
    ObjectTally tally;            // object counts for placement rules
    uint64_t change_count;        // changes to the project so far (map_mark_modified)
    uint64_t saved_count;         // change_count the project file on disk matches
};

extern Map g_map;

// ---- Lifecycle ----------------------------------------------------------------------------------

// Allocates the zero-filled cell array and sets the editing state's start values (no lock,
// object 0). Returns 1, or 0 when the memory is not there. Calling it again does nothing.
int map_start();
void map_stop(); // releases the cell array

// ---- Unsaved changes ----------------------------------------------------------------------------

// Every change to the project (cells, cell values and texts, size, game options) calls this
// once; whatever else edits the project must call it too. The editor counts changes rather than
// keeping a flag, so that a save taken from a snapshot marks as saved only what it holds.
void map_mark_modified();
int map_is_modified();            // 1 while there are changes the file on disk lacks
uint64_t map_change_count();      // the count a snapshot records
void map_mark_saved(uint64_t at); // the file now holds every change up to `at`
void map_mark_saved_now();        // after New, Load and a save of the project itself

// ---- Cells --------------------------------------------------------------------------------------

// Record x * 2050 + y. Coordinates outside 0..2049 give a scratch cell that reads as weed and
// keeps nothing, so a stray coordinate never reaches outside the array. Starts the model when
// needed.
MapCell *map_cell(int32_t x, int32_t y);
int map_cell_in_array(int32_t x, int32_t y); // 1 when 0 <= x, y < 2050
int map_cell_in_map(int32_t x, int32_t y);   // 1 when inside the current width and height

int32_t map_clamp_size(int64_t size); // above 2048 -> 2048, then below 50 -> 50
// The columns and rows that both belong to the map and exist in the array. A damaged project
// may have set dimensions outside 50..2048; loops over the map never leave the array.
int32_t map_columns();
int32_t map_rows();

// New map: clamp, size, view to (0, 0); border of trees, weed inside (long1/long2 kept); game
// settings to their defaults except logoPath; every cell string freed; the undo history emptied.
void map_new(int64_t width, int64_t height);
// Resize: clamp, size, view to (0, 0). No cell and no cell string changes.
void map_resize(int64_t width, int64_t height);

// NOTE: code that writes object ids into cells directly (rather than through map_set_object)
// calls map_tally_invalidate afterwards, or the creature limit and start rule see old counts.
void map_set_object(int32_t x, int32_t y, int32_t object_id); // long1/long2 stay
void map_tally_invalidate();
// Bulk writers (fills, undo) report `cells` cells inside the map that went from id `from` to
// `to`, instead of calling map_set_object per cell.
void map_tally_moved(int32_t from, int32_t to, int64_t cells);

// Cells of the map (inside width and height, at most the array) holding object_id. Counting
// stops once `stop_at` is reached (pass 0 to count them all).
int64_t map_count_object(int32_t object_id, int64_t stop_at);
// Every cell of the map holding `from` gets object id `to`; long1/long2 stay.
void map_replace_object(int32_t from, int32_t to);

int object_is_limited(int32_t object_id); // the creatures: wolf, knight, knight II
int placement_allowed(int32_t object_id); // 0 when a limited object has 500 cells already

// ---- Cell strings -------------------------------------------------------------------------------

// The first record whose x and y equal the cell, whatever its text; nullptr when none.
CellString *cell_string_find(int32_t x, int32_t y);
// Stores a cell's text: into the record found for the cell, else into the first free record.
// The text is cut to 100 bytes. Returns 0 when the table is full.
int cell_string_store(int32_t x, int32_t y, const char *text);
std::string cell_string_text(const CellString *record); // "" for nullptr
// Frees every record whose cell no longer holds the message object (or lies outside the array).
void cell_string_sweep();
void cell_string_free(CellString *record); // text empty, x = y = 0

// ---- Catalogue ----------------------------------------------------------------------------------

// Fills one catalogue entry (the palette does this per button). Ids outside 0..100 are ignored.
void catalogue_set(int32_t gadget, int32_t object_id, int32_t long1_default, int32_t long2_default,
                   const char *long1_label, const char *long2_label, const char *string_label);
void catalogue_fill(); // every entry from OBJECT_LIST, for programs without a palette
// The entry of an object id, or nullptr for ids outside 0..100.
const CatalogueEntry *catalogue_entry(int32_t object_id);
const ObjectListItem *object_list_item(int32_t object_id); // nullptr for unknown ids
