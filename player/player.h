// The game player ("Morvellantic.exe"): finds the files appended to its own executable, unpacks
// them into a private folder, reads the level and the asset archive, and runs the game through
// the engine library's C interface. Everything but player_main.cpp lives in mv_player_core so
// that the tests reach it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "format/game_records.h"
#include "format/level_records.h"
#include "format/media_kind.h"
#include "player/game_zip.h"
#include "src/include/EXE_Includer/icon_resources.h"
#include "toolkit/objects.h"

// ---- Constants ----------------------------------------------------------------------------------

#define PLAYER_FOLDER_NAME   "Morvellantic"       // the folder the game's files are unpacked into
#define PLAYER_FOLDER_PREFIX "morvellantic-game-" // its private parent under the temp folder
#define PLAYER_EXTRACT_ERROR "Can NOT extract file '"

#define PLAYER_RECORDS_MAX 64         // a game carries six files; more means a damaged block
#define PLAYER_RECORD_MAX  (1u << 30) // no file of a game is larger than 1 GB unpacked

// ---- Types --------------------------------------------------------------------------------------

// One file found in the appended block.
struct GameRecord {
    std::string name;      // record name, a plain file name
    int32_t stored_size;   // bytes in the executable
    int32_t unpacked_size; // bytes of the file
    int32_t packed;        // 1 when the data was packed
    std::string path;      // where it was unpacked to
};

// The level read from "Map.MVTC": only the cells inside the map are kept (the file stores the
// editor's whole 2050 x 2050 array). Read cells with game_level_cell.
struct GameLevel {
    int32_t width;                   // columns, MAP_SIZE_MIN..MAP_SIZE_MAX
    int32_t height;                  // rows, MAP_SIZE_MIN..MAP_SIZE_MAX
    std::vector<MapCell> cells;      // width * height cells, column by column: x * height + y
    GameSettings settings;           // the game options
    std::vector<CellString> strings; // CELL_STRING_COUNT records
};

// Everything a game brings, read and checked before a window opens.
struct GameContent {
    GameLevel level;                   // from "Map.MVTC"
    std::vector<uint8_t> data;         // "Data.dat" whole
    ZipArchive archive;                // its directory (points into `data`)
    int stored_entries;                // entries of the archive that are stored and intact
    std::vector<uint8_t> music;        // "Music.ogg" whole, empty when the game has none
    MediaKind music_kind;              // by content
    std::vector<uint8_t> logo;         // "Logo.png" whole, empty when the game has none
    MediaKind logo_kind;               // by content
    int logo_width, logo_height;       // from the image's header
    ResourceTable resources;           // the executable's icon resources
    int32_t icon_language;             // where the window icon comes from, -1 none
    std::vector<uint8_t> icon;         // the window icon, RGBA rows top-down
    int icon_width, icon_height;       // its size
    int own_icon_unusable;             // 1: the game's icon group exists but no image of it decodes
    std::vector<std::string> warnings; // problems the game can run with (bad logo, music)
};

// Process-wide state of the player; lives from start to exit.
struct PlayerState {
    std::string base_folder;         // the private mkdtemp folder, with a trailing "/"
    std::string folder;              // base_folder + "Morvellantic/"
    std::vector<GameRecord> records; // in block order
    std::string error;               // what went wrong, one line
    double start_ms;                 // player_clock_ms() when the program started
    int32_t start_given;             // 1: --start asked for the hero's first cell
    int32_t start_x, start_y;        // that cell (the editor's "play from here")
};

extern PlayerState g_player;

// Milliseconds of a steady clock, for the load and frame times of --report.
double player_clock_ms();

// Records the reason of a failure and returns 0.
int player_fail(const std::string &reason);

// ---- Extraction (game_files.cpp) ----------------------------------------------------------------

// Makes the private folder: a fresh 0700 folder under the temp folder, and "Morvellantic/" in it.
int player_folder_create();
// Removes every file the player wrote and both folders. Safe to call more than once.
void player_folder_remove();
// Finds the block appended to `exe`, unpacks every record into the folder. 0 on failure with
// g_player.error naming the file ("Can NOT extract file '...'" for a record that fails).
int player_extract(const char *exe);
// The record of this name, or 0.
const GameRecord *player_record(const char *name);
// Reads an unpacked file whole; 0 when it cannot be read.
int player_read_file(const std::string &path, std::vector<uint8_t> *out);

// ---- Level (game_level.cpp) ---------------------------------------------------------------------

// Reads a level pack with the shared level reader (format/level_file.h). zlib must be loaded.
// 0 with g_player.error ("Map.MVTC: ...") when the file is not a valid level.
int level_read(const char *path, GameLevel *level);
// The cell (x, y) of the map; a zero cell (weed) outside the map's width and height.
MapCell game_level_cell(const GameLevel *level, int32_t x, int32_t y);
// Loads "zlib1.dll" from the folder into the pack library's zlib state.
int level_zlib_load(const std::string &path);
void level_zlib_unload();

// ---- Loading a game (game_load.cpp) -------------------------------------------------------------

// Unpacks the game appended to `exe` and reads all of it: level, asset archive, music, logo,
// icons, and the engine library. 0 with g_player.error when something required is missing or
// damaged. Leaves the folder in place (player_folder_remove at exit).
int game_load(const char *exe, GameContent *game);
// Unloads the engine and zlib.
void game_unload();

// ---- Reports and the window (game_check.cpp, game_screen.cpp)
// ------------------------------------

// Prints what the game holds, one "field: value" line each.
void game_report(const GameContent *game, FILE *out);

#define SCALE_AUTO -1 // --scale auto: the engine picks the scene's size by the frames' cost

struct ScreenOptions {
    int frames;             // close after this many frames, 0 = until the user closes
    std::string replay;     // input from this script instead of the devices, "" none
    std::string screenshot; // PNG written from the last frame, "" none
    int report;             // 1: print the JSON report of the world at the end
    int unpaced;            // 1: frames as fast as they go (--bench), not paced to 60 a second
    int scale_percent;      // --scale: the 3D scene at this share of the window's size; 0: none
                            // given (automatic in play, whole in scripted runs), SCALE_AUTO
    std::string menu;       // --menu: the screen the last frame shows ("main", "pause", ...), ""
};
// Opens the window, shows title and logo until a key, then the game with its menus until the
// player leaves (or the scripted run ends). Returns 0 when it ran, else 1 with g_player.error.
int game_show(GameContent *game, const ScreenOptions *options);
