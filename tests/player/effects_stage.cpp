// effects_stage: plays a staged moment of an exported game and saves its last frame, so that the
// fight's look can be seen before the rules that cause it run: the world is ticked with nothing
// held, and the stage sets animations, cell changes and events by hand after each tick, exactly
// where the rules will.
//
//   effects_stage GAME STAGE OUT.png      STAGE: fight, swing, strike, fuse, explosion,
//                                        opened, mapview
//
// The game is an export of the stage level of scripts/checks/game_effects.sh: the hero starts
// at 'S' looking north; the stages use the cells around it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "player/client/client.h"
#include "player/client/client_effects.h"
#include "player/client/level_adapter.h"
#include "player/engine_api.h"
#include "player/player.h"

// ---- Staging ------------------------------------------------------------------------------------

// One staged run: what happens at which frame.
struct Stage {
    const char *name;
    int frames;                            // the last one is saved
    void (*step)(World *world, int frame); // after each tick
};

static void event_add(World *world, GameEventKind kind, int32_t entity, float x, float y,
                      int32_t value) {
    world_event(world, kind, entity, (int32_t)(x * GAME_UNIT), (int32_t)(y * GAME_UNIT), value);
}

static void entity_put(World *world, size_t index, float x, float y, int32_t heading) {
    Entity *e = &world->entities[index];
    e->x = e->prev_x = (int32_t)(x * GAME_UNIT);
    e->y = e->prev_y = (int32_t)(y * GAME_UNIT);
    e->heading = e->prev_heading = heading;
}

static void anim_set(World *world, size_t index, EntityAnim anim) {
    world->entities[index].anim = anim;
    world->entities[index].anim_start = world->tick;
}

// The hero swings at a knight in front of him; the knight is hit and strikes back; a wolf died a
// moment ago beside them.
static void stage_fight(World *world, int frame) {
    float hx = world->start_x + 0.5f, hy = world->start_y + 0.5f;
    entity_put(world, 0, hx, hy, HEADING_NORTH);
    entity_put(world, 1, hx + 0.2f, hy - 1.3f, HEADING_SOUTH);
    entity_put(world, 2, hx - 1.6f, hy - 1.8f, HEADING_EAST);
    if (frame == 1) {
        anim_set(world, 0, ANIM_ATTACK), event_add(world, EVENT_SWING, 0, hx, hy, 0);
        anim_set(world, 2, ANIM_DIE);
        world->entities[2].dead_tick = world->tick;
        world->entities[2].state = CREATURE_DEAD;
    }
    if (frame == 16 || frame == 30) {
        anim_set(world, 1, ANIM_HIT);
        world->entities[1].hurt_tick = world->tick;
        event_add(world, EVENT_HIT, 1, hx + 0.2f, hy - 1.3f, 25);
    }
    if (frame == 24) anim_set(world, 1, ANIM_ATTACK), event_add(world, EVENT_STRIKE, 1, hx, hy, 0);
    if (frame == 36) {
        anim_set(world, 0, ANIM_HIT), world->entities[0].hurt_tick = world->tick;
        event_add(world, EVENT_HIT, 0, hx, hy, 15);
    }
}

// A bomb two cells ahead burns its fuse, then goes off.
static void stage_explosion(World *world, int frame) {
    int32_t index = (world->start_y - 3) * world->width + world->start_x;
    float bx = world->start_x + 0.5f, by = world->start_y - 2.5f;
    if (frame == 1) {
        world->cells[(size_t)index] = OBJ_BOMB;
        world->bombs.push_back({index, world->tick + 40});
        event_add(world, EVENT_FUSE, -1, bx, by, 0);
    }
    if (frame == 41) {
        world->bombs.clear();
        world->cells[(size_t)index] = OBJ_WEED;
        world->changes.push_back({index, world->tick, CHANGE_BOMB_GONE, -1});
        event_add(world, EVENT_EXPLOSION, -1, bx, by, 20);
    }
}

