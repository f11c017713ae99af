// The running program's own path and its command-line arguments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/files.h"

// ---- Module state -------------------------------------------------------------------------------

static struct {
    // Filled by program_set_arguments, by program_set_command_line, or on the first
    // program_argument call from /proc/self/cmdline; the program name itself is never stored here.
    std::vector<std::string> args; // arguments after the program name
    // Reset to 0 every time args is refilled, so the arguments are handed out again from the
    // first.
    size_t next;                   // index of the argument program_argument returns next
    int set;                       // args filled (by the caller or from /proc/self/cmdline)
} g_program;

// ---- Program path -------------------------------------------------------------------------------

std::string program_path() {
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned count n rather
    // than from buf as a C string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, (size_t)n);
}

static int env_set(const char *name) {
    // A variable that is set but empty counts as unset, so an empty DISPLAY alone does not count
    // as a display.
    const char *value = getenv(name);
    return value && *value;
}

int display_available() {
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
}

// ---- Arguments ----------------------------------------------------------------------------------

std::vector<std::string> command_line_split(const char *command_line) {
    // Spaces separate tokens. A token that begins with a quote runs to the next quote, keeping its
    // spaces, and the quotes are dropped; e.g. `prog "a b" c` gives prog, a b, c. A quote inside
    // an unquoted token stays part of it, and an unclosed quote runs to the end.
    std::vector<std::string> tokens;
    const char *p = command_line ? command_line : "";
    for (;;) {
        while (*p == ' ') p++;
        if (!*p) break;
        char stop = ' ';
        if (*p == '"') stop = *p++;
        const char *start = p;
        while (*p && *p != stop) p++;
        tokens.emplace_back(start, (size_t)(p - start));
        if (*p == '"') p++;
    }
    return tokens;
}

void program_set_arguments(int argc, char **argv) {
    g_program.args.clear();
    // argv[0] is skipped; a null entry becomes an empty argument rather than ending the list.
    for (int i = 1; i < argc && argv; i++) g_program.args.emplace_back(argv[i] ? argv[i] : "");
    g_program.next = 0;
    g_program.set = 1;
}

void program_set_command_line(const char *command_line) {
    std::vector<std::string> tokens = command_line_split(command_line);
    // The first token is taken as the program name, as argv[0] is in program_set_arguments.
    if (!tokens.empty()) tokens.erase(tokens.begin()); // the program itself
    g_program.args = tokens;
    g_program.next = 0;
    g_program.set = 1;
}

// Without program_set_arguments the kernel's copy of argv is used (already split into tokens).
static void program_load_arguments() {
    FILE *f = std::fopen("/proc/self/cmdline", "rb");
    std::string all;
    if (f) {
        char buf[4096];
        // Reads until fread returns 0, since the length is not known beforehand; if the file
        // cannot be opened, the list stays empty.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
        std::fclose(f);
    }
    g_program.args.clear();
    // Entries are separated by zero bytes, and entry 0 is the program name. "prog\0-x\0f\0" gives
    // -x and f; the final zero leaves at equal to the size and ends the loop.
    for (size_t at = 0, i = 0; at < all.size(); i++) {
        size_t end = all.find('\0', at);
        if (end == std::string::npos) end = all.size();
        if (i > 0) g_program.args.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    g_program.next = 0;
    g_program.set = 1;
}

std::string program_argument() {
    // Loaded on first use, only when neither setter has run.
    if (!g_program.set) program_load_arguments();
    // Past the last argument every call returns "", the same as an empty argument.
    if (g_program.next >= g_program.args.size()) return "";
    return g_program.args[g_program.next++];
}
