// Project files (".MVTC"): the level file of format/level_file.h, saved from and opened into the
// project in memory. The exported game reads the same bytes, so the layout never changes.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "format/level_file.h"
#include "src/map_model.h"

#define PROJECT_SUFFIX        ".MVTC"
#define PROJECT_PATTERN       "Morvellantic (*.MVTC)|*.MVTC|Alle Dateien (*.*)|*.*"
#define PROJECT_OPEN_TITLE    "Open"
#define PROJECT_SAVE_TITLE    "Save"
#define PROJECT_BACKUP_SUFFIX ".bak" // the previous file, kept beside the new one

// The name a save writes to: `name` with ".MVTC" appended unless it already ends in it, compared
// without regard to case ("LEVEL.mvtc" stays, "a.MVTCx" becomes "a.MVTCx.MVTC").
std::string project_file_name(const char *name);

// What a project file holds, by address: the model itself or a snapshot of it.
struct ProjectSource {
    int32_t width, height;               // map size
    const unsigned char *cells;          // LEVEL_CELL_BYTES of cell records
    const GameSettings *settings;        // game options
    const CellStringTable *cell_strings; // texts of message cells
};

// A copy of the project taken on the GUI thread, so that a save can run beside further edits.
struct ProjectSnapshot {
    int32_t width, height;            // map size
    std::vector<unsigned char> cells; // LEVEL_CELL_BYTES
    GameSettings settings;            // game options
    CellStringTable cell_strings;     // texts of message cells
    uint64_t change_count;            // map_change_count() when it was taken
};

// The five entries compressed, ready for the pack file.
struct PackedProject {
    int32_t unpacked[LEVEL_ENTRY_COUNT];                  // each entry's size
    std::vector<unsigned char> stored[LEVEL_ENTRY_COUNT]; // each entry's zlib stream
    std::string why;                                      // what failed ("" = packed)
};

ProjectSource project_source_model();
ProjectSource project_source_snapshot(const ProjectSnapshot *snapshot);
// Copies the model (a ~50 MB copy, tens of milliseconds). Returns 0 when memory is short.
int project_snapshot_take(ProjectSnapshot *snapshot);

// Compresses the entries at `level`, the cell entry in pieces on every core. Touches neither the
// model nor the pack layer, so it may run on any thread; `done` (optional) counts the cell bytes
// compressed so far. Returns 1, or 0 with `packed->why` set.
int project_pack(const ProjectSource &source, int level, PackedProject *packed,
                 std::atomic<int64_t> *done);

// Writes packed entries as the project file `path`: through a temporary file beside it that
// replaces the target only once everything was written and flushed. With `keep_backup` the file
// that was there is kept first as `path` + ".bak" (one generation). Failures are shown as for
// project_write. GUI thread only (pack layer, messages). Returns 1 on success.
int project_pack_write(const PackedProject &packed, const char *path, int keep_backup);

// The pack file's bytes for packed entries (key 0), for writers that do without the pack layer
// (the recovery copy, written on the worker thread).
void project_pack_bytes(const PackedProject &packed, std::vector<unsigned char> *out);

// Writes the current project to exactly `path`, without a dialog. The pack goes to a temporary
// file beside the target, which replaces the target only once every entry was written; after a
// failure the previous file is untouched. Failures are shown (pack layer, then one closing
// message). Returns 1 on success, 0 on failure. The project in memory never changes. Keeps no
// backup (the export's work copy); the editor's own saves go through the background save.
int project_write(const char *path);
// The same with the entries packed at zlib `level` (1..9): test play's game is read once and
// thrown away, so it is packed quickly rather than small.
int project_write_level(const char *path, int level);

// Reads `path` into the current project, without a dialog. All five entries are read and checked
// before anything changes; a file that is not a valid project is refused with one message and
// the project stays exactly as it was. An entry shorter than its target overwrites only the
// bytes it holds. Returns 1 when the project was replaced, 0 otherwise.
int project_read(const char *path);

// The File menu's "Save As" (empty name: asks with the "Save" file requester) and the export's
// save into the work folder. Applies the ".MVTC" rule, then project_write. Returns 1 when the
// project was saved, 0 when it was not (or the requester was cancelled).
int project_save(const char *file_name);

// The File menu's "Load" (empty name: asks with the "Open" file requester) and the start-up
// with a project on the command line. Any name is accepted; then project_read. Returns 1 when
// the project was replaced, 0 when it was not (or the requester was cancelled).
int project_open(const char *file_name);
