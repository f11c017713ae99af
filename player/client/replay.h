// Scripted input: a text file of commands turned into the input of each tick, so that tests,
// checks and demos drive the real game without a player at the keys.
//
//   # a comment (a whole line, or the end of any line but a `type` line)
//   hold forward run 120     hold these actions for 120 ticks
//   wait 30                  hold nothing for 30 ticks
//   press attack             hold one action for one tick
//   face east                take the heading north, east, south or west (one tick)
//   type iddqd               type the rest of the line, one character a tick
//
// Actions: forward, back, turn-left, turn-right, strafe-left, strafe-right, run, attack, use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define REPLAY_FILE_MAX  (16 << 20) // bytes of a script file
#define REPLAY_LINE_MAX  1000       // bytes of one line
#define REPLAY_TICKS_MAX 3600000    // ticks of one command: one hour
#define REPLAY_TOTAL_MAX 36000000   // ticks of a whole script: ten hours

// ---- Types --------------------------------------------------------------------------------------

// One command: the same input for `ticks` ticks; a `type` command keeps its text and types one
// character of it each tick.
struct ReplayStep {
    GameInput input;   // held during every tick of the step
    int32_t ticks;     // 1..REPLAY_TICKS_MAX
    std::string typed; // `type`: the characters, one a tick (ticks == its length)
};

struct Replay {
    std::vector<ReplayStep> steps; // in file order
    int64_t total_ticks;           // sum of the steps' ticks
    std::string error;             // why parsing failed: "line 3: unknown command \"jump 5\""
};

// Where a run stands in a replay.
struct ReplayCursor {
    size_t step;  // the current step
    int32_t tick; // ticks of it already given
};

// ---- Functions ----------------------------------------------------------------------------------

// Parses a script; 0 with replay->error naming the line and its text.
int replay_parse(const char *text, size_t size, Replay *replay);
// Reads and parses a script file; 0 with replay->error.
int replay_load(const char *path, Replay *replay);
// The next tick's input; 0 when the script has ended (the input is then nothing held).
int replay_next(const Replay *replay, ReplayCursor *cursor, GameInput *input);
// The action of a name ("turn-left"), 0 for none.
uint32_t replay_action(const std::string &name);
