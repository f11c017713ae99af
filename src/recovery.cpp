// Recovery copies: the periodic background copy, the copy on a termination signal, the offer at
// start.
#include "src/recovery.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "format/level_file.h"
#include "src/background_save.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/project_session.h"
#include "src/user_folders.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"

// ---- Constants ----------------------------------------------------------------------------------

#define RECOVERY_COPY_SUFFIX ".MVTC"
#define RECOVERY_NAME_SUFFIX ".name"

// ---- Module state -------------------------------------------------------------------------------

RecoveryState g_recovery = {RECOVERY_INTERVAL_MS, -1, 0, 0};

// ---- Paths --------------------------------------------------------------------------------------

static std::string recovery_base(long pid, int create) {
    // The base is the folder plus the process id, so pid 4321 owns 4321.MVTC and 4321.name and two
    // running editors never share files.
    std::string folder = user_data_folder(RECOVERY_FOLDER, create);
    return folder.empty() ? "" : folder + std::to_string(pid);
}

std::string recovery_copy_path() {
    std::string base = recovery_base((long)getpid(), 1);
    return base.empty() ? "" : base + RECOVERY_COPY_SUFFIX;
}

std::string recovery_name_path() {
    std::string base = recovery_base((long)getpid(), 1);
    return base.empty() ? "" : base + RECOVERY_NAME_SUFFIX;
}

static void recovery_write_name() {
    // An untitled project writes an empty file, which the offer reads back as an empty name and
    // shows as untitled.
    const std::string &file = session_file();
    file_write_atomic(recovery_name_path().c_str(), file.data(), (int64_t)file.size());
}

// ---- Writing ------------------------------------------------------------------------------------

static void recovery_done(const SaveJobResult &result) {
    if (!result.ok) return; // tried again at the next interval
    g_recovery.has_copy = 1;
    // The count is the one the job's snapshot held, so edits made while it ran leave
    // map_change_count ahead and the next tick copies again.
    g_recovery.copied_count = result.change_count;
}

void recovery_tick(int64_t now_ms) {
    RecoveryState &r = g_recovery;
    // Only one job runs at a time, so a running project save or recovery copy postpones this one.
    if (!map_is_modified() || save_job_running() != SAVE_JOB_NONE) return;
    if (r.has_copy && r.copied_count == map_change_count()) return;
    // -1 means none started yet, so the first modified pass copies at once; a start at 10000 ms
    // allows the next at 10000 + interval_ms.
    if (r.last_start_ms >= 0 && now_ms - r.last_start_ms < r.interval_ms) return;
    std::string path = recovery_copy_path();
    if (path.empty()) return;
    // The time is recorded before the start, whose result is not checked, so a start that fails
    // also waits a full interval.
    r.last_start_ms = now_ms;
    recovery_write_name();
    save_job_start(SAVE_JOB_RECOVERY, path.c_str(), RECOVERY_LEVEL, recovery_done);
}

int recovery_write_now() {
    // Runs in this thread: a job still writing is finished first, then the project is packed and
    // written here.
    save_job_wait();
    if (!map_is_modified()) return 0;
    std::string path = recovery_copy_path();
    if (path.empty()) return 0;
    PackedProject packed;
    if (!project_pack(project_source_model(), RECOVERY_LEVEL, &packed, nullptr)) return 0;
    std::vector<unsigned char> bytes;
    project_pack_bytes(packed, &bytes);
    if (!file_write_atomic(path.c_str(), bytes.data(), (int64_t)bytes.size())) return 0;
    recovery_write_name();
    recovery_done({SAVE_JOB_RECOVERY, 1, path, map_change_count()});
    return 1;
}

void recovery_remove() {
    // Only a recovery job is waited for; it writes the file removed below.
    if (save_job_running() == SAVE_JOB_RECOVERY) save_job_wait();
    std::string base = recovery_base((long)getpid(), 0);
    if (!base.empty()) {
        unlink((base + RECOVERY_COPY_SUFFIX).c_str());
        unlink((base + RECOVERY_NAME_SUFFIX).c_str());
    }
    g_recovery.has_copy = 0;
    g_recovery.copied_count = 0;
}

