// The replay script reader: good lines become steps, bad ones are refused naming the line.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "player/client/replay.h"
#include "tests/game/game_test_util.h"

namespace {

// One script that must parse, with the totals it must give and the input of its first step; later
// steps are not checked here.
struct GoodCase {
    const char *script;
    int64_t ticks;     // total
    size_t steps;      // commands that take time
    uint32_t actions;  // held in the first step
    int32_t face;      // set by the first step
    const char *typed; // typed by the first step
};

// Worked from the cases: hold takes its tick count, wait takes its count, press and face take one
// tick each, and type takes one tick per character. So "face west" then "hold forward 3" gives 1 +
// 3 = 4 ticks in 2 steps, and "type a#b c  " gives 5. Comment lines, blank lines and CRLF endings
// make no step. A # inside typed text is kept, trailing spaces are dropped, and naming an action
// twice sets its bit once.
TEST(GameReplay, GoodScriptsBecomeSteps) {
    const GoodCase cases[] = {
        {"hold forward 120", 120, 1, ACTION_FORWARD, GAME_FACE_NONE, ""},
        {"hold forward run turn-left 5\nwait 10", 15, 2,
         ACTION_FORWARD | ACTION_RUN | ACTION_TURN_LEFT, GAME_FACE_NONE, ""},
        {"  hold\tback strafe-left strafe-right turn-right 1  # trailing comment", 1, 1,
         ACTION_BACK | ACTION_STRAFE_LEFT | ACTION_STRAFE_RIGHT | ACTION_TURN_RIGHT, GAME_FACE_NONE,
         ""},
        {"# only comments\n\n   \n# and blanks\r\n", 0, 0, 0, GAME_FACE_NONE, ""},
        {"press attack\npress use", 2, 2, ACTION_ATTACK, GAME_FACE_NONE, ""},
        {"face west\r\nhold forward 3", 4, 2, 0, HEADING_WEST, ""},
        {"face north", 1, 1, 0, HEADING_NORTH, ""},
        {"type a#b c  ", 5, 1, 0, GAME_FACE_NONE, "a#b c"},
        {"wait 3600000\nwait 3600000", 7200000, 2, 0, GAME_FACE_NONE, ""},
        {"hold forward forward 2", 2, 1, ACTION_FORWARD, GAME_FACE_NONE, ""},
    };
    for (const GoodCase &c : cases) {
        SCOPED_TRACE(c.script);
        Replay r;
        // The script is passed with an explicit length, and on failure r.error holds the reason,
        // which the stream operator prints.
        ASSERT_TRUE(replay_parse(c.script, strlen(c.script), &r)) << r.error;
        EXPECT_EQ(r.total_ticks, c.ticks);
        ASSERT_EQ(r.steps.size(), c.steps);
        // A script of only comments and blanks has no first step to inspect.
        if (!c.steps) continue;
        EXPECT_EQ(r.steps[0].input.actions, c.actions);
        EXPECT_EQ(r.steps[0].input.face, c.face);
        EXPECT_EQ(r.steps[0].typed, c.typed);
    }
}

TEST(GameReplay, BadLinesAreRefusedNamingTheLineAndItsText) {
    const std::string long_line = "wait 1" + std::string(1000, ' ');
    struct {
        std::string script;
        const char *error;
    } cases[] = {
        {"jump 5", "line 1: unknown command: \"jump 5\""},
        {"wait 5\n\nHold forward 5", "line 3: unknown command: \"Hold forward 5\""},
        {"hold forward", "line 1: hold needs actions and a tick count: \"hold forward\""},
        {"hold fly 5", "line 1: unknown action \"fly\": \"hold fly 5\""},
        {"hold forward 0",
         "line 1: the tick count must be a number 1..3600000: \"hold forward 0\""},
        {"hold forward -3",
         "line 1: the tick count must be a number 1..3600000: \"hold forward -3\""},
        {"wait 3600001", "line 1: the tick count must be a number 1..3600000: \"wait 3600001\""},
        {"wait 99999999999999999999", "line 1: the tick count must be a number 1..3600000"},
        {"wait 5x", "line 1: the tick count must be a number 1..3600000: \"wait 5x\""},
        {"wait", "line 1: wait needs one tick count: \"wait\""},
        {"wait 1 2", "line 1: wait needs one tick count: \"wait 1 2\""},
        {"press", "line 1: press needs one action: \"press\""},
        {"press jump", "line 1: unknown action \"jump\": \"press jump\""},
        {"face up", "line 1: face needs north, east, south or west: \"face up\""},
        {"face", "line 1: face needs north, east, south or west: \"face\""},
        {"type   ", "line 1: type needs a text: \"type   \""},
        {long_line, "line 1: longer than 1000 characters"},
        {std::string("wait 1\nwa\0it 2", 14), "line 2: holds a NUL byte"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        Replay r;
        EXPECT_FALSE(replay_parse(c.script.data(), c.script.size(), &r));
        // Only the expected prefix is compared, so cases such as the overflowing number need not
        // spell out the quoted text after it.
        EXPECT_EQ(r.error.substr(0, strlen(c.error)), c.error);
        // A refused script leaves no partial steps behind.
        EXPECT_TRUE(r.steps.empty());
    }
}

// Ten waits of the largest count, 3600000 ticks each, are the most a script may last. The one-tick
// press after them is refused, and the error names its line, 11.
TEST(GameReplay, AScriptCannotRunLongerThanTenHours) {
    std::string script;
    for (int i = 0; i < 10; i++) script += "wait 3600000\n";
    Replay r;
    EXPECT_TRUE(replay_parse(script.data(), script.size(), &r)) << r.error;
    script += "press use\n";
    EXPECT_FALSE(replay_parse(script.data(), script.size(), &r));
    EXPECT_EQ(r.error, "line 11: the script runs longer than ten hours: \"press use\"");
}

// Three commands give five inputs: one for the face, two for the two-tick hold, and one for each
// typed character, each input carrying a single character.
TEST(GameReplay, StepsGiveOneInputATick) {
    const char script[] = "face south\nhold forward 2\ntype ok\n";
    Replay r;
    ASSERT_TRUE(replay_parse(script, sizeof script - 1, &r)) << r.error;
    struct {
        uint32_t actions;
        int32_t face;
        int typed_count;
        char typed;
    } expected[] = {{0, HEADING_SOUTH, 0, 0},
                    {ACTION_FORWARD, GAME_FACE_NONE, 0, 0},
                    {ACTION_FORWARD, GAME_FACE_NONE, 0, 0},
                    {0, GAME_FACE_NONE, 1, 'o'},
                    {0, GAME_FACE_NONE, 1, 'k'}};
    // A zeroed cursor starts at the script's first tick, and each replay_next call moves it on.
    ReplayCursor cursor = {0, 0};
    GameInput input;
    for (const auto &e : expected) {
        ASSERT_TRUE(replay_next(&r, &cursor, &input));
        EXPECT_EQ(input.actions, e.actions);
        EXPECT_EQ(input.face, e.face);
        ASSERT_EQ(input.typed_count, e.typed_count);
        if (e.typed_count) {
            EXPECT_EQ(input.typed[0], e.typed);
        }
    }
    // Past the end replay_next answers false and leaves an input with no actions and no facing, so
    // a caller that keeps using it sends nothing.
    EXPECT_FALSE(replay_next(&r, &cursor, &input));
    EXPECT_EQ(input.actions, 0u);
    EXPECT_EQ(input.face, GAME_FACE_NONE);
}

// mkstemp replaces the XXXXXX with a unique name and opens the file. After unlink the same path
// must fail with "cannot open" followed by the path.
TEST(GameReplay, FilesAreReadWhole) {
    char name[] = "/tmp/mv_replay_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const char script[] = "hold forward 7\n";
    // sizeof counts the closing NUL, so one is taken off to write only the text.
    ASSERT_EQ(write(fd, script, sizeof script - 1), (ssize_t)(sizeof script - 1));
    close(fd);
    Replay r;
    EXPECT_TRUE(replay_load(name, &r)) << r.error;
    EXPECT_EQ(r.total_ticks, 7);
    unlink(name);
    EXPECT_FALSE(replay_load(name, &r));
    EXPECT_EQ(r.error, std::string("cannot open ") + name);
}

} // namespace
