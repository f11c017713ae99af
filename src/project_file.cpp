// Project files: saving through a temporary file, opening with every entry checked first, and
// the menu entry points with their file requesters.
#include "src/project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "src/include/zpac/zpac.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

// What a file holds, read and checked in full before the project in memory changes.
struct ProjectEntries {
    int32_t width;                       // entry 1
    int32_t height;                      // entry 2
    unsigned char *cells;                // entry 3 (mem_alloc), cells_size bytes
    int64_t cells_size;                  // at most the whole cell array
    std::vector<unsigned char> settings; // entry 4, at most sizeof(GameSettings)
    std::vector<unsigned char> strings;  // entry 5, at most sizeof(CellStringTable)
};

// ---------------------------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------------------------

std::string project_file_name(const char *name) {
    std::string n = name ? name : "";
    std::string upper = text_upper(n.c_str());
    size_t suffix = sizeof(PROJECT_SUFFIX) - 1;
    if (upper.size() < suffix || upper.compare(upper.size() - suffix, suffix, PROJECT_SUFFIX) != 0)
        n += PROJECT_SUFFIX;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

// A target that is a symlink is saved where the link points, so the link stays a link.
static std::string project_real_target(const char *path) {
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char *real = realpath(path, nullptr);
    std::string target = real ? real : path;
    free(real);
    return target;
}

// The five entries. Every step runs even after a failure, so that the pack layer reports each
// one as it always has; the result says whether all of them succeeded.
static int project_write_pack(const std::string &temp) {
    std::string width = int_to_text(g_map.map_width);
    std::string height = int_to_text(g_map.map_height);
    int ok = ZPAC_CreatePack(temp.c_str(), 0);
    ok &= ZPAC_AddMemoryPack(width.data(), (int32_t)width.size(), PROJECT_LEVEL);
    ok &= ZPAC_AddMemoryPack(height.data(), (int32_t)height.size(), PROJECT_LEVEL);
    ok &= ZPAC_AddMemoryPack(g_map.cells, (int32_t)PROJECT_CELL_BYTES, PROJECT_LEVEL);
    ok &= ZPAC_AddMemoryPack(&g_map.settings, (int32_t)sizeof(GameSettings), PROJECT_LEVEL);
    ok &= ZPAC_AddMemoryPack(&g_map.cell_strings, (int32_t)sizeof(CellStringTable), PROJECT_LEVEL);
    ok &= ZPAC_ClosePack();
    return ok;
}

int project_write(const char *path) {
    if (!path || !*path) return 0;
    if (!map_start()) return 0;
    std::string target = project_real_target(path);
    int existed = access(target.c_str(), F_OK) == 0;
    std::string temp;
    file_temp_beside(target.c_str(), &temp); // on failure the pack writer reports the name
    int ok = project_write_pack(temp) && file_temp_install(temp.c_str(), target.c_str());
    if (ok) return 1;
    unlink(temp.c_str());
    std::string text = "The project could not be saved as \"" + target + "\".";
    if (existed) text += "\r\nThe file that was there is unchanged.";
    message_requester(PROJECT_SAVE_TITLE, text.c_str(), REQ_ICON_STOP);
    return 0;
}

int project_save(const char *file_name) {
    std::string name = file_name ? file_name : "";
    if (name.empty()) {
        std::string answer = save_file_requester(PROJECT_SAVE_TITLE, "", PROJECT_PATTERN, 0);
        name = text_trim(answer.c_str());
        if (name.empty()) return 0; // cancelled
    }
    return project_write(project_file_name(name.c_str()).c_str());
}

// ---------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------

static std::string project_take_size(const unsigned char *block, int64_t size, const char *what,
                                     int32_t *out) {
    if (size > PROJECT_SIZE_TEXT_MAX)
        return std::string("the map ") + what + " entry is " + int_to_text(size) + " bytes long";
    int64_t value = text_to_int(std::string((const char *)block, (size_t)size).c_str());
    if (value < MAP_SIZE_MIN || value > MAP_SIZE_MAX)
        return std::string("the map ") + what + " " + int_to_text(value) + " is outside " +
               int_to_text(MAP_SIZE_MIN) + ".." + int_to_text(MAP_SIZE_MAX);
    *out = (int32_t)value;
    return "";
}

static std::string project_too_large(const char *what, int64_t size, int64_t limit) {
    return std::string("the ") + what + " entry holds " + int_to_text(size) +
           " bytes, more than the " + int_to_text(limit) + " it may hold";
}

// Checks one entry and copies it out of the pack layer's block. "" when it is fine.
static std::string project_take_entry(ProjectEntries *e, int index, const unsigned char *block,
                                      int64_t size) {
    switch (index) {
    case 0:
        return project_take_size(block, size, "width", &e->width);
    case 1:
        return project_take_size(block, size, "height", &e->height);
    case 2:
        if (size > PROJECT_CELL_LIMIT) return project_too_large("cell", size, PROJECT_CELL_LIMIT);
        e->cells = (unsigned char *)mem_alloc(size);
        if (!e->cells) return "there is not enough memory to read its cells";
        std::memcpy(e->cells, block, (size_t)size);
        e->cells_size = size;
        return "";
    case 3:
        if (size > (int64_t)sizeof(GameSettings))
            return project_too_large("game settings", size, sizeof(GameSettings));
        e->settings.assign(block, block + size);
        return "";
    default:
        if (size > (int64_t)sizeof(CellStringTable))
            return project_too_large("cell text", size, sizeof(CellStringTable));
        e->strings.assign(block, block + size);
        return "";
    }
}

// Reads the five entries of the open pack. Returns "" or why the file is refused.
static std::string project_take_entries(ProjectEntries *e) {
    int32_t count = ZPAC_PackFileCount();
    if (count < PROJECT_ENTRY_COUNT)
        return "it holds " + int_to_text(count) + " entries instead of " +
               int_to_text(PROJECT_ENTRY_COUNT);
    for (int i = 0; i < PROJECT_ENTRY_COUNT; i++) {
        const unsigned char *block = (const unsigned char *)ZPAC_NextPackFile();
        if (!block) return ZPAC_GetLastError();
        std::string why = project_take_entry(e, i, block, ZPAC_PackFileSize());
        if (!why.empty()) return why;
    }
    return "";
}

// Only here does the project in memory change: after every entry passed its checks.
static void project_apply(const ProjectEntries *e) {
    g_map.map_width = e->width;
    g_map.map_height = e->height;
    std::memcpy(g_map.cells, e->cells, (size_t)e->cells_size);
    map_tally_invalidate();
    std::memcpy(&g_map.settings, e->settings.data(), e->settings.size());
    std::memcpy(&g_map.cell_strings, e->strings.data(), e->strings.size());
}

int project_read(const char *path) {
    if (!map_start()) return 0;
    std::string name = path ? path : "";
    if (!ZPAC_ReadPack(name.c_str(), 0)) {
        ZPAC_CloseReadPack(); // releases a file the failed read left open
        return 0;
    }
    // The entries' own failures become part of the one message below.
    int32_t show = g_zpac.show_messages;
    g_zpac.show_messages = 0;
    zpac_set_entry_limit(PROJECT_CELL_LIMIT);
    ProjectEntries entries = ProjectEntries();
    std::string why = project_take_entries(&entries);
    zpac_set_entry_limit(0);
    ZPAC_CloseReadPack();
    g_zpac.show_messages = show;

    if (why.empty()) project_apply(&entries);
    mem_free(entries.cells);
    if (why.empty()) return 1;
    std::string text = "\"" + name + "\" is not a valid Morvellantic project:\r\n" + why;
    message_requester(PROJECT_OPEN_TITLE, text.c_str(), REQ_ICON_STOP);
    return 0;
}

int project_open(const char *file_name) {
    std::string name = file_name ? file_name : "";
    if (name.empty()) {
        std::string answer = open_file_requester(PROJECT_OPEN_TITLE, "", PROJECT_PATTERN, 0);
        name = text_trim(answer.c_str());
        if (name.empty()) return 0; // cancelled
    }
    return project_read(name.c_str());
}
