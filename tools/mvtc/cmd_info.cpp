// mvtc info [--json] FILE: what a project holds: size, game options, object counts and cell
// texts. Texts are stored in the Windows-1252 code page and printed as UTF-8.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "format/game_settings.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "toolkit/code_page.h"
#include "toolkit/text.h"
#include "tools/mvtc/mvtc.h"

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

struct InfoNumber {
    const char *key;   // JSON key
    const char *label; // text label
    int32_t value;     // as stored
    // Selects how info_state marks the value: a switch shows on or off for 0 or 1, and a count
    // shows off only at 0.
    int is_switch;     // 1: a 0/1 switch; 0: a count that is off at 0
};

struct InfoText {
    const char *key;   // JSON key
    const char *label; // text label
    // Converted from the stored code page by info_utf8.
    std::string value; // UTF-8
};

struct InfoCellText {
    // Index into g_map.cell_strings.records; it keeps the table position even though blank records
    // are skipped.
    int index;        // record of the cell-text table
    int32_t x, y;     // the cell, as stored
    std::string text; // UTF-8
};

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------

// The five bytes Windows-1252 leaves unassigned keep their Latin-1 meaning.
static std::string info_utf8(const std::string &ansi) {
    std::string out;
    for (unsigned char c : ansi) {
        // Each byte is mapped on its own, e.g. 0xE9 becomes U+00E9, appended as the two bytes C3
        // A9; when cp1252_code_point gives 0, the byte value itself is used as the code point.
        uint32_t u = cp1252_code_point(c);
        utf8_append(&out, u ? u : c);
    }
    return out;
}

// A quoted JSON string; see mvtc.h.
std::string mvtc_json_quote(const std::string &utf8) {
    // Works byte by byte: bytes of 0x80 and above pass through unchanged, so UTF-8 sequences stay
    // whole, and only the quote, the backslash and control bytes are escaped.
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
    }
    return out + "\"";
}

// Reads a NUL-padded record field of at most size bytes, which may lack a NUL when full, then
// converts it to UTF-8.
static std::string info_field(const char *field, size_t size) {
    return info_utf8(text_field_get(field, size));
}

// The object's name without the tooltip's second line.
static std::string info_object_name(int32_t id) {
    const ObjectListItem *item = object_list_item(id);
    // Ids that have no catalogue entry are shown as "unknown".
    if (!item) return "unknown";
    std::string name = item->name;
    // When there is no carriage return, find gives npos and substr(0, npos) keeps the whole name.
    return name.substr(0, name.find('\r'));
}

// "on"/"off" for switches; counts are only marked when they are off.
static std::string info_state(const InfoNumber &n) {
    // E.g. a count of 3 gives "" and a count of 0 gives " (off)"; a switch of 1 gives " (on)",
    // while a switch holding 2 gets no mark.
    if (!n.is_switch) return n.value ? "" : " (off)";
    return n.value == 0 ? " (off)" : n.value == 1 ? " (on)" : "";
}

static void info_line(const char *label, const std::string &value) {
    // The label and its colon are left-aligned in 15 columns, so the values line up.
    std::printf("%-15s %s\n", (std::string(label) + ":").c_str(), value.c_str());
}

// ---------------------------------------------------------------------------------------------
// Gathering
// ---------------------------------------------------------------------------------------------

static std::vector<InfoText> info_texts() {
    // Every gatherer reads g_map as project_read left it; each list's order is its printing order.
    const GameSettings &s = g_map.settings;
    return {
        {"title", "title", info_field(s.title, sizeof s.title)},
        {"start_message", "start message", info_field(s.startMessage, sizeof s.startMessage)},
        {"win_message", "win message", info_field(s.winMessage, sizeof s.winMessage)},
        {"lose_message", "lose message", info_field(s.loseMessage, sizeof s.loseMessage)},
        {"icon_path", "icon", info_field(s.iconPath, sizeof s.iconPath)},
        {"music_path", "music", info_field(s.musicPath, sizeof s.musicPath)},
        {"logo_path", "logo", info_field(s.logoPath, sizeof s.logoPath)},
    };
}

static std::vector<InfoNumber> info_switches() {
    const GameSettings &s = g_map.settings;
    return {
        {"blood", "blood", s.blood, 1},
        {"low_polygon", "use low polygon", s.lowPolygon, 1},
        {"cheats", "cheats", s.cheats, 1},
        {"show_credits", "show credits", s.showCredits, 1},
        {"special_window", "special window", s.specialWindow, 1},
        {"use_menu", "use menu", s.useMenu, 1},
    };
}

// Switches are 0/1; the counts are off at 0.
static std::vector<InfoNumber> info_win_conditions() {
    const GameSettings &s = g_map.settings;
    return {
        {"kill_all", "kill all creatures", s.winKillAll, 1},
        {"kill_count", "kill creatures (count)", s.winKillCount, 0},
        {"life_seconds", "stay alive (seconds)", s.winLifeSeconds, 0},
        {"treasure_count", "pick treasure chests (count)", s.winTreasureCount, 0},
        {"reach_end", "walk to the end", s.winReachEnd, 1},
    };
}

// Cells inside the map per object id (ids outside the catalogue are counted too).
static std::map<int32_t, int64_t> info_object_counts() {
    std::map<int32_t, int64_t> counts;
    // Every catalogue id starts at 0, so the JSON lists all of them, while the text output skips
    // the zeros.
    for (int32_t id = 0; id < OBJECT_ID_COUNT; id++) counts[id] = 0;
    for (int32_t x = 0; x < g_map.map_width; x++) {
        // map_cell(x, 0) is used as the start of a column whose cells follow one another in y, so
        // the inner loop indexes it by y.
        const MapCell *column = map_cell(x, 0);
        // An id outside 0..OBJECT_ID_COUNT-1 gets its own entry the first time it is counted.
        for (int32_t y = 0; y < g_map.map_height; y++) counts[column[y].object_id]++;
    }
    return counts;
}

