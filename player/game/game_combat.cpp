// Fighting: the hero's sword, and damage to anyone.
#include "player/game/game.h"

// ---- Private helpers ----------------------------------------------------------------------------

static void entity_anim(const World *world, Entity *e, EntityAnim anim) {
    e->anim = anim;
    e->anim_start = world->tick;
}

static void hero_dies(World *world, Entity *hero) {
    entity_anim(world, hero, ANIM_DIE);
    hero->dead_tick = world->tick;
    world->result = RESULT_LOST;
    world->result_tick = world->tick;
    world_event(world, EVENT_LOST, 0, hero->x, hero->y, 0);
}

static void creature_dies(World *world, int32_t index, Entity *e) {
    entity_anim(world, e, ANIM_DIE);
    e->state = CREATURE_DEAD;
    e->state_tick = e->dead_tick = world->tick;
    e->strike_tick = e->goal_cell = -1;
    world->kills++;
    world_entity_unfile(world, index); // a body blocks nobody
    world_event(world, EVENT_DIE, index, e->x, e->y, 0);
}

// ---- Damage -------------------------------------------------------------------------------------

void entity_damage(World *world, int32_t index, int32_t amount) {
    if (index < 0 || index >= (int32_t)world->entities.size() || amount <= 0) return;
    Entity *e = &world->entities[(size_t)index];
    if (e->dead_tick >= 0 || (index == 0 && world->invulnerable)) return;
    if (index == 0 && world->result != RESULT_PLAYING) return;
    e->life = amount >= e->life ? 0 : e->life - amount;
    e->hurt_tick = world->tick;
    world_event(world, EVENT_HIT, index, e->x, e->y, amount);
    if (e->life > 0) {
        if (e->strike_tick < 0) entity_anim(world, e, ANIM_HIT); // a blow under way goes on
        return;
    }
    if (index == 0)
        hero_dies(world, e);
    else
        creature_dies(world, index, e);
}

void hero_attack_tick(World *, const GameInput *) {}
