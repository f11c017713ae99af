// The --report line. Numbers are written from the world's integers, so that the same game gives
// the same text everywhere.
#include "player/client/report.h"

#include <cstdio>

static const char *const RESULT_NAMES[] = {"playing", "won", "lost"};
// The win conditions by GoalKind, as the report names them.
static const char *const GOAL_NAMES[GOAL_KIND_COUNT] = {"kill_all", "kill_count", "survive",
                                                        "treasure", "reach_end"};

// A whole number and up to `digits` decimals, trailing zeros dropped: 90, 5.7, 2.5041.
static std::string decimal(int64_t value, int64_t one, int digits) {
    char text[48];
    int64_t whole = (value < 0 ? -value : value) / one, rest = (value < 0 ? -value : value) % one;
    int64_t scale = 1;
    for (int i = 0; i < digits; i++) scale *= 10;
    int64_t frac = (rest * scale * 2 + one) / (one * 2); // rounded half up
    if (frac == scale) whole++, frac = 0;
    snprintf(text, sizeof text, "%s%lld.%0*lld", value < 0 ? "-" : "", (long long)whole, digits,
             (long long)frac);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

static const char *json_bool(int value) {
    return value ? "true" : "false";
}

static int32_t creatures_left(const World *world) {
    int32_t left = 0;
    for (size_t i = 1; i < world->entities.size(); i++) left += world->entities[i].dead_tick < 0;
    return left;
}

// Each condition that is on: [{"goal": "survive", "done": 600, "need": 1200, "holds": false,
// "possible": true}, ...]; survival counts ticks.
static std::string conditions_json(const World *world) {
    GoalStatus goals[GOAL_KIND_COUNT];
    int32_t count = world_goals(world, goals);
    std::string s = "[";
    for (int32_t i = 0; i < count; i++) {
        const GoalStatus &g = goals[i];
        s += i ? ", " : "";
        s += std::string("{\"goal\": \"") + GOAL_NAMES[g.kind < GOAL_KIND_COUNT ? g.kind : 0] +
             "\", \"done\": " + std::to_string(g.done) + ", \"need\": " + std::to_string(g.need) +
             ", \"holds\": " + json_bool(g.holds) + ", \"possible\": " + json_bool(g.possible) +
             "}";
    }
    return s + "]";
}

std::string world_report_json(const World *world) {
    const Entity &hero = world->entities[0];
    std::string s = "{\"result\": \"";
    s += RESULT_NAMES[world->result <= RESULT_LOST ? world->result : 0];
    s += "\", \"ticks\": " + std::to_string(world->tick);
    s += ", \"life\": " + std::to_string(hero.life);
    s += ", \"cell\": [" + std::to_string(world_unit_cell(hero.x)) + ", " +
         std::to_string(world_unit_cell(hero.y)) + "]";
    s += ", \"heading\": " + decimal(hero.heading, HEADING_DEGREE, 2);
    s += ", \"position\": [" + decimal(hero.x, GAME_UNIT, 4) + ", " +
         decimal(hero.y, GAME_UNIT, 4) + "]";
    s += std::string(", \"no_start_cell\": ") + json_bool(world->no_start_cell);
    s += ", \"keys\": " + std::to_string(world->keys);
    s += ", \"kills\": " + std::to_string(world->kills);
    s += ", \"treasure\": " + std::to_string(world->treasure);
    s += ", \"creatures_left\": " + std::to_string(creatures_left(world));
    int32_t played = world->result_tick >= 0 ? world->result_tick : world->tick; // to the end
    s += ", \"seconds\": " + decimal(played, GAME_TICKS_PER_SECOND, 2);
    s += ", \"conditions\": " + conditions_json(world) + "}";
    return s;
}
