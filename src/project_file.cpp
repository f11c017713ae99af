// Project files: saving through a temporary file, opening with every entry checked first, and
// the menu entry points with their file requesters.
#include "src/project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "src/include/zpac/zpac.h"
#include "src/map_history.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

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
static int project_write_pack(const std::string &temp, int level) {
    std::string width = int_to_text(g_map.map_width);
    std::string height = int_to_text(g_map.map_height);
    int ok = ZPAC_CreatePack(temp.c_str(), 0);
    ok &= ZPAC_AddMemoryPack(width.data(), (int32_t)width.size(), level);
    ok &= ZPAC_AddMemoryPack(height.data(), (int32_t)height.size(), level);
    ok &= ZPAC_AddMemoryPack(g_map.cells, (int32_t)LEVEL_CELL_BYTES, level);
    ok &= ZPAC_AddMemoryPack(&g_map.settings, (int32_t)sizeof(GameSettings), level);
    ok &= ZPAC_AddMemoryPack(&g_map.cell_strings, (int32_t)sizeof(CellStringTable), level);
    ok &= ZPAC_ClosePack();
    return ok;
}

int project_write(const char *path) {
    return project_write_level(path, LEVEL_PACK_LEVEL);
}

int project_write_level(const char *path, int level) {
    if (!path || !*path) return 0;
    if (!map_start()) return 0;
    std::string target = project_real_target(path);
    int existed = access(target.c_str(), F_OK) == 0;
    std::string temp;
    file_temp_beside(target.c_str(), &temp); // on failure the pack writer reports the name
    int ok = project_write_pack(temp, level) && file_temp_install(temp.c_str(), target.c_str());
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

// Only here does the project in memory change: after every entry passed its checks.
static void project_apply(const LevelEntries *e) {
    g_map.map_width = e->width;
    g_map.map_height = e->height;
    std::memcpy(g_map.cells, e->cells, (size_t)e->cells_size);
    map_tally_invalidate();
    std::memcpy(&g_map.settings, e->settings.data(), e->settings.size());
    std::memcpy(&g_map.cell_strings, e->strings.data(), e->strings.size());
    history_clear(); // the steps belonged to the project that was there before
}

// A file the pack layer cannot open has been reported by it already; any other refusal is
// shown here in one message.
int project_read(const char *path) {
    if (!map_start()) return 0;
    std::string name = path ? path : "";
    LevelEntries entries = LevelEntries();
    std::string why;
    LevelReadResult result = level_file_read(name.c_str(), &entries, &why);
    if (result == LEVEL_READ_OK) project_apply(&entries);
    level_entries_free(&entries);
    if (result == LEVEL_READ_INVALID) {
        std::string text = "\"" + name + "\" is not a valid Morvellantic project:\r\n" + why;
        message_requester(PROJECT_OPEN_TITLE, text.c_str(), REQ_ICON_STOP);
    }
    return result == LEVEL_READ_OK;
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
