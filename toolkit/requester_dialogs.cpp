// The requester dialogs on screen, behind the requester seam of toolkit/requesters.h.
#include "toolkit/requester_dialogs.h"

#include <cstring>

#include "toolkit/platform/platform.h"
#include "toolkit/requesters.h"
#include "toolkit/window.h"

// ---- Module state -----------------------------------------------------------------------------

static struct {
    // Zero until a file dialog is confirmed; a cancelled dialog leaves it unchanged.
    int pattern_index; // filter chosen in the last file requester (0-based)
} g_dialogs;

// ---- Helpers ----------------------------------------------------------------------------------

// A name the file dialog cannot start with: control bytes and the characters a file name on
// the old platform could not hold (wildcards among them).
static int name_unusable(const std::string &name) {
    // Bytes are read as unsigned, so bytes 128 and above pass. c < 32 is tested first, which also
    // keeps the zero byte away from strchr, where it would match the string's terminator.
    for (unsigned char c : name)
        if (c < 32 || std::strchr("\"*/:<>?\\|", c)) return 1;
    return 0;
}

void file_requester_split_default(const char *default_file, std::string *folder,
                                  std::string *name) {
    std::string file = default_file ? default_file : "";
    // The last of either separator is used, e.g. "C:\docs\song.mvtc" gives the folder "C:\docs"
    // and the name "song.mvtc"; "docs/" gives the folder "docs" and an empty name.
    size_t cut = file.find_last_of("/\\");
    if (cut == std::string::npos) {
        *folder = "";
        *name = file;
    } else {
        *folder = file.substr(0, cut == 0 ? 1 : cut); // "/name" keeps the root as its folder
        *name = file.substr(cut + 1);
    }
    // Only the name is checked, so a folder containing ':' is kept, while a name such as "*.mvtc"
    // is cleared.
    if (name_unusable(*name)) *name = "";
}

std::vector<FilePattern> file_requester_parse_pattern(const char *pattern) {
    std::vector<FilePattern> out;
    std::vector<std::string> parts;
    std::string text = pattern ? pattern : "";
    size_t start = 0;
    // Splits at each '|'. A trailing '|' adds no empty part, because the loop stops once start
    // reaches the size, but "||" does yield an empty part.
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Takes parts in pairs; "A|*.a|B" gives a single pair, and B is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
    return out;
}

int file_requester_pattern_index() {
    return g_dialogs.pattern_index;
}

// ---- The table --------------------------------------------------------------------------------

static int dialog_message(const char *title, const char *text, int flags) {
    return plat_message_box(title, text, flags);
}

static std::string dialog_input(const char *title, const char *prompt, const char *default_text) {
    std::string answer;
    plat_input_box(title, prompt, default_text, &answer);
    return answer;
}

static std::string dialog_file(int save, const char *title, const char *default_file,
                               const char *pattern, int pattern_index) {
    PlatFileDialog d;
    d.save = save;
    d.title = title ? title : "";
    file_requester_split_default(default_file, &d.folder, &d.name);
    for (const FilePattern &p : file_requester_parse_pattern(pattern)) {
        d.labels.push_back(p.label);
        d.filters.push_back(p.filter);
    }
    // An index that is negative or past the last filter falls back to the first; e.g. 3 with two
    // filters shows filter 0.
    d.filter_index = pattern_index >= 0 && pattern_index < (int)d.labels.size() ? pattern_index : 0;
    std::string path;
    int chosen = d.filter_index;
    // A cancelled dialog returns "" and keeps the previous pattern_index.
    if (!plat_file_dialog(&d, &path, &chosen)) return "";
    g_dialogs.pattern_index = chosen;
    return path;
}

static std::string dialog_open(const char *title, const char *default_file, const char *pattern,
                               int pattern_index) {
    return dialog_file(0, title, default_file, pattern, pattern_index);
}

static std::string dialog_save(const char *title, const char *default_file, const char *pattern,
                               int pattern_index) {
    return dialog_file(1, title, default_file, pattern, pattern_index);
}

// Positional initialisation must follow RequesterTable's field order: message, input, open_file,
// save_file.
static const RequesterTable g_dialog_table = {dialog_message, dialog_input, dialog_open,
                                              dialog_save};

int requesters_install_dialogs() {
    // When window_init fails, the table already installed stays in place.
    if (!window_init()) return 0;
    requester_install(&g_dialog_table);
    return 1;
}
