// The world's state as bytes, field by field in a fixed order and byte order, so that two games
// can be compared whatever the padding of the records.
#include "player/game/game.h"

// ---- Writers ------------------------------------------------------------------------------------

static void put32(std::vector<uint8_t> *out, uint32_t v) {
    // Lowest byte first, whatever the machine's byte order: 0x01020304 gives 04 03 02 01, and -1
    // cast to uint32_t gives FF FF FF FF.
    for (int i = 0; i < 4; i++) out->push_back((uint8_t)(v >> (8 * i)));
}

// The length goes before the bytes, so neighbouring texts cannot run together: "ab" then "c"
// differs from "a" then "bc".
static void put_text(std::vector<uint8_t> *out, const std::string &text) {
    put32(out, (uint32_t)text.size());
    out->insert(out->end(), text.begin(), text.end());
}

static void put_entity(std::vector<uint8_t> *out, const Entity &e) {
    // Only the fields named here enter the bytes, in this order; a field added to Entity but not
    // listed here makes no difference when two games are compared.
    const int32_t fields[] = {
        e.kind,      e.anim,      e.anim_start,   e.x,           e.y,           e.heading,
        e.prev_x,    e.prev_y,    e.prev_heading, e.home_x,      e.home_y,      e.life,
        e.attack,    e.state,     e.state_tick,   e.strike_tick, e.next_strike, e.hurt_tick,
        e.dead_tick, e.seen_tick, e.cell,         e.goal_cell,   e.plan_tick,   e.aim_heading};
    for (int32_t f : fields) put32(out, (uint32_t)f);
}

// ---- State --------------------------------------------------------------------------------------

void world_state_bytes(const World *world, std::vector<uint8_t> *out) {
    // The buffer is replaced, not appended to.
    out->clear();
    put32(out, (uint32_t)world->width);
    put32(out, (uint32_t)world->height);
    // One byte per cell in row order, with no count, since the width and height just written give
    // it.
    out->insert(out->end(), world->cells.begin(), world->cells.end());
    // Each list is preceded by its size, so lists of different lengths never yield the same bytes.
    put32(out, (uint32_t)world->extras.size());
    for (const CellExtra &e : world->extras)
        for (int32_t f : {e.index, e.long1, e.long2, e.text}) put32(out, (uint32_t)f);
    put32(out, (uint32_t)world->texts.size());
    for (const std::string &t : world->texts) put_text(out, t);
    put32(out, (uint32_t)world->entities.size());
    for (const Entity &e : world->entities) put_entity(out, e);
    // The order of indices inside each bucket is kept, so the same creatures filed in another
    // order compare as different.
    put32(out, (uint32_t)world->buckets.size());
    for (const std::vector<int32_t> &b : world->buckets) {
        put32(out, (uint32_t)b.size());
        for (int32_t i : b) put32(out, (uint32_t)i);
    }
    for (int32_t f : {world->tick, (int32_t)world->result, world->start_x, world->start_y,
                      world->no_start_cell, world->notice_until})
        put32(out, (uint32_t)f);
    put_text(out, world->notice);
    // A fixed GAME_TYPED_KEEP bytes with no count.
    out->insert(out->end(), world->typed, world->typed + GAME_TYPED_KEEP);
    // The 64-bit generator state as two halves, the low half first.
    put32(out, (uint32_t)world->rng);
    put32(out, (uint32_t)(world->rng >> 32));
    const GameRules &r = world->rules;
    for (int32_t f : {r.win_kill_all,      r.win_kill_count,
                      r.win_life_seconds,  r.win_treasure_count,
                      r.win_reach_end,     r.cheats,
                      world->keys,         world->kills,
                      world->treasure,     world->creatures_total,
                      world->chests_total, world->end_cells,
                      world->reached_end,  world->result_tick,
                      world->hero_cell,    world->beamer_hold,
                      world->prick_next,   world->sign,
                      world->invulnerable, world->map_view,
                      world->press_cell,   world->press_start,
                      world->press_last,   world->use_held})
        put32(out, (uint32_t)f);
    put32(out, (uint32_t)world->bombs.size());
    for (const LitBomb &b : world->bombs) put32(out, (uint32_t)b.index), put32(out, b.explode_tick);
    put32(out, (uint32_t)world->changes.size());
    for (const CellChange &c : world->changes)
        for (int32_t f : {c.index, c.tick, (int32_t)c.kind, c.from}) put32(out, (uint32_t)f);
    // Only this tick's events, since game_tick clears the list before it acts.
    put32(out, (uint32_t)world->events.size());
    for (const GameEvent &e : world->events)
        for (int32_t f : {(int32_t)e.kind, e.entity, e.x, e.y, e.value}) put32(out, (uint32_t)f);
}
