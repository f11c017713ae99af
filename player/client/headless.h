// The game without window, engine or sound: the level read from the records appended to the
// program, the simulation run tick after tick as fast as it goes, the input from a script.
#pragma once
#include <cstdio>
#include <string>

struct HeadlessOptions {
    std::string replay; // script file, "" for none (nothing held)
    int frames;         // ticks to run; 0: until the script ends
    int report;         // 1: print the JSON report at the end
};

// Runs the game appended to `exe`; the report goes to `out`. Returns the exit status: 0 when
// the game ran, 1 with g_player.error set when it could not.
int headless_run(const char *exe, const HeadlessOptions *options, FILE *out);
