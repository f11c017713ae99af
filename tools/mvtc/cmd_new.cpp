// mvtc new [--width W] [--height H] FILE: writes the project the editor saves right after
// File > New with that size.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/map_model.h"
#include "src/project_file.h"
#include "tools/mvtc/mvtc.h"

// A whole decimal number in 50..2048, else 0.
static int32_t new_parse_size(const char *text) {
    if (!text || !*text) return 0;
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end || value < MAP_SIZE_MIN || value > MAP_SIZE_MAX) return 0;
    return (int32_t)value;
}

// Takes "--name VALUE" or "--name=VALUE" at argv[*i]; 1 when the option matched.
static int new_option(int argc, char **argv, int *i, const char *name, const char **value) {
    size_t n = std::strlen(name);
    if (std::strncmp(argv[*i], name, n) != 0) return 0;
    if (argv[*i][n] == '=') {
        *value = argv[*i] + n + 1;
        return 1;
    }
    if (argv[*i][n] != 0) return 0;
    *value = *i + 1 < argc ? argv[++*i] : "";
    return 1;
}

int mvtc_new(int argc, char **argv) {
    const char *width_text = "100", *height_text = "100", *file = nullptr;
    for (int i = 1; i < argc; i++) {
        if (new_option(argc, argv, &i, "--width", &width_text)) continue;
        if (new_option(argc, argv, &i, "--height", &height_text)) continue;
        if (argv[i][0] == '-' && argv[i][1]) return mvtc_usage_error(argv[0], "unknown option");
        if (file) return mvtc_usage_error(argv[0], "expects one project file");
        file = argv[i];
    }
    if (!file) return mvtc_usage_error(argv[0], "expects a project file");
    int32_t width = new_parse_size(width_text), height = new_parse_size(height_text);
    if (!width) return mvtc_usage_error(argv[0], "the width must be a whole number in 50..2048");
    if (!height) return mvtc_usage_error(argv[0], "the height must be a whole number in 50..2048");

    if (!mvtc_folder_writable(argv[0], file)) return 1;
    if (!mvtc_session_start(argv[0])) return 1;
    // The editor starts with a new 100 x 100 map, and File > New draws the new map over it:
    // cells of the start map outside the new size stay in the array and are saved with it.
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    map_new(width, height);
    int ok = project_write(file);
    mvtc_session_stop();
    return ok ? 0 : 1;
}
