// Walking: speeds, turning, what blocks and what does not, sliding, corners, the map's edge.
#include "tests/game/game_test_util.h"

namespace {

// A corridor facing east: the hero on (1, 1), the object drawn at (4, 1), open ground up to the
// trees of column 9.
std::string corridor(char object) {
    std::string row = "TS..X....T";
    row[4] = object;
    return "TTTTTTTTTT\n" + row + "\nTTTTTTTTTT";
}

// Walks with `actions` for `ticks` from facing `face`; checks the hero never overlaps a blocking
// cell on the way.
void walk(World *world, uint32_t actions, int ticks, int32_t face) {
    for (int i = 0; i < ticks; i++) {
        hold(world, actions, 1, i == 0 ? face : GAME_FACE_NONE);
        const Entity &h = hero_of(*world);
        ASSERT_FALSE(world_circle_blocked(world, h.x, h.y, GAME_HERO_RADIUS)) << "tick " << i;
    }
}

TEST(GameMove, SpeedsAreThreeAndFiveCellsASecond) {
    struct {
        uint32_t actions;
        int ticks;
        double dx, dy; // cells moved, facing east
    } cases[] = {
        {ACTION_FORWARD, 60, 3.0, 0},
        {ACTION_FORWARD | ACTION_RUN, 60, 5.0, 0},
        {ACTION_FORWARD | ACTION_RUN, 30, 2.5, 0},
        {ACTION_BACK, 20, -1.0, 0},
        {ACTION_STRAFE_RIGHT, 20, 0, 1.0}, // right of east is south
        {ACTION_STRAFE_LEFT | ACTION_RUN, 12, 0, -1.0},
        {ACTION_FORWARD | ACTION_BACK, 60, 0, 0},
        {ACTION_RUN, 60, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.actions);
        World world = world_from("TTTTTTTTTTTT\nT..........T\nT..........T\nT.S........T\n"
                                 "T..........T\nT..........T\nTTTTTTTTTTTT");
        int32_t x = hero_of(world).x, y = hero_of(world).y;
        hold(&world, c.actions, c.ticks, HEADING_EAST);
        EXPECT_EQ(hero_of(world).x - x, at(c.dx));
        EXPECT_EQ(hero_of(world).y - y, at(c.dy));
        EXPECT_EQ(world.tick, c.ticks);
    }
}

TEST(GameMove, DiagonalStepsAreNoFasterThanStraightOnes) {
    World world = world_from("TTTTTTTTTTTT\nT.S........T\nT..........T\nT..........T\n"
                             "T..........T\nT..........T\nTTTTTTTTTTTT");
    int32_t x = hero_of(world).x, y = hero_of(world).y;
    hold(&world, ACTION_FORWARD | ACTION_STRAFE_RIGHT, 60, HEADING_EAST); // south-east
    double dx = (hero_of(world).x - x) / (double)GAME_UNIT;
    double dy = (hero_of(world).y - y) / (double)GAME_UNIT;
    EXPECT_NEAR(dx, 3.0 * 0.70710678, 0.001);
    EXPECT_NEAR(dy, 3.0 * 0.70710678, 0.001);
}

TEST(GameMove, TurningIsSmoothAtHalfATurnASecond) {
    struct {
        int32_t face;
        uint32_t actions;
        int ticks;
        int32_t heading;
    } cases[] = {
        {HEADING_NORTH, ACTION_TURN_RIGHT, 30, HEADING_EAST},
        {HEADING_NORTH, ACTION_TURN_RIGHT, 1, 3 * HEADING_DEGREE},
        {HEADING_EAST, ACTION_TURN_LEFT, 60, HEADING_WEST},
        {HEADING_NORTH, ACTION_TURN_LEFT, 10, 330 * HEADING_DEGREE},
        {HEADING_SOUTH, ACTION_TURN_LEFT | ACTION_TURN_RIGHT, 60, HEADING_SOUTH},
        {-9000, 0, 1, HEADING_WEST}, // any face is brought into a turn
        {HEADING_FULL + 4500, 0, 1, 4500},
    };
    for (const auto &c : cases) {
        World world = world_from("TTT\nTST\nTTT");
        hold(&world, c.actions, c.ticks, c.face);
        EXPECT_EQ(hero_of(world).heading, c.heading) << c.face << " " << c.actions;
    }
}

TEST(GameMove, BlockingObjectsStopTheHeroAtItsRadius) {
    // Every object that is not walkable (a wood box slides instead: see the rules' tests).
    const char blocking[] = "T#HbP$MLF=!~;iO";
    for (const char *c = blocking; *c; c++) {
        for (uint32_t run : {0u, (uint32_t)ACTION_RUN}) {
            SCOPED_TRACE(std::string(1, *c) + (run ? " running" : " walking"));
            World world = world_from(corridor(*c));
            walk(&world, ACTION_FORWARD | run, 120, HEADING_EAST);
            EXPECT_EQ(hero_of(world).x, 4 * GAME_UNIT - GAME_HERO_RADIUS);
            EXPECT_EQ(hero_of(world).y, at(1.5));
            EXPECT_EQ(world_unit_cell(hero_of(world).x), 3);
        }
    }
}

TEST(GameMove, WalkableObjectsLetTheHeroThrough) {
    const char walkable[] = ".S+^*E@k-|"; // weed, start, lifepack, Prick, Bomb, end, Beamer, Key,
                                          // open gates
    for (const char *c = walkable; *c; c++) {
        SCOPED_TRACE(std::string(1, *c));
        World world = world_from(corridor(*c));
        walk(&world, ACTION_FORWARD, 100, HEADING_EAST);
        EXPECT_EQ(hero_of(world).x, at(1.5) + 100 * GAME_WALK_SPEED); // 6.5 cells
    }
}

TEST(GameMove, CreaturesBlockAsCircles) {
    for (char creature : {'w', 'n', 'N'}) {
        // The creature comes for the hero along the corridor; the hero stops against it.
        World world = world_from(corridor(creature));
        walk(&world, ACTION_FORWARD, 120, HEADING_EAST);
        const Entity &c = world.entities[1];
        EXPECT_EQ(c.y, hero_of(world).y);
        EXPECT_EQ(hero_of(world).x, c.x - GAME_HERO_RADIUS - GAME_CREATURE_RADIUS);
    }
    // Off its centre line the hero slips past a creature.
    World world = world_from("TTTTTTTTTT\nT..w.....T\nTS.......T\nTTTTTTTTTT");
    hold(&world, ACTION_FORWARD, 10, HEADING_NORTH); // half a cell: the circles meet off centre
    walk(&world, ACTION_FORWARD, 120, HEADING_EAST);
    EXPECT_GT(hero_of(world).x, at(6.0));
}

TEST(GameMove, TheHeroSlidesAlongAWallItMeetsAtAnAngle) {
    // A wall along column 6; the hero heads 60° (east by north-east) into it.
    World world = world_from("TTTTTTTT\nT.....#T\nT.....#T\nT.....#T\nT.....#T\nT.....#T\n"
                             "T.....#T\nT.....#T\nT.....#T\nT..S..#T\nT.....#T\nTTTTTTTT");
    int32_t y = hero_of(world).y;
    walk(&world, ACTION_FORWARD, 90, 60 * HEADING_DEGREE);
    EXPECT_EQ(hero_of(world).x, 6 * GAME_UNIT - GAME_HERO_RADIUS);
    // Along the wall the hero keeps its share of the speed: cos 60° × 3 cells/s for 1.5 s.
    EXPECT_EQ(y - hero_of(world).y, 90 * GAME_WALK_SPEED / 2);
}

TEST(GameMove, CornersStopOrRoundTheHero) {
    // Inside a corner the hero stops touching both walls.
    World inside = world_from("TTTTTT\nT....T\nT....T\nTS...T\nTTTTTT");
    walk(&inside, ACTION_FORWARD, 200, 45 * HEADING_DEGREE);
    EXPECT_EQ(hero_of(inside).x, 5 * GAME_UNIT - GAME_HERO_RADIUS);
    EXPECT_EQ(hero_of(inside).y, 1 * GAME_UNIT + GAME_HERO_RADIUS);
    // Meeting the corner of a box a little off its side, the hero rounds it and goes on east.
    World outside = world_from("TTTTTTTTTT\nT........T\nT........T\nTS..O....T\nT........T\n"
                               "TTTTTTTTTT");
    hold(&outside, ACTION_FORWARD, 14, HEADING_NORTH); // from y 3.5 to 2.8: 0.2 over the box
    walk(&outside, ACTION_FORWARD, 120, HEADING_EAST);
    EXPECT_GT(hero_of(outside).x, at(6.5));
    EXPECT_LT(hero_of(outside).y, at(2.8));
    // Two blocks touching at a corner leave no gap to pass.
    World gap = world_from("TTTTTT\nTS#..T\nT#...T\nT....T\nTTTTTT");
    walk(&gap, ACTION_FORWARD | ACTION_RUN, 120, 135 * HEADING_DEGREE);
    EXPECT_EQ(world_unit_cell(hero_of(gap).x), 1);
    EXPECT_EQ(world_unit_cell(hero_of(gap).y), 1);
}

TEST(GameMove, TheEdgeOfTheMapBlocksLikeAWall) {
    struct {
        int32_t face;
        int32_t x, y; // where the hero stops
    } cases[] = {
        {HEADING_NORTH, at(1.5), GAME_HERO_RADIUS},
        {HEADING_EAST, 4 * GAME_UNIT - GAME_HERO_RADIUS, at(1.5)},
        {HEADING_SOUTH, at(1.5), 3 * GAME_UNIT - GAME_HERO_RADIUS},
        {HEADING_WEST, GAME_HERO_RADIUS, at(1.5)},
    };
    for (const auto &c : cases) {
        World world = world_from("....\n.S..\n....");
        walk(&world, ACTION_FORWARD | ACTION_RUN, 120, c.face);
        EXPECT_EQ(hero_of(world).x, c.x) << c.face;
        EXPECT_EQ(hero_of(world).y, c.y) << c.face;
    }
}

TEST(GameMove, ALongWalkThroughAClutteredLevelNeverOverlapsAnything) {
    World world = world_from(scattered_level());
    world.invulnerable = 1; // spikes, bombs and creatures must not end the walk
    const int64_t reach = GAME_HERO_RADIUS + GAME_CREATURE_RADIUS;
    int64_t travelled = 0;
    uint32_t seed = 3;
    for (int t = 0; t < 6000; t++) {
        GameInput input = game_input_none();
        seed = seed * 1664525u + 1013904223u;
        input.actions = ACTION_FORWARD | ((seed >> 20) & (ACTION_RUN | ACTION_STRAFE_LEFT));
        if (t % 40 == 0) input.face = (int32_t)(seed >> 8) % HEADING_FULL; // a new way now and then
        int32_t x = hero_of(world).x, y = hero_of(world).y;
        game_tick(&world, &input);
        const Entity &h = hero_of(world);
        travelled += std::abs(h.x - x) + std::abs(h.y - y);
        ASSERT_FALSE(world_circle_blocked(&world, h.x, h.y, GAME_HERO_RADIUS)) << "tick " << t;
        for (size_t i = 1; i < world.entities.size(); i++) {
            int64_t dx = h.x - world.entities[i].x, dy = h.y - world.entities[i].y;
            ASSERT_GE(dx * dx + dy * dy, reach * reach) << "tick " << t << " creature " << i;
        }
        // Pushes never fling the hero: rounding a corner may stretch a step a little, no more.
        ASSERT_LE(std::abs(h.x - x), GAME_RUN_SPEED * 11 / 10) << "tick " << t;
        ASSERT_LE(std::abs(h.y - y), GAME_RUN_SPEED * 11 / 10) << "tick " << t;
    }
    EXPECT_GT(travelled, 50 * GAME_UNIT); // it did get about, with creatures in its way
}

TEST(GameMove, TheLastTickIsKeptForDrawingBetweenTicks) {
    World world = world_from("TTTTTTT\nTS....T\nTTTTTTT");
    hold(&world, ACTION_FORWARD, 3, HEADING_EAST);
    EXPECT_EQ(hero_of(world).x - hero_of(world).prev_x, GAME_WALK_SPEED);
    EXPECT_EQ(hero_of(world).anim, ANIM_WALK);
    EXPECT_EQ(hero_of(world).anim_start, 0);
    hold(&world, ACTION_FORWARD | ACTION_RUN | ACTION_TURN_RIGHT, 1);
    EXPECT_EQ(hero_of(world).heading - hero_of(world).prev_heading, GAME_TURN_SPEED);
    EXPECT_EQ(hero_of(world).anim, ANIM_RUN);
    EXPECT_EQ(hero_of(world).anim_start, 3);
    hold(&world, 0, 1);
    EXPECT_EQ(hero_of(world).anim, ANIM_IDLE);
    EXPECT_EQ(hero_of(world).prev_x, hero_of(world).x);
    EXPECT_EQ(hero_of(world).prev_heading, hero_of(world).heading);
}

} // namespace
