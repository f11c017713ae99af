// The records a level is stored in: the cells, the texts of message cells and the game settings,
// with the sizes of the arrays they live in. Project files and exported games hold these bytes
// as they are, so no layout here may change.
#pragma once
#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "stored records are little-endian and are written straight from memory");

// ---- Constants ----------------------------------------------------------------------------------

#define MAP_ARRAY_SIDE  2050                              // columns and rows of the cell array
#define MAP_CELL_COUNT  (MAP_ARRAY_SIDE * MAP_ARRAY_SIDE) // 4,202,500 records, x * 2050 + y
#define MAP_SIZE_MIN    50                                // smallest width/height of a map
#define MAP_SIZE_MAX    2048                              // largest width/height of a map
#define MAP_SAVED_CELLS 4198401 // records a level stores: columns 0..2047 whole, then (2048, 0)

#define CELL_STRING_COUNT     1000 // records of the cell-text table
#define CELL_STRING_TEXT_SIZE 100  // bytes of one cell text field

#define SHADER_COUNT 8 // entries of the screen shader list

// ---- Records ------------------------------------------------------------------------------------

// One cell of the map (12 bytes).
struct MapCell {
    int32_t object_id; // object id 0..28 (format/objects.h); 0 = weed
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
