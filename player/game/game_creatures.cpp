// The creatures' minds: idling near home, noticing the hero, chasing along the grid, striking,
// going home. Only creatures within CREATURE_AWAKE cells of the hero think; they are found through
// the creature index, so the far ones cost nothing. Chasers share one field of ways to the hero,
// built again only when the hero enters another cell or the cells round it change; a creature
// going home searches its own way, a few such searches a tick.
#include <algorithm>
#include <cstdlib>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define CROWD_RADIUS (CREATURE_AWAKE + 2) // cells round the hero whose creatures can be bumped into
#define FIELD_RADIUS (CREATURE_AWAKE + 2) // cells round the hero the chasers' ways are sought in
#define HEADING_HALF (HEADING_FULL / 2)

// ---- Module state -------------------------------------------------------------------------------

// What one call of creatures_tick works with, rebuilt from the world at every call; only the field
// is kept from call to call, and only while its window and the cells in it stay the same, so
// nothing carries from one tick (or one world) to the next that the world does not hold itself.
struct CreatureCrowd {
    int32_t x0, y0, side;       // the crowd window: top-left cell and side, round the hero
    std::vector<int32_t> head;  // window cell: the first creature whose centre is in it, -1 none
    std::vector<int32_t> next;  // by entity: the next creature in the same window cell, -1 none
    std::vector<int32_t> at;    // by entity: x, y of a filed creature, read closely packed
    std::vector<int32_t> near;  // x, y of the creatures round the one moving now
    std::vector<int32_t> awake; // creatures that think this tick, in entity order
    std::vector<uint8_t> mark;  // by entity: 1 when awake, to put them in order
    PathField field;            // the ways to the hero's cell, kept while still right
    int field_ready;            // 1 once `field` was built this tick
    int32_t plans;              // searches for a way home made this tick
};

static CreatureCrowd g_crowd;

// ---- Numbers ------------------------------------------------------------------------------------

static int64_t square(int64_t v) {
    return v * v;
}

static int64_t distance2(const Entity *a, const Entity *b) {
    return square(a->x - b->x) + square(a->y - b->y);
}

static int32_t cell_centre(int32_t cell) {
    return cell * GAME_UNIT + GAME_UNIT / 2;
}

// The smallest heading 0..90° whose sine reaches part / whole (part <= whole).
static int32_t heading_asin(int64_t part, int64_t whole) {
    int64_t sine = (part << 30) / whole;
    int32_t lo = 0, hi = HEADING_EAST;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (game_sin(mid) >= sine)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The compass heading of the direction (dx, dy); north for no direction. The smaller part goes
// through the arcsine, where the sine table is steep enough to be exact.
static int32_t heading_toward(int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) return HEADING_NORTH;
    int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int64_t length = game_isqrt((uint64_t)(ax * ax + ay * ay));
    if (length < std::max(ax, ay)) length = std::max(ax, ay);
    int32_t a = ax <= ay ? heading_asin(ax, length) : HEADING_EAST - heading_asin(ay, length);
    if (dx >= 0) return dy < 0 ? a : HEADING_SOUTH - a;
    return dy >= 0 ? HEADING_SOUTH + a : heading_wrap(HEADING_FULL - a);
}

// The turn from `from` to `to` the short way round, −180°..180°.
static int32_t heading_diff(int32_t from, int32_t to) {
    int32_t d = heading_wrap(to - from);
    return d > HEADING_HALF ? d - HEADING_FULL : d;
}

static void turn_toward(Entity *e, int32_t heading) {
    int32_t d = heading_diff(e->heading, heading);
    d = std::max(-CREATURE_TURN_SPEED, std::min(CREATURE_TURN_SPEED, d));
    e->heading = heading_wrap(e->heading + d);
}

// Neither touches the dead (a bomb a creature walked onto may have killed it mid-step).
// Turns toward the direction (vx, vy) of length `length`; one already facing it within a degree
// is left as it is, which spares most movers the arcsine.
static void face_direction(Entity *e, int64_t vx, int64_t vy, int64_t length) {
    int64_t s = game_sin(e->heading), c = game_cos(e->heading);
    int64_t along = vx * s - vy * c, across = vx * c + vy * s; // × GAME_SINE_ONE
    if (along > 0 && std::abs(across) <= length * game_sin(HEADING_DEGREE)) return;
    turn_toward(e, heading_toward(vx, vy));
}

