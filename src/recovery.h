// Recovery copies: while there are unsaved changes the editor writes, at most once a minute and
// in the background, a copy of the project to $XDG_DATA_HOME/morvellantic/recovery/<pid>.MVTC,
// with the project's file name beside it in <pid>.name. A save or a clean quit removes it; a
// termination signal writes a last one. A copy whose editor is no longer running is offered at
// the next start.
#pragma once
#include <cstdint>
#include <string>

#define RECOVERY_FOLDER      "recovery"
#define RECOVERY_INTERVAL_MS 60000 // at most one copy a minute
#define RECOVERY_LEVEL       1     // fast: the copy is written while the user works
#define RECOVERY_TITLE       "Recovery"

// Recovery state; lives for the process.
struct RecoveryState {
    int64_t interval_ms;   // time between copies; RECOVERY_INTERVAL_MS (tests shorten it)
    int64_t last_start_ms; // when the last copy was started; -1 = never
    uint64_t copied_count; // change count the copy on disk holds
    int has_copy;          // this editor's copy exists
};

extern RecoveryState g_recovery;

std::string recovery_copy_path(); // this process's copy ("" without a data folder)
std::string recovery_name_path(); // the file name kept beside it
// Once per pass: starts a background copy when there are changes the copy lacks, the interval
// has passed and no other save runs.
void recovery_tick(int64_t now_ms);
// Writes a copy now, on this thread (a termination signal). Nothing when there are no changes.
int recovery_write_now();
// Removes this editor's copy (after a save of everything, a clean quit, New or Load).
void recovery_remove();
// At start: offers the newest copy left by an editor that is no longer running. "Yes" loads it
// (marked modified, under its original file name) and keeps it as this editor's copy; "No"
// deletes it. Returns 1 when a copy was restored.
int recovery_offer();
