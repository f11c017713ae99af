// The hero's movement: a circle of GAME_HERO_RADIUS pushed out of every blocking cell and every
// creature it overlaps after a step. Pushing from the nearest point of a cell's square slides the
// hero along walls at any angle and rounds it past corners; a step is always shorter than the
// radius, so the centre never crosses into a cell and nothing can be walked through.
#include <algorithm>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define MOVE_PUSH_ROUNDS 8 // push-outs a step; an inside corner needs two, the rest guards

// ---- Pushing out --------------------------------------------------------------------------------

static int32_t clamp32(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : v > high ? high : v;
}

// (vx, vy) lengthened to at least `length`; each part rounded away from zero, so the result is
// never shorter than asked.
static void stretch(int64_t *vx, int64_t *vy, int64_t length) {
    int64_t d = game_isqrt((uint64_t)(*vx * *vx + *vy * *vy));
    int64_t ax = *vx < 0 ? -*vx : *vx, ay = *vy < 0 ? -*vy : *vy;
    ax = (ax * length + d - 1) / d;
    ay = (ay * length + d - 1) / d;
    *vx = *vx < 0 ? -ax : ax;
    *vy = *vy < 0 ? -ay : ay;
}

// Pushes the circle at (*x, *y) out of cell (cx, cy); 1 when it moved.
static int push_out_of_cell(int32_t *x, int32_t *y, int32_t radius, int32_t cx, int32_t cy) {
    int32_t x0 = cx * GAME_UNIT, y0 = cy * GAME_UNIT;
    int32_t nx = clamp32(*x, x0, x0 + GAME_UNIT), ny = clamp32(*y, y0, y0 + GAME_UNIT);
    int64_t vx = *x - nx, vy = *y - ny;
    if (vx * vx + vy * vy >= (int64_t)radius * radius) return 0;
    if (vx == 0 && vy == 0) {
        // The centre is on the square's edge: leave by the nearest side.
        int32_t left = *x - x0, right = x0 + GAME_UNIT - *x, top = *y - y0,
                bottom = y0 + GAME_UNIT - *y;
        int32_t least = std::min(std::min(left, right), std::min(top, bottom));
        if (least == left)
            *x = x0 - radius;
        else if (least == right)
            *x = x0 + GAME_UNIT + radius;
        else if (least == top)
            *y = y0 - radius;
        else
            *y = y0 + GAME_UNIT + radius;
        return 1;
    }
    stretch(&vx, &vy, radius);
    *x = nx + (int32_t)vx, *y = ny + (int32_t)vy;
    return 1;
}

// Pushes the circle at (*x, *y) away from the point (px, py) to `distance`; 1 when it moved.
static int push_out_of_point(int32_t *x, int32_t *y, int32_t distance, int32_t px, int32_t py) {
    int64_t vx = *x - px, vy = *y - py;
    if (vx * vx + vy * vy >= (int64_t)distance * distance) return 0;
    if (vx == 0 && vy == 0) vy = -1; // exactly on top: step back north, the same on every run
    stretch(&vx, &vy, distance);
    *x = px + (int32_t)vx, *y = py + (int32_t)vy;
    return 1;
}

// How deep a circle at (x, y) reaches into cell (cx, cy): radius − distance to its nearest point.
static int32_t cell_depth(int32_t x, int32_t y, int32_t radius, int32_t cx, int32_t cy) {
    int64_t vx = x - clamp32(x, cx * GAME_UNIT, (cx + 1) * GAME_UNIT);
    int64_t vy = y - clamp32(y, cy * GAME_UNIT, (cy + 1) * GAME_UNIT);
    return radius - (int32_t)game_isqrt((uint64_t)(vx * vx + vy * vy));
}

