// mvtc check [--json] PROJECT: the level checks the editor runs before Export and Play, one
// problem a line (or as JSON). Status 0 for a sound level, 1 with problems, 2 when the project
// cannot be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "src/level_check.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "tools/mvtc/mvtc.h"

// Exit statuses: 0 when level_check reports nothing, 1 when it reports problems, and 2 when the
// project cannot be read or the report cannot be written.
#define CHECK_STATUS_CLEAN    0
#define CHECK_STATUS_PROBLEMS 1
#define CHECK_STATUS_UNREAD   2

// One line per problem, each starting with the file name, or a single "no problems" line.
static void check_print_text(const char *file, const std::vector<LevelProblem> &problems) {
    if (problems.empty()) {
        std::printf("%s: no problems\n", file);
        return;
    }
    for (const LevelProblem &p : problems) std::printf("%s: %s\n", file, p.text.c_str());
}

// Output for one problem at cell (3, 4) reads {"file": "...", "problems": [, a newline, then
// {"kind": ..., "cell": [3, 4], "text": ...}, a newline and ]}; with no problems it reads
// "problems": []}.
static void check_print_json(const char *file, const std::vector<LevelProblem> &problems) {
    std::printf("{\"file\": %s, \"problems\": [", mvtc_json_quote(file).c_str());
    // The first entry is preceded only by a newline, and each later one by ",\n", so no trailing
    // comma is printed.
    const char *sep = "\n";
    for (const LevelProblem &p : problems) {
        std::string cell =
            p.x < 0 ? "null" : "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
        std::printf("%s  {\"kind\": \"%s\", \"cell\": %s, \"text\": %s}", sep,
                    level_problem_name(p.kind), cell.c_str(), mvtc_json_quote(p.text).c_str());
        sep = ",\n";
    }
    std::printf("%s]}\n", problems.empty() ? "" : "\n");
}

int mvtc_check(int argc, char **argv) {
    int json = 0;
    const char *file = nullptr;
    // The option and the file may come in either order; a lone "-" is taken as the file name.
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--json"))
            json = 1;
        else if (argv[i][0] == '-' && argv[i][1])
            return mvtc_usage_error(argv[0], (std::string("unknown option ") + argv[i]).c_str());
        else if (file)
            return mvtc_usage_error(argv[0], "expects one project file");
        else
            file = argv[i];
    }
    if (!file) return mvtc_usage_error(argv[0], "expects a project file");
    if (!mvtc_file_readable(argv[0], file)) return CHECK_STATUS_UNREAD;
    if (!mvtc_session_start(argv[0])) return CHECK_STATUS_UNREAD;
    int ok = project_read(file); // a refusal has been printed by the session's requesters
    // The session is stopped before checking; the checks use the model that project_read left in
    // g_map.
    mvtc_session_stop();
    if (!ok) return CHECK_STATUS_UNREAD;
    std::vector<LevelProblem> problems = level_check(&g_map);
    if (json)
        check_print_json(file, problems);
    else
        check_print_text(file, problems);
    // A failed write to stdout also gives status 2, so a cut-off report is never read as a
    // verdict.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return CHECK_STATUS_UNREAD;
    return problems.empty() ? CHECK_STATUS_CLEAN : CHECK_STATUS_PROBLEMS;
}
