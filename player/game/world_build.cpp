// The world from a level: the compact cell grid, the values of the few cells that use them, the
// creatures as entities, and the hero on its start cell.
#include <algorithm>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

#define NOTICE_TICKS (4 * GAME_TICKS_PER_SECOND) // how long the start notice shows

// Tie order of the most open direction: the first of equals wins.
static const int32_t START_HEADINGS[4] = {HEADING_NORTH, HEADING_EAST, HEADING_SOUTH, HEADING_WEST};
static const int32_t STEP_X[4] = {0, 1, 0, -1};
static const int32_t STEP_Y[4] = {-1, 0, 1, 0};

// ---- Private declarations -----------------------------------------------------------------------

// Where the scan found the hero's possible first cells; -1 none.
struct StartSearch {
    int32_t start;      // index of the first start cell
    int32_t first_free; // index of the first walkable cell without a creature
};

// ---- Cells --------------------------------------------------------------------------------------

static int world_fail(World *world, const std::string &why) {
    world->error = why;
    return 0;
}

int32_t world_unit_cell(int32_t units) {
    return units >= 0 ? units / GAME_UNIT : -((-units + GAME_UNIT - 1) / GAME_UNIT);
}

int32_t world_cell(const World *world, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= world->width || y >= world->height) return OBJ_TREE;
    return world->cells[(size_t)y * world->width + x];
}

int world_cell_blocks(const World *world, int32_t x, int32_t y) {
    return !object_walkable(world_cell(world, x, y));
}

const CellExtra *world_cell_extra(const World *world, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= world->width || y >= world->height) return nullptr;
    int32_t index = y * world->width + x;
    auto it = std::lower_bound(world->extras.begin(), world->extras.end(), index,
                               [](const CellExtra &e, int32_t i) { return e.index < i; });
    return it != world->extras.end() && it->index == index ? &*it : nullptr;
}

// Objects whose long1, long2 or text mean something in the game.
static int object_keeps_values(int32_t id) {
    return id == OBJ_LIFEPACK || id == OBJ_PRICK || id == OBJ_BOMB || id == OBJ_BEAMER ||
           id == OBJ_MSG;
}

// The designer's values where they make no sense (a negative life, attack, Add Life or damage;
// a creature without life) become the catalogue's defaults. A beamer's values are coordinates:
// any of them is kept, and a target outside the map is the beamer's own affair.
static void cell_sanitize(LevelCell *c) {
    int32_t id = c->object_id;
    if (object_is_creature(id)) {
        if (c->long1 <= 0) c->long1 = object_long1_default(id);
        if (c->long2 < 0) c->long2 = object_long2_default(id);
    } else if (id == OBJ_LIFEPACK || id == OBJ_PRICK || id == OBJ_BOMB) {
        if (c->long1 < 0) c->long1 = object_long1_default(id);
    }
}

static int object_creature(int32_t id, EntityKind *kind) {
    *kind = id == OBJ_WOLF ? ENTITY_WOLF : id == OBJ_KNIGHT ? ENTITY_KNIGHT : ENTITY_KNIGHT2;
    return id == OBJ_WOLF || id == OBJ_KNIGHT || id == OBJ_KNIGHT2;
}

// ---- Entities -----------------------------------------------------------------------------------

static Entity entity_at_cell(EntityKind kind, int32_t x, int32_t y, int32_t heading) {
    Entity e = {};
    e.kind = kind;
    e.anim = ANIM_IDLE;
    e.x = e.prev_x = x * GAME_UNIT + GAME_UNIT / 2;
    e.y = e.prev_y = y * GAME_UNIT + GAME_UNIT / 2;
    e.heading = e.prev_heading = e.aim_heading = heading;
    e.home_x = x, e.home_y = y;
    e.strike_tick = e.hurt_tick = e.dead_tick = e.seen_tick = e.goal_cell = -1;
    e.cell = -1; // set with the world's width below
    return e;
}

// Creatures idle for now: each faces one of the four directions and starts its idle animation at
// its own phase, both from the world's generator, so that a crowd does not move in step.
static void creature_add(World *world, EntityKind kind, int32_t x, int32_t y, const LevelCell *c) {
    int32_t heading = (int32_t)game_random_below(world, 4) * HEADING_EAST;
    Entity e = entity_at_cell(kind, x, y, heading);
    e.anim_start = -(int32_t)game_random_below(world, GAME_TICKS_PER_SECOND);
    e.life = c->long1;
    e.attack = c->long2;
    world->entities.push_back(e);
}

