// mvtc: create, inspect, render and export projects, pack and unpack blocks, list and extract a
// game's records, without a window.
#include <cstdio>
#include <cstring>

#include "tools/mvtc/mvtc.h"

// One entry of the dispatch table: main compares argv[1] with name and calls run with argv shifted
// by one.
struct MvtcCommand {
    const char *name;                  // word typed after "mvtc"
    int (*run)(int argc, char **argv); // argv[0] is the command name
    const char *usage;                 // one line for the help text
};

int mvtc_records(int argc, char **argv); // cmd_records.cpp
int mvtc_extract(int argc, char **argv); // cmd_extract.cpp
int mvtc_export(int argc, char **argv);  // cmd_export.cpp
int mvtc_new(int argc, char **argv);     // cmd_new.cpp
int mvtc_info(int argc, char **argv);    // cmd_info.cpp
int mvtc_pack(int argc, char **argv);    // cmd_pack.cpp
int mvtc_unpack(int argc, char **argv);  // cmd_pack.cpp
int mvtc_check(int argc, char **argv);   // cmd_check.cpp
int mvtc_render(int argc, char **argv);  // cmd_render.cpp

// Commands register here as they land.
static const MvtcCommand commands[] = {
    {"new", mvtc_new, "new [--width W] [--height H] FILE: write the project of a new W x H map"},
    {"info", mvtc_info, "info [--json] FILE: show what a project holds"},
    {"check", mvtc_check,
     "check [--json] PROJECT: list the level's problems (status 0 none, 1 some, 2 unreadable)"},
    {"render", mvtc_render,
     "render PROJECT OUT.png [--cell N] [--size S]: draw the map with the editor's tiles, N "
     "pixels a cell (4 by default, 16 the editor's look) or fitting S x S"},
    {"export", mvtc_export,
     "export PROJECT OUT [--icon ICO] [--music FILE] [--logo FILE] [--low-polygon] "
     "[--no-low-polygon]: build the game of a project"},
    {"records", mvtc_records, "records GAME: list the records appended to an exported game"},
    {"extract", mvtc_extract, "extract GAME DIR: unpack every record of an exported game into DIR"},
    {"pack", mvtc_pack,
     "pack [--level N] IN OUT: pack a file into a block (level 0-9, 9 by default)"},
    {"unpack", mvtc_unpack, "unpack IN OUT: unpack a block, refusing a damaged one"},
    {nullptr, nullptr, nullptr},
};

// Walks the table up to the entry whose name is null, so that sentinel must stay last.
static void print_usage(FILE *out) {
    std::fprintf(out, "usage: mvtc COMMAND [OPTIONS] ARGS\n\ncommands:\n");
    for (const MvtcCommand *c = commands; c->name; c++) std::fprintf(out, "  %s\n", c->usage);
}

// Prints the message, then the usage line of the matching table entry; a command name not in the
// table gets only the message. It always returns 2, which commands pass on as their exit status.
int mvtc_usage_error(const char *command, const char *message) {
    std::fprintf(stderr, "mvtc %s: %s\n", command, message);
    for (const MvtcCommand *c = commands; c->name; c++)
        if (std::strcmp(c->name, command) == 0) std::fprintf(stderr, "usage: %s\n", c->usage);
    return 2;
}

int main(int argc, char **argv) {
    // No command at all is a usage error (status 2, help on stderr); --help or -h asks for the
    // help (status 0, on stdout).
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        print_usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const MvtcCommand *c = commands; c->name; c++)
        if (std::strcmp(c->name, argv[1]) == 0) return c->run(argc - 1, argv + 1);
    // An unknown command exits with 2, the same status as a usage error.
    std::fprintf(stderr, "mvtc: unknown command '%s'\n", argv[1]);
    print_usage(stderr);
    return 2;
}
