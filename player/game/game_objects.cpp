// What the level's objects do when the hero (or a creature) meets them: pick-ups, spikes,
// beamers, signs, the end, bombs, chests and locked gates.
#include <cstddef>

#include "player/game/game.h"

// ---- Private helpers ----------------------------------------------------------------------------

static int32_t cell_centre(int32_t cell) {
    return cell * GAME_UNIT + GAME_UNIT / 2;
}

static int32_t index_x(const World *world, int32_t index) {
    return index % world->width;
}

static int32_t index_y(const World *world, int32_t index) {
    return index / world->width;
}

static int32_t extra_long1(const World *world, int32_t index) {
    const CellExtra *e = world_cell_extra(world, index_x(world, index), index_y(world, index));
    return e ? e->long1 : 0;
}

static void cell_change(World *world, int32_t index, CellChangeKind kind, int32_t from) {
    world->changes.push_back({index, world->tick, kind, from});
}

// An event at the middle of cell `index`.
static void cell_event(World *world, GameEventKind kind, int32_t index, int32_t value) {
    world_event(world, kind, -1, cell_centre(index_x(world, index)),
                cell_centre(index_y(world, index)), value);
}

void world_notice(World *world, const std::string &text) {
    world->notice = text;
    world->notice_until = world->tick + GAME_NOTICE_TICKS;
}

// ---- Pick-ups and spikes ------------------------------------------------------------------------

// A lifepack is used up only when it gives something: at full life it waits.
static void lifepack_take(World *world, int32_t index) {
    Entity *hero = &world->entities[0];
    if (hero->life >= GAME_HERO_LIFE) return;
    int32_t add = extra_long1(world, index);
    int32_t life = add >= GAME_HERO_LIFE - hero->life ? GAME_HERO_LIFE : hero->life + add;
    world_event(world, EVENT_LIFE, 0, hero->x, hero->y, life - hero->life);
    hero->life = life;
    world->cells[index] = OBJ_WEED;
}

static void key_take(World *world, int32_t index) {
    world->keys++;
    world->cells[index] = OBJ_WEED;
    cell_event(world, EVENT_KEY, index, world->keys);
}

static void prick_bite(World *world, int32_t index) {
    world->prick_next = world->tick + GAME_PRICK_REPEAT;
    entity_damage(world, 0, extra_long1(world, index));
}

// ---- Beamers ------------------------------------------------------------------------------------

// The target must be inside the map and walkable; the beamer arrived on then holds until the
// hero steps off it, so that two beamers leading to each other do not bounce the hero.
static void beamer_enter(World *world, int32_t index) {
    if (world->beamer_hold == index) return;
    const CellExtra *e = world_cell_extra(world, index_x(world, index), index_y(world, index));
    int32_t tx = e ? e->long1 : -1, ty = e ? e->long2 : -1;
    if (tx < 0 || ty < 0 || tx >= world->width || ty >= world->height ||
        world_cell_blocks(world, tx, ty))
        return world_notice(world, "The beamer leads nowhere");
    Entity *hero = &world->entities[0];
    world_event(world, EVENT_BEAM, 0, hero->x, hero->y, 0);
    hero->x = hero->prev_x = cell_centre(tx); // a jump, not a slide, between ticks
    hero->y = hero->prev_y = cell_centre(ty);
    int32_t target = ty * world->width + tx;
    world->hero_cell = world->beamer_hold = target;
    objects_entered(world, 0, target); // a key or spikes there work as usual
}

// ---- The end ------------------------------------------------------------------------------------

// Entering an end cell before the goals hold says what is still missing.
static void end_enter(World *world) {
    world->reached_end = 1;
    GoalStatus goals[GOAL_KIND_COUNT];
    int32_t n = world_goals(world, goals);
    std::string missing;
    for (int32_t i = 0; i < n; i++)
        if (!goals[i].holds) missing += (missing.empty() ? "" : ", ") + goal_text(&goals[i]);
    if (!missing.empty()) world_notice(world, "Not yet: " + missing);
}

