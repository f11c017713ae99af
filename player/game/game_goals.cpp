// The win conditions of Game Options, and the typed codes.
#include <cctype>
#include <climits>
#include <cstring>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

// The typed codes by CheatCode. Each starts with "mv" so that the walking keys (W, A, S, D, Q,
// E) typed during play never spell one by chance.
static const char *const CHEAT_CODES[CHEAT_COUNT] = {"mvgod", "mvlife", "mvkeys", "mvmap"};

// ---- Goals --------------------------------------------------------------------------------------

static GoalStatus goal_make(GoalKind kind, int32_t done, int32_t need, int possible) {
    GoalStatus g = {};
    g.kind = kind;
    g.done = done;
    g.need = need;
    g.holds = done >= need;
    g.possible = possible;
    return g;
}

// "life N sec" in ticks; a number too large for the tick counter can never be lived through.
static int32_t survive_ticks(int32_t seconds) {
    return seconds > INT32_MAX / GAME_TICKS_PER_SECOND ? INT32_MAX
                                                       : seconds * GAME_TICKS_PER_SECOND;
}

// A count of 0 or less turns its condition off, as the Game Options fields say.
int32_t world_goals(const World *world, GoalStatus out[GOAL_KIND_COUNT]) {
    const GameRules &r = world->rules;
    int32_t n = 0;
    if (r.win_kill_all)
        out[n++] = goal_make(GOAL_KILL_ALL, world->kills, world->creatures_total, 1);
    if (r.win_kill_count > 0)
        out[n++] = goal_make(GOAL_KILL_COUNT, world->kills, r.win_kill_count,
                             r.win_kill_count <= world->creatures_total);
    if (r.win_life_seconds > 0) {
        int32_t need = survive_ticks(r.win_life_seconds);
        // The clock of play stops when the game is won or lost.
        int32_t played = world->result_tick >= 0 ? world->result_tick : world->tick;
        out[n++] = goal_make(GOAL_SURVIVE, played, need, need < INT32_MAX);
    }
    if (r.win_treasure_count > 0)
        out[n++] = goal_make(GOAL_TREASURE, world->treasure, r.win_treasure_count,
                             r.win_treasure_count <= world->chests_total);
    if (r.win_reach_end)
        out[n++] = goal_make(GOAL_REACH_END, world->reached_end, 1, world->end_cells > 0);
    return n;
}

static std::string clock_text(int32_t ticks) {
    int32_t seconds = ticks / GAME_TICKS_PER_SECOND;
    std::string s = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

std::string goal_text(const GoalStatus *g) {
    std::string progress = std::to_string(g->done) + "/" + std::to_string(g->need);
    std::string text;
    switch (g->kind) {
    case GOAL_KILL_ALL:
        text = "Creatures " + progress;
        break;
    case GOAL_KILL_COUNT:
        text = "Kills " + progress;
        break;
    case GOAL_SURVIVE:
        text = clock_text(g->done < g->need ? g->done : g->need) + " / " + clock_text(g->need);
        break;
    case GOAL_TREASURE:
        text = "Chests " + progress;
        break;
    default:
        text = "End";
        break;
    }
    return g->possible ? text : text + " (impossible)";
}

// The tick that completes the conditions wins; the count of played ticks is world->tick, so
// "life N sec" is won on the tick numbered N × 60.
void goals_tick(World *world) {
    if (world->result != RESULT_PLAYING) return;
    GoalStatus goals[GOAL_KIND_COUNT];
    int32_t n = world_goals(world, goals);
    if (n == 0) return; // no goal: the game runs until the hero dies or the player quits
    for (int32_t i = 0; i < n; i++)
        if (!goals[i].holds) return;
    Entity *hero = &world->entities[0];
    world->result = RESULT_WON;
    world->result_tick = world->tick;
    hero->anim = ANIM_WON;
    hero->anim_start = world->tick;
    hero->strike_tick = -1;
    world_event(world, EVENT_WON, 0, hero->x, hero->y, 0);
}

// ---- Cheats -------------------------------------------------------------------------------------

const char *cheat_code_text(int32_t code) {
    return code >= 0 && code < CHEAT_COUNT ? CHEAT_CODES[code] : "";
}

// The code that the typed characters spell from `at` on, in either case; -1 none.
static int32_t code_at(const World *world, int32_t at) {
    for (int32_t code = 0; code < CHEAT_COUNT; code++) {
        const char *text = CHEAT_CODES[code];
        int32_t n = (int32_t)strlen(text), i = 0;
        while (i < n && at + i < GAME_TYPED_KEEP &&
               tolower((unsigned char)world->typed[at + i]) == text[i])
            i++;
        if (i == n) return code;
    }
    return -1;
}

static void cheat_apply(World *world, int32_t code) {
    Entity *hero = &world->entities[0];
    std::string what;
    switch (code) {
    case CHEAT_INVULNERABLE:
        world->invulnerable = !world->invulnerable;
        what = world->invulnerable ? "invulnerable" : "vulnerable again";
        break;
    case CHEAT_FULL_LIFE:
        hero->life = GAME_HERO_LIFE;
        what = "full life";
        break;
    case CHEAT_KEYS:
        world->keys += GAME_CHEAT_KEYS;
        what = std::to_string(GAME_CHEAT_KEYS) + " keys";
        break;
    default:
        world->map_view = !world->map_view;
        what = world->map_view ? "map view" : "map view off";
        break;
    }
    world_notice(world, "Cheat: " + what);
    world_event(world, EVENT_CHEAT, 0, hero->x, hero->y, code);
}

// A completed code takes effect once: the characters up to its end are forgotten. The whole
// memory is searched, since one tick may bring several characters, even two codes.
void cheats_tick(World *world) {
    if (!world->rules.cheats) return;
    int32_t used = 0;
    for (int32_t at = 0; at < GAME_TYPED_KEEP;) {
        int32_t code = code_at(world, at);
        if (code < 0) {
            at++;
            continue;
        }
        cheat_apply(world, code);
        at += (int32_t)strlen(CHEAT_CODES[code]);
        used = at;
    }
    memset(world->typed, 0, (size_t)used);
}
