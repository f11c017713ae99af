// Saving without freezing the editor: the project is copied on the GUI thread (a snapshot), then
// compressed on a worker thread while the map stays visible and editable; the pass that sees
// the worker done writes the file. Edits made meanwhile stay unsaved for the next save. One job
// runs at a time: a project save, or a recovery copy (which the worker writes itself, quietly).
#pragma once
#include <cstdint>
#include <string>

enum SaveJobKind {
    SAVE_JOB_NONE,     // no job
    SAVE_JOB_PROJECT,  // the user's Save / Save As: backup, messages, marks the project saved
    SAVE_JOB_RECOVERY, // a recovery copy: written by the worker, no messages
};

// What a finished job did, for the code that started it.
struct SaveJobResult {
    SaveJobKind kind;      // SAVE_JOB_NONE when nothing finished
    int ok;                // the file was written
    std::string path;      // where
    uint64_t change_count; // the project's change count the file holds
};

typedef void (*SaveJobDone)(const SaveJobResult &result);

// Starts a job for the current project. `level` is zlib's. `done` runs on the GUI thread once
// the file is written (or failed). Returns 1, or 0 when a job is running or memory is short.
int save_job_start(SaveJobKind kind, const char *path, int level, SaveJobDone done);

SaveJobKind save_job_running();     // the kind of the running job, SAVE_JOB_NONE when idle
int save_job_percent();             // 0..100 of the running job's cells compressed
uint64_t save_job_change_count();   // change count of the running job's snapshot
const std::string &save_job_path(); // target of the running job

// Once per pass: finishes a job whose worker is done (writes a project file, runs `done`).
void save_job_poll();
// Waits for the running job (if any) and finishes it. Quit, New and Load call this first.
void save_job_wait();
