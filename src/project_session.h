// The project being edited as a document: its file name, its unsaved changes shown in the window
// title, the "Save changes to …?" prompt before anything would drop them, and the File menu's
// New, Load, Save, Save As, recent files and Quit built on them.
#pragma once
#include <cstdint>
#include <string>

#define SESSION_UNTITLED     "untitled"
#define SESSION_MODIFIED     "*" // after the file name while there are unsaved changes
#define SESSION_APP_NAME     "Morvellantic"
#define SESSION_PROMPT_TITLE "Morvellantic"

// Session state; lives from start-up to exit.
struct SessionState {
    std::string file;  // the project's file, "" while untitled
    std::string title; // the window title last set
};

extern SessionState g_session;

void session_reset(); // untitled, nothing unsaved (start-up)
const std::string &session_file();
void session_set_file(const char *path);
std::string session_display_name(); // the file's name without folders, or "untitled"
// "name* - Morvellantic", with the progress of a running save.
std::string session_title();

// Asks "Save changes to …?" when there are unsaved changes. Returns 1 when the caller may go
// on (nothing unsaved, saved, or "Don't save"), 0 when it must leave everything as it was
// ("Cancel", or a save that failed or was cancelled).
int session_confirm_discard();

// File > Save: the current file without asking (untitled: as Save As). File > Save As: asks for
// a name. Both save in the background; with `wait` the call returns once the file is written.
// Returns 1 when a save was started (or, with `wait`, succeeded).
int session_save(int ask_name, int wait);
void session_new();                  // prompt, size prompts, new map
int session_load(const char *path);  // prompt, then open ("" asks for the file)
void session_open_recent(int index); // prompt, then open the recent file `index` (0 newest)
void session_quit();                 // waits for a save, prompts, then ends the main loop
void session_terminate();            // a termination signal: recovery copy, then the end

// Once per pass: finishes a background save, starts a recovery copy when due, sets the title.
void session_pass(int64_t now_ms);
// After start-up: offers a recovery copy, else opens the project named on the command line.
void session_start(const char *command_line_file);
