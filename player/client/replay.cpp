// The replay script reader: one command a line, every count and length bounded.
#include "player/client/replay.h"

#include <cstdio>
#include <cstring>

// ---- Constants ----------------------------------------------------------------------------------

struct ActionName {
    const char *name;  // as written in a script
    GameAction action; // what it holds
};

// Looked up by replay_action with a linear scan and an exact, case-sensitive match, so "Forward"
// is not a known action.
static const ActionName ACTION_NAMES[] = {
    {"forward", ACTION_FORWARD},
    {"back", ACTION_BACK},
    {"turn-left", ACTION_TURN_LEFT},
    {"turn-right", ACTION_TURN_RIGHT},
    {"strafe-left", ACTION_STRAFE_LEFT},
    {"strafe-right", ACTION_STRAFE_RIGHT},
    {"run", ACTION_RUN},
    {"attack", ACTION_ATTACK},
    {"use", ACTION_USE},
};

struct FaceName {
    const char *name; // as written in a script
    int32_t heading;  // what it sets
};

static const FaceName FACE_NAMES[] = {{"north", HEADING_NORTH},
                                      {"east", HEADING_EAST},
                                      {"south", HEADING_SOUTH},
                                      {"west", HEADING_WEST}};

// ---- Words --------------------------------------------------------------------------------------

uint32_t replay_action(const std::string &name) {
    // Returns 0 when no name matches; command_hold and command_press treat that 0 as an unknown
    // action.
    for (const ActionName &a : ACTION_NAMES)
        if (name == a.name) return a.action;
    return 0;
}

