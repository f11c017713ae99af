// Message, input and file requesters go through one function table. The GUI installs the real
// dialogs; tests install a scripted table; without either, a headless table answers.
#pragma once
#include <string>

// message_requester flags and answers
#define REQ_YES_NO           4
#define REQ_SAVE_DISCARD     7 // "Save" (answers Yes), "Don't save" (No), "Cancel" (Cancel)
#define REQ_ICON_STOP        16
#define REQ_ICON_QUESTION    32
#define REQ_ICON_EXCLAMATION 48
#define REQ_ANSWER_OK        1
#define REQ_ANSWER_CANCEL    2
#define REQ_ANSWER_YES       6
#define REQ_ANSWER_NO        7

struct RequesterTable {
    int (*message)(const char *title, const char *text, int flags);
    std::string (*input)(const char *title, const char *prompt, const char *default_text);
    std::string (*open_file)(const char *title, const char *default_file, const char *pattern,
                             int pattern_index);
    std::string (*save_file)(const char *title, const char *default_file, const char *pattern,
                             int pattern_index);
};

// For a termination signal (async-signal-safe): the requester on screen, and every later one,
// answers at once as if cancelled, so that the program's own loop runs again and can end.
void requesters_cancel_all();
int requesters_cancelled(); // 1 after requesters_cancel_all

// Installs a table; nullptr restores the headless one (messages to stderr, OK / No answers,
// empty input and file answers).
void requester_install(const RequesterTable *table);

int message_requester(const char *title, const char *text, int flags);
std::string input_requester(const char *title, const char *prompt, const char *default_text);
std::string open_file_requester(const char *title, const char *default_file, const char *pattern,
                                int pattern_index);
std::string save_file_requester(const char *title, const char *default_file, const char *pattern,
                                int pattern_index);
