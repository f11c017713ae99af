// The user's data and configuration folders of the editor.
#include "src/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

// ---- Locations ----------------------------------------------------------------------------------

std::string user_xdg_base(const char *name, const char *fallback) {
    const char *v = getenv(name);
    // Only an absolute value is taken; an empty or relative one falls back to HOME, e.g. a
    // relative XDG_DATA_HOME with HOME "/home/u" gives "/home/u/.local/share".
    if (v && v[0] == '/') return v;
    const char *home = getenv("HOME");
    if (!home || home[0] != '/') return "";
    return std::string(home) + fallback;
}

// Every missing folder along the path, the new ones private to the user.
static int user_make_folders(const std::string &path) {
    // Each prefix ending just before a '/' or at the end of the path is made in turn: "/a/b" tries
    // "/a", then "/a/b"; an existing one passes.
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    struct stat st;
    // EEXIST also passes when a file has that name, so the whole path must be checked to be a
    // folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string user_folder(const char *env, const char *fallback, const char *sub, int create) {
    std::string base = user_xdg_base(env, fallback);
    if (base.empty()) return "";
    std::string folder = base + "/" USER_FOLDER_NAME "/";
    if (sub && *sub) folder += std::string(sub) + "/";
    // The trailing "/" is cut before the folders are made.
    if (create && !user_make_folders(folder.substr(0, folder.size() - 1))) return "";
    return folder;
}

std::string user_data_folder(const char *sub, int create) {
    return user_folder("XDG_DATA_HOME", "/.local/share", sub, create);
}

std::string user_config_folder(const char *sub, int create) {
    return user_folder("XDG_CONFIG_HOME", "/.config", sub, create);
}
