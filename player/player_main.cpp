// Morvellantic.exe: the game player. Unpacks the game appended to its own file, checks it, and
// shows it through the engine library.
//
//   Morvellantic.exe                 play
//   Morvellantic.exe --check         print what the game holds; exit 0 when all of it is sound
//   Morvellantic.exe [--replay FILE] [--frames N] [--screenshot FILE] [--report]
//                                    play from a script, one tick a frame, close after N ticks
//                                    (or at the script's end), keep the last frame as PNG;
//                                    --bench draws unpaced and --report adds frame times;
//                                    --scale PERCENT draws the 3D scene at 25..100 % of the
//                                    window's size (cheaper frames on slow machines); `auto`,
//                                    the default in play, follows the frames' cost (50..100);
//                                    --menu SCREEN shows a screen on the last frame (main,
//                                    pause, confirm, options, start, credits), for pictures of
//                                    the menus. Scripted runs show no menus otherwise; a run
//                                    that ends the game shows its end screen.
//   Morvellantic.exe --headless --replay FILE [--frames N] [--report]
//                                    play the level without a window from a script of inputs
//                                    (until it ends, or N ticks) and print the outcome as JSON
//   --start X,Y                      (with any of the above) the hero starts on cell X, Y
//                                    instead of the start cell (the editor's test play); a cell
//                                    outside the map or blocked gives the usual start
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/client/client.h"
#include "player/client/headless.h"
#include "player/engine_api.h"
#include "player/player.h"
#include "toolkit/files.h"

struct CommandLine {
    int check;                // 1: --check
    int headless;             // 1: --headless
    ScreenOptions screen;     // --frames, --screenshot
    HeadlessOptions scripted; // --replay, --report; its frames are --frames
};

static int usage(const char *why) {
    fprintf(stderr,
            "Morvellantic: %s\nusage: Morvellantic.exe [--check] [--replay FILE] [--frames N] "
            "[--screenshot FILE.png] [--report] [--bench] [--scale PERCENT|auto] [--start X,Y] "
            "[--menu SCREEN]\n"
            "       Morvellantic.exe --headless [--replay FILE] [--frames N] [--report] "
            "[--start X,Y]\n",
            why);
    return 2;
}

// "X,Y": two whole numbers; a cell far outside any map is as good as one just outside.
static int parse_start(const char *text) {
    char *end = nullptr;
    long x = strtol(text, &end, 10);
    if (end == text || *end != ',') return 0;
    const char *second = end + 1;
    long y = strtol(second, &end, 10);
    if (end == second || *end || x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000)
        return 0;
    g_player.start_given = 1;
    g_player.start_x = (int32_t)x;
    g_player.start_y = (int32_t)y;
    return 1;
}

static int parse_options(int argc, char **argv, CommandLine *options) {
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (!strcmp(a, "--check")) {
            options->check = 1;
        } else if (!strcmp(a, "--frames") && i + 1 < argc) {
            char *end = nullptr;
            long n = strtol(argv[++i], &end, 10);
            if (*end || n < 1 || n > 1000000) return usage("--frames needs a number 1..1000000");
            options->screen.frames = (int)n;
        } else if (!strcmp(a, "--screenshot") && i + 1 < argc) {
            options->screen.screenshot = argv[++i];
        } else if (!strcmp(a, "--headless")) {
            options->headless = 1;
        } else if (!strcmp(a, "--replay") && i + 1 < argc) {
            options->scripted.replay = argv[++i];
        } else if (!strcmp(a, "--scale") && i + 1 < argc) {
            char *end = nullptr;
            long n = strcmp(argv[++i], "auto") ? strtol(argv[i], &end, 10) : SCALE_AUTO;
            if ((end && *end) || (n != SCALE_AUTO && (n < 25 || n > 100)))
                return usage("--scale needs a percentage 25..100 or auto");
            options->screen.scale_percent = (int)n;
        } else if (!strcmp(a, "--menu") && i + 1 < argc) {
            options->screen.menu = argv[++i];
            if (!client_screen_known(options->screen.menu))
                return usage("--menu needs main, pause, confirm, options, start or credits");
        } else if (!strcmp(a, "--bench")) {
            options->screen.unpaced = 1;
        } else if (!strcmp(a, "--start") && i + 1 < argc) {
            if (!parse_start(argv[++i])) return usage("--start needs a cell as X,Y");
        } else if (!strcmp(a, "--report")) {
            options->scripted.report = 1;
        } else {
            return usage((std::string("unknown argument ") + a).c_str());
        }
    }
    options->scripted.frames = options->screen.frames;
    options->screen.replay = options->scripted.replay;
    options->screen.report = options->scripted.report;
    if (options->headless &&
        (options->check || !options->screen.screenshot.empty() || !options->screen.menu.empty()))
        return usage("--headless shows nothing: no --check, --screenshot or --menu with it");
    if (!options->screen.menu.empty() && !options->screen.frames && options->screen.replay.empty())
        return usage("--menu is for scripted runs: give --frames or --replay");
    return 0;
}

// Errors go to the terminal; a player started from a desktop also sees them in a message box
// once the engine is there to show one.
static void report_error(const CommandLine *options) {
    fprintf(stderr, "Morvellantic: %s\n", g_player.error.c_str());
    if (!options->check && !options->headless && !options->screen.frames &&
        g_engine.R3I_ShowMessage)
        g_engine.R3I_ShowMessage("Morvellantic", g_player.error.c_str(), 1);
}

static int run(const CommandLine *options) {
    if (options->headless) {
        int status = headless_run(program_path().c_str(), &options->scripted, stdout);
        if (status) report_error(options);
        return status;
    }
    GameContent *game = new GameContent();
    std::string exe = program_path();
    int status = 1;
    if (!game_load(exe.c_str(), game)) {
        report_error(options);
    } else if (options->check) {
        game_report(game, stdout);
        status = game->warnings.empty() ? 0 : 1;
    } else {
        for (const std::string &w : game->warnings)
            fprintf(stderr, "Morvellantic: %s\n", w.c_str());
        status = game_show(game, &options->screen);
        if (status) report_error(options);
    }
    delete game;
    return status;
}

int main(int argc, char **argv) {
    g_player.start_ms = player_clock_ms();
    CommandLine options = {};
    if (int bad = parse_options(argc, argv, &options)) return bad;
    // Checks and headless runs show nothing: they work without a display.
    if (!options.check && !options.headless && !display_available()) {
        fprintf(stderr, "Morvellantic: no display: start the game from a desktop session "
                        "(DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 1;
    }
    program_set_arguments(argc, argv);
    files_start();
    libraries_start();
    int status = run(&options);
    game_unload();
    player_folder_remove();
    libraries_stop();
    files_stop();
    return status;
}
