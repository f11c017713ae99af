// The project held in memory: the cell array, the texts of message cells, the object catalogue,
// the editing state shared by the view and the mouse, and the game settings record. The layouts
// of MapCell, CellString and GameSettings are stored byte for byte in project files and read by
// the game player, so they must not change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "stored records are little-endian and are written straight from memory");

// ---- Constants ----------------------------------------------------------------------------------

#define MAP_ARRAY_SIDE  2050                              // columns and rows of the cell array
#define MAP_CELL_COUNT  (MAP_ARRAY_SIDE * MAP_ARRAY_SIDE) // 4,202,500 records, x * 2050 + y
#define MAP_SIZE_MIN    50                                // smallest width/height map_new gives
#define MAP_SIZE_MAX    2048                              // largest width/height of a map
#define MAP_START_SIZE  100                               // the map made at start-up and by default
#define MAP_SAVED_CELLS 4198401 // records a project stores: columns 0..2047 whole, then (2048, 0)

#define CELL_STRING_COUNT     1000 // records of the cell-text table
#define CELL_STRING_TEXT_SIZE 100  // bytes of one cell text field

#define CATALOGUE_CAPACITY 101 // catalogue records, indexed by object id 0..100
#define OBJECT_COUNT       29  // placeable objects, ids 0..28
#define PALETTE_TAB_COUNT  4   // palette tabs
#define LIMITED_OBJECT_MAX 500 // cells of each limited object (the creatures) a map may hold
#define SHADER_COUNT       8   // entries of the screen shader list

// Object ids with rules of their own in the editor.
#define OBJECT_WEED    0  // fills the inside of a new map; painting it clears a cell
#define OBJECT_TREE    1  // the border of a new map
#define OBJECT_START   4  // only one start cell per map
#define OBJECT_WOLF    8  // limited object
#define OBJECT_KNIGHT  10 // limited object
#define OBJECT_KNIGHT2 11 // limited object
#define OBJECT_MESSAGE 16 // the only object whose cells keep a CellString

// ---- Stored records -----------------------------------------------------------------------------

// One cell of the map (12 bytes).
struct MapCell {
    int32_t object_id; // catalogue id 0..28; 0 = weed
    int32_t long1;     // first numeric property, meaning given by the object (life, attack, X)
    int32_t long2;     // second numeric property (attack, Y)
};
static_assert(sizeof(MapCell) == 12, "MapCell is stored as 12 bytes");

// The text of one message cell (108 bytes). A record is free when its text is empty; free
// records carry (0, 0).
struct CellString {
    int32_t x;                        // column of the cell
    int32_t y;                        // row of the cell
    char text[CELL_STRING_TEXT_SIZE]; // fixed text field: NUL-padded, no NUL when full
};
static_assert(sizeof(CellString) == 108, "CellString is stored as 108 bytes");

struct CellStringTable {
    CellString records[CELL_STRING_COUNT]; // stored whole, 108,000 bytes
};
static_assert(sizeof(CellStringTable) == 108000, "the cell-text table is stored whole");

// The game options (1298 bytes, no alignment gaps). Text fields follow the fixed-field rule:
// NUL-padded, no NUL when the text fills the field; use text_field_set / text_field_get.
// NOTE: the integers are unaligned; copy them, do not take their address as int32_t *.
#pragma pack(push, 1)
struct GameSettings {
    char title[50];           // game title; "Noname" after map_new
    char iconPath[200];       // .ico for the exported game; "" keeps the player's icon
    char musicPath[200];      // background music (.ogg or .wav); "" none
    char logoPath[200];       // logo picture (.bmp, .png or .jpg); map_new leaves it alone
    int32_t blood;            // "Blood", 0/1
    int32_t lowPolygon;       // "use low polygon": the export ships the lighter assets
    int32_t cheats;           // "Cheats", 0/1
    int32_t showCredits;      // "Show MVTC Credits", 0/1
    int32_t shader;           // index into SHADER_ITEMS, 0..7
    int32_t winKillAll;       // win by killing all creatures, 0/1
    int32_t winKillCount;     // win by killing this many creatures; 0 = off
    int32_t winLifeSeconds;   // win by staying alive this many seconds; 0 = off
    int32_t winTreasureCount; // win by picking this many chests; 0 = off
    int32_t winReachEnd;      // win by walking to the end, 0/1
    char startMessage[200];   // shown at the start
    char winMessage[200];     // shown on winning; "You win"
    char loseMessage[200];    // shown on losing; "You lose"
    int32_t specialWindow;    // "use spezial window", 0/1
    int32_t useMenu;          // "use menu", 0/1
};
#pragma pack(pop)