static void set_anim(const World *world, Entity *e, EntityAnim anim) {
    if (e->anim == anim || e->dead_tick >= 0) return;
    e->anim = anim;
    e->anim_start = world->tick;
}

static void set_state(const World *world, Entity *e, CreatureState state) {
    if (e->state == state || e->dead_tick >= 0) return;
    e->state = state;
    e->state_tick = world->tick;
}

static const CreatureTuning *tuning(const Entity *e) {
    return &CREATURE_TUNING[e->kind];
}

// ---- The crowd ----------------------------------------------------------------------------------

// Window cell of map cell (x, y), -1 outside.
static int32_t crowd_cell(int32_t x, int32_t y) {
    int32_t i = x - g_crowd.x0, j = y - g_crowd.y0;
    if (i < 0 || j < 0 || i >= g_crowd.side || j >= g_crowd.side) return -1;
    return j * g_crowd.side + i;
}

// Files a living creature by the cell of its centre; the dead are never filed.
static void crowd_insert(const World *world, int32_t index) {
    const Entity &e = world->entities[(size_t)index];
    int32_t k = crowd_cell(world_unit_cell(e.x), world_unit_cell(e.y));
    if (k < 0 || e.dead_tick >= 0) return;
    g_crowd.next[(size_t)index] = g_crowd.head[(size_t)k];
    g_crowd.head[(size_t)k] = index;
    g_crowd.at[2 * (size_t)index] = e.x;
    g_crowd.at[2 * (size_t)index + 1] = e.y;
}

static void crowd_remove(const World *world, int32_t index) {
    const Entity &e = world->entities[(size_t)index];
    int32_t k = crowd_cell(world_unit_cell(e.x), world_unit_cell(e.y));
    if (k < 0) return;
    for (int32_t *link = &g_crowd.head[(size_t)k]; *link >= 0; link = &g_crowd.next[(size_t)*link])
        if (*link == index) {
            *link = g_crowd.next[(size_t)index];
            return;
        }
}

// Lower numbers move first, whatever order the index holds them in: marks by entity number, read
// back in order, cost less than sorting a crowd every tick.
static void awake_in_order() {
    if (g_crowd.awake.empty()) return;
    g_crowd.mark.assign(g_crowd.next.size(), 0);
    int32_t lo = g_crowd.awake[0], hi = lo;
    for (int32_t i : g_crowd.awake) {
        g_crowd.mark[(size_t)i] = 1;
        lo = std::min(lo, i), hi = std::max(hi, i);
    }
    g_crowd.awake.clear();
    for (int32_t i = lo; i <= hi; i++)
        if (g_crowd.mark[(size_t)i]) g_crowd.awake.push_back(i);
}

// Files every creature of the window by its cell, and lists those near enough to think, by
// visiting only the blocks of the creature index that meet the window.
static void crowd_build(const World *world) {
    const Entity &hero = world->entities[0];
    int32_t hx = world_unit_cell(hero.x), hy = world_unit_cell(hero.y);
    g_crowd.side = 2 * CROWD_RADIUS + 1;
    g_crowd.x0 = hx - CROWD_RADIUS, g_crowd.y0 = hy - CROWD_RADIUS;
    g_crowd.head.assign((size_t)g_crowd.side * g_crowd.side, -1);
    g_crowd.next.assign(world->entities.size(), -1);
    g_crowd.at.resize(2 * world->entities.size());
    g_crowd.awake.clear();
    int32_t bx0 = std::max(0, g_crowd.x0 / GAME_BUCKET),
            by0 = std::max(0, g_crowd.y0 / GAME_BUCKET);
    int32_t bx1 = std::min(world->bucket_cols - 1, (g_crowd.x0 + g_crowd.side - 1) / GAME_BUCKET);
    int32_t by1 = std::min(world->bucket_rows - 1, (g_crowd.y0 + g_crowd.side - 1) / GAME_BUCKET);
    for (int32_t by = by0; by <= by1; by++)
        for (int32_t bx = bx0; bx <= bx1; bx++)
            for (int32_t i : world->buckets[(size_t)by * world->bucket_cols + bx]) {
                const Entity &e = world->entities[(size_t)i];
                if (e.dead_tick >= 0) continue;
                crowd_insert(world, i);
                int32_t cx = world_unit_cell(e.x), cy = world_unit_cell(e.y);
                if (std::abs(cx - hx) <= CREATURE_AWAKE && std::abs(cy - hy) <= CREATURE_AWAKE)
                    g_crowd.awake.push_back(i);
            }
    awake_in_order();
}