// ---- Bombs --------------------------------------------------------------------------------------

static int bomb_lit(const World *world, int32_t index) {
    for (const LitBomb &b : world->bombs)
        if (b.index == index) return 1;
    return 0;
}

static void bomb_light(World *world, int32_t index) {
    if (bomb_lit(world, index)) return;
    world->bombs.push_back({index, world->tick + GAME_BOMB_FUSE});
    cell_event(world, EVENT_FUSE, index, 0);
}

static int within_blast(int32_t bx, int32_t by, int32_t x, int32_t y) {
    int64_t dx = x - bx, dy = y - by;
    return dx * dx + dy * dy <= (int64_t)GAME_BOMB_REACH * GAME_BOMB_REACH;
}

// Everyone alive within reach: the hero, then the creatures by number.
static std::vector<int32_t> blast_victims(const World *world, int32_t bx, int32_t by) {
    std::vector<int32_t> creatures;
    world_creatures_within(world, bx, by, GAME_BOMB_REACH, &creatures);
    std::vector<int32_t> hit;
    const Entity &hero = world->entities[0];
    if (within_blast(bx, by, hero.x, hero.y)) hit.push_back(0);
    hit.insert(hit.end(), creatures.begin(), creatures.end());
    return hit;
}

// The cells around: wood boxes break, other bombs catch fire.
static void blast_cells(World *world, int32_t x, int32_t y) {
    for (int32_t cy = y - 1; cy <= y + 1; cy++)
        for (int32_t cx = x - 1; cx <= x + 1; cx++) {
            if (cx < 0 || cy < 0 || cx >= world->width || cy >= world->height) continue;
            if (!within_blast(cell_centre(x), cell_centre(y), cell_centre(cx), cell_centre(cy)))
                continue;
            int32_t index = cy * world->width + cx;
            if (world->cells[index] == OBJ_BOMB && (cx != x || cy != y)) bomb_light(world, index);
            if (world->cells[index] != OBJ_WOOD_BOX) continue;
            world->cells[index] = OBJ_WEED;
            cell_change(world, index, CHANGE_BOX_BROKEN, -1);
            cell_event(world, EVENT_BOX_BREAK, index, 0);
        }
}

static void bomb_explode(World *world, int32_t index) {
    int32_t x = index_x(world, index), y = index_y(world, index);
    int32_t damage = extra_long1(world, index);
    world->cells[index] = OBJ_WEED;
    cell_change(world, index, CHANGE_BOMB_GONE, -1);
    cell_event(world, EVENT_EXPLOSION, index, damage);
    // NOTE: the victims are listed before anyone is hurt: a creature that dies leaves the
    // creature index, which would shift the lists being walked.
    for (int32_t i : blast_victims(world, cell_centre(x), cell_centre(y)))
        entity_damage(world, i, damage);
    blast_cells(world, x, y);
}

void bombs_tick(World *world) {
    for (size_t i = 0; i < world->bombs.size();) {
        if (world->bombs[i].explode_tick > world->tick) {
            i++;
            continue;
        }
        int32_t index = world->bombs[i].index;
        world->bombs.erase(world->bombs.begin() + (std::ptrdiff_t)i);
        bomb_explode(world, index); // may light more bombs, at the end of the list
    }
}

// ---- Chests and gates ---------------------------------------------------------------------------

static int chest_opened(const World *world, int32_t index) {
    for (const CellChange &c : world->changes)
        if (c.index == index && c.kind == CHANGE_CHEST_OPENED) return 1;
    return 0;
}

