// mvrsrc: adds icon resources from an .ico file to an executable's ".mvrsrc" section, and lists
// the section. Used by the build to give the game player its own icon.
//
//   mvrsrc add-icon EXE ICO [--group N] [--language L]   (defaults: group 1, language 1033)
//   mvrsrc list EXE
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/include/EXE_Includer/icon_resources.h"

static int usage() {
    std::fprintf(stderr, "usage: mvrsrc add-icon EXE ICO [--group N] [--language L]\n"
                         "       mvrsrc list EXE\n");
    return 2;
}

// A whole decimal number in 0..65535 (resource ids and languages are 16-bit in group entries).
static int parse_id(const char *text, int32_t *out) {
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 65535) return 0;
    *out = (int32_t)v;
    return 1;
}

static int add_icon(int argc, char **argv) {
    if (argc < 3) return usage();
    int32_t group = 1, language = RESOURCE_LANGUAGE_DEFAULT;
    for (int i = 3; i < argc; i += 2) {
        int32_t *target = !std::strcmp(argv[i], "--group")      ? &group
                          : !std::strcmp(argv[i], "--language") ? &language
                                                                : nullptr;
        if (!target || i + 1 >= argc || !parse_id(argv[i + 1], target)) return usage();
    }
    IcoFile ico;
    if (!ico_load(argv[2], &ico)) {
        std::fprintf(stderr, "mvrsrc: %s\n", resources_last_error());
        return 1;
    }
    if (ico.images.empty()) {
        std::fprintf(stderr, "mvrsrc: %s holds no images\n", argv[2]);
        return 1;
    }
    ResourceTable additions;
    int count = resources_add_icon_group(&additions, &ico, group, language);
    if (!resources_update(argv[1], &additions)) {
        std::fprintf(stderr, "mvrsrc: %s\n", resources_last_error());
        return 1;
    }
    std::printf("%s: group %d with %d icons in language %d\n", argv[1], group, count, language);
    return 0;
}

static int list(int argc, char **argv) {
    if (argc != 2) return usage();
    ResourceTable table;
    if (!resources_read(argv[1], &table)) {
        std::fprintf(stderr, "mvrsrc: %s\n", resources_last_error());
        return 1;
    }
    std::printf("type\tname\tlanguage\tbytes\n");
    for (const ResourceEntry &e : table.entries)
        std::printf("%d\t%d\t%d\t%zu\n", e.type, e.name, e.language, e.data.size());
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "add-icon")) return add_icon(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "list")) return list(argc - 1, argv + 1);
    return usage();
}