// ---- Moving -------------------------------------------------------------------------------------

// Gathers the creatures whose centres lie in the cells round creature `index`: the only ones it
// can bump into with a step shorter than a tenth of a cell.
static void crowd_gather(const World *world, int32_t index) {
    const Entity &e = world->entities[(size_t)index];
    int32_t cx = world_unit_cell(e.x), cy = world_unit_cell(e.y);
    g_crowd.near.clear();
    for (int32_t j = cy - 1; j <= cy + 1; j++)
        for (int32_t i = cx - 1; i <= cx + 1; i++) {
            int32_t k = crowd_cell(i, j);
            for (int32_t o = k < 0 ? -1 : g_crowd.head[(size_t)k]; o >= 0;
                 o = g_crowd.next[(size_t)o])
                if (o != index) {
                    g_crowd.near.push_back(g_crowd.at[2 * (size_t)o]);
                    g_crowd.near.push_back(g_crowd.at[2 * (size_t)o + 1]);
                }
        }
}

// 1 when the creature whose neighbours were gathered could stand at (x, y): clear of the hero,
// of those neighbours and of blocking cells.
static int creature_fits(const World *world, int32_t x, int32_t y) {
    const Entity &hero = world->entities[0];
    if (square(x - hero.x) + square(y - hero.y) < square(GAME_HERO_RADIUS + GAME_CREATURE_RADIUS))
        return 0;
    const std::vector<int32_t> &near = g_crowd.near;
    for (size_t k = 0; k < near.size(); k += 2)
        if (square(x - near[k]) + square(y - near[k + 1]) < square(2 * GAME_CREATURE_RADIUS))
            return 0;
    // Last, since in a jam others block first. A circle inside one cell meets only that cell.
    const int32_t r = GAME_CREATURE_RADIUS;
    if (world_unit_cell(x - r) == world_unit_cell(x + r) &&
        world_unit_cell(y - r) == world_unit_cell(y + r))
        return !world_cell_blocks(world, world_unit_cell(x), world_unit_cell(y));
    return !world_circle_blocked(world, x, y, r);
}

// Puts creature `index` at (x, y); entering another cell tells the objects there.
static void creature_place(World *world, int32_t index, int32_t x, int32_t y) {
    crowd_remove(world, index);
    world_entity_place(world, index, x, y);
    crowd_insert(world, index);
    Entity *e = &world->entities[(size_t)index];
    int32_t cell = world_unit_cell(y) * world->width + world_unit_cell(x);
    if (cell == e->cell) return;
    e->cell = cell;
    objects_entered(world, index, cell);
    if (world->entities[(size_t)index].dead_tick >= 0) crowd_remove(world, index); // a bomb
}

// Moves by (dx, dy), or along the larger then the smaller part alone when the whole step is
// blocked, so that a creature slides along walls and round others. 1 when it moved.
static int creature_step(World *world, int32_t index, int32_t dx, int32_t dy) {
    const Entity *e = &world->entities[(size_t)index];
    crowd_gather(world, index);
    int32_t tries[3][2] = {{dx, dy}, {dx, 0}, {0, dy}};
    if (std::abs(dy) > std::abs(dx))
        tries[1][0] = 0, tries[1][1] = dy, tries[2][0] = dx, tries[2][1] = 0;
    for (const auto &t : tries) {
        if (t[0] == 0 && t[1] == 0) continue;
        int32_t x = e->x + t[0], y = e->y + t[1];
        if (!creature_fits(world, x, y)) continue;
        creature_place(world, index, x, y);
        return 1;
    }
    return 0;
}

// Walks toward (tx, ty) at `speed`, turning that way; 1 when it moved.
static int creature_steer(World *world, int32_t index, int32_t tx, int32_t ty, int32_t speed) {
    Entity *e = &world->entities[(size_t)index];
    int64_t vx = (int64_t)tx - e->x, vy = (int64_t)ty - e->y;
    int64_t length = game_isqrt((uint64_t)(vx * vx + vy * vy));
    if (length == 0) return 0;
    int64_t dx = length > speed ? vx * speed / length : vx;
    int64_t dy = length > speed ? vy * speed / length : vy;
    if (!creature_step(world, index, (int32_t)dx, (int32_t)dy)) return 0;
    face_direction(&world->entities[(size_t)index], vx, vy, length);
    return 1;
}

