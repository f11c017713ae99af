// Level checks (see the header): a pass over the cells counts the objects, a second builds a byte
// grid of where one can walk, beamers and signs get a look of their own, and a breadth-first walk
// over the grid from the start looks for an end cell.
#include "src/level_check.h"

#include <unordered_set>

#include "toolkit/requesters.h"
#include "toolkit/text.h"

// ---- Types --------------------------------------------------------------------------------------

// What one look at the map's cells learns; lives for one check.
struct CheckScan {
    int32_t width, height;              // the map's size, clamped to the cell array
    int64_t count[OBJECT_ID_COUNT];     // cells per object id
    int32_t start_x, start_y;           // first start cell, -1 none
    int32_t first_gate_x, first_gate_y; // first locked gate, -1 none
    std::vector<uint8_t> grid;          // WALK_* per cell, index x * height + y
};

// The walk grid's bytes.
enum WalkCell : uint8_t {
    WALK_BLOCKED = 0, // never entered (or already visited)
    WALK_FREE = 1,    // can be stood on
    WALK_END = 2,     // an end cell
};

// ---- Helpers ------------------------------------------------------------------------------------

static std::string cell_text(int32_t x, int32_t y) {
    return int_to_text(x) + ", " + int_to_text(y);
}

static const MapCell &check_cell(const Map *map, int32_t x, int32_t y) {
    return map->cells[(int64_t)x * MAP_ARRAY_SIDE + y];
}

static int inside(const CheckScan &s, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < s.width && y < s.height;
}

// Adds a problem while fewer than LEVEL_CHECK_PER_KIND of its kind were seen; `seen` counts
// them all, so the summary can say how many were left out.
static void add(std::vector<LevelProblem> *out, int64_t *seen, LevelProblemKind kind, int32_t x,
                int32_t y, const std::string &text) {
    if ((*seen)++ < LEVEL_CHECK_PER_KIND) out->push_back({kind, x, y, text});
}

static void add_summary(std::vector<LevelProblem> *out, LevelProblemKind kind, int64_t seen) {
    if (seen > LEVEL_CHECK_PER_KIND)
        out->push_back({kind, -1, -1,
                        "... and " + int_to_text(seen - LEVEL_CHECK_PER_KIND) + " more like this"});
}

// ---- The scan -----------------------------------------------------------------------------------

// Locked gates are open for the walk only when the level has a key; wood boxes can be pushed
// aside, so they count as open too (a box wedged into a corridor is the designer's puzzle).
static uint8_t walk_cell(int32_t id, int has_keys) {
    switch (object_passage(id)) {
    case PASS_FREE:
        return id == OBJ_END ? WALK_END : WALK_FREE;
    case PASS_KEY:
        return has_keys ? WALK_FREE : WALK_BLOCKED;
    case PASS_PUSH:
        return WALK_FREE;
    default:
        return WALK_BLOCKED;
    }
}

static void scan_counts(const Map *map, CheckScan *s) {
    s->start_x = s->start_y = s->first_gate_x = s->first_gate_y = -1;
    for (int32_t x = 0; x < s->width; x++) {
        for (int32_t y = 0; y < s->height; y++) {
            int32_t id = check_cell(map, x, y).object_id;
            if (id < 0 || id >= OBJECT_ID_COUNT) continue;
            s->count[id]++;
            if (id == OBJ_START && s->start_x < 0) s->start_x = x, s->start_y = y;
            int gate = id == OBJ_GATE_WE_LOCKED || id == OBJ_GATE_NS_LOCKED;
            if (gate && s->first_gate_x < 0) s->first_gate_x = x, s->first_gate_y = y;
        }
    }
}

static void scan_grid(const Map *map, CheckScan *s) {
    int has_keys = s->count[OBJ_KEY] > 0;
    s->grid.assign((size_t)s->width * (size_t)s->height, WALK_BLOCKED);
    for (int32_t x = 0; x < s->width; x++) {
        const MapCell *column = &check_cell(map, x, 0);
        uint8_t *out = &s->grid[(size_t)x * (size_t)s->height];
        for (int32_t y = 0; y < s->height; y++) out[y] = walk_cell(column[y].object_id, has_keys);
    }
}

// ---- The walk -----------------------------------------------------------------------------------

