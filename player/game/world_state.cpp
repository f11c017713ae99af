// The world's state as bytes, field by field in a fixed order and byte order, so that two games
// can be compared whatever the padding of the records.
#include "player/game/game.h"

// ---- Writers ------------------------------------------------------------------------------------

static void put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int i = 0; i < 4; i++) out->push_back((uint8_t)(v >> (8 * i)));
}

static void put_text(std::vector<uint8_t> *out, const std::string &text) {
    put32(out, (uint32_t)text.size());
    out->insert(out->end(), text.begin(), text.end());
}

static void put_entity(std::vector<uint8_t> *out, const Entity &e) {
    const int32_t fields[] = {e.kind,   e.anim,   e.anim_start,   e.x,      e.y,      e.heading,
                              e.prev_x, e.prev_y, e.prev_heading, e.home_x, e.home_y, e.life,
                              e.attack};
    for (int32_t f : fields) put32(out, (uint32_t)f);
}

// ---- State --------------------------------------------------------------------------------------

void world_state_bytes(const World *world, std::vector<uint8_t> *out) {
    out->clear();
    put32(out, (uint32_t)world->width);
    put32(out, (uint32_t)world->height);
    out->insert(out->end(), world->cells.begin(), world->cells.end());
    put32(out, (uint32_t)world->extras.size());
    for (const CellExtra &e : world->extras)
        for (int32_t f : {e.index, e.long1, e.long2, e.text}) put32(out, (uint32_t)f);
    put32(out, (uint32_t)world->texts.size());
    for (const std::string &t : world->texts) put_text(out, t);
    put32(out, (uint32_t)world->entities.size());
    for (const Entity &e : world->entities) put_entity(out, e);
    put32(out, (uint32_t)world->buckets.size());
    for (const std::vector<int32_t> &b : world->buckets) {
        put32(out, (uint32_t)b.size());
        for (int32_t i : b) put32(out, (uint32_t)i);
    }
    for (int32_t f : {world->tick, (int32_t)world->result, world->start_x, world->start_y,
                      world->no_start_cell, world->notice_until})
        put32(out, (uint32_t)f);
    put_text(out, world->notice);
    out->insert(out->end(), world->typed, world->typed + GAME_TYPED_KEEP);
    put32(out, (uint32_t)world->rng);
    put32(out, (uint32_t)(world->rng >> 32));
}