static_assert(sizeof(GameSettings) == 1298, "GameSettings is stored as 1298 bytes");
static_assert(offsetof(GameSettings, title) == 0, "layout");
static_assert(offsetof(GameSettings, iconPath) == 50, "layout");
static_assert(offsetof(GameSettings, musicPath) == 250, "layout");
static_assert(offsetof(GameSettings, logoPath) == 450, "layout");
static_assert(offsetof(GameSettings, blood) == 650, "layout");
static_assert(offsetof(GameSettings, lowPolygon) == 654, "layout");
static_assert(offsetof(GameSettings, cheats) == 658, "layout");
static_assert(offsetof(GameSettings, showCredits) == 662, "layout");
static_assert(offsetof(GameSettings, shader) == 666, "layout");
static_assert(offsetof(GameSettings, winKillAll) == 670, "layout");
static_assert(offsetof(GameSettings, winKillCount) == 674, "layout");
static_assert(offsetof(GameSettings, winLifeSeconds) == 678, "layout");
static_assert(offsetof(GameSettings, winTreasureCount) == 682, "layout");
static_assert(offsetof(GameSettings, winReachEnd) == 686, "layout");
static_assert(offsetof(GameSettings, startMessage) == 690, "layout");
static_assert(offsetof(GameSettings, winMessage) == 890, "layout");
static_assert(offsetof(GameSettings, loseMessage) == 1090, "layout");
static_assert(offsetof(GameSettings, specialWindow) == 1290, "layout");
static_assert(offsetof(GameSettings, useMenu) == 1294, "layout");

// ---- Catalogue and editing state ----------------------------------------------------------------

// One row of the object list, in palette order (tab, then position). The palette and the
// catalogue are both built from OBJECT_LIST, so the list exists once.
struct ObjectListItem {
    const char *tab;          // palette tab, one of PALETTE_TABS
    int32_t object_id;        // id written into cells; also gadget, image and sprite number
    const char *name;         // tooltip name; "\r" is a carriage-return byte
    int32_t walk;             // 1 "walkable: yes", 0 "walkable: no", -1 nothing appended
    int32_t long1_default;    // long1 of a freshly painted cell
    int32_t long2_default;    // long2 of a freshly painted cell
    const char *long1_label;  // caption of long1; "" = the object has none
    const char *long2_label;  // caption of long2; "" = none
    const char *string_label; // caption of the cell text; "" = none
};

extern const ObjectListItem OBJECT_LIST[OBJECT_COUNT];
extern const char *const PALETTE_TABS[PALETTE_TAB_COUNT]; // "landscape" .. "other"
extern const char *const SHADER_ITEMS[SHADER_COUNT];      // "None" .. "Water effect "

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
};

// ---- Module state (lives from map_start to exit) ------------------------------------------------

// NOTE: g_map holds std::string labels in its catalogue: never memset or memcpy the whole record;
// it is zero at process start, and map_new resets what a new map resets.

// Cells per object id inside the map, so that painting checks the creature limit and moves the
// start object without scanning four million cells. Bulk writers (new, resize, open) mark it
// stale and the next question rescans once; single cells change through map_set_object.
struct ObjectTally {
    int valid;                   // counts match the cells
    int32_t width, height;       // map size the counts were taken for
    int64_t count[OBJECT_COUNT]; // cells holding each id 0..28 inside the map
    int32_t start_x, start_y;    // the start cell last placed by map_set_object, or -1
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
};

extern Map g_map;

// ---- Lifecycle ----------------------------------------------------------------------------------

// Allocates the zero-filled cell array and sets the editing state's start values (no lock,
// object 0). Returns 1, or 0 when the memory is not there. Calling it again does nothing.
int map_start();
void map_stop(); // releases the cell array

// ---- Cells --------------------------------------------------------------------------------------

// Record x * 2050 + y. Coordinates outside 0..2049 give a scratch cell that reads as weed and
// keeps nothing, so a stray coordinate never reaches outside the array. Starts the model when
// needed.
MapCell *map_cell(int32_t x, int32_t y);
int map_cell_in_array(int32_t x, int32_t y); // 1 when 0 <= x, y < 2050
int map_cell_in_map(int32_t x, int32_t y);   // 1 when inside the current width and height

int32_t map_clamp_size(int64_t size); // above 2048 -> 2048, then below 50 -> 50

// New map: clamp, size, view to (0, 0); border of trees, weed inside (long1/long2 kept); game
// settings to their defaults except logoPath; every cell string freed.
void map_new(int64_t width, int64_t height);
// Resize: clamp, size, view to (0, 0). No cell and no cell string changes.
void map_resize(int64_t width, int64_t height);

// NOTE: code that writes object ids into cells directly (rather than through map_set_object)
// calls map_tally_invalidate afterwards, or the creature limit and start rule see old counts.
void map_set_object(int32_t x, int32_t y, int32_t object_id); // long1/long2 stay
void map_tally_invalidate();

// Cells of the map (inside width and height, at most the array) holding object_id. Counting
// stops once `stop_at` is reached (pass 0 to count them all).
int64_t map_count_object(int32_t object_id, int64_t stop_at);
// Every cell of the map holding `from` gets object id `to`; long1/long2 stay.
void map_replace_object(int32_t from, int32_t to);

int object_is_limited(int32_t object_id); // 8, 10 and 11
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

// ---- Settings -----------------------------------------------------------------------------------

// The values map_new gives; logoPath is left as it is.
void game_settings_reset(GameSettings *settings);