// The non-empty cell texts in table order.
static std::vector<InfoCellText> info_cell_texts() {
    std::vector<InfoCellText> texts;
    // Every record is scanned; only those with text are kept, under their original index.
    for (int i = 0; i < CELL_STRING_COUNT; i++) {
        const CellString *r = &g_map.cell_strings.records[i];
        std::string text = cell_string_text(r);
        if (!text.empty()) texts.push_back({i, r->x, r->y, info_utf8(text)});
    }
    return texts;
}

// ---------------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------------

static void info_print_rows(const char *title, const std::vector<InfoNumber> &rows) {
    std::printf("%s:\n", title);
    for (const InfoNumber &n : rows)
        std::printf("  %-30s %d%s\n", n.label, n.value, info_state(n).c_str());
}

static void info_print_text(const char *file) {
    // The file name and the texts are printed with JSON quoting, so quotes and control characters
    // stay visible on one line.
    info_line("file", mvtc_json_quote(file));
    info_line("size", int_to_text(g_map.map_width) + " x " + int_to_text(g_map.map_height));
    for (const InfoText &t : info_texts()) info_line(t.label, mvtc_json_quote(t.value));
    info_line("shader", int_to_text(g_map.settings.shader) + " " +
                            mvtc_json_quote(game_shader_name(g_map.settings.shader)));
    info_print_rows("switches", info_switches());
    info_print_rows("win conditions", info_win_conditions());
    std::printf("objects inside the map:\n");
    // std::map yields the ids in ascending order; ids with no cells are left out here.
    for (const auto &c : info_object_counts())
        if (c.second)
            std::printf("  %3d %-14s %lld\n", c.first, info_object_name(c.first).c_str(),
                        (long long)c.second);
    std::printf("cell texts:\n");
    std::vector<InfoCellText> texts = info_cell_texts();
    for (const InfoCellText &t : texts)
        std::printf("  %3d (%d, %d) %s\n", t.index, t.x, t.y, mvtc_json_quote(t.text).c_str());
    if (texts.empty()) std::printf("  (none)\n");
}

static void info_print_numbers(const std::vector<InfoNumber> &numbers) {
    for (size_t i = 0; i < numbers.size(); i++)
        std::printf("%s\"%s\": %d", i ? ", " : "", numbers[i].key, numbers[i].value);
}

static void info_print_json(const char *file) {
    // The JSON is built by hand with printf; every string value goes through mvtc_json_quote.
    std::printf("{\n  \"file\": %s,\n", mvtc_json_quote(file).c_str());
    std::printf("  \"width\": %d,\n  \"height\": %d,\n", g_map.map_width, g_map.map_height);
    for (const InfoText &t : info_texts())
        std::printf("  \"%s\": %s,\n", t.key, mvtc_json_quote(t.value).c_str());
    std::printf("  \"shader\": {\"index\": %d, \"name\": %s},\n", g_map.settings.shader,
                mvtc_json_quote(game_shader_name(g_map.settings.shader)).c_str());
    std::printf("  \"switches\": {");
    info_print_numbers(info_switches());
    std::printf("},\n  \"win_conditions\": {");
    info_print_numbers(info_win_conditions());
    std::printf("},\n  \"objects\": [");
    const char *sep = "\n";
    // Unlike the text output, every id is listed, including those with a count of 0.
    for (const auto &c : info_object_counts()) {
        std::printf("%s    {\"id\": %d, \"name\": %s, \"count\": %lld}", sep, c.first,
                    mvtc_json_quote(info_object_name(c.first)).c_str(), (long long)c.second);
        sep = ",\n";
    }
    std::printf("\n  ],\n  \"cell_texts\": [");
    sep = "\n";
    for (const InfoCellText &t : info_cell_texts()) {
        std::printf("%s    {\"index\": %d, \"x\": %d, \"y\": %d, \"text\": %s}", sep, t.index, t.x,
                    t.y, mvtc_json_quote(t.text).c_str());
        sep = ",\n";
    }
    // sep is still "\n" only when no cell text was printed, which gives []; otherwise the list
    // closes on its own line.
    std::printf("%s]\n}\n", std::strcmp(sep, "\n") ? "\n  " : "");
}

// ---------------------------------------------------------------------------------------------
// Command
// ---------------------------------------------------------------------------------------------

int mvtc_info(int argc, char **argv) {
    int json = 0;
    const char *file = nullptr;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--json")) {
            json = 1;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            // Any argument that starts with "-" and is longer than one character, other than
            // --json, is refused.
            return mvtc_usage_error(argv[0], "unknown option");
        } else if (file) {
            return mvtc_usage_error(argv[0], "expects one project file");
        } else {
            file = argv[i];
        }
    }
    if (!file) return mvtc_usage_error(argv[0], "expects a project file");
    if (!mvtc_file_readable(argv[0], file)) return 1;
    if (!mvtc_session_start(argv[0])) return 1;
    // On success, project_read fills g_map, which both printers read.
    int ok = project_read(file);
    mvtc_session_stop(); // the model stays; only zlib and the folder go
    if (!ok) return 1;
    if (json)
        info_print_json(file);
    else
        info_print_text(file);
    // A failed write to stdout gives status 1, the same as a project that cannot be read.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