// ---- Seeing -------------------------------------------------------------------------------------

static int creature_sees_hero(const World *world, const Entity *e) {
    const Entity *hero = &world->entities[0];
    if (distance2(e, hero) > square((int64_t)CREATURE_SIGHT * GAME_UNIT)) return 0;
    return path_clear(world, world_unit_cell(e->x), world_unit_cell(e->y), world_unit_cell(hero->x),
                      world_unit_cell(hero->y));
}

static void creature_notice(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    set_state(world, e, CREATURE_CHASE);
    e->seen_tick = world->tick;
    e->goal_cell = -1;
    world_event(world, EVENT_NOTICE, index, e->x, e->y, 0);
}

static void creature_rest(World *world, Entity *e) {
    set_state(world, e, CREATURE_IDLE);
    set_anim(world, e, ANIM_IDLE);
    e->goal_cell = -1;
    e->aim_heading = e->heading;
    e->plan_tick =
        world->tick + CREATURE_IDLE_WAIT + (int32_t)game_random_below(world, CREATURE_IDLE_SPREAD);
}

// Sight starts a chase, keeps one going, and its loss for long enough sends the creature home.
static void creature_look(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    int sees = creature_sees_hero(world, e);
    if (e->state == CREATURE_IDLE || e->state == CREATURE_RETURN) {
        if (sees) creature_notice(world, index);
    } else if (sees) {
        e->seen_tick = world->tick;
    } else if (world->tick - e->seen_tick > CREATURE_GIVE_UP) {
        set_state(world, e, CREATURE_RETURN);
        e->goal_cell = -1;
        e->plan_tick = world->tick;
    }
}

// ---- Fighting -----------------------------------------------------------------------------------

// A blow under way: its damage lands part way through if the hero is still in reach. 1 while
// the blow holds the creature.
static int creature_blow(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    if (e->strike_tick < 0) return 0;
    const Entity *hero = &world->entities[0];
    turn_toward(e, heading_toward((int64_t)hero->x - e->x, (int64_t)hero->y - e->y));
    int32_t t = world->tick - e->strike_tick;
    if (t == tuning(e)->blow_lands &&
        distance2(e, hero) <= square(CREATURE_REACH + CREATURE_BLOW_SLACK))
        entity_damage(world, 0, e->attack / CREATURE_DAMAGE_PART);
    if (t < tuning(e)->blow_ticks) return 1;
    e->strike_tick = -1;
    return 0;
}

// In reach: face the hero and strike when the last blow is far enough back.
static void creature_fight(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    const Entity *hero = &world->entities[0];
    if (e->state != CREATURE_ATTACK) // just arrived: a moment to see the blow coming
        e->next_strike = std::max(e->next_strike, world->tick + CREATURE_FIRST_BLOW);
    set_state(world, e, CREATURE_ATTACK);
    e->goal_cell = -1;
    int32_t want = heading_toward((int64_t)hero->x - e->x, (int64_t)hero->y - e->y);
    turn_toward(e, want);
    int facing = std::abs(heading_diff(e->heading, want)) <= CREATURE_FACE_BLOW;
    if (world->tick < e->next_strike || !facing) return set_anim(world, e, ANIM_IDLE);
    e->strike_tick = world->tick;
    e->next_strike = world->tick + tuning(e)->blow_every;
    e->anim = ANIM_ATTACK; // a new blow restarts the animation even straight after another
    e->anim_start = world->tick;
    world_event(world, EVENT_STRIKE, index, e->x, e->y, 0);
}

// A creature hurt a moment ago stands flinching (the hit animation plays); a blow from the hero
// nearby tells it where the hero is. 1 while it flinches.
static int creature_flinch(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    if (e->hurt_tick < 0 || world->tick - e->hurt_tick >= CREATURE_FLINCH) return 0;
    int near = distance2(e, &world->entities[0]) <= square((int64_t)CREATURE_SIGHT * GAME_UNIT);
    if (near && (e->state == CREATURE_IDLE || e->state == CREATURE_RETURN))
        creature_notice(world, index);
    if (e->state == CREATURE_CHASE || e->state == CREATURE_ATTACK) e->seen_tick = world->tick;
    return 1;
}

