// Test play (Game > Play, F9; Play from here, Shift+F9): the current project exported to a
// private temporary game and started as a separate process, while the editor goes on. One test
// runs at a time; its file goes when it ends or when the editor quits.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

#define TEST_PLAY_TITLE     "Play"
#define TEST_PLAY_GAME_NAME "Morvellantic test play" // the temporary game's file name
#define TEST_PLAY_ERR_KEEP  4096 // bytes of the game's error output kept for the message

// The running test; lives from its start until it ends (or the editor quits).
struct TestPlayState {
    pid_t pid;          // the game's process, 0 when none runs
    std::string folder; // private folder holding the game, with a trailing "/"; "" none
    std::string game;   // the game's file in it
    int err_fd;         // read end of the game's error output, -1 none
    std::string err;    // the last TEST_PLAY_ERR_KEEP bytes it wrote there
    double last_poll;   // clock (ms) of the last look at the process
    int32_t start_x;    // the cell the hero was asked to start on, -1 none
    int32_t start_y;
};

extern TestPlayState g_test_play;

// The menu command. `from_pointer` 0: the hero starts on the start cell; 1: on the map cell
// under the pointer. Checks the level first (the user may go on anyway), ends a test already
// running, exports the project (no prompt, the project file untouched) and starts the game.
// Failures show one message. Returns 1 when a game was started.
int test_play_start(int from_pointer);

// Starts `game` (an exported game) with `--start X,Y` when `start_x` >= 0, its error output
// captured. Returns 1 when the process started; 0 with a message otherwise.
int test_play_launch(const char *game, int32_t start_x, int32_t start_y);

// Once per pass of the main loop: notices the end of the game without waiting for it, removes
// its file, and shows the game's own error line when it ended with an error.
void test_play_poll();

// Ends a running test (politely, then for sure) and removes its file. Quiet: nothing is shown.
void test_play_stop();

// 1 while a test game runs.
int test_play_running();

// The map cell under the pointer in the map view; 0 when the pointer is not over a map cell.
int test_play_pointer_cell(int32_t *x, int32_t *y);
