// Test play (see the header): export into a private folder, posix_spawn without a shell, and a
// look at the child once in a while from the main loop, never waiting for it there.
#include "src/test_play.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "src/constants.h"
#include "src/export.h"
#include "src/level_check.h"
#include "src/map_model.h"
#include "toolkit/files.h"
#include "toolkit/requesters.h"
#include "toolkit/text.h"

extern char **environ;

// ---- Constants ----------------------------------------------------------------------------------

#define TEST_PLAY_FOLDER_PATTERN "morvellantic-play-XXXXXX" // under the temporary folder
#define TEST_PLAY_POLL_MS        50                         // between looks at the game
#define TEST_PLAY_STOP_WAIT_MS   2000 // a game asked to end gets this long before it is killed
// The level of a game played once is packed fast: a full 2048 x 2048 map takes a fraction of a
// second at zlib level 1 instead of seconds at 9, and the editor waits for it.
#define TEST_PLAY_MAP_LEVEL 1

// ---- Module state -------------------------------------------------------------------------------

TestPlayState g_test_play = {0, "", "", -1, "", 0.0, -1, -1};

// ---- Helpers ------------------------------------------------------------------------------------

static double clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

static void play_message(const std::string &text) {
    message_requester(TEST_PLAY_TITLE, text.c_str(), REQ_ICON_STOP);
}

// The private folder and everything in it (the game file only).
static void play_remove_files() {
    if (!g_test_play.game.empty()) unlink(g_test_play.game.c_str());
    if (!g_test_play.folder.empty()) rmdir(g_test_play.folder.c_str());
    g_test_play.game.clear();
    g_test_play.folder.clear();
}

// Takes what the game has written to its error output so far, keeping the newest bytes.
static void play_drain_errors() {
    if (g_test_play.err_fd < 0) return;
    char buf[1024];
    for (;;) {
        ssize_t n = read(g_test_play.err_fd, buf, sizeof buf);
        if (n <= 0) {
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                close(g_test_play.err_fd);
                g_test_play.err_fd = -1;
            }
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        g_test_play.err.append(buf, (size_t)n);
        if (g_test_play.err.size() > TEST_PLAY_ERR_KEEP)
            g_test_play.err.erase(0, g_test_play.err.size() - TEST_PLAY_ERR_KEEP);
    }
}

// The last line the game wrote that says something, without the program's name in front.
static std::string play_error_line() {
    std::string err = g_test_play.err;
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r' || err.back() == ' '))
        err.pop_back();
    size_t at = err.find_last_of('\n');
    std::string line = at == std::string::npos ? err : err.substr(at + 1);
    const char prefix[] = "Morvellantic: ";
    if (line.compare(0, sizeof prefix - 1, prefix) == 0) line.erase(0, sizeof prefix - 1);
    return line;
}

// The process has ended with `status` (from waitpid): files go, and an error is shown unless
// the game ended well (or was ended by the editor, `quiet`).
static void play_ended(int status, int quiet) {
    play_drain_errors();
    if (g_test_play.err_fd >= 0) close(g_test_play.err_fd);
    g_test_play.err_fd = -1;
    g_test_play.pid = 0;
    play_remove_files();
    int failed = WIFEXITED(status) ? WEXITSTATUS(status) != 0 : 1;
    if (quiet || !failed) return;
    std::string line = play_error_line();
    if (line.empty())
        line = WIFEXITED(status) ? "it ended with exit status " + int_to_text(WEXITSTATUS(status))
                                 : "it was ended by signal " + int_to_text(WTERMSIG(status));
    play_message("The test game stopped with an error:\n" + line);
}

// ---- Starting -----------------------------------------------------------------------------------

// While a cell is locked the pointer position is the lock point, so a menu click on Play from
// here starts on the selected cell.
int test_play_pointer_cell(int32_t *x, int32_t *y) {
    const EditState &e = g_map.edit;
    if (e.mouse_x < 0 || e.mouse_y < 0 || e.mouse_x >= SCREEN_W || e.mouse_y >= SCREEN_H) return 0;
    *x = e.view_x + e.mouse_x / TILE_SIZE;
    *y = e.view_y + e.mouse_y / TILE_SIZE;
    return map_cell_in_map(*x, *y);
}

int test_play_launch(const char *game, int32_t start_x, int32_t start_y) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        play_message(std::string("Can't start the game: ") + std::strerror(errno));
        return 0;
    }
    std::string start = int_to_text(start_x) + "," + int_to_text(start_y);
    std::vector<char *> argv = {const_cast<char *>(game)};
    if (start_x >= 0) {
        argv.push_back(const_cast<char *>("--start"));
        argv.push_back(&start[0]);
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, game, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        play_message(std::string("Can't start the game: ") + std::strerror(rc));
        return 0;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    g_test_play.pid = pid;
    g_test_play.err_fd = fds[0];
    g_test_play.err.clear();
    g_test_play.last_poll = clock_ms();
    g_test_play.start_x = start_x;
    g_test_play.start_y = start_y;
    return 1;
}

// The game built into a fresh private folder; 0 (the export or this has said why) on failure.
static int play_export() {
    std::string pattern = temp_directory() + TEST_PLAY_FOLDER_PATTERN;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) {
        play_message("Can't make a folder for the test game in " + temp_directory() + ": " +
                     std::strerror(errno));
        return 0;
    }
    g_test_play.folder = std::string(name.data()) + "/";
    g_test_play.game = g_test_play.folder + TEST_PLAY_GAME_NAME;
    ExportOptions options = export_options_from_settings(&g_map.settings);
    options.mapLevel = TEST_PLAY_MAP_LEVEL;
    if (export_game_to(g_test_play.game.c_str(), &options)) return 1;
    play_remove_files();
    return 0;
}

int test_play_start(int from_pointer) {
    int32_t x = -1, y = -1;
    if (from_pointer && !test_play_pointer_cell(&x, &y)) {
        play_message("Point at a cell of the map and press Shift+F9 (or select a cell with the "
                     "right mouse button first): the hero starts there.");
        return 0;
    }
    if (!display_available()) {
        play_message("Can't play: there is no display for the game's window "
                     "(DISPLAY and WAYLAND_DISPLAY are not set).");
        return 0;
    }
    if (!level_check_confirm(LEVEL_CHECK_PLAY_QUESTION)) return 0;
    test_play_stop(); // a second F9 replaces the running test
    if (!play_export()) return 0;
    if (test_play_launch(g_test_play.game.c_str(), x, y)) return 1;
    play_remove_files();
    return 0;
}

// ---- Running and ending -------------------------------------------------------------------------

int test_play_running() {
    return g_test_play.pid > 0;
}

void test_play_poll() {
    if (!test_play_running()) return;
    double now = clock_ms();
    if (now - g_test_play.last_poll < TEST_PLAY_POLL_MS) return;
    g_test_play.last_poll = now;
    play_drain_errors();
    int status = 0;
    pid_t r = waitpid(g_test_play.pid, &status, WNOHANG);
    if (r == g_test_play.pid) play_ended(status, 0);
    if (r < 0 && errno == ECHILD) play_ended(0, 1); // reaped elsewhere: nothing to say
}

void test_play_stop() {
    if (!test_play_running()) {
        play_remove_files();
        return;
    }
    pid_t pid = g_test_play.pid;
    kill(pid, SIGTERM); // the player removes its unpacked files on this signal
    int status = 0;
    for (double waited = 0; waited < TEST_PLAY_STOP_WAIT_MS; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid) return play_ended(status, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    play_ended(status, 1);
}