// ---- Chasing ------------------------------------------------------------------------------------

// A chaser and the world it looks at, for the cost of crowded cells.
struct ChaserView {
    const World *world;
    int32_t index; // the chaser
};

// Cells where another creature stands cost a chaser more, so that chasers spread round the hero
// instead of queueing for one cell.
static int32_t crowded_extra(const void *context, int32_t x, int32_t y) {
    const ChaserView *view = (const ChaserView *)context;
    int32_t k = crowd_cell(x, y);
    for (int32_t o = k < 0 ? -1 : g_crowd.head[(size_t)k]; o >= 0; o = g_crowd.next[(size_t)o])
        if (o != view->index) return PATH_CROWDED;
    return 0;
}

static const PathField *chase_field(const World *world) {
    if (!g_crowd.field_ready) {
        const Entity &hero = world->entities[0];
        path_field_build(world, world_unit_cell(hero.x), world_unit_cell(hero.y), FIELD_RADIUS,
                         &g_crowd.field);
        g_crowd.field_ready = 1;
    }
    return &g_crowd.field;
}

// Where a chaser heads now: straight at the hero from the next cell, else the middle of the next
// cell on the way, chosen again on entering it and every CREATURE_REPLAN ticks. 0: nowhere.
static int chase_target(World *world, int32_t index, int32_t *tx, int32_t *ty) {
    Entity *e = &world->entities[(size_t)index];
    const Entity &hero = world->entities[0];
    int32_t cx = world_unit_cell(e->x), cy = world_unit_cell(e->y);
    int32_t hx = world_unit_cell(hero.x), hy = world_unit_cell(hero.y);
    if (std::abs(hx - cx) <= 1 && std::abs(hy - cy) <= 1 && path_clear(world, cx, cy, hx, hy)) {
        *tx = hero.x, *ty = hero.y;
        return 1;
    }
    int32_t gx = e->goal_cell % world->width, gy = e->goal_cell / world->width;
    if (e->goal_cell < 0 || e->goal_cell == e->cell || world->tick >= e->plan_tick ||
        std::abs(gx - cx) > 1 || std::abs(gy - cy) > 1) {
        ChaserView view = {world, index};
        e->goal_cell = path_field_next(world, chase_field(world), cx, cy, crowded_extra, &view);
        e->plan_tick = world->tick + CREATURE_REPLAN;
    }
    if (e->goal_cell < 0) return 0;
    *tx = cell_centre(e->goal_cell % world->width), *ty = cell_centre(e->goal_cell / world->width);
    return 1;
}

// In reach of a blow: near enough, and not across the corner of two blocks between them.
static int creature_in_reach(const World *world, const Entity *e) {
    const Entity *hero = &world->entities[0];
    return distance2(e, hero) <= square(CREATURE_REACH) &&
           path_clear(world, world_unit_cell(e->x), world_unit_cell(e->y), world_unit_cell(hero->x),
                      world_unit_cell(hero->y));
}

static void creature_chase(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    if (creature_in_reach(world, e)) return creature_fight(world, index);
    set_state(world, e, CREATURE_CHASE);
    // One that could not move last tick tries again only now and then: a jam costs little.
    if (e->anim == ANIM_IDLE && (world->tick + index) % CREATURE_JAM_RETRY != 0) return;
    int32_t tx, ty;
    int moved = chase_target(world, index, &tx, &ty) &&
                creature_steer(world, index, tx, ty, tuning(e)->chase_speed);
    e = &world->entities[(size_t)index];
    set_anim(world, e, moved ? ANIM_RUN : ANIM_IDLE);
    if (!moved) e->plan_tick = world->tick; // blocked: perhaps another way is free next time
}

// ---- Going home ---------------------------------------------------------------------------------

