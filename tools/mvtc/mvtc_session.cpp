// What every mvtc command that reads or writes packs needs: messages on stderr instead of boxes,
// the model, and zlib loaded from a work folder of this process's own.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "src/map_model.h"
#include "src/work_folder.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"
#include "tools/mvtc/mvtc.h"

static struct {
    const char *command; // name printed before every message
} g_session;

// A message box becomes one line (or a few) on stderr; questions are answered "No".
static int session_message(const char *, const char *text, int flags) {
    std::string t = text_replace(text, "\r\n", "\n  ");
    std::fprintf(stderr, "mvtc %s: %s\n", g_session.command, t.c_str());
    return (flags & 0xF) == REQ_YES_NO ? REQ_ANSWER_NO : REQ_ANSWER_OK;
}

static std::string session_no_input(const char *, const char *, const char *) {
    return "";
}
static std::string session_no_file(const char *, const char *, const char *, int) {
    return "";
}

static const RequesterTable session_requesters = {session_message, session_no_input,
                                                  session_no_file, session_no_file};

int mvtc_session_start(const char *command) {
    g_session.command = command;
    requester_install(&session_requesters);
    int ok = map_start();
    if (!ok) std::fprintf(stderr, "mvtc %s: not enough memory for the map\n", command);
    // NOTE: a private work folder, so that a running editor's folder is neither shared nor
    // removed when this process ends.
    ok = ok && work_session_start() != 0;
    // On failure whatever got started goes again; stopping what never started is harmless.
    if (!ok) mvtc_session_stop();
    return ok;
}

void mvtc_session_stop() {
    work_session_stop();
    requester_install(nullptr);
}

int mvtc_file_readable(const char *command, const char *path) {
    struct stat st;
    const char *why = nullptr;
    if (stat(path, &st) != 0 || access(path, R_OK) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file";
    if (!why) return 1;
    std::fprintf(stderr, "mvtc %s: cannot read %s: %s\n", command, path, why);
    return 0;
}

int mvtc_folder_writable(const char *command, const char *path) {
    std::string folder = path_folder_part(path);
    struct stat st;
    const char *why = nullptr;
    if (stat(folder.c_str(), &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        why = "not a folder";
    else if (access(folder.c_str(), W_OK) != 0)
        why = std::strerror(errno);
    if (!why) return 1;
    std::fprintf(stderr, "mvtc %s: cannot write into %s: %s\n", command, folder.c_str(), why);
    return 0;
}
