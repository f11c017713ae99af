// The requester seam: every message, input and file requester goes through the installed table.
#include "toolkit/requesters.h"

#include <csignal>

#include <cstdio>

static const char *nz(const char *s) {
    return s ? s : "";
}

// ---- Headless table: used until the GUI (or a test) installs its own ---------------------------

static int headless_message(const char *title, const char *text, int flags) {
    std::fprintf(stderr, "%s: %s\n", nz(title), nz(text));
    if ((flags & 0xF) == REQ_SAVE_DISCARD) return REQ_ANSWER_CANCEL; // keeps everything
    return (flags & 0xF) == REQ_YES_NO ? REQ_ANSWER_NO : REQ_ANSWER_OK;
}

static std::string headless_input(const char *, const char *, const char *) {
    return "";
}

static std::string headless_file(const char *, const char *, const char *, int) {
    return "";
}

static const RequesterTable headless_table = {headless_message, headless_input, headless_file,
                                              headless_file};

// ---- Module state -------------------------------------------------------------------------------

static const RequesterTable *g_requesters = &headless_table; // the installed table

// Set from a signal handler, read by the dialogs' modal loops.
static volatile std::sig_atomic_t g_requesters_cancelled;

void requesters_cancel_all() {
    g_requesters_cancelled = 1;
}

int requesters_cancelled() {
    return g_requesters_cancelled != 0;
}

void requester_install(const RequesterTable *table) {
    g_requesters = table ? table : &headless_table;
}

// ---- Requesters ---------------------------------------------------------------------------------

int message_requester(const char *title, const char *text, int flags) {
    return g_requesters->message(nz(title), nz(text), flags);
}

std::string input_requester(const char *title, const char *prompt, const char *default_text) {
    return g_requesters->input(nz(title), nz(prompt), nz(default_text));
}

std::string open_file_requester(const char *title, const char *default_file, const char *pattern,
                                int pattern_index) {
    return g_requesters->open_file(nz(title), nz(default_file), nz(pattern), pattern_index);
}

std::string save_file_requester(const char *title, const char *default_file, const char *pattern,
                                int pattern_index) {
    return g_requesters->save_file(nz(title), nz(default_file), nz(pattern), pattern_index);
}
