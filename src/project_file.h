// Project files (".MVTC"): the level file of format/level_file.h, saved from and opened into the
// project in memory. The exported game reads the same bytes, so the layout never changes.
#pragma once
#include <cstdint>
#include <string>

#include "format/level_file.h"
#include "src/map_model.h"

#define PROJECT_SUFFIX     ".MVTC"
#define PROJECT_PATTERN    "Morvellantic (*.MVTC)|*.MVTC|Alle Dateien (*.*)|*.*"
#define PROJECT_OPEN_TITLE "Open"
#define PROJECT_SAVE_TITLE "Save"

// The name a save writes to: `name` with ".MVTC" appended unless it already ends in it, compared
// without regard to case ("LEVEL.mvtc" stays, "a.MVTCx" becomes "a.MVTCx.MVTC").
std::string project_file_name(const char *name);

// Writes the current project to exactly `path`, without a dialog. The pack goes to a temporary
// file beside the target, which replaces the target only once every entry was written; after a
// failure the previous file is untouched. Failures are shown (pack layer, then one closing
// message). Returns 1 on success, 0 on failure. The project in memory never changes.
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