// The locked gate ahead opens, the chest beside it opens, the box ahead-right slides a cell.
static void stage_opened(World *world, int frame) {
    if (frame != 1) return;
    int box_moved = 0;
    for (int32_t i = 0; i < world->width * world->height; i++) {
        int32_t id = world->cells[(size_t)i];
        if (id == OBJ_GATE_WE_LOCKED) {
            world->cells[(size_t)i] = OBJ_GATE_WE;
            world->changes.push_back({i, world->tick, CHANGE_GATE_OPENED, -1});
            event_add(world, EVENT_GATE, -1, i % world->width + 0.5f, i / world->width + 0.5f, 0);
        }
        if (id == OBJ_TREASURE) world->changes.push_back({i, world->tick, CHANGE_CHEST_OPENED, -1});
        if (id == OBJ_WOOD_BOX && !box_moved && i + world->width < world->width * world->height) {
            box_moved = 1;
            world->cells[(size_t)i] = OBJ_WEED;
            world->cells[(size_t)(i + world->width)] = OBJ_WOOD_BOX;
            world->changes.push_back({i + world->width, world->tick, CHANGE_BOX_MOVED, i});
        }
        if (id == OBJ_KEY) {
            world->cells[(size_t)i] = OBJ_WEED;
            event_add(world, EVENT_KEY, -1, i % world->width + 0.5f, i / world->width + 0.5f, 0);
        }
    }
}

static void stage_mapview(World *world, int frame) {
    world->map_view = frame > 1;
}

static const Stage k_stages[] = {
    {"fight", 40, stage_fight},         {"swing", 12, stage_fight}, // the hero's swing half way
    {"strike", 30, stage_fight},                                    // the knight's blow back
    {"fuse", 30, stage_explosion},                                  // the fuse burning
    {"explosion", 47, stage_explosion}, {"opened", 100, stage_opened},
    {"mapview", 110, stage_mapview},
};

// ---- Running ------------------------------------------------------------------------------------

static int stage_run(GameContent *game, const Stage *stage, const char *png) {
    World *world = new World();
    if (!world_build_from_game(world, &game->level))
        return fprintf(stderr, "%s\n", g_player.error.c_str()), 1;
    scene_load(game, world);
    hud_load(game);
    effects_load(game, game->level.settings.blood);
    CameraRig rig = {};
    GameInput none = game_input_none();
    for (int frame = 1; frame <= stage->frames; frame++) {
        g_engine.R3I_PollEvents();
        game_tick(world, &none);
        // The hero stands on the start looking north: the stages happen in front of him.
        if (stage->step != stage_fight)
            entity_put(world, 0, world->start_x + 0.5f, world->start_y + 0.5f, HEADING_NORTH);
        stage->step(world, frame);
        effects_tick(world);
        float x, y, heading;
        scene_hero_pose(world, 1, &x, &y, &heading);
        // The swing is seen from the front: from behind the sword hides in the hero's shadow.
        if (!strcmp(stage->name, "swing")) heading += 150;
        camera_follow(&rig, world, x, y, heading, frame == 1 ? 0 : 1.0f / GAME_TICKS_PER_SECOND);
        scene_draw(world, &rig, 1, world->tick / (float)GAME_TICKS_PER_SECOND);
        int width = 800, height = 600;
        g_engine.R3I_WindowSize(&width, &height);
        effects_draw(world, 1, width, height);
        hud_draw(world, width, height);
        if (frame == stage->frames && !g_engine.R3I_SaveScreenshot(png))
            fprintf(stderr, "effects_stage: %s\n", g_engine.R3I_GetLastError());
        g_engine.R3I_Present();
    }
    effects_unload();
    scene_unload();
    delete world;
    return 0;
}

int main(int argc, char **argv) {
    if (argc != 4) return fprintf(stderr, "usage: effects_stage GAME STAGE OUT.png\n"), 2;
    const Stage *stage = nullptr;
    for (const Stage &s : k_stages)
        if (!strcmp(s.name, argv[2])) stage = &s;
    if (!stage) return fprintf(stderr, "effects_stage: no stage %s\n", argv[2]), 2;
    g_player.start_ms = player_clock_ms();
    GameContent *game = new GameContent();
    int status = 1;
    if (!player_folder_create() || !game_load(argv[1], game))
        fprintf(stderr, "effects_stage: %s\n", g_player.error.c_str());
    else if (!g_engine.R3I_Init() || !g_engine.R3I_OpenWindow("effects", 800, 600))
        fprintf(stderr, "effects_stage: %s\n", g_engine.R3I_GetLastError());
    else
        status = stage_run(game, stage, argv[3]);
    game_unload();
    player_folder_remove();
    delete game;
    return status;
}
