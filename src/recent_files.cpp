// The recent-files list: reading, adding, removing, stored atomically.
#include "src/recent_files.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "src/user_folders.h"
#include "toolkit/files.h"

// ---- Constants ----------------------------------------------------------------------------------

#define RECENT_LINE_MAX 4096 // longer lines are not paths the list wrote

// ---- Storage ------------------------------------------------------------------------------------

std::string recent_files_path() {
    std::string folder = user_config_folder("", 0);
    // An empty folder gives an empty path, which the stream cannot open, so loading yields an
    // empty list.
    return folder.empty() ? "" : folder + RECENT_FILE_NAME;
}

std::vector<std::string> recent_files_load() {
    std::vector<std::string> list;
    std::ifstream in(recent_files_path(), std::ios::binary);
    std::string line;
    // The limit counts entries kept, so skipped and duplicate lines do not use it up.
    while (list.size() < RECENT_FILE_MAX && std::getline(in, line)) {
        // Lines ending in CR LF give the same path as lines ending in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] != '/' || line.size() > RECENT_LINE_MAX) continue;
        if (line.find('\0') != std::string::npos) continue;
        int known = 0;
        // A repeated path keeps only its first, newest, place.
        for (const std::string &p : list) known |= p == line;
        if (!known) list.push_back(line);
    }
    return list;
}

static int recent_files_store(const std::vector<std::string> &list) {
    // Unlike loading, asks for the folder with 1; with no folder nothing is written and 0 is
    // returned.
    if (user_config_folder("", 1).empty()) return 0;
    std::string text;
    for (const std::string &p : list) text += p + "\n";
    return file_write_atomic(recent_files_path().c_str(), text.data(), (int64_t)text.size());
}

// ---- Changes ------------------------------------------------------------------------------------

static std::string recent_absolute(const char *path) {
    std::string p = path ? path : "";
    // "maps/a.MVTC" with the working folder "/srv/work" becomes "/srv/work/maps/a.MVTC"; if the
    // working folder is unknown the relative path is kept, and loading later skips it.
    if (p.empty() || p[0] == '/') return p;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return std::string(cwd) + "/" + p;
}

int recent_files_add(const char *path) {
    std::string p = recent_absolute(path);
    // A newline would split the path into two lines of the stored list.
    if (p.empty() || p.find('\n') != std::string::npos) return 0;
    std::vector<std::string> list = {p};
    for (const std::string &old : recent_files_load())
        if (old != p && list.size() < RECENT_FILE_MAX) list.push_back(old);
    return recent_files_store(list);
}

int recent_files_remove(const char *path) {
    std::string p = recent_absolute(path);
    std::vector<std::string> list;
    for (const std::string &old : recent_files_load())
        if (old != p) list.push_back(old);
    return recent_files_store(list);
}
