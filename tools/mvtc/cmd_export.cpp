// mvtc export PROJECT OUT [--icon ICO] [--music FILE] [--logo FILE] [--low-polygon]
//                         [--no-low-polygon]
// Builds the game of a project file exactly as File > Export does after its prompts; the options
// override the project's own settings (an empty value clears one). OUT is used as given.
#include <cstdio>
#include <cstring>

#include "src/export.h"
#include "src/map_model.h"
#include "src/project_file.h"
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
    ExportOptions options = {};
    const char *bad = nullptr;
    if (!export_parse_options(argc, argv, &options, &bad))
        return mvtc_usage_error(argv[0], (std::string("unknown option ") + bad).c_str());
    if (!mvtc_file_readable(argv[0], argv[1]) || !mvtc_folder_writable(argv[0], argv[2])) return 1;
    if (!mvtc_session_start(argv[0])) return 1;
    int status = 1;
    if (project_read(argv[1])) {
        // The project's settings first, then what the command line says over them.
        options = export_options_from_settings(&g_map.settings);
        export_parse_options(argc, argv, &options, &bad);
        if (export_game_to(argv[2], &options)) {
            std::printf("%s written%s\n", argv[2],
                        g_export.warnings ? " (with warnings, see above)" : "");
            status = 0;
        }
    }
    mvtc_session_stop();
    return status;
}