// The blocking cell the circle reaches deepest into; 0 when it overlaps none.
static int deepest_cell(const World *world, int32_t x, int32_t y, int32_t radius, int32_t *cx,
                        int32_t *cy, int32_t *depth) {
    int found = 0;
    int32_t x0 = world_unit_cell(x - radius), x1 = world_unit_cell(x + radius);
    int32_t y0 = world_unit_cell(y - radius), y1 = world_unit_cell(y + radius);
    for (int32_t j = y0; j <= y1; j++)
        for (int32_t i = x0; i <= x1; i++) {
            if (!world_cell_blocks(world, i, j)) continue;
            int32_t d = cell_depth(x, y, radius, i, j);
            if (d > 0 && (!found || d > *depth)) found = 1, *cx = i, *cy = j, *depth = d;
        }
    return found;
}

// ---- Creatures ----------------------------------------------------------------------------------

// The creature the hero reaches deepest into; 0 when it overlaps none.
static int deepest_creature(const World *world, int32_t x, int32_t y, int32_t *index,
                            int32_t *depth) {
    const int32_t reach = GAME_HERO_RADIUS + GAME_CREATURE_RADIUS;
    int found = 0;
    world_creatures_near(world, x, y, reach, [&](int32_t i) {
        int64_t vx = x - world->entities[i].x, vy = y - world->entities[i].y;
        if (vx * vx + vy * vy >= (int64_t)reach * reach) return; // the common case: no touch
        int32_t d = reach - (int32_t)game_isqrt((uint64_t)(vx * vx + vy * vy));
        if (d > 0 && (!found || d > *depth)) found = 1, *index = i, *depth = d;
    });
    return found;
}

// Pushes the hero out of whatever it reaches deepest into; 1 when it moved. One at a time, the
// deepest first: a wall the hero presses into is then left straight along its face, and the
// corner of the next wall cell along (nearer the seam, but not as deep) no longer touches.
static int push_out_deepest(const World *world, int32_t *x, int32_t *y) {
    int32_t cx = 0, cy = 0, cell_d = 0, creature = 0, creature_d = 0;
    int cell = deepest_cell(world, *x, *y, GAME_HERO_RADIUS, &cx, &cy, &cell_d);
    int other = deepest_creature(world, *x, *y, &creature, &creature_d);
    if (other && (!cell || creature_d > cell_d)) {
        const Entity &e = world->entities[creature];
        return push_out_of_point(x, y, GAME_HERO_RADIUS + GAME_CREATURE_RADIUS, e.x, e.y);
    }
    return cell && push_out_of_cell(x, y, GAME_HERO_RADIUS, cx, cy);
}

// ---- Checks -------------------------------------------------------------------------------------

int world_circle_blocked(const World *world, int32_t x, int32_t y, int32_t radius) {
    int32_t x0 = world_unit_cell(x - radius), x1 = world_unit_cell(x + radius);
    int32_t y0 = world_unit_cell(y - radius), y1 = world_unit_cell(y + radius);
    for (int32_t cy = y0; cy <= y1; cy++)
        for (int32_t cx = x0; cx <= x1; cx++) {
            if (!world_cell_blocks(world, cx, cy)) continue;
            int64_t vx = x - clamp32(x, cx * GAME_UNIT, (cx + 1) * GAME_UNIT);
            int64_t vy = y - clamp32(y, cy * GAME_UNIT, (cy + 1) * GAME_UNIT);
            if (vx * vx + vy * vy < (int64_t)radius * radius) return 1;
        }
    return 0;
}

static int hero_overlaps(const World *world, int32_t x, int32_t y) {
    if (world_circle_blocked(world, x, y, GAME_HERO_RADIUS)) return 1;
    const int64_t reach = GAME_HERO_RADIUS + GAME_CREATURE_RADIUS;
    int hit = 0;
    world_creatures_near(world, x, y, (int32_t)reach, [&](int32_t i) {
        int64_t vx = x - world->entities[i].x, vy = y - world->entities[i].y;
        if (vx * vx + vy * vy < reach * reach) hit = 1;
    });
    return hit;
}

// ---- Walking into things ------------------------------------------------------------------------