// 1 when an end cell can be walked to from the start: four neighbours a step, and a beamer also
// leads to its target. Visited cells are blocked in the grid as the walk goes.
static int walk_reaches_end(const Map *map, CheckScan *s) {
    std::vector<uint8_t> &g = s->grid;
    int64_t h = s->height;
    std::vector<int32_t> queue;
    queue.reserve(1024);
    int64_t first = s->start_x * h + s->start_y;
    g[(size_t)first] = WALK_BLOCKED;
    queue.push_back((int32_t)first);
    for (size_t head = 0; head < queue.size(); head++) {
        int64_t at = queue[head];
        int64_t x = at / h, y = at % h;
        int64_t next[5] = {-1, -1, -1, -1, -1};
        if (x > 0) next[0] = at - h;
        if (x + 1 < s->width) next[1] = at + h;
        if (y > 0) next[2] = at - 1;
        if (y + 1 < h) next[3] = at + 1;
        const MapCell &c = check_cell(map, (int32_t)x, (int32_t)y);
        if (c.object_id == OBJ_BEAMER && inside(*s, c.long1, c.long2))
            next[4] = (int64_t)c.long1 * h + c.long2;
        for (int64_t n : next) {
            if (n < 0 || g[(size_t)n] == WALK_BLOCKED) continue;
            if (g[(size_t)n] == WALK_END) return 1;
            g[(size_t)n] = WALK_BLOCKED;
            queue.push_back((int32_t)n);
        }
    }
    return 0;
}

// ---- The checks ---------------------------------------------------------------------------------

static void check_start_and_end(const Map *map, CheckScan *s, std::vector<LevelProblem> *out) {
    if (s->start_x < 0)
        out->push_back({PROBLEM_NO_START, -1, -1,
                        "No start cell: the hero starts on the first free cell of the map"});
    if (!map->settings.winReachEnd) return;
    if (s->count[OBJ_END] == 0) {
        out->push_back({PROBLEM_NO_END, -1, -1, "\"walk to End\" is on, but the map has no end"});
        return;
    }
    if (s->start_x >= 0 && !walk_reaches_end(map, s))
        out->push_back(
            {PROBLEM_END_UNREACHABLE, s->start_x, s->start_y,
             "No end can be reached from the start at " + cell_text(s->start_x, s->start_y)});
}

// Beamer targets; reads the grid before the walk blocks visited cells.
static void check_beamers(const Map *map, const CheckScan &s, std::vector<LevelProblem> *out) {
    int64_t seen_outside = 0, seen_blocked = 0;
    for (int32_t x = 0; x < s.width; x++) {
        for (int32_t y = 0; y < s.height; y++) {
            const MapCell &c = check_cell(map, x, y);
            if (c.object_id != OBJ_BEAMER) continue;
            std::string at =
                "Beamer at " + cell_text(x, y) + ": its target " + cell_text(c.long1, c.long2);
            if (!inside(s, c.long1, c.long2)) {
                add(out, &seen_outside, PROBLEM_BEAMER_OUTSIDE, x, y, at + " is outside the map");
                continue;
            }
            int32_t target = check_cell(map, c.long1, c.long2).object_id;
            if (s.grid[(size_t)c.long1 * (size_t)s.height + (size_t)c.long2] == WALK_BLOCKED)
                add(out, &seen_blocked, PROBLEM_BEAMER_BLOCKED, x, y,
                    at + " is not walkable (" + object_name(target) + ")");
        }
    }
    add_summary(out, PROBLEM_BEAMER_OUTSIDE, seen_outside);
    add_summary(out, PROBLEM_BEAMER_BLOCKED, seen_blocked);
}

static void check_win_counts(const Map *map, const CheckScan &s, std::vector<LevelProblem> *out) {
    int32_t kills = map->settings.winKillCount, chests = map->settings.winTreasureCount;
    int64_t creatures = s.count[OBJ_WOLF] + s.count[OBJ_KNIGHT] + s.count[OBJ_KNIGHT2];
    if (kills > creatures)
        out->push_back({PROBLEM_KILL_COUNT, -1, -1,
                        "\"kill " + int_to_text(kills) +
                            " creatures\" can never hold: the map has " + int_to_text(creatures) +
                            " creatures"});
    if (chests > s.count[OBJ_TREASURE])
        out->push_back({PROBLEM_TREASURE_COUNT, -1, -1,
                        "\"pick " + int_to_text(chests) +
                            " treasure chest\" can never hold: the map has " +
                            int_to_text(s.count[OBJ_TREASURE]) + " chests"});
}

