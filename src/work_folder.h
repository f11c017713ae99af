// The work folder: temp_directory() + "Morvellantic/", where the program writes its payloads
// (the zlib library always, the game's files for an export) and from which it loads zlib.
// The folder is created with mode 0700 and used only while it is a real folder owned by the user;
// anything else there (a symlink, a file, someone else's folder) counts as "cannot be created".
#pragma once
#include <string>

#include "src/include/zpac/zpac.h"
#include "toolkit/objects.h"

#define WORK_FOLDER_NAME "Morvellantic"

// Where the work folder is; lives for the process.
struct WorkFolderState {
    std::string workFolder;     // the folder's path with a trailing "/", set by WritePayloads
    std::string private_folder; // non-empty: this process uses its own folder (see below)
};

extern WorkFolderState g_work;

// The folder's path with a trailing "/": temp_directory() + "Morvellantic/", or the private
// folder once work_folder_use_private succeeded.
std::string WorkFolder();

// Gives this process a folder of its own, temp_directory() + "Morvellantic-XXXXXX/" (created
// 0700 at once), so that command-line runs and tests neither share files with a running editor
// nor remove its folder. Returns 1, or 0 when no folder could be made (the shared name is kept).
int work_folder_use_private();

// Makes sure the folder exists and writes the payloads into it: "zlib1.dll" always, the game's
// files too when zlibOnly is 0 ("Data.dat" from the low-polygon archive when lowPolygon is
// non-zero). A payload that cannot be written is skipped silently. Returns 0.
int WritePayloads(int zlibOnly, int lowPolygon);

// Deletes the folder with everything in it. Returns 0.
int RemoveWorkFolder();

// Loads workFolder + "zlib1.dll" and looks up "uncompress" and "compress2" into g_zlib.
// Returns the library handle, 0 when it cannot be loaded.
objnum zlib_load();

// For programs without a window (mvtc, tests, benchmarks): private folder, zlib payload written
// and loaded, the pack library started with its messages on. Returns the zlib handle, 0 when
// zlib could not be loaded (the pack library has then reported it).
objnum work_session_start();
// Stops the pack library, unloads zlib and removes the folder.
void work_session_stop();