// A '\r' counts as a blank, so a file with CRLF line ends parses the same as one with LF ends: the
// trailing '\r' never joins the last word.
static int is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without a comment, split at blanks.
static std::vector<std::string> line_words(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    // A '#' ends the line even in the middle of a word: "wait 30#x" gives the words "wait" and
    // "30".
    while (i < line.size() && line[i] != '#') {
        if (is_blank(line[i])) {
            i++;
            continue;
        }
        size_t start = i;
        while (i < line.size() && !is_blank(line[i]) && line[i] != '#') i++;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A tick count: digits only, 1..REPLAY_TICKS_MAX.
static int32_t tick_count(const std::string &word) {
    // At most nine digits keeps n below 1,000,000,000, so it cannot overflow int32_t before the
    // range check. Leading zeros are allowed ("0120" is 120), and "0" yields 0, which callers
    // reject.
    if (word.empty() || word.size() > 9) return 0;
    int32_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= REPLAY_TICKS_MAX ? n : 0;
}

// ---- Commands -----------------------------------------------------------------------------------

// Builds the step of one command; "" when it is sound, else what is wrong with it.
static std::string command_hold(const std::vector<std::string> &w, ReplayStep *step) {
    // The first word is the command and the last is the count; every word between them is an
    // action ORed into the input. So "hold forward run 120" holds two actions, and a repeated
    // action changes nothing.
    if (w.size() < 3) return "hold needs actions and a tick count";
    for (size_t i = 1; i + 1 < w.size(); i++) {
        uint32_t a = replay_action(w[i]);
        if (!a) return "unknown action \"" + w[i] + "\"";
        step->input.actions |= a;
    }
    step->ticks = tick_count(w.back());
    return step->ticks ? "" : "the tick count must be a number 1..3600000";
}

static std::string command_wait(const std::vector<std::string> &w, ReplayStep *step) {
    if (w.size() != 2) return "wait needs one tick count";
    step->ticks = tick_count(w[1]);
    return step->ticks ? "" : "the tick count must be a number 1..3600000";
}

static std::string command_press(const std::vector<std::string> &w, ReplayStep *step) {
    if (w.size() != 2) return "press needs one action";
    // Assigns rather than ORs, because press takes exactly one action.
    step->input.actions = replay_action(w[1]);
    step->ticks = 1;
    return step->input.actions ? "" : "unknown action \"" + w[1] + "\"";
}

static std::string command_face(const std::vector<std::string> &w, ReplayStep *step) {
    if (w.size() == 2)
        for (const FaceName &f : FACE_NAMES)
            if (w[1] == f.name) {
                // Only the heading is set; the actions stay at none because replay_line cleared
                // the input first.
                step->input.face = f.heading;
                step->ticks = 1;
                return "";
            }
    return "face needs north, east, south or west";
}

// `type` takes the rest of the line as it is, '#' included: the text is what gets typed.
static std::string command_type(const std::string &line, ReplayStep *step) {
    // This skips to the first blank after the command word and takes everything from the character
    // after that blank. So "type  ab" keeps one leading blank and types " ab", while trailing
    // blanks, including '\r', are dropped.
    size_t start = line.find_first_not_of(" \t");
    start = line.find_first_of(" \t", start);
    std::string text = start == std::string::npos ? "" : line.substr(start + 1);
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    if (text.empty()) return "type needs a text";
    step->typed = text;
    // One tick per character, which lets replay_next index the text by the cursor's tick.
    step->ticks = (int32_t)text.size();
    return "";
}

// One line's step; 0 steps (blank or comment) give ticks == 0 and "".
static std::string replay_line(const std::string &line, ReplayStep *step) {
    std::vector<std::string> w = line_words(line);
    // The reset is needed because command_hold ORs into the actions, and because replay_parse
    // skips any step whose ticks stay 0.
    step->input = game_input_none();
    step->ticks = 0;
    if (w.empty()) return "";
    if (w[0] == "hold") return command_hold(w, step);
    if (w[0] == "wait") return command_wait(w, step);
    if (w[0] == "press") return command_press(w, step);
    if (w[0] == "face") return command_face(w, step);
    if (w[0] == "type") return command_type(line, step);
    return "unknown command";
}

// ---- Scripts ------------------------------------------------------------------------------------

static int replay_fail(Replay *replay, size_t number, const std::string &line,
                       const std::string &why) {
    // Lines over 60 characters are cut, with "...", so the error message stays short.
    std::string shown = line.size() > 60 ? line.substr(0, 60) + "..." : line;
    replay->error = "line " + std::to_string(number) + ": " + why + ": \"" + shown + "\"";
    replay->steps.clear();
    return 0;
}

int replay_parse(const char *text, size_t size, Replay *replay) {
    *replay = Replay();
    size_t pos = 0, number = 0;
    while (pos < size) {
        // A last line without '\n' takes the rest of the text. A final '\n' brings pos to size and
        // ends the loop, so it adds no empty line.
        const char *end = (const char *)memchr(text + pos, '\n', size - pos);
        size_t length = end ? (size_t)(end - (text + pos)) : size - pos;
        std::string line(text + pos, length);
        pos += length + 1;
        number++;
        if (length > REPLAY_LINE_MAX)
            return replay_fail(replay, number, line, "longer than 1000 characters");
        // The line text is left out of this message so that the error string never carries the
        // NUL.
        if (line.find('\0') != std::string::npos)
            return replay_fail(replay, number, "", "holds a NUL byte");
        ReplayStep step;
        std::string why = replay_line(line, &step);
        if (!why.empty()) return replay_fail(replay, number, line, why);
        if (!step.ticks) continue;
        // Each step adds at most 3,600,000 ticks and the limit is checked after every add, so the
        // int64_t sum stays far from overflow.
        replay->total_ticks += step.ticks;
        if (replay->total_ticks > REPLAY_TOTAL_MAX)
            return replay_fail(replay, number, line, "the script runs longer than ten hours");
        replay->steps.push_back(step);
    }
    return 1;
}

int replay_load(const char *path, Replay *replay) {
    *replay = Replay();
    FILE *f = fopen(path, "rb");
    if (!f) return replay->error = std::string("cannot open ") + path, 0;
    std::string text;
    char buffer[65536];
    size_t n;
    // The size is checked after each read, so at most one buffer past REPLAY_FILE_MAX is kept
    // before the check below rejects the file.
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= REPLAY_FILE_MAX)
        text.append(buffer, n);
    // The error flag is read before fclose because the stream cannot be queried after it is
    // closed.
    int failed = ferror(f);
    fclose(f);
    if (failed) return replay->error = std::string("cannot read ") + path, 0;
    if (text.size() > REPLAY_FILE_MAX)
        return replay->error = std::string(path) + " is larger than 16 MB", 0;
    return replay_parse(text.data(), text.size(), replay);
}

int replay_next(const Replay *replay, ReplayCursor *cursor, GameInput *input) {
    *input = game_input_none();
    // Past the last step the input stays nothing held; headless_play keeps ticking with that
    // input.
    if (cursor->step >= replay->steps.size()) return 0;
    const ReplayStep &step = replay->steps[cursor->step];
    *input = step.input;
    if (!step.typed.empty()) {
        // The tick stays below step.ticks, which equals the text length, so the index is always
        // within the text.
        input->typed[0] = step.typed[(size_t)cursor->tick];
        input->typed_count = 1;
    }
    // With "wait 30", ticks 0..29 are given and then the cursor moves to the next step at tick 0.
    if (++cursor->tick >= step.ticks) cursor->step++, cursor->tick = 0;
    return 1;
}
