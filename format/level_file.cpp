// Reading level files: the five entries taken from the pack and checked before anyone uses them.
#include "format/level_file.h"

#include <cstring>

#include "src/include/zpac/zpac.h"
#include "toolkit/memory.h"
#include "toolkit/text.h"

// ---- Checks -------------------------------------------------------------------------------------

static std::string level_take_size(const unsigned char *block, int64_t size, const char *what,
                                   int32_t *out) {
    // The size is checked before any copy. An entry longer than 32 bytes is refused by its length,
    // e.g. "the map width entry is 40 bytes long", and is never parsed.
    if (size > LEVEL_SIZE_TEXT_MAX)
        return std::string("the map ") + what + " entry is " + int_to_text(size) + " bytes long";
    // The block has no terminator of its own, so exactly `size` bytes are copied into a string for
    // text_to_int. The result stays 64-bit so that the range check sees it before it is narrowed.
    int64_t value = text_to_int(std::string((const char *)block, (size_t)size).c_str());
    // For example, "4096" is refused as outside 50..2048 and "64" is kept. Only a value inside the
    // range reaches the int32_t cast.
    if (value < MAP_SIZE_MIN || value > MAP_SIZE_MAX)
        return std::string("the map ") + what + " " + int_to_text(value) + " is outside " +
               int_to_text(MAP_SIZE_MIN) + ".." + int_to_text(MAP_SIZE_MAX);
    *out = (int32_t)value;
    return "";
}

static std::string level_too_large(const char *what, int64_t size, int64_t limit) {
    return std::string("the ") + what + " entry holds " + int_to_text(size) +
           " bytes, more than the " + int_to_text(limit) + " it may hold";
}

// Checks one entry and copies it out of the pack layer's block. "" when it is fine.
static std::string level_take_entry(LevelEntries *e, int index, const unsigned char *block,
                                    int64_t size) {
    // The index is the entry's place in the pack: 0 width, 1 height, 2 cells, 3 settings, and
    // anything else the cell-text table.
    switch (index) {
    case 0:
        return level_take_size(block, size, "width", &e->width);
    case 1:
        return level_take_size(block, size, "height", &e->height);
    case 2:
        // The limit is the whole array (4,202,500 × 12 = 50,430,000 bytes), not the 50,380,812 a
        // level saves. A shorter entry covers only the start of the array.
        if (size > LEVEL_CELL_LIMIT) return level_too_large("cell", size, LEVEL_CELL_LIMIT);
        e->cells = (unsigned char *)mem_alloc(size);
        // On failure cells stays null and cells_size stays as it was; the caller still calls
        // level_entries_free.
        if (!e->cells) return "there is not enough memory to read its cells";
        std::memcpy(e->cells, block, (size_t)size);
        e->cells_size = size;
        return "";
    case 3:
        if (size > (int64_t)sizeof(GameSettings))
            return level_too_large("game settings", size, sizeof(GameSettings));
        // The vector holds exactly the entry's bytes, which may be fewer than the record has.
        e->settings.assign(block, block + size);
        return "";
    default:
        if (size > (int64_t)sizeof(CellStringTable))
            return level_too_large("cell text", size, sizeof(CellStringTable));
        e->strings.assign(block, block + size);
        return "";
    }
}

// Reads the five entries of the open pack. Returns "" or why the file is refused.
static std::string level_take_entries(LevelEntries *e) {
    // Only a pack with fewer entries is refused. In a pack with more, just the first five are
    // read.
    int32_t count = ZPAC_PackFileCount();
    if (count < LEVEL_ENTRY_COUNT)
        return "it holds " + int_to_text(count) + " entries instead of " +
               int_to_text(LEVEL_ENTRY_COUNT);
    for (int i = 0; i < LEVEL_ENTRY_COUNT; i++) {
        const unsigned char *block = (const unsigned char *)ZPAC_NextPackFile();
        // Reading stops at the first failing entry. Anything already taken, such as cells, stays
        // in `e` for level_entries_free to release.
        if (!block) return ZPAC_GetLastError();
        std::string why = level_take_entry(e, i, block, ZPAC_PackFileSize());
        if (!why.empty()) return why;
    }
    return "";
}

// ---- Reading ------------------------------------------------------------------------------------

LevelReadResult level_file_read(const char *path, LevelEntries *entries, std::string *why) {
    if (!ZPAC_ReadPack(path ? path : "", 0)) {
        *why = ZPAC_GetLastError();
        ZPAC_CloseReadPack(); // releases a file the failed read left open
        return LEVEL_READ_NO_PACK;
    }
    // The entries' own failures become part of `why`; no entry is larger than the cell array.
    int32_t show = g_zpac.show_messages;
    g_zpac.show_messages = 0;
    zpac_set_entry_limit(LEVEL_CELL_LIMIT);
    *why = level_take_entries(entries);
    zpac_set_entry_limit(0);
    ZPAC_CloseReadPack();
    g_zpac.show_messages = show;
    return why->empty() ? LEVEL_READ_OK : LEVEL_READ_INVALID;
}

void level_entries_free(LevelEntries *entries) {
    mem_free(entries->cells);
    // With cells null and cells_size 0, a second call finds nothing to release, and
    // level_entries_cell returns zero cells.
    entries->cells = nullptr;
    entries->cells_size = 0;
}

MapCell level_entries_cell(const LevelEntries *entries, int32_t x, int32_t y) {
    MapCell cell = MapCell();
    // Bounds are the array's 2050 sides, not the map's width and height.
    if (x < 0 || y < 0 || x >= MAP_ARRAY_SIDE || y >= MAP_ARRAY_SIDE) return cell;
    // The array is column by column: (1, 2) lies at (2050 + 2) × 12 = 24,624. The last saved cell
    // (2048, 0) ends at 50,380,812, exactly a full entry 3, so (2048, 1) reads as zero.
    int64_t offset = ((int64_t)x * MAP_ARRAY_SIDE + y) * (int64_t)sizeof(MapCell);
    if (offset + (int64_t)sizeof(MapCell) <= entries->cells_size)
        std::memcpy(&cell, entries->cells + offset, sizeof cell);
    return cell;
}
