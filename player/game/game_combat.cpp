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

// ---- The sword ----------------------------------------------------------------------------------

// 1 when (vx, vy) from the hero, no longer than the sword's reach, lies within its arc around
// `heading`: the projection on the heading is at least |v| × cos(arc / 2), in units × 2^30,
// which fits 64 bits at this reach.
static int sword_arc_holds(int32_t heading, int64_t vx, int64_t vy) {
    int64_t along = vx * game_sin(heading) - vy * game_cos(heading);
    int64_t least =
        (int64_t)game_isqrt((uint64_t)(vx * vx + vy * vy)) * game_cos(GAME_SWORD_ARC / 2);
    return along >= least; // a creature right on top of the hero: 0 >= 0
}

// Every living creature the swing reaches, listed first: a death leaves the creature index.
static void sword_hit(World *world) {
    const Entity hero = world->entities[0];
    std::vector<int32_t> near;
    world_creatures_within(world, hero.x, hero.y, GAME_SWORD_REACH, &near);
    for (int32_t i : near) {
        const Entity &e = world->entities[(size_t)i];
        if (sword_arc_holds(hero.heading, e.x - hero.x, e.y - hero.y))
            entity_damage(world, i, GAME_SWORD_DAMAGE);
    }
}

// A swing starts when the attack is held, none is under way and the last has ended; it hits
// once, at its middle. The swing's animation holds its start whatever the walk sets.
void hero_attack_tick(World *world, const GameInput *input) {
    Entity *hero = &world->entities[0];
    if (hero->strike_tick >= 0 && world->tick - hero->strike_tick >= GAME_SWING_TICKS)
        hero->strike_tick = -1; // the last swing is over
    if (hero->strike_tick < 0 && (input->actions & ACTION_ATTACK) &&
        world->tick >= hero->next_strike) {
        hero->strike_tick = world->tick;
        hero->next_strike = world->tick + GAME_SWING_TICKS;
        world_event(world, EVENT_SWING, 0, hero->x, hero->y, 0);
    }
    if (hero->strike_tick < 0) return;
    hero->anim = ANIM_ATTACK;
    hero->anim_start = hero->strike_tick;
    if (world->tick - hero->strike_tick == GAME_SWING_HIT_AT) sword_hit(world);
}