// Along its own search's way, a few searches a tick for the whole crowd; home at last, it rests.
static void creature_go_home(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    int32_t home = e->home_y * world->width + e->home_x;
    int32_t tx = cell_centre(e->home_x), ty = cell_centre(e->home_y);
    if (e->cell != home &&
        (e->goal_cell < 0 || e->goal_cell == e->cell || world->tick >= e->plan_tick)) {
        if (g_crowd.plans >= PATH_PLANS_A_TICK) return set_anim(world, e, ANIM_IDLE);
        g_crowd.plans++;
        e->goal_cell = path_next_cell(world, e->cell, home);
        e->plan_tick = world->tick + CREATURE_REPLAN;
        if (e->goal_cell < 0) return creature_rest(world, e); // no way: it idles where it is
    }
    if (e->cell != home) {
        tx = cell_centre(e->goal_cell % world->width);
        ty = cell_centre(e->goal_cell / world->width);
    }
    int moved = creature_steer(world, index, tx, ty, tuning(e)->walk_speed);
    e = &world->entities[(size_t)index];
    set_anim(world, e, moved ? ANIM_WALK : ANIM_IDLE);
    // At home: in the middle of its cell, or as near as others standing there let it come.
    if (e->cell == home && ((e->x == tx && e->y == ty) || !moved)) creature_rest(world, e);
}

// ---- Idling -------------------------------------------------------------------------------------

// 1 when the straight stroll from (x0, y0) to (x1, y1) is clear and steps on no spikes or bombs.
static int stroll_safe(const World *world, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!path_clear(world, x0, y0, x1, y1)) return 0;
    for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); y++)
        for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); x++) {
            int32_t id = world_cell(world, x, y);
            if (id == OBJ_PRICK || id == OBJ_BOMB) return 0;
        }
    return 1;
}

// Now and then an idle creature turns to look elsewhere, strolls to a cell near home, or waits
// on. A fresh creature first only waits, so that a crowd does not start in step.
static void idle_choose(World *world, Entity *e) {
    int first = e->plan_tick == 0;
    e->plan_tick =
        world->tick + CREATURE_IDLE_WAIT + (int32_t)game_random_below(world, CREATURE_IDLE_SPREAD);
    if (first) return;
    uint32_t choice = game_random_below(world, 3);
    if (choice == 0) e->aim_heading = (int32_t)game_random_below(world, 8) * 45 * HEADING_DEGREE;
    if (choice != 1) return;
    int32_t x =
        e->home_x + (int32_t)game_random_below(world, 2 * CREATURE_WANDER + 1) - CREATURE_WANDER;
    int32_t y =
        e->home_y + (int32_t)game_random_below(world, 2 * CREATURE_WANDER + 1) - CREATURE_WANDER;
    int32_t cx = world_unit_cell(e->x), cy = world_unit_cell(e->y);
    if ((x == cx && y == cy) || world_cell_blocks(world, x, y) || !stroll_safe(world, cx, cy, x, y))
        return;
    e->goal_cell = y * world->width + x;
    e->plan_tick = world->tick + CREATURE_WANDER_MAX;
}

static void creature_idle(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    if (e->goal_cell < 0) {
        turn_toward(e, e->aim_heading);
        set_anim(world, e, ANIM_IDLE);
        if (world->tick >= e->plan_tick) idle_choose(world, e);
        return;
    }
    int32_t tx = cell_centre(e->goal_cell % world->width),
            ty = cell_centre(e->goal_cell / world->width);
    int moved = creature_steer(world, index, tx, ty, tuning(e)->walk_speed);
    e = &world->entities[(size_t)index];
    set_anim(world, e, moved ? ANIM_WALK : ANIM_IDLE);
    if ((e->x == tx && e->y == ty) || !moved || world->tick >= e->plan_tick)
        creature_rest(world, e); // there, stuck, or too long on the way
}

// ---- The tick -----------------------------------------------------------------------------------

static void creature_think(World *world, int32_t index) {
    Entity *e = &world->entities[(size_t)index];
    if (e->state == CREATURE_DEAD || e->dead_tick >= 0) return;
    if (creature_blow(world, index)) return;   // a blow under way holds it
    if (creature_flinch(world, index)) return; // so does being hurt
    creature_look(world, index);               // notice, keep sight, or give up
    switch (world->entities[(size_t)index].state) {
    case CREATURE_IDLE:
        return creature_idle(world, index);
    case CREATURE_CHASE:
    case CREATURE_ATTACK:
        return creature_chase(world, index);
    case CREATURE_RETURN:
        return creature_go_home(world, index);
    case CREATURE_DEAD:
        return;
    }
}

void creatures_tick(World *world) {
    if (world->entities.size() < 2 || world->buckets.empty()) return;
    crowd_build(world);
    g_crowd.field_ready = 0;
    g_crowd.plans = 0;
    for (int32_t index : g_crowd.awake) creature_think(world, index);
}
