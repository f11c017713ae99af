// mvtc export PROJECT OUT [--icon ICO] [--music FILE] [--logo FILE] [--low-polygon]
//                         [--no-low-polygon]
// Builds the game of a project file exactly as File > Export does after its prompts; the options
// override the project's own settings (an empty value clears one). OUT is used as given.
#include <cstdio>
#include <cstring>

#include "src/export.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/work_folder.h"
#include "tools/mvtc/mvtc.h"

// Applies the options after PROJECT and OUT; returns 0 on an unknown or incomplete option.
static int export_parse_options(int argc, char **argv, ExportOptions *o, const char **bad) {
    for (int i = 3; i < argc; i++) {
        const char *a = argv[i];
        std::string *value = !std::strcmp(a, "--icon")    ? &o->iconPath
                             : !std::strcmp(a, "--music") ? &o->musicPath
                             : !std::strcmp(a, "--logo")  ? &o->logoPath
                                                          : nullptr;
        if (value && i + 1 < argc) {
            *value = argv[++i];
        } else if (!std::strcmp(a, "--low-polygon")) {
            o->lowPolygon = 1;
        } else if (!std::strcmp(a, "--no-low-polygon")) {
            o->lowPolygon = 0;
        } else {
            *bad = a;
            return 0;
        }
    }
    return 1;
}

int mvtc_export(int argc, char **argv) {
    if (argc < 3) return mvtc_usage_error(argv[0], "expects a project file and a game file");
    if (!work_session_start()) {
        std::fprintf(stderr, "mvtc export: the zlib library could not be loaded\n");
        return 1;
    }
    int status = 1;
    if (!map_start()) {
        std::fprintf(stderr, "mvtc export: not enough memory for the map\n");
    } else if (!project_read(argv[1])) {
        std::fprintf(stderr, "mvtc export: %s is not a readable project\n", argv[1]);
    } else {
        ExportOptions options = export_options_from_settings(&g_map.settings);
        const char *bad = nullptr;
        if (!export_parse_options(argc, argv, &options, &bad)) {
            work_session_stop();
            return mvtc_usage_error(argv[0], (std::string("unknown option ") + bad).c_str());
        }
        if (export_game_to(argv[2], &options)) {
            std::printf("%s written%s\n", argv[2],
                        g_export.warnings ? " (with warnings, see above)" : "");
            status = 0;
        }
    }
    work_session_stop();
    return status;
}