// 1 when no living creature's circle reaches into cell (cx, cy).
static int cell_free_of_creatures(const World *world, int32_t cx, int32_t cy) {
    int32_t mx = cx * GAME_UNIT + GAME_UNIT / 2, my = cy * GAME_UNIT + GAME_UNIT / 2;
    int free = 1;
    world_creatures_near(world, mx, my, GAME_UNIT, [&](int32_t i) {
        const Entity &e = world->entities[i];
        if (cell_depth(e.x, e.y, GAME_CREATURE_RADIUS, cx, cy) > 0) free = 0;
    });
    return free;
}

// A wood box slides one cell along (sx, sy) onto plain ground that no creature stands on; it
// never covers another object. 1 when it moved.
static int box_push(World *world, int32_t index, int32_t sx, int32_t sy) {
    int32_t x = index % world->width + sx, y = index / world->width + sy;
    if (world_cell(world, x, y) != OBJ_WEED || !cell_free_of_creatures(world, x, y)) return 0;
    int32_t to = y * world->width + x;
    world->cells[index] = OBJ_WEED;
    world->cells[to] = OBJ_WOOD_BOX;
    world->changes.push_back({to, world->tick, CHANGE_BOX_MOVED, index});
    world_event(world, EVENT_BOX_PUSH, 0, x * GAME_UNIT + GAME_UNIT / 2,
                y * GAME_UNIT + GAME_UNIT / 2, index);
    return 1;
}

// The hero pressed against cell `index` while stepping along (sx, sy). A press goes on while
// the same cell is pressed tick after tick; a new one is a bump. Chests and gates answer the
// bump; a box moves once pressed for GAME_PUSH_TICKS, so that grazing one does not shift it.
static void hero_press(World *world, int32_t index, int32_t sx, int32_t sy) {
    int first = world->press_cell != index || world->press_last != world->tick - 1;
    if (first) world->press_cell = index, world->press_start = world->tick;
    world->press_last = world->tick;
    if (world->cells[index] != OBJ_WOOD_BOX) return objects_bumped(world, index, first);
    if (world->tick - world->press_start + 1 < GAME_PUSH_TICKS) return;
    if (box_push(world, index, sx, sy)) world->press_cell = -1; // the next box waits again
}

// The step (dx, dy) ended at (x, y). When it fell short along its main axis, the hero pressed
// against the cell just beyond its circle on that axis, if that cell blocks: the cell the step
// ran into head-on. Sliding along a wall at a shallow angle presses nothing.
static void hero_pressed(World *world, int32_t dx, int32_t dy, int32_t x, int32_t y) {
    const Entity &hero = world->entities[0];
    int along_x = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int32_t asked = along_x ? dx : dy, moved = along_x ? x - hero.x : y - hero.y;
    if (asked == 0 || (asked > 0 ? moved >= asked : moved <= asked)) return;
    int32_t sign = asked > 0 ? 1 : -1, reach = sign * (GAME_HERO_RADIUS + 1);
    int32_t cx = world_unit_cell(x + (along_x ? reach : 0));
    int32_t cy = world_unit_cell(y + (along_x ? 0 : reach));
    if (cx < 0 || cy < 0 || cx >= world->width || cy >= world->height) return;
    if (!world_cell_blocks(world, cx, cy)) return;
    hero_press(world, cy * world->width + cx, along_x ? sign : 0, along_x ? 0 : sign);
}

// ---- Moving -------------------------------------------------------------------------------------

void hero_move(World *world, int32_t dx, int32_t dy) {
    Entity *hero = &world->entities[0];
    int32_t x = hero->x + dx, y = hero->y + dy;
    for (int round = 0; round < MOVE_PUSH_ROUNDS; round++)
        if (!push_out_deepest(world, &x, &y)) break;
    // NOTE: pushes that fight each other (a creature wedged against a wall) may not settle;
    // then the hero tries each axis alone, and stays put when neither is free.
    if (hero_overlaps(world, x, y)) {
        x = hero->x + dx, y = hero->y;
        if (hero_overlaps(world, x, y)) x = hero->x, y = hero->y + dy;
        if (hero_overlaps(world, x, y)) x = hero->x, y = hero->y;
    }
    hero_pressed(world, dx, dy, x, y); // before the move: it compares with where the hero was
    hero->x = x, hero->y = y;
}
