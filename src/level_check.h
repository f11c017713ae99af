// Level checks: what a designer would want to know before playing or exporting a level (no start,
// an end that cannot be reached, beamers into nothing, win conditions that can never hold, signs
// without text, gates without keys). A pure function over the project in memory, shared by the
// editor's Game menu, the export, test play and `mvtc check`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "src/map_model.h"

// ---- Constants ----------------------------------------------------------------------------------

// Problems listed of one kind; the rest are summed up in one line, so a map with thousands of
// empty signs still gives a list one can read.
#define LEVEL_CHECK_PER_KIND 20

// ---- Types --------------------------------------------------------------------------------------

enum LevelProblemKind {
    PROBLEM_NO_START = 0,    // the map has no start cell
    PROBLEM_NO_END,          // "walk to End" is on and the map has no end cell
    PROBLEM_END_UNREACHABLE, // "walk to End" is on and no end cell can be walked to
    PROBLEM_BEAMER_OUTSIDE,  // a beamer's target lies outside the map
    PROBLEM_BEAMER_BLOCKED,  // a beamer's target is a cell nobody can stand on
    PROBLEM_KILL_COUNT,      // "kill ** creatures" asks for more creatures than there are
    PROBLEM_TREASURE_COUNT,  // "pick ** treasure chest" asks for more chests than there are
    PROBLEM_SIGN_EMPTY,      // a MSG cell without text
    PROBLEM_GATES_KEYS,      // more locked gates than keys
    PROBLEM_KIND_COUNT
};

struct LevelProblem {
    LevelProblemKind kind; // what is wrong
    int32_t x, y;          // the cell concerned; -1, -1 when it concerns the whole level
    std::string text;      // one line for the designer, naming the cell
};

// ---- Checks -------------------------------------------------------------------------------------

// Every problem of the map's cells (inside its width and height), texts and settings, in the
// order of LevelProblemKind, cells of one kind column by column. Empty for a sound level. Reads
// nothing but `map`; a 2048 x 2048 map takes a few passes over its cells and one walk.
std::vector<LevelProblem> level_check(const Map *map);

// The kind's name in reports ("no_start", "end_unreachable"...).
const char *level_problem_name(LevelProblemKind kind);

// The problems as lines for a message box: at most `max_lines` of them, then "... and N more".
std::string level_problems_text(const std::vector<LevelProblem> &problems, size_t max_lines);

// ---- In the editor ------------------------------------------------------------------------------

#define LEVEL_CHECK_TITLE           "Check level"
#define LEVEL_CHECK_EXPORT_QUESTION "Export anyway?"
#define LEVEL_CHECK_PLAY_QUESTION   "Play anyway?"
#define LEVEL_CHECK_LINES           30 // problems a message box lists

// Game > Check level: the current project's problems in a message box, or that there are none.
void level_check_show();

// Before Export and Play: 1 at once when the current project has no problems; else the list with
// `question` and Yes/No, and 1 when the user chose Yes.
int level_check_confirm(const char *question);
