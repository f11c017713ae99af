// The editor's spine: the start-up in its fixed order, the main loop that drains the event
// stream and then edits and redraws the map once per pass, and the orderly shut-down.
#include "src/editor_shell.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

#include "gfx/image.h"
#include "gfx/input.h"
#include "gfx/screen.h"
#include "payloads/pictures.h"
#include "src/constants.h"
#include "src/file_association.h"
#include "src/include/zpac/zpac.h"
#include "src/main_window.h"
#include "src/map_input.h"
#include "src/map_model.h"
#include "src/map_view.h"
#include "src/palette.h"
#include "src/project_file.h"
#include "src/test_play.h"
#include "src/work_folder.h"
#include "toolkit/files.h"
#include "toolkit/memory.h"
#include "toolkit/requester_dialogs.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

// ---- Constants ----------------------------------------------------------------------------------

#define LOOP_PAUSE_MS 1 // pause per pass of the main loop

// ---- Module state -------------------------------------------------------------------------------

ShellState g_shell;

// Set by a termination signal (logout, Ctrl+C in a terminal): the loop then ends as if Quit had
// been chosen, so the work folder is removed as at a normal exit.
static volatile std::sig_atomic_t g_stop_signal;

// ---- Start-up -----------------------------------------------------------------------------------

// The toolkit modules the editor needs before anything else.
static void shell_start_toolkit() {
    files_start();
    libraries_start();
    image_init();
    window_init();
}

// Graphics, input, decoders, then the pack library (which reports a missing zlib).
static void shell_start_layers() {
    sprite_init();
    keyboard_init();
    image_enable_png();
    image_enable_jpeg();
    ZPAC_Init(1);
}

static void shell_load_images() {
    for (int n = 0; n < PICTURE_COUNT; n++) image_catch(n, picture_data(n), picture_size(n));
}

// The desktop shows the editor's own picture for the main window and for every requester. Set as
// the default before the main window opens, it is on the window from the moment it is mapped.
static void shell_set_icon() {
    ImageData icon = {};
    if (!image_decode(app_icon_data(), (size_t)app_icon_size(), &icon)) return;
    window_set_icon(WINDOW_ICON_DEFAULT, (intptr_t)&icon);
    image_data_free(&icon);
}

// Sprites live on the screen that BuildMainWindow opened, so they come after it.
static void shell_load_sprites() {
    for (int n = IMAGE_ICON_FIRST; n <= IMAGE_ICON_LAST; n++)
        sprite_catch(n, picture_data(n), picture_size(n));
}

// The first argument, every quotation mark removed, is opened without a dialog.
static void shell_open_command_line() {
    g_shell.commandLineFile = text_replace(text_c(program_argument()), "\"", "");
    if (!g_shell.commandLineFile.empty()) project_open(g_shell.commandLineFile.c_str());
}

int editor_start(int argc, char **argv) {
    if (g_shell.running) return 0;
    g_shell = ShellState();
    program_set_arguments(argc, argv);
    shell_start_toolkit();
    WritePayloads(1, 0); // the work folder with a fresh zlib
    map_start();         // cell array and texts, no lock
    zlib_load();
    palette_reset_cursor();
    RegisterFileType(program_path().c_str(), PROJECT_SUFFIX);
    shell_start_layers();
    shell_load_images();
    shell_set_icon();
    BuildMainWindow();
    shell_load_sprites();
    map_new(MAP_START_SIZE, MAP_START_SIZE);
    g_shell.running = 1;
    shell_open_command_line();
    return 1;
}

// ---- Main loop ----------------------------------------------------------------------------------

int editor_pass() {
    // The queue is drained completely before the map is handled.
    for (;;) {
        g_shell.lastEvent = event_poll();
        g_shell.lastEventWindow = event_window();
        if (g_shell.lastEvent == EVENT_NONE) break;
        DispatchEvent(g_shell.lastEvent, (int32_t)g_shell.lastEventWindow);
        if (g_shell.lastEventWindow == WINDOW_MAIN && g_shell.lastEvent == EVENT_CLOSE_WINDOW)
            g_shell.quitRequested = 1;
    }
    if (g_stop_signal) g_shell.quitRequested = 1;
    test_play_poll(); // notices a test game's end without waiting for it
    map_input();
    map_draw();
    return g_shell.quitRequested ? 0 : 1;
}

// ---- Shut-down ----------------------------------------------------------------------------------

void editor_stop() {
    if (!g_shell.running) return;
    test_play_stop(); // a running test game ends with the editor, and its file goes
    ZPAC_End();       // frees its buffers and unloads zlib before the folder goes
    window_close(WINDOW_MAIN);
    RemoveWorkFolder();
    libraries_stop();
    image_shutdown();
    window_shutdown();
    files_stop();
    screen_close();
    keyboard_shutdown();
    sprite_shutdown();
    map_stop(); // the cell array goes last: nothing draws or saves any more
    g_shell.running = 0;
}

static void shell_on_signal(int) {
    g_stop_signal = 1;
}

static void shell_catch_signals() {
    struct sigaction action = {};
    action.sa_handler = shell_on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

int editor_run(int argc, char **argv) {
    if (!display_available()) {
        fprintf(stderr, "morvellantic: no display: start the editor from a desktop session "
                        "(DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 1;
    }
    shell_catch_signals();
    // The on-screen requesters come first, so that a start-up message (zlib missing) is shown.
    requesters_install_dialogs();
    editor_start(argc, argv);
    do {
        delay_ms(LOOP_PAUSE_MS);
    } while (editor_pass());
    editor_stop();
    return 0;
}
