// Numbered files with one buffer for read-ahead or pending writes, paths and folders, the
// program's path and arguments, and shared libraries. Paths use "/".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/objects.h"

// Files. Creation returns 0 on failure; on success the handle for DYNAMIC_NUMBER, or for a static
// number a non-zero native value (keep using the number itself, not this value). Creating on a
// number in use closes that file first (pending data written).
objnum file_create(objnum number, const char *path);    // read/write, created or emptied
objnum file_open(objnum number, const char *path);      // read/write, created if missing, kept
objnum file_read_open(objnum number, const char *path); // existing file, read only
void file_close(objnum file);                           // -1 is ignored
int64_t file_length(objnum file);                       // -1 when not open
int file_seek(objnum file, int64_t position);
int32_t file_write(objnum file, const void *address, int32_t length);
int32_t file_read(objnum file, void *address, int32_t length);
int32_t file_read_long(objnum file);
int32_t file_write_long(objnum file, int32_t value);
int file_buffer_size(objnum file, int32_t size); // 0 makes the file unbuffered
int file_flush(objnum file); // pending data written and synced; 0 if any write of the file failed
int64_t file_position(objnum file); // logical position (buffer taken into account); -1 not open
int file_eof(objnum file);          // 1 when the position is at or past the end

// Paths and folders.
int64_t path_size(const char *path);      // size; -1 nothing there (or ""); -2 a folder
int dir_create(const char *path);         // one level; non-zero on success
int dir_create_private(const char *path); // the same, readable and writable by the owner only
int path_match(const char *pattern, const char *name); // "*" and "?" wildcards, case-sensitive
// Deletes the files matching `pattern` ("" or "*.*" = all) and then the folder; non-zero when the
// folder itself is gone. Flag 1 recurses into matching sub-folders; flag 2 also deletes files
// without owner write permission (kept otherwise). Links are removed, never followed.
int dir_delete(const char *folder, const char *pattern, int flags);
// Copies through a temporary file beside the destination that is renamed over it, so a failed
// copy leaves the destination as it was. The copy gets the source's permission bits.
int file_copy(const char *source, const char *destination); // non-zero on success
std::string temp_directory(); // $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; ends with "/"
std::string program_path();
// 1 when the session names a display (DISPLAY or WAYLAND_DISPLAY set and not empty). Without
// one, window libraries wait or fail obscurely, so programs with windows check this first.
int display_available();
void program_set_arguments(int argc, char **argv); // argv as main() got it
std::string program_argument();                    // next argument, "" when no more
// Splits one command-line string into tokens separated by runs of spaces; a token that starts
// with a double quote runs to the next double quote (quotes dropped). The program is token 0.
std::vector<std::string> command_line_split(const char *command_line);
void program_set_command_line(const char *command_line); // arguments from one string
std::string path_file_part(const char *path);            // after the last "/" or "\"
std::string
path_folder_part(const char *path); // before the last "/"; "." when none, "/" at the root

// Reads a whole regular file of at most `limit` bytes into `*data`. Non-zero on success; on
// failure (missing, a folder, larger than the limit, short read) `*data` is left empty.
int file_read_whole(const char *path, int64_t limit, std::string *data);

// Writes `length` bytes to `path` through a temporary file in the same folder that is flushed
// and renamed over the target, so a failure never leaves a truncated file. Non-zero on success.
int file_write_atomic(const char *path, const void *data, int64_t length);

// The same for a writer that creates its file by name: file_temp_beside reserves a fresh empty
// file beside `path` and names it in `*temp` (0 when none can be made; `*temp` then names the
// pattern, so opening it fails and says so), and file_temp_install flushes it and renames it over
// `path` with the replaced file's permission bits, removing it on failure.
int file_temp_beside(const char *path, std::string *temp);
int file_temp_install(const char *temp, const char *path);

// Shared libraries.
objnum library_open(objnum number, const char *path);
void *library_symbol(objnum library, const char *name); // 0 when missing or not open
void library_close(objnum library);

// Module lifecycle (file and library tables). Both start by themselves on first use.
void files_start();
void files_stop();
void libraries_start();
void libraries_stop();
