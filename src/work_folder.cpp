// The work folder: creation and checks, writing the payloads, removal, and loading zlib from it.
#include "src/work_folder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "format/game_records.h"
#include "src/include/zpac/zpac.h"
#include "src/payloads.h"
#include "toolkit/files.h"

// ---------------------------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------------------------

WorkFolderState g_work;

// ---------------------------------------------------------------------------------------------
// Private helpers
// ---------------------------------------------------------------------------------------------

static std::string work_folder_without_slash(const std::string &folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder is used only when it is a real folder (not a symlink) owned by this user; a folder
// of ours that others may enter is closed to them first.
static int work_folder_is_ours(const std::string &folder) {
    struct stat st;
    std::string path = work_folder_without_slash(folder);
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return 0;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return 0;
    return 1;
}

// Creates the folder when nothing of that name exists; anything else there is left alone.
static int work_folder_ensure(const std::string &folder) {
    if (path_size(folder.c_str()) == -1) dir_create_private(folder.c_str());
    return work_folder_is_ours(folder);
}

// ---------------------------------------------------------------------------------------------
// Folder
// ---------------------------------------------------------------------------------------------

std::string WorkFolder() {
    if (!g_work.private_folder.empty()) return g_work.private_folder;
    return temp_directory() + WORK_FOLDER_NAME "/";
}

int work_folder_use_private() {
    std::string pattern = temp_directory() + WORK_FOLDER_NAME "-XXXXXX";
    if (!mkdtemp(&pattern[0])) return 0; // made with mode 0700
    g_work.private_folder = pattern + "/";
    g_work.workFolder = g_work.private_folder;
    return 1;
}

int WritePayloads(int zlibOnly, int lowPolygon) {
    g_work.workFolder = WorkFolder();
    if (!work_folder_ensure(g_work.workFolder)) return 0;
    // Each file goes through a temporary file renamed over the old one, so a copy of zlib that
    // another running instance has loaded is never rewritten underneath it.
    for (const Payload *p = g_payloads; p->file_name; p++) {
        if (!payload_wanted(p, zlibOnly, lowPolygon)) continue;
        std::string path = g_work.workFolder + p->file_name;
        file_write_atomic(path.c_str(), p->start, payload_size(p));
    }
    return 0;
}

int RemoveWorkFolder() {
    g_work.workFolder = WorkFolder();
    // Never follow a symlink or enter a stranger's folder of that name.
    if (work_folder_is_ours(g_work.workFolder)) dir_delete(g_work.workFolder.c_str(), "", 1);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// zlib
// ---------------------------------------------------------------------------------------------

objnum zlib_load() {
    zlib_unload();
    g_work.workFolder = WorkFolder();
    if (!work_folder_is_ours(g_work.workFolder)) return 0;
    std::string path = g_work.workFolder + RECORD_ZLIB;
    return zlib_load_file(path.c_str());
}

// ---------------------------------------------------------------------------------------------
// Sessions without a window
// ---------------------------------------------------------------------------------------------

// NOTE: without a private folder nothing is written: the shared one may belong to a running
// editor, and this session would remove it when it stops.
objnum work_session_start() {
    if (work_folder_use_private()) {
        WritePayloads(1, 0);
        zlib_load();
    }
    return ZPAC_Init(1);
}

void work_session_stop() {
    ZPAC_End();
    if (!g_work.private_folder.empty()) RemoveWorkFolder();
}
