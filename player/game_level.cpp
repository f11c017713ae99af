// The level: the game's copy of zlib for the pack library, and "Map.MVTC" read with the shared
// level reader into the game's own compact record.
#include <cstring>

#include "format/game_settings.h"
#include "format/level_file.h"
#include "player/player.h"
#include "src/include/zpac/zpac.h"

// ---- zlib ---------------------------------------------------------------------------------------

int level_zlib_load(const std::string &path) {
    level_zlib_unload();
    if (!zlib_load_file(path.c_str())) return player_fail("cannot load " + path);
    if (!g_zlib.zlibUncompress || !g_zlib.zlibCompress2) {
        level_zlib_unload();
        return player_fail(path + " is not a zlib library");
    }
    ZPAC_Init(0); // the player reports failures itself, in one line
    return 1;
}

void level_zlib_unload() {
    if (g_zlib.zlibLibrary) ZPAC_End(); // frees the read buffers and unloads zlib
    zlib_unload();
}

// ---- Reading ------------------------------------------------------------------------------------

// Keeps the cells inside the map only: the file's array is 50 MB whatever the map's size.
static void level_keep_map_cells(const LevelEntries *e, GameLevel *level) {
    level->cells.assign((size_t)e->width * (size_t)e->height, MapCell());
    for (int32_t x = 0; x < e->width; x++)
        for (int32_t y = 0; y < e->height; y++)
            level->cells[(size_t)x * e->height + y] = level_entries_cell(e, x, y);
}

// A short settings or cell-text entry covers the start of its record; the rest keeps the values
// of a new map (settings) or stays free (texts).
static void level_take(const LevelEntries *e, GameLevel *level) {
    level->width = e->width;
    level->height = e->height;
    level_keep_map_cells(e, level);
    game_settings_default(&level->settings);
    std::memcpy(&level->settings, e->settings.data(), e->settings.size());
    level->strings.assign(CELL_STRING_COUNT, CellString());
    std::memcpy(level->strings.data(), e->strings.data(), e->strings.size());
}

int level_read(const char *path, GameLevel *level) {
    if (!g_zlib.zlibLibrary) return player_fail(RECORD_MAP ": zlib is not loaded");
    LevelEntries entries = LevelEntries();
    std::string why;
    int ok = level_file_read(path, &entries, &why) == LEVEL_READ_OK;
    if (ok) level_take(&entries, level);
    level_entries_free(&entries);
    return ok ? 1 : player_fail(RECORD_MAP ": " + why);
}

MapCell game_level_cell(const GameLevel *level, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= level->width || y >= level->height) return MapCell();
    return level->cells[(size_t)x * level->height + y];
}