static void check_signs(const Map *map, const CheckScan &s, std::vector<LevelProblem> *out) {
    if (s.count[OBJ_MSG] == 0) return;
    std::unordered_set<int64_t> with_text;
    for (const CellString &r : map->cell_strings.records)
        if (r.text[0]) with_text.insert((int64_t)r.x * MAP_ARRAY_SIDE + r.y);
    int64_t seen = 0;
    for (int32_t x = 0; x < s.width; x++)
        for (int32_t y = 0; y < s.height; y++)
            if (check_cell(map, x, y).object_id == OBJ_MSG &&
                !with_text.count((int64_t)x * MAP_ARRAY_SIDE + y))
                add(out, &seen, PROBLEM_SIGN_EMPTY, x, y,
                    "MSG at " + cell_text(x, y) + " has no text");
    add_summary(out, PROBLEM_SIGN_EMPTY, seen);
}

static void check_gates(const CheckScan &s, std::vector<LevelProblem> *out) {
    int64_t gates = s.count[OBJ_GATE_WE_LOCKED] + s.count[OBJ_GATE_NS_LOCKED];
    int64_t keys = s.count[OBJ_KEY];
    if (gates <= keys) return;
    out->push_back({PROBLEM_GATES_KEYS, s.first_gate_x, s.first_gate_y,
                    int_to_text(gates) + (gates == 1 ? " locked gate but " : " locked gates but ") +
                        (keys == 0 ? std::string("no key")
                                   : "only " + int_to_text(keys) + (keys == 1 ? " key" : " keys")) +
                        " (first gate at " + cell_text(s.first_gate_x, s.first_gate_y) + ")"});
}

std::vector<LevelProblem> level_check(const Map *map) {
    std::vector<LevelProblem> out;
    if (!map || !map->cells) return out;
    CheckScan s = CheckScan();
    s.width = map->map_width < 0              ? 0
              : map->map_width > MAP_SIZE_MAX ? MAP_SIZE_MAX
                                              : map->map_width;
    s.height = map->map_height < 0              ? 0
               : map->map_height > MAP_SIZE_MAX ? MAP_SIZE_MAX
                                                : map->map_height;
    scan_counts(map, &s);
    scan_grid(map, &s);
    std::vector<LevelProblem> beamers;
    check_beamers(map, s, &beamers); // before the walk changes the grid
    check_start_and_end(map, &s, &out);
    out.insert(out.end(), beamers.begin(), beamers.end());
    check_win_counts(map, s, &out);
    check_signs(map, s, &out);
    check_gates(s, &out);
    return out;
}

// ---- Reports ------------------------------------------------------------------------------------

const char *level_problem_name(LevelProblemKind kind) {
    static const char *const names[PROBLEM_KIND_COUNT] = {
        "no_start",   "no_end",         "end_unreachable", "beamer_outside", "beamer_blocked",
        "kill_count", "treasure_count", "sign_empty",      "gates_keys",
    };
    return kind >= 0 && kind < PROBLEM_KIND_COUNT ? names[kind] : "unknown";
}

std::string level_problems_text(const std::vector<LevelProblem> &problems, size_t max_lines) {
    std::string text;
    size_t shown = problems.size() < max_lines ? problems.size() : max_lines;
    for (size_t i = 0; i < shown; i++) text += "- " + problems[i].text + "\n";
    if (shown < problems.size())
        text += "... and " + int_to_text((int64_t)(problems.size() - shown)) + " more\n";
    return text;
}

// ---- In the editor ------------------------------------------------------------------------------

static std::string level_check_heading(size_t count) {
    return count == 1 ? "The level has 1 problem:\n\n"
                      : "The level has " + int_to_text((int64_t)count) + " problems:\n\n";
}

void level_check_show() {
    std::vector<LevelProblem> problems = level_check(&g_map);
    if (problems.empty()) {
        message_requester(LEVEL_CHECK_TITLE, "No problems found: the level is ready to play.", 0);
        return;
    }
    std::string text =
        level_check_heading(problems.size()) + level_problems_text(problems, LEVEL_CHECK_LINES);
    message_requester(LEVEL_CHECK_TITLE, text.c_str(), REQ_ICON_EXCLAMATION);
}

int level_check_confirm(const char *question) {
    std::vector<LevelProblem> problems = level_check(&g_map);
    if (problems.empty()) return 1;
    std::string text = level_check_heading(problems.size()) +
                       level_problems_text(problems, LEVEL_CHECK_LINES) + "\n" + question;
    return message_requester(LEVEL_CHECK_TITLE, text.c_str(), REQ_YES_NO | REQ_ICON_EXCLAMATION) ==
           REQ_ANSWER_YES;
}
