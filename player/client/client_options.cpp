// The player's own options: kept per game as a small "key = value" text file in the user's config
// folder, read at the start and written whenever the Options menu is left. A file that is not
// ours or is damaged is ignored (the defaults stand); values out of range are brought into it.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "player/client/client.h"
#include "player/engine_api.h"
#include "toolkit/files.h"

// ---- Constants ----------------------------------------------------------------------------------

#define OPTIONS_HEADER    "# Morvellantic player options"
#define OPTIONS_FOLDER    "morvellantic"
#define OPTIONS_NAME_MAX  48 // bytes of a file name before ".cfg"
#define OPTIONS_VALUE_MAX 9  // digits of a value: more is no value of ours

// ---- Types --------------------------------------------------------------------------------------

// One option in the file: its key, where it lives and its range.
struct OptionField {
    const char *key;            // as written in the file
    int32_t PlayerOptions::*at; // the record's field
    int32_t low, high;          // its range
    int32_t fallback;           // the default
};

static const OptionField k_fields[] = {
    {"music_volume", &PlayerOptions::music_volume, 0, 100, 70},
    {"effects_volume", &PlayerOptions::effects_volume, 0, 100, 80},
    {"mouse_sensitivity", &PlayerOptions::mouse_sensitivity, 25, 400, 100},
    {"view_distance", &PlayerOptions::view_distance, 15, 60, 30},
    {"fullscreen", &PlayerOptions::fullscreen, 0, 1, 0},
    {"mouse_always", &PlayerOptions::mouse_always, 0, 1, 0},
};

// ---- Module state -------------------------------------------------------------------------------

// The defaults until the options file is read; lives for the whole program.
PlayerOptions g_options = options_defaults();

// ---- The record ---------------------------------------------------------------------------------

PlayerOptions options_defaults() {
    PlayerOptions options = {};
    for (const OptionField &f : k_fields) options.*f.at = f.fallback;
    return options;
}

void options_clamp(PlayerOptions *options) {
    for (const OptionField &f : k_fields) {
        int32_t *v = &(options->*f.at);
        if (f.high == 1) *v = *v != 0; // a switch: anything but 0 is on
        *v = *v < f.low ? f.low : *v > f.high ? f.high : *v;
    }
}

// ---- The file's text ----------------------------------------------------------------------------

static std::string trimmed(const std::string &s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A whole decimal number of a few digits, with an optional minus sign.
static int parse_value(const std::string &text, int32_t *value) {
    size_t sign = !text.empty() && text[0] == '-';
    if (text.size() == sign || text.size() - sign > OPTIONS_VALUE_MAX) return 0;
    for (size_t i = sign; i < text.size(); i++)
        if (text[i] < '0' || text[i] > '9') return 0;
    *value = (int32_t)strtol(text.c_str(), nullptr, 10);
    return 1;
}

// One "key = value" line into the record; 0 when the line is no such line.
static int parse_line(const std::string &line, PlayerOptions *options) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return 0;
    std::string key = trimmed(line.substr(0, equals)), text = trimmed(line.substr(equals + 1));
    int32_t value = 0;
    if (key.empty() || text.empty() || !parse_value(text, &value)) return 0;
    for (const OptionField &f : k_fields)
        if (key == f.key) options->*f.at = value;
    return 1; // keys of later versions are skipped, not refused
}

int options_parse(const std::string &text, PlayerOptions *options) {
    *options = options_defaults();
    if (text.size() > OPTIONS_FILE_MAX || text.find('\0') != std::string::npos) return 0;
    PlayerOptions read = options_defaults();
    size_t start = 0;
    int header = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (!header) {
            if (line != OPTIONS_HEADER) return 0; // a file of someone else
            header = 1;
        } else if (!line.empty() && line[0] != '#' && !parse_line(line, &read)) {
            return 0;
        }
    }
    if (!header) return 0;
    options_clamp(&read);
    *options = read;
    return 1;
}

std::string options_format(const PlayerOptions *options) {
    std::string text = OPTIONS_HEADER "\n";
    for (const OptionField &f : k_fields)
        text += std::string(f.key) + " = " + std::to_string(options->*f.at) + "\n";
    return text;
}

// ---- Where the file is --------------------------------------------------------------------------

// Letters, digits, '-' and '_' kept; every other run becomes one '_'; no '_' at either end.
static std::string name_part(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        int keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_';
        if (keep)
            out += (char)c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
        if (out.size() >= OPTIONS_NAME_MAX) break;
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

std::string options_file_name(const std::string &title, const std::string &exe_path) {
    std::string name = name_part(title);
    if (name.empty()) {
        std::string exe = path_file_part(exe_path.c_str());
        size_t dot = exe.rfind('.');
        name = name_part(dot == std::string::npos || dot == 0 ? exe : exe.substr(0, dot));
    }
    return (name.empty() ? std::string("game") : name) + ".cfg";
}

std::string options_path(const std::string &title, const std::string &exe_path) {
    // The config folder's variable counts only as an absolute path; else the home's ".config".
    const char *config = getenv("XDG_CONFIG_HOME");
    const char *home = getenv("HOME");
    std::string folder;
    if (config && config[0] == '/')
        folder = config;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.config";
    else
        return "";
    return folder + "/" OPTIONS_FOLDER "/" + options_file_name(title, exe_path);
}

// ---- Reading and writing ------------------------------------------------------------------------

void options_load(const std::string &path) {
    g_options = options_defaults();
    if (path.empty() || path_size(path.c_str()) == -1) return; // none yet: the defaults
    std::string text;
    if (!file_read_whole(path.c_str(), OPTIONS_FILE_MAX, &text) || !options_parse(text, &g_options))
        fprintf(stderr, "player: %s is no options file of this game or is damaged: defaults used\n",
                path.c_str());
}

// Makes every missing folder of `folder`; the last one private.
static int folders_make(const std::string &folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (path_size(part.c_str()) != -2) {
            int last = slash == std::string::npos;
            if (!(last ? dir_create_private(part.c_str()) : dir_create(part.c_str()))) return 0;
        }
        if (slash == std::string::npos) return 1;
    }
}

int options_save(const std::string &path) {
    if (path.empty()) return 0;
    std::string text = options_format(&g_options);
    if (!folders_make(path_folder_part(path.c_str())) ||
        !file_write_atomic(path.c_str(), text.data(), (int64_t)text.size())) {
        fprintf(stderr, "player: options not kept: cannot write %s\n", path.c_str());
        return 0;
    }
    return 1;
}

// ---- Applying -----------------------------------------------------------------------------------

void options_apply_item(const PlayerOptions *options, int item) {
    if (item == OPTION_MUSIC_VOLUME) g_engine.R3I_SetMusicVolume(options->music_volume / 100.0f);
    int wanted = options->fullscreen ? R3I_FULLSCREEN_DESKTOP : R3I_WINDOWED;
    if (item == OPTION_FULLSCREEN && g_engine.R3I_GetFullscreen() != wanted)
        g_engine.R3I_SetFullscreen(wanted);
    // The rest is read where it is used: the mouse's turn, the fog, the sounds.
}

void options_apply(const PlayerOptions *options) {
    options_apply_item(options, OPTION_MUSIC_VOLUME);
    options_apply_item(options, OPTION_FULLSCREEN);
}
