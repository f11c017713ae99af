// The project as a document: file name, title, save prompts and the File menu's commands.
#include "src/project_session.h"

#include <sys/stat.h>

#include <vector>

#include "src/background_save.h"
#include "src/constants.h"
#include "src/editor_shell.h"
#include "src/main_window.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "src/project_file.h"
#include "src/recent_files.h"
#include "src/recovery.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Module state -------------------------------------------------------------------------------

SessionState g_session;

// ---- File name and title ------------------------------------------------------------------------

void session_reset() {
    g_session = SessionState();
    map_mark_saved_now();
}

const std::string &session_file() {
    return g_session.file;
}

void session_set_file(const char *path) {
    g_session.file = path ? path : "";
}

std::string session_display_name() {
    const std::string &f = g_session.file;
    if (f.empty()) return SESSION_UNTITLED;
    size_t slash = f.find_last_of('/');
    return slash == std::string::npos ? f : f.substr(slash + 1);
}

std::string session_title() {
    std::string title = session_display_name();
    if (map_is_modified()) title += SESSION_MODIFIED;
    title += " - " SESSION_APP_NAME;
    if (save_job_running() == SAVE_JOB_PROJECT)
        title += " (saving " + std::to_string(save_job_percent()) + "%)";
    return title;
}

static void session_show_title() {
    std::string title = session_title();
    if (title == g_session.title) return;
    g_session.title = title;
    window_set_title(WINDOW_MAIN, title.c_str());
}

// ---- Saving -------------------------------------------------------------------------------------

// A saved project's file is the one the user works on from now on.
static void session_saved(const SaveJobResult &result) {
    if (!result.ok) return; // the save has said why; the changes stay unsaved
    map_mark_saved(result.change_count);
    session_set_file(result.path.c_str());
    if (!map_is_modified()) recovery_remove(); // edits made during the save stay covered
    recent_files_add(result.path.c_str());
    main_window_refresh_recent();
}

static std::string session_ask_save_name() {
    std::string answer = save_file_requester(PROJECT_SAVE_TITLE, "", PROJECT_PATTERN, 0);
    std::string name = text_trim(answer.c_str());
    return name.empty() ? "" : project_file_name(name.c_str());
}

int session_save(int ask_name, int wait) {
    std::string path =
        ask_name || g_session.file.empty() ? session_ask_save_name() : g_session.file;
    if (path.empty()) return 0; // cancelled
    // NOTE: one job at a time; a recovery copy is quick, a running save of the same changes is
    // simply the save asked for.
    if (save_job_running() == SAVE_JOB_PROJECT && save_job_path() == path &&
        save_job_change_count() == map_change_count() && !wait)
        return 1;
    save_job_wait();
    if (!save_job_start(SAVE_JOB_PROJECT, path.c_str(), LEVEL_PACK_LEVEL, session_saved)) {
        std::string text = "The project could not be saved as \"" + path +
                           "\":\r\nthere is not enough memory for a copy of the map.";
        message_requester(PROJECT_SAVE_TITLE, text.c_str(), REQ_ICON_STOP);
        return 0;
    }
    session_show_title();
    if (!wait) return 1;
    uint64_t holds = map_change_count(); // what the snapshot just taken holds
    save_job_wait();
    return g_map.saved_count >= holds; // session_saved marked it saved
}

// ---- The prompt ---------------------------------------------------------------------------------

int session_confirm_discard() {
    save_job_wait(); // a running save may be the one that holds the changes
    if (!map_is_modified()) return 1;
    std::string text = "Save changes to " + session_display_name() + "?";
    int answer =
        message_requester(SESSION_PROMPT_TITLE, text.c_str(), REQ_SAVE_DISCARD | REQ_ICON_QUESTION);
    if (answer == REQ_ANSWER_NO) return 1;
    if (answer != REQ_ANSWER_YES) return 0; // Cancel, Escape, the close box
    return session_save(0, 1);
}

// ---- Commands -----------------------------------------------------------------------------------

// A project replaced as a whole starts clean: nothing unsaved, no recovery copy.
static void session_begin(const char *file) {
    session_set_file(file);
    map_mark_saved_now();
    recovery_remove();
    map_input_release_lock();
}

void session_new() {
    if (!session_confirm_discard()) return;
    int64_t width = 0, height = 0;
    ask_map_size(&width, &height);
    map_new(width, height);
    session_begin("");
}

static int session_open_file(const std::string &path) {
    if (!project_read(path.c_str())) return 0;
    session_begin(path.c_str());
    recent_files_add(path.c_str());
    main_window_refresh_recent();
    return 1;
}

int session_load(const char *path) {
    if (!session_confirm_discard()) return 0;
    std::string name = path ? path : "";
    if (name.empty()) {
        std::string answer = open_file_requester(PROJECT_OPEN_TITLE, "", PROJECT_PATTERN, 0);
        name = text_trim(answer.c_str());
        if (name.empty()) return 0; // cancelled
    }
    return session_open_file(name);
}

static int session_file_exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void session_open_recent(int index) {
    std::vector<std::string> list = recent_files_load();
    if (index < 0 || index >= (int)list.size()) return;
    const std::string path = list[index];
    if (!session_file_exists(path)) {
        recent_files_remove(path.c_str());
        main_window_refresh_recent();
        std::string text = "\"" + path +
                           "\" is no longer there (moved, renamed or deleted).\r\nIt has been "
                           "removed from the recent files.";
        message_requester(PROJECT_OPEN_TITLE, text.c_str(), REQ_ICON_EXCLAMATION);
        return;
    }
    session_load(path.c_str());
}

void session_quit() {
    if (!session_confirm_discard()) return;
    recovery_remove(); // a clean quit: saved, or the user chose to drop the changes
    g_shell.quitRequested = 1;
}

void session_terminate() {
    recovery_write_now(); // kept for the next start, which offers it
    g_shell.quitRequested = 1;
}

// ---- Every pass ---------------------------------------------------------------------------------

void session_pass(int64_t now_ms) {
    save_job_poll();
    if (!g_shell.quitRequested) recovery_tick(now_ms); // a clean quit leaves no copy behind
    session_show_title();
}

void session_start(const char *command_line_file) {
    session_reset();
    if (recovery_offer()) return;
    std::string file = command_line_file ? command_line_file : "";
    if (!file.empty()) session_open_file(file);
}