// ---- Offer at start -----------------------------------------------------------------------------

struct LeftCopy {
    long pid;       // the editor that wrote it
    time_t written; // modification time
};

static int recovery_pid_alive(long pid) {
    // A process that exists but belongs to another user answers EPERM and still counts as alive,
    // so its copy is not offered.
    return pid == (long)getpid() || kill((pid_t)pid, 0) == 0 || errno == EPERM;
}

// Copies of editors that have ended, newest first.
static std::vector<LeftCopy> recovery_left_copies() {
    std::vector<LeftCopy> copies;
    std::string folder = user_data_folder(RECOVERY_FOLDER, 0);
    DIR *dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir) return copies;
    while (dirent *e = readdir(dir)) {
        char *end = nullptr;
        long pid = strtol(e->d_name, &end, 10);
        // Accepts only names that are a positive number followed by exactly .MVTC: 4321.MVTC
        // passes, 4321.name and abc.MVTC do not.
        if (pid <= 0 || end == e->d_name || std::string(end) != RECOVERY_COPY_SUFFIX) continue;
        struct stat st;
        if (stat((folder + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!recovery_pid_alive(pid)) copies.push_back({pid, st.st_mtime});
    }
    closedir(dir);
    std::sort(copies.begin(), copies.end(),
              [](const LeftCopy &a, const LeftCopy &b) { return a.written > b.written; });
    return copies;
}

static std::string recovery_read_name(const std::string &base) {
    std::ifstream in(base + RECOVERY_NAME_SUFFIX, std::ios::binary);
    std::string name;
    // Reads up to a NUL or the end, so the whole name is kept, newlines included; a missing file
    // gives an empty name.
    std::getline(in, name, '\0');
    return name;
}

static int recovery_ask(const std::string &name, time_t written) {
    char when[64] = "";
    struct tm local;
    if (localtime_r(&written, &local)) strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    std::string text = "Morvellantic was not closed properly. Unsaved work on \"" +
                       (name.empty() ? std::string(SESSION_UNTITLED) : name) + "\" was kept from " +
                       when + ".\r\nRestore it now?";
    return message_requester(RECOVERY_TITLE, text.c_str(), REQ_YES_NO | REQ_ICON_QUESTION) ==
           REQ_ANSWER_YES;
}

// The restored copy becomes this editor's own, so that a second crash still leaves it.
static int recovery_restore(const std::string &base, const std::string &name) {
    if (!project_read((base + RECOVERY_COPY_SUFFIX).c_str())) return 0;
    session_set_file(name.c_str());
    // Marked modified so the restored work counts as unsaved and the discard prompt covers it.
    map_mark_modified();
    std::string own = recovery_copy_path();
    // Renamed to this editor's pid name; if the rename fails has_copy stays 0, so the next tick
    // writes a fresh copy.
    if (!own.empty() && rename((base + RECOVERY_COPY_SUFFIX).c_str(), own.c_str()) == 0) {
        g_recovery.has_copy = 1;
        g_recovery.copied_count = map_change_count();
        recovery_write_name();
    }
    // The old name file goes in either case; the name now lives in the session.
    unlink((base + RECOVERY_NAME_SUFFIX).c_str());
    return 1;
}

int recovery_offer() {
    for (const LeftCopy &c : recovery_left_copies()) {
        std::string base = recovery_base(c.pid, 0);
        std::string name = recovery_read_name(base);
        int restore = recovery_ask(name, c.written);
        // Returning here keeps this copy and every later one for the next start.
        if (requesters_cancelled()) return 0; // the editor is being ended: ask next time
        if (restore && recovery_restore(base, name)) return 1;
        // A declined or unreadable copy is deleted and the next, older one is offered.
        unlink((base + RECOVERY_COPY_SUFFIX).c_str());
        unlink((base + RECOVERY_NAME_SUFFIX).c_str());
    }
    return 0;
}