// The creature-index block of a position inside the map.
static size_t bucket_of(const World *world, int32_t x, int32_t y) {
    int32_t cx = std::min(std::max(world_unit_cell(x), 0), world->width - 1);
    int32_t cy = std::min(std::max(world_unit_cell(y), 0), world->height - 1);
    return (size_t)(cy / GAME_BUCKET) * world->bucket_cols + cx / GAME_BUCKET;
}

static void buckets_build(World *world) {
    world->bucket_cols = (world->width + GAME_BUCKET - 1) / GAME_BUCKET;
    world->bucket_rows = (world->height + GAME_BUCKET - 1) / GAME_BUCKET;
    world->buckets.assign((size_t)world->bucket_cols * world->bucket_rows, {});
    for (size_t i = 1; i < world->entities.size(); i++) {
        const Entity &e = world->entities[i];
        world->buckets[bucket_of(world, e.x, e.y)].push_back((int32_t)i);
    }
}

void world_creatures_within(const World *world, int32_t x, int32_t y, int32_t reach,
                            std::vector<int32_t> *out) {
    out->clear();
    world_creatures_near(world, x, y, reach, [&](int32_t i) {
        const Entity &e = world->entities[(size_t)i];
        int64_t dx = e.x - x, dy = e.y - y;
        if (e.dead_tick < 0 && dx * dx + dy * dy <= (int64_t)reach * reach) out->push_back(i);
    });
    std::sort(out->begin(), out->end());
}

void world_entity_unfile(World *world, int32_t index) {
    if (index < 1 || index >= (int32_t)world->entities.size()) return;
    const Entity &e = world->entities[(size_t)index];
    std::vector<int32_t> &bucket = world->buckets[bucket_of(world, e.x, e.y)];
    auto it = std::find(bucket.begin(), bucket.end(), index);
    if (it != bucket.end()) bucket.erase(it);
}

void world_event(World *world, GameEventKind kind, int32_t entity, int32_t x, int32_t y,
                 int32_t value) {
    world->events.push_back({kind, entity, x, y, value});
}

void world_entity_place(World *world, int32_t index, int32_t x, int32_t y) {
    if (index < 1 || index >= (int32_t)world->entities.size()) return;
    Entity *e = &world->entities[(size_t)index];
    size_t from = bucket_of(world, e->x, e->y), to = bucket_of(world, x, y);
    e->x = x, e->y = y;
    if (from == to) return;
    std::vector<int32_t> &old = world->buckets[from];
    auto it = std::find(old.begin(), old.end(), index);
    if (it != old.end()) old.erase(it);
    world->buckets[to].push_back(index);
}

// ---- Reading the level --------------------------------------------------------------------------

static int world_read_cell(World *world, const LevelDesc *level, int32_t x, int32_t y,
                           StartSearch *search) {
    LevelCell c = {};
    level->cell(level->context, x, y, &c);
    if (c.object_id < 0 || c.object_id >= OBJECT_ID_COUNT)
        return world_fail(world, "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                     ") holds the unknown object id " +
                                     std::to_string(c.object_id));
    cell_sanitize(&c);
    int32_t index = y * world->width + x;
    EntityKind kind;
    if (object_creature(c.object_id, &kind)) {
        creature_add(world, kind, x, y, &c); // the creature stands on grass
        return 1;
    }
    world->cells[index] = (uint8_t)c.object_id;
    if (object_keeps_values(c.object_id)) world->extras.push_back({index, c.long1, c.long2, -1});
    if (c.object_id == OBJ_START && search->start < 0) search->start = index;
    if (object_walkable(c.object_id) && search->first_free < 0) search->first_free = index;
    return 1;
}

// A sign shows the first text given for its cell.
static void world_attach_texts(World *world, const LevelDesc *level) {
    for (const LevelText &t : level->texts) {
        if (world_cell(world, t.x, t.y) != OBJ_MSG) continue;
        CellExtra *e = (CellExtra *)world_cell_extra(world, t.x, t.y);
        if (!e || e->text >= 0) continue;
        e->text = (int32_t)world->texts.size();
        world->texts.push_back(t.text);
    }
}

