// The requester dialogs on screen (message, input, open/save file), installed into the
// requester seam of toolkit/requesters.h. The editor calls requesters_install_dialogs() once at
// start; tests install a scripted table instead.
#pragma once
#include <string>
#include <vector>

// Installs the on-screen dialogs as the requester table. Returns 1, or 0 without a display
// (the headless table then stays).
int requesters_install_dialogs();

// Titles on screen: an empty title reads as the program's name.
#define REQUESTER_INPUT_WIDTH  300 // input requester window, outer client size
#define REQUESTER_INPUT_HEIGHT 130

// ---- helpers of the file requesters (pure, testable) ---------------------------------------
// Splits a default file at its last "/" (or "\"): the folder before it and the name after it.
// A name containing a byte below 32 or any of " * / : < > ? \ | is dropped ("").
void file_requester_split_default(const char *default_file, std::string *folder, std::string *name);
// "label|filter|label|filter..." to pairs; a trailing label without filter is ignored.
struct FilePattern {
    std::string label;  // "Morvellantic (*.MVTC)"
    std::string filter; // "*.MVTC" (several may be separated by ";")
};
std::vector<FilePattern> file_requester_parse_pattern(const char *pattern);
// The filter index (0-based) the user chose in the last file requester; 0 before any.
int file_requester_pattern_index();
