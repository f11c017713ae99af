// Project files: saving through a temporary file, opening with every entry checked first, and
// the menu entry points with their file requesters.
#include "src/project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "src/include/zpac/zpac.h"
#include "src/parallel_deflate.h"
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

// ---- Sources and snapshots ----

ProjectSource project_source_model() {
    return {g_map.map_width, g_map.map_height, (const unsigned char *)g_map.cells, &g_map.settings,
            &g_map.cell_strings};
}

ProjectSource project_source_snapshot(const ProjectSnapshot *snapshot) {
    return {snapshot->width, snapshot->height, snapshot->cells.data(), &snapshot->settings,
            &snapshot->cell_strings};
}

int project_snapshot_take(ProjectSnapshot *snapshot) {
    if (!map_start()) return 0;
    try {
        snapshot->cells.assign((const unsigned char *)g_map.cells,
                               (const unsigned char *)g_map.cells + LEVEL_CELL_BYTES);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    snapshot->width = g_map.map_width;
    snapshot->height = g_map.map_height;
    snapshot->settings = g_map.settings;
    snapshot->cell_strings = g_map.cell_strings;
    snapshot->change_count = map_change_count();
    return 1;
}

// ---- Compressing ----

static int pack_small(const void *data, size_t size, int level, std::vector<unsigned char> *out,
                      std::string *why) {
    unsigned long stored = (unsigned long)(size + size / 1000 + 64);
    out->resize(stored);
    int rc = g_zlib.zlibCompress2 ? g_zlib.zlibCompress2(out->data(), &stored,
                                                         (const unsigned char *)data, size, level)
                                  : -6;
    if (rc != 0) {
        out->clear();
        *why = "zlib compress failed with errorcode: " + int_to_text(rc);
        return 0;
    }
    out->resize(stored);
    return 1;
}

// The cell entry: in pieces on every core when the loaded zlib can, else in one piece.
static int pack_cells(const unsigned char *cells, int level, std::vector<unsigned char> *out,
                      std::atomic<int64_t> *done, std::string *why) {
    if (!parallel_deflate_available()) {
        int ok = pack_small(cells, (size_t)LEVEL_CELL_BYTES, level, out, why);
        if (done) *done += LEVEL_CELL_BYTES;
        return ok;
    }
    ParallelDeflateJob job = {cells, (size_t)LEVEL_CELL_BYTES, level, 0, 0, done};
    if (parallel_deflate(job, out)) return 1;
    *why = "zlib could not compress the map's cells";
    return 0;
}

int project_pack(const ProjectSource &source, int level, PackedProject *packed,
                 std::atomic<int64_t> *done) {
    std::string width = int_to_text(source.width), height = int_to_text(source.height);
    packed->why.clear();
    packed->unpacked[0] = (int32_t)width.size();
    packed->unpacked[1] = (int32_t)height.size();
    packed->unpacked[2] = (int32_t)LEVEL_CELL_BYTES;
    packed->unpacked[3] = (int32_t)sizeof(GameSettings);
    packed->unpacked[4] = (int32_t)sizeof(CellStringTable);
    std::string *why = &packed->why;
    return pack_small(width.data(), width.size(), level, &packed->stored[0], why) &&
           pack_small(height.data(), height.size(), level, &packed->stored[1], why) &&
           pack_cells(source.cells, level, &packed->stored[2], done, why) &&
           pack_small(source.settings, sizeof(GameSettings), level, &packed->stored[3], why) &&
           pack_small(source.cell_strings, sizeof(CellStringTable), level, &packed->stored[4], why);
}

// ---- Writing ----

static void put_le32(std::vector<unsigned char> *out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out->push_back((unsigned char)(v >> shift));
}

void project_pack_bytes(const PackedProject &packed, std::vector<unsigned char> *out) {
    out->clear();
    const char magic[] = {'Z', 'P', 'A', 'C'};
    out->insert(out->end(), magic, magic + 4);
    put_le32(out, LEVEL_ENTRY_COUNT);
    for (int i = 0; i < LEVEL_ENTRY_COUNT; i++) {
        put_le32(out, (uint32_t)packed.unpacked[i]);
        put_le32(out, (uint32_t)packed.stored[i].size());
        out->insert(out->end(), packed.stored[i].begin(), packed.stored[i].end());
    }
}

// The five entries. Every step runs even after a failure, so that the pack layer reports each
// one as it always has; the result says whether all of them succeeded.
static int project_write_pack(const PackedProject &packed, const std::string &temp) {
    int ok = ZPAC_CreatePack(temp.c_str(), 0);
    for (int i = 0; i < LEVEL_ENTRY_COUNT; i++)
        ok &= ZPAC_AddStoredPack(packed.stored[i].data(), (int32_t)packed.stored[i].size(),
                                 packed.unpacked[i]);
    ok &= ZPAC_ClosePack();
    return ok;
}

// The file that is about to be replaced becomes "name.bak": a hard link when the file system
// has them (no copy, and the target never disappears), else a copy.
static void project_keep_backup(const std::string &target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::string backup = target + PROJECT_BACKUP_SUFFIX, temp;
    if (file_temp_beside(backup.c_str(), &temp) && unlink(temp.c_str()) == 0 &&
        link(target.c_str(), temp.c_str()) == 0) {
        if (rename(temp.c_str(), backup.c_str()) == 0) return;
        unlink(temp.c_str());
    }
    file_copy(target.c_str(), backup.c_str());
}

static void project_report_save_failure(const std::string &target, int existed,
                                        const std::string &why) {
    std::string text = "The project could not be saved as \"" + target + "\".";
    if (!why.empty()) text += "\r\n" + why;
    if (existed) text += "\r\nThe file that was there is unchanged.";
    message_requester(PROJECT_SAVE_TITLE, text.c_str(), REQ_ICON_STOP);
}

int project_pack_write(const PackedProject &packed, const char *path, int keep_backup) {
    if (!path || !*path) return 0;
    std::string target = project_real_target(path);
    int existed = access(target.c_str(), F_OK) == 0;
    if (!packed.why.empty()) {
        project_report_save_failure(target, existed, packed.why);
        return 0;
    }
    std::string temp;
    file_temp_beside(target.c_str(), &temp); // on failure the pack writer reports the name
    int ok = project_write_pack(packed, temp);
    if (ok && keep_backup) project_keep_backup(target);
    if (ok && file_temp_install(temp.c_str(), target.c_str())) return 1;
    unlink(temp.c_str());
    project_report_save_failure(target, existed, "");
    return 0;
}

int project_write(const char *path) {
    return project_write_level(path, LEVEL_PACK_LEVEL);
}

int project_write_level(const char *path, int level) {
    if (!path || !*path) return 0;
    if (!map_start()) return 0;
    PackedProject packed;
    project_pack(project_source_model(), level, &packed, nullptr);
    return project_pack_write(packed, path, 0);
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
