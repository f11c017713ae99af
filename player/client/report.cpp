// The --report line. Numbers are written from the world's integers, so that the same game gives
// the same text everywhere.
#include "player/client/report.h"

#include <cstdio>

static const char *const RESULT_NAMES[] = {"playing", "won", "lost"};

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
    s += std::string(", \"no_start_cell\": ") + (world->no_start_cell ? "true" : "false") + "}";
    return s;
}
