// The level: the game's copy of zlib for the pack library, and "Map.MVTC" read entry by entry.
#include <cstring>

#include "player/player.h"
#include "src/include/zpac/zpac.h"
#include "src/work_folder.h"
#include "toolkit/files.h"
#include "toolkit/text.h"

// ---- Constants ----------------------------------------------------------------------------------

#define LEVEL_ENTRIES      5                              // width, height, cells, settings, texts
#define LEVEL_CELL_BYTES   ((int64_t)MAP_CELL_COUNT * 12) // the whole cell array
#define LEVEL_NUMBER_BYTES 16                             // longest width/height text accepted

static const char *const SHADER_NAMES[] = {"None",  "Radialblur", "Extreme Blur", "Black and White",
                                           "Sharp", "Oldscool",   "block waves",  "Water effect "};

// ---- Module state -------------------------------------------------------------------------------

// The pack library reads zlib's functions from here; the player fills it from "zlib1.dll".
ZlibState g_zlib;

// ---- zlib ---------------------------------------------------------------------------------------

int level_zlib_load(const std::string &path) {
    level_zlib_unload();
    g_zlib.zlibLibrary = library_open(DYNAMIC_NUMBER, path.c_str());
    if (!g_zlib.zlibLibrary) return player_fail("cannot load " + path);
    g_zlib.zlibUncompress = (ZlibUncompressFn)library_symbol(g_zlib.zlibLibrary, "uncompress");
    g_zlib.zlibCompress2 = (ZlibCompress2Fn)library_symbol(g_zlib.zlibLibrary, "compress2");
    if (!g_zlib.zlibUncompress || !g_zlib.zlibCompress2) {
        level_zlib_unload();
        return player_fail(path + " is not a zlib library");
    }
    ZPAC_Init(0); // the player reports failures itself, in one line
    // No entry of a level is larger than the cell array.
    zpac_set_entry_limit(LEVEL_CELL_BYTES);
    return 1;
}

// The pack library calls this from ZPAC_End; the editor's version lives with its work folder.
void zlib_unload() {
    if (g_zlib.zlibLibrary) library_close(g_zlib.zlibLibrary);
    g_zlib = ZlibState();
}

void level_zlib_unload() {
    if (g_zlib.zlibLibrary) ZPAC_End(); // frees the read buffers and unloads zlib
    zlib_unload();
}

// ---- Settings -----------------------------------------------------------------------------------

void level_default_settings(GameSettings *s) {
    memset(s, 0, sizeof *s);
    text_field_set(s->title, sizeof s->title, "Noname");
    text_field_set(s->winMessage, sizeof s->winMessage, "You win");
    text_field_set(s->loseMessage, sizeof s->loseMessage, "You lose");
    s->blood = 1;
    s->cheats = 1;
    s->winReachEnd = 1;
    s->useMenu = 1;
}

const char *level_shader_name(int32_t shader) {
    if (shader < 0 || shader >= (int32_t)(sizeof SHADER_NAMES / sizeof SHADER_NAMES[0]))
        return "unknown";
    return SHADER_NAMES[shader];
}

// ---- Reading ------------------------------------------------------------------------------------

static int level_fail(const std::string &why) {
    ZPAC_CloseReadPack();
    return player_fail(RECORD_MAP ": " + why);
}

// The next entry, at most `largest` bytes; 0 with the reason when it is missing or larger.
static const unsigned char *level_entry(const char *what, int64_t largest, int32_t *size) {
    const unsigned char *data = (const unsigned char *)ZPAC_NextPackFile();
    *size = ZPAC_PackFileSize();
    if (!data)
        level_fail(std::string("cannot read the ") + what + ": " + ZPAC_GetLastError());
    else if (*size > largest)
        level_fail(std::string("the ") + what + " is larger than it can be (" + int_to_text(*size) +
                   " bytes)");
    else
        return data;
    return nullptr;
}

// Width and height are stored as decimal text.
static int level_dimension(const char *what, int32_t *value) {
    int32_t size = 0;
    const unsigned char *data = level_entry(what, LEVEL_NUMBER_BYTES, &size);
    if (!data) return 0;
    std::string text((const char *)data, (size_t)size);
    int64_t n = text_to_int(text.c_str());
    if (n < 1 || n > MAP_SIZE_MAX)
        return level_fail(std::string("the map ") + what + " \"" + text + "\" is not 1.." +
                          int_to_text(MAP_SIZE_MAX));
    *value = (int32_t)n;
    return 1;
}

// Copies an entry of at most `capacity` bytes over the start of `target`.
static int level_copy(const char *what, void *target, int64_t capacity) {
    int32_t size = 0;
    const unsigned char *data = level_entry(what, capacity, &size);
    if (!data) return 0;
    memcpy(target, data, (size_t)size);
    return 1;
}

int level_read(const char *path, GameLevel *level) {
    if (!g_zlib.zlibLibrary) return player_fail(RECORD_MAP ": zlib is not loaded");
    if (!ZPAC_ReadPack(path, 0)) return level_fail(ZPAC_GetLastError());
    if (ZPAC_PackFileCount() < LEVEL_ENTRIES)
        return level_fail("holds " + int_to_text(ZPAC_PackFileCount()) + " entries, a level has " +
                          int_to_text(LEVEL_ENTRIES));
    level->cells.assign(MAP_CELL_COUNT, MapCell());
    level->strings.assign(CELL_STRING_COUNT, CellString());
    level_default_settings(&level->settings);
    if (!level_dimension("width", &level->width) || !level_dimension("height", &level->height) ||
        !level_copy("cells", level->cells.data(), LEVEL_CELL_BYTES) ||
        !level_copy("settings", &level->settings, sizeof level->settings) ||
        !level_copy("cell texts", level->strings.data(), sizeof(CellString) * CELL_STRING_COUNT))
        return 0;
    ZPAC_CloseReadPack();
    return 1;
}