void objects_bumped(World *world, int32_t index, int first) {
    int32_t id = world->cells[index];
    if (id == OBJ_TREASURE && !chest_opened(world, index)) {
        world->treasure++;
        cell_change(world, index, CHANGE_CHEST_OPENED, -1);
        cell_event(world, EVENT_CHEST, index, world->treasure);
    }
    if (id != OBJ_GATE_WE_LOCKED && id != OBJ_GATE_NS_LOCKED) return;
    if (world->keys > 0) {
        world->keys--;
        world->cells[index] = id == OBJ_GATE_WE_LOCKED ? OBJ_GATE_WE : OBJ_GATE_NS;
        cell_change(world, index, CHANGE_GATE_OPENED, -1);
        cell_event(world, EVENT_GATE, index, world->keys);
    } else if (first) {
        world_notice(world, "You need a key");
        cell_event(world, EVENT_LOCKED, index, 0);
    }
}

// "Use" acts on the cell just ahead of the hero, once per press.
static void hero_use(World *world, const GameInput *input) {
    int held = (input->actions & ACTION_USE) != 0;
    int pressed = held && !world->use_held;
    world->use_held = held;
    if (!pressed) return;
    const Entity &hero = world->entities[0];
    int64_t ax = (int64_t)GAME_USE_REACH * game_sin(hero.heading) / GAME_SINE_ONE;
    int64_t ay = -(int64_t)GAME_USE_REACH * game_cos(hero.heading) / GAME_SINE_ONE;
    int32_t x = world_unit_cell(hero.x + (int32_t)ax), y = world_unit_cell(hero.y + (int32_t)ay);
    if (x < 0 || y < 0 || x >= world->width || y >= world->height) return;
    objects_bumped(world, y * world->width + x, 1);
}

// ---- Signs --------------------------------------------------------------------------------------

// The nearest sign with a text within GAME_SIGN_REACH cells; -1 none.
static int32_t sign_in_reach(const World *world, int32_t hx, int32_t hy) {
    int32_t found = -1, best = 0;
    for (int32_t y = hy - GAME_SIGN_REACH; y <= hy + GAME_SIGN_REACH; y++)
        for (int32_t x = hx - GAME_SIGN_REACH; x <= hx + GAME_SIGN_REACH; x++) {
            if (world_cell(world, x, y) != OBJ_MSG) continue;
            const CellExtra *e = world_cell_extra(world, x, y);
            if (!e || e->text < 0 || world->texts[(size_t)e->text].empty()) continue;
            int32_t d = (x - hx) * (x - hx) + (y - hy) * (y - hy);
            if (found < 0 || d < best) found = e->text, best = d;
        }
    return found;
}

// ---- Entering and staying -----------------------------------------------------------------------

void objects_entered(World *world, int32_t entity, int32_t index) {
    if (index < 0 || index >= world->width * world->height) return;
    int32_t id = world->cells[index];
    if (id == OBJ_BOMB) return bomb_light(world, index);
    if (entity != 0) return; // the rest is the hero's
    switch (id) {
    case OBJ_PRICK:
        return prick_bite(world, index);
    case OBJ_LIFEPACK:
        return lifepack_take(world, index);
    case OBJ_KEY:
        return key_take(world, index);
    case OBJ_BEAMER:
        return beamer_enter(world, index);
    case OBJ_END:
        return end_enter(world);
    default:
        return;
    }
}

void objects_hero_tick(World *world, const GameInput *input) {
    const Entity &hero = world->entities[0];
    int32_t x = world_unit_cell(hero.x), y = world_unit_cell(hero.y);
    int32_t index = y * world->width + x;
    if (index != world->hero_cell) {
        world->hero_cell = index;
        if (world->beamer_hold != index) world->beamer_hold = -1; // stepped off
        objects_entered(world, 0, index);
    } else if (world->cells[index] == OBJ_PRICK && world->tick >= world->prick_next) {
        prick_bite(world, index); // staying on spikes
    } else if (world->cells[index] == OBJ_LIFEPACK) {
        lifepack_take(world, index); // hurt while standing on one
    }
    if (world->result == RESULT_PLAYING) hero_use(world, input);
    world->sign = sign_in_reach(world, world_unit_cell(hero.x), world_unit_cell(hero.y));
}
