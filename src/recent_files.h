// The recent-files list of the File menu: the last RECENT_FILE_MAX projects opened or saved,
// newest first, kept one absolute path a line in $XDG_CONFIG_HOME/morvellantic/recent.
#pragma once
#include <string>
#include <vector>

#define RECENT_FILE_MAX  8
#define RECENT_FILE_NAME "recent"

// The list as stored now; a missing or unreadable file is an empty list, and lines that are not
// absolute paths (a damaged file) are skipped. Never more than RECENT_FILE_MAX entries.
std::vector<std::string> recent_files_load();
// Puts `path` (made absolute) first, dropping an older copy of it and anything past the limit.
// Returns 1 when the list was stored.
int recent_files_add(const char *path);
// Drops `path` from the list (a file that has gone). Returns 1 when the list was stored.
int recent_files_remove(const char *path);
// The path of the stored list ("" when the user has no configuration folder).
std::string recent_files_path();
