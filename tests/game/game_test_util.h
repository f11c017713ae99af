// Small helpers of the simulation tests: worlds from drawings, ticks with held actions, and
// positions in cells.
#pragma once
#include <gtest/gtest.h>

#include "player/game/game.h"
#include "tests/game/level_drawing.h"

// The world of a drawing; fails the test when the drawing or the level is refused.
inline World world_from(const std::string &text, uint64_t seed = GAME_SEED) {
    LevelDrawing drawing;
    World world;
    EXPECT_TRUE(drawing_parse(text, &drawing)) << drawing.error;
    LevelDesc desc = drawing_desc(&drawing);
    EXPECT_TRUE(world_build(&world, &desc, seed)) << world.error;
    return world;
}

// What a drawing cannot say: the rules, sign texts, values other than the legend's, a start.
struct CellValues {
    int32_t x, y, long1, long2; // the cell and its values
};
struct LevelExtras {
    GameRules rules;                       // win conditions and switches
    std::vector<LevelText> texts;          // sign texts
    std::vector<CellValues> values;        // cells whose long1 and long2 differ from the legend's
    int32_t start_given, start_x, start_y; // a start asked for from outside
};

// The world of a drawing with its extras; fails the test when refused.
inline World world_from(const std::string &text, const LevelExtras &extras,
                        uint64_t seed = GAME_SEED) {
    LevelDrawing drawing;
    World world;
    EXPECT_TRUE(drawing_parse(text, &drawing)) << drawing.error;
    for (const CellValues &v : extras.values) {
        LevelCell &c = drawing.cells[(size_t)v.y * drawing.width + v.x];
        c.long1 = v.long1, c.long2 = v.long2;
    }
    drawing.texts = extras.texts;
    LevelDesc desc = drawing_desc(&drawing);
    desc.rules = extras.rules;
    desc.start_given = extras.start_given;
    desc.start_x = extras.start_x, desc.start_y = extras.start_y;
    EXPECT_TRUE(world_build(&world, &desc, seed)) << world.error;
    return world;
}

// Holds `actions` for `ticks` ticks; the first tick may also set the heading.
inline void hold(World *world, uint32_t actions, int ticks, int32_t face = GAME_FACE_NONE) {
    for (int i = 0; i < ticks; i++) {
        GameInput input = game_input_none();
        input.actions = actions;
        if (i == 0) input.face = face;
        game_tick(world, &input);
    }
}

// A cell coordinate in units: the cell's edge plus `offset` cells.
inline int32_t at(double cells) {
    return (int32_t)(cells * GAME_UNIT + (cells < 0 ? -0.5 : 0.5));
}

// A 40 × 30 level of scattered objects and creatures round a start in the middle, the same on
// every call.
inline std::string scattered_level() {
    const char pool[] = "......T#b^w.n.N.o.k.=|P$O";
    uint32_t seed = 7;
    std::string text;
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
            seed = seed * 1664525u + 1013904223u;
            int border = x == 0 || y == 0 || x == 39 || y == 29;
            text += border                 ? 'T'
                    : (x == 20 && y == 15) ? 'S'
                                           : pool[(seed >> 24) % (sizeof pool - 1)];
        }
        text += '\n';
    }
    return text;
}

inline const Entity &hero_of(const World &world) {
    return world.entities[0];
}
