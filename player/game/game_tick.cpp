// One tick: remember where everything was, turn and walk the hero, keep what was typed.
#include <cstring>

#include "player/game/game.h"

// ---- Constants ----------------------------------------------------------------------------------

// The direction of a step relative to the heading, by (forward − back + 1, right − left + 1).
static const int32_t STEP_ANGLE[3][3] = {
    {225 * HEADING_DEGREE, 180 * HEADING_DEGREE, 135 * HEADING_DEGREE}, // back
    {270 * HEADING_DEGREE, 0, 90 * HEADING_DEGREE},                     // neither
    {315 * HEADING_DEGREE, 0, 45 * HEADING_DEGREE},                     // forward
};

// ---- Private helpers ----------------------------------------------------------------------------

static int held(const GameInput *input, GameAction action) {
    return (input->actions & action) != 0;
}

// speed × sine / 2^30, rounded half away from zero so that opposite headings mirror exactly.
static int32_t scale_by_sine(int32_t speed, int32_t sine) {
    int64_t p = (int64_t)speed * sine, half = GAME_SINE_ONE / 2;
    return (int32_t)(p >= 0 ? (p + half) >> 30 : -((-p + half) >> 30));
}

static void entity_set_anim(const World *world, Entity *e, EntityAnim anim) {
    if (e->anim == anim) return;
    e->anim = anim;
    e->anim_start = world->tick;
}

// ---- Steps --------------------------------------------------------------------------------------

// Drawing between ticks blends from these to the new values.
static void entities_remember(World *world) {
    for (Entity &e : world->entities) {
        e.prev_x = e.x, e.prev_y = e.y;
        e.prev_heading = e.heading;
    }
}

// An exact heading first (a script's "face", the mouse), then the turn keys on top.
static void hero_turn(World *world, const GameInput *input) {
    Entity *hero = &world->entities[0];
    if (input->face != GAME_FACE_NONE) hero->heading = heading_wrap(input->face);
    int32_t turn = held(input, ACTION_TURN_RIGHT) - held(input, ACTION_TURN_LEFT);
    hero->heading = heading_wrap(hero->heading + turn * GAME_TURN_SPEED);
}

// Standing or walking shows once a flinch from a blow has played.
static void hero_set_motion(const World *world, Entity *hero, EntityAnim anim) {
    if (hero->anim == ANIM_HIT && world->tick - hero->anim_start < GAME_FLINCH_TICKS) return;
    entity_set_anim(world, hero, anim);
}

static void hero_walk(World *world, const GameInput *input) {
    Entity *hero = &world->entities[0];
    int forward = held(input, ACTION_FORWARD) - held(input, ACTION_BACK);
    int right = held(input, ACTION_STRAFE_RIGHT) - held(input, ACTION_STRAFE_LEFT);
    if (!forward && !right) return hero_set_motion(world, hero, ANIM_IDLE);
    int run = held(input, ACTION_RUN);
    int32_t speed = run ? GAME_RUN_SPEED : GAME_WALK_SPEED;
    int32_t direction = hero->heading + STEP_ANGLE[forward + 1][right + 1];
    int32_t x = hero->x, y = hero->y;
    hero_move(world, scale_by_sine(speed, game_sin(direction)),
              -scale_by_sine(speed, game_cos(direction)));
    int moved = hero->x != x || hero->y != y;
    hero_set_motion(world, hero, !moved ? ANIM_IDLE : run ? ANIM_RUN : ANIM_WALK);
}

// The world keeps the latest characters so that typed codes can be recognised.
static void typed_keep(World *world, const GameInput *input) {
    int32_t n = input->typed_count < 0                ? 0
                : input->typed_count > GAME_TYPED_MAX ? GAME_TYPED_MAX
                                                      : input->typed_count;
    for (int32_t i = 0; i < n; i++) {
        memmove(world->typed, world->typed + 1, GAME_TYPED_KEEP - 1);
        world->typed[GAME_TYPED_KEEP - 1] = input->typed[i];
    }
}

// ---- The tick -----------------------------------------------------------------------------------

GameInput game_input_none() {
    GameInput input = {};
    input.face = GAME_FACE_NONE;
    return input;
}

// Once won or lost nothing acts any more; animations and fading bodies go on with the tick.
void game_tick(World *world, const GameInput *input) {
    if (world->entities.empty()) return; // a world that failed to build stays as it is
    world->events.clear();               // only this tick's
    entities_remember(world);            // the previous state, for drawing between ticks
    if (world->result == RESULT_PLAYING) {
        typed_keep(world, input);        // the latest characters
        cheats_tick(world);              // typed codes
        hero_turn(world, input);         // face, then the turn keys
        hero_walk(world, input);         // step, pushed out of walls and creatures; boxes slide
        hero_attack_tick(world, input);  // the sword
        objects_hero_tick(world, input); // what the hero's cell does
        bombs_tick(world);               // fuses and explosions
        creatures_tick(world);           // the creatures near the hero
        goals_tick(world);               // won?
    }
    world->tick++;
}