// What the goals can count on: creatures, chests and end cells.
static void world_count_goals(World *world) {
    world->creatures_total = (int32_t)world->entities.size() - 1;
    for (uint8_t id : world->cells) {
        world->chests_total += id == OBJ_TREASURE;
        world->end_cells += id == OBJ_END;
    }
}

// ---- The start ----------------------------------------------------------------------------------

// Free cells in a row from (x, y) along direction d, up to GAME_START_REACH.
static int32_t start_openness(const World *world, int32_t x, int32_t y, int d) {
    int32_t n = 0;
    while (n < GAME_START_REACH &&
           !world_cell_blocks(world, x + STEP_X[d] * (n + 1), y + STEP_Y[d] * (n + 1)))
        n++;
    return n;
}

static int32_t start_heading(const World *world, int32_t x, int32_t y) {
    int best = 0;
    int32_t best_open = -1;
    for (int d = 0; d < 4; d++) {
        int32_t open = start_openness(world, x, y, d);
        if (open > best_open) best = d, best_open = open;
    }
    return START_HEADINGS[best];
}

// 1 when the hero may start on cell (x, y): inside, walkable and without a creature.
static int start_allowed(const World *world, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= world->width || y >= world->height) return 0;
    if (world_cell_blocks(world, x, y)) return 0;
    for (size_t i = 1; i < world->entities.size(); i++)
        if (world->entities[i].home_x == x && world->entities[i].home_y == y) return 0;
    return 1;
}

// A start given from outside (the editor's test play from a chosen cell) wins when the hero can
// stand there; else the level's start cell, else its first free cell, each said on the HUD.
static void world_place_hero(World *world, const LevelDesc *level, const StartSearch *search) {
    int given = level->start_given && start_allowed(world, level->start_x, level->start_y);
    int32_t index = given                ? level->start_y * world->width + level->start_x
                    : search->start >= 0 ? search->start
                                         : search->first_free;
    int32_t x = index % world->width, y = index / world->width;
    world->start_x = x, world->start_y = y;
    Entity hero = entity_at_cell(ENTITY_HERO, x, y, start_heading(world, x, y));
    hero.life = GAME_HERO_LIFE;
    world->entities[0] = hero;
    world->hero_cell = index;
    world->no_start_cell = search->start < 0;
    std::string where = search->start >= 0 ? std::string("the start cell")
                                           : std::to_string(x) + ", " + std::to_string(y);
    std::string notice;
    if (level->start_given && !given)
        notice = "Cannot start at " + std::to_string(level->start_x) + ", " +
                 std::to_string(level->start_y) + ": starting at " + where;
    else if (!given && search->start < 0)
        notice = "No start cell: starting at " + where;
    world->notice = notice;
    world->notice_until = notice.empty() ? 0 : NOTICE_TICKS;
}

int world_build(World *world, const LevelDesc *level, uint64_t seed) {
    *world = World();
    if (level->width < 1 || level->height < 1 || level->width > GAME_MAP_SIDE_MAX ||
        level->height > GAME_MAP_SIDE_MAX)
        return world_fail(world, "the level's size " + std::to_string(level->width) + " x " +
                                     std::to_string(level->height) + " is outside 1..2048");
    if (!level->cell) return world_fail(world, "the level has no cells");
    world->width = level->width, world->height = level->height;
    world->cells.assign((size_t)world->width * world->height, OBJ_WEED);
    world->rng = seed;
    world->rules = level->rules;
    world->result_tick = world->beamer_hold = world->sign = world->press_cell = -1;
    world->press_start = world->press_last = -1;
    world->entities.push_back(Entity()); // the hero's place, filled once the start is known
    StartSearch search = {-1, -1};
    for (int32_t y = 0; y < world->height; y++)
        for (int32_t x = 0; x < world->width; x++)
            if (!world_read_cell(world, level, x, y, &search)) return 0;
    if (search.start < 0 && search.first_free < 0)
        return world_fail(world, "the level has no cell the hero can stand on");
    world_attach_texts(world, level);
    world_place_hero(world, level, &search);
    buckets_build(world);
    world_count_goals(world);
    for (Entity &e : world->entities)
        e.cell = world_unit_cell(e.y) * world->width + world_unit_cell(e.x);
    return 1;
}
