// The editor's spine: start-up, one pass of the main loop, the loop itself and the shut-down.
// main() only calls editor_run; tests call editor_start, editor_pass and editor_stop so that they
// can drive the editor pass by pass.
#pragma once
#include <cstdint>
#include <string>

#include "toolkit/objects.h"

// Shell state; lives from start-up to exit.
struct ShellState {
    int32_t quitRequested;       // 1 once the user asked to quit; ends the main loop
    int32_t lastEvent;           // code of the event the main loop fetched last (0 = none)
    objnum lastEventWindow;      // window that event belongs to
    std::string commandLineFile; // first command-line argument, quotation marks removed
    int32_t running;             // 1 between editor_start and editor_stop
};

extern ShellState g_shell;

// Start-up: toolkit modules, work folder with zlib, map model, file-type registration,
// graphics, pictures, main window, sprites, the new 100 x 100 map, and the project named by the
// first argument. Requesters go through whatever table is installed (editor_run installs the
// on-screen dialogs first; tests a scripted table). Returns 1, or 0 when the editor is already
// running.
int editor_start(int argc, char **argv);

// One pass of the main loop without its pause: every pending event to DispatchEvent, then one
// map_input and one map_draw. Returns 0 once a quit was requested (after that last pass), 1
// while the editor keeps running.
int editor_pass();

// Shut-down: pack library, main window, work folder, toolkit modules.
void editor_stop();

// Start-up, the main loop (1 ms pause per pass) and the shut-down. Returns the exit code, 0.
int editor_run(int argc, char **argv);
