// The objects' rules: spikes, lifepacks, keys and gates, beamers, bombs, wood boxes, chests, signs,
// and the designer's odd values.
#include "tests/game/game_test_util.h"

namespace {

// Holds `actions` for `ticks` ticks (the first may set the heading) and counts the events of
// `kind` on the way.
int hold_counting(World *world, uint32_t actions, int ticks, int32_t face, GameEventKind kind) {
    int n = 0;
    for (int i = 0; i < ticks; i++) {
        hold(world, actions, 1, i == 0 ? face : GAME_FACE_NONE);
        for (const GameEvent &e : world->events) n += e.kind == kind;
    }
    return n;
}

int32_t cell_index(const World &world, int32_t x, int32_t y) {
    return y * world.width + x;
}

int changes_of(const World &world, CellChangeKind kind, int32_t index) {
    int n = 0;
    for (const CellChange &c : world.changes) n += c.kind == kind && c.index == index;
    return n;
}

int32_t hero_cell_x(const World &world) {
    return world_unit_cell(hero_of(world).x);
}

int32_t hero_cell_y(const World &world) {
    return world_unit_cell(hero_of(world).y);
}

// ---- Spikes, lifepacks, keys --------------------------------------------------------------------

TEST(GameObjects, SpikesBiteOnEnteringAndEverySecondOfStaying) {
    World world = world_from("TTTTTTT\nTS^...T\nTTTTTTT");
    hold(&world, ACTION_FORWARD, 10, HEADING_EAST); // the centre reaches x 2.0 on the 10th tick
    EXPECT_EQ(hero_cell_x(world), 2);
    EXPECT_EQ(hero_of(world).life, 70);
    hold(&world, 0, 59);
    EXPECT_EQ(hero_of(world).life, 70);
    hold(&world, 0, 1); // one second after entering
    EXPECT_EQ(hero_of(world).life, 40);
    hold(&world, ACTION_FORWARD, 20, HEADING_EAST); // off the spikes
    EXPECT_EQ(hero_cell_x(world), 3);
    hold(&world, 0, 180);
    EXPECT_EQ(hero_of(world).life, 40);
}

TEST(GameObjects, LifepacksHealUpToTheMaximumAndWaitAtFullLife) {
    struct {
        int32_t life, add; // the hero's life before, the pack's long1
        int32_t after;     // life after entering
        int taken;         // 1: the pack is gone
    } cases[] = {{30, 50, 80, 1}, {90, 50, 100, 1}, {99, 1, 100, 1}, {100, 50, 100, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.life);
        LevelExtras extras = {};
        extras.values = {{2, 1, c.add, 0}};
        World world = world_from("TTTTTT\nTS+..T\nTTTTTT", extras);
        world.entities[0].life = c.life;
        hold(&world, ACTION_FORWARD, 10, HEADING_EAST);
        EXPECT_EQ(hero_of(world).life, c.after);
        EXPECT_EQ(world_cell(&world, 2, 1), c.taken ? OBJ_WEED : OBJ_LIFEPACK);
    }
    // A pack left at full life heals the hero once hurt while standing on it.
    World world = world_from("TTTTTT\nTS+..T\nTTTTTT");
    hold(&world, ACTION_FORWARD, 10, HEADING_EAST);
    world.entities[0].life = 40;
    hold(&world, 0, 1);
    EXPECT_EQ(hero_of(world).life, 90);
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_WEED);
}

TEST(GameObjects, KeysArePickedUp) {
    World world = world_from("TTTTTTT\nTSkk..T\nTTTTTTT");
    EXPECT_EQ(hold_counting(&world, ACTION_FORWARD, 30, HEADING_EAST, EVENT_KEY), 2);
    EXPECT_EQ(world.keys, 2);
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_WEED);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WEED);
}

// ---- Gates --------------------------------------------------------------------------------------

TEST(GameObjects, ALockedGateOpensWithAKeyAndLetsTheHeroThrough) {
    struct {
        char gate;
        int32_t opened;
    } cases[] = {{'=', OBJ_GATE_WE}, {'!', OBJ_GATE_NS}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gate);
        std::string row = "TSk.X..T";
        row[4] = c.gate;
        World world = world_from("TTTTTTTT\n" + row + "\nTTTTTTTT");
        hold(&world, ACTION_FORWARD, 80, HEADING_EAST);
        EXPECT_EQ(world_cell(&world, 4, 1), c.opened);
        EXPECT_EQ(world.keys, 0);
        EXPECT_EQ(changes_of(world, CHANGE_GATE_OPENED, cell_index(world, 4, 1)), 1);
        EXPECT_FALSE(world_cell_blocks(&world, 4, 1));
        EXPECT_GT(hero_cell_x(world), 4); // walked on through
    }
}

TEST(GameObjects, ALockedGateWithoutAKeyBlocksAndSaysSoOncePerBump) {
    World world = world_from("TTTTTTT\nTS.=..T\nTTTTTTT");
    EXPECT_EQ(hold_counting(&world, ACTION_FORWARD, 90, HEADING_EAST, EVENT_LOCKED), 1);
    EXPECT_EQ(world.notice, "You need a key");
    EXPECT_EQ(hero_of(world).x, 3 * GAME_UNIT - GAME_HERO_RADIUS);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_GATE_WE_LOCKED);
    EXPECT_TRUE(world_cell_blocks(&world, 3, 1));
    hold(&world, ACTION_BACK, 10);
    EXPECT_EQ(hold_counting(&world, ACTION_FORWARD, 30, GAME_FACE_NONE, EVENT_LOCKED), 1);
    // "Use" in front of it: once per press.
    EXPECT_EQ(hold_counting(&world, ACTION_USE, 30, HEADING_EAST, EVENT_LOCKED), 1);
    hold(&world, 0, 1);
    EXPECT_EQ(hold_counting(&world, ACTION_USE, 1, GAME_FACE_NONE, EVENT_LOCKED), 1);
    // With a key, "use" opens it without walking.
    world.keys = 1;
    hold(&world, 0, 1);
    hold(&world, ACTION_USE, 1);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_GATE_WE);
    EXPECT_EQ(world.keys, 0);
}

// ---- Beamers ------------------------------------------------------------------------------------

TEST(GameObjects, ABeamerMovesTheHeroOnlyToAWalkableCellInside) {
    struct {
        int32_t tx, ty; // the beamer's long1, long2
        int beams;      // 1: the hero lands on (tx, ty)
    } cases[] = {{5, 2, 1}, {1, 2, 1}, {0, 0, 0}, {3, 2, 0}, {20, 1, 0}, {-1, 2, 0}, {5, 4, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.tx) + ", " + std::to_string(c.ty));
        LevelExtras extras = {};
        extras.values = {{2, 1, c.tx, c.ty}};
        World world = world_from("TTTTTTTT\nTS@....T\nT..#...T\nTTTTTTTT", extras);
        int beams = hold_counting(&world, ACTION_FORWARD, 10, HEADING_EAST, EVENT_BEAM);
        EXPECT_EQ(beams, c.beams);
        if (c.beams) {
            EXPECT_EQ(hero_of(world).x, at(c.tx + 0.5));
            EXPECT_EQ(hero_of(world).y, at(c.ty + 0.5));
            EXPECT_EQ(world.hero_cell, cell_index(world, c.tx, c.ty));
        } else {
            EXPECT_EQ(hero_cell_x(world), 2); // on the beamer, which did nothing
            EXPECT_EQ(world.notice, "The beamer leads nowhere");
        }
    }
}

TEST(GameObjects, ABeamerArrivedOnWaitsUntilTheHeroLeavesIt) {
    // A on (2, 1) leads to B on (5, 2); B leads back to (1, 2).
    LevelExtras extras = {};
    extras.values = {{2, 1, 5, 2}, {5, 2, 1, 2}};
    World world = world_from("TTTTTTTT\nTS@....T\nT....@.T\nTTTTTTTT", extras);
    hold(&world, ACTION_FORWARD, 10, HEADING_EAST);
    EXPECT_EQ(world.hero_cell, cell_index(world, 5, 2));
    hold(&world, 0, 60); // standing on B does not fire it
    EXPECT_EQ(world.hero_cell, cell_index(world, 5, 2));
    hold(&world, ACTION_FORWARD, 12, HEADING_EAST); // off B
    EXPECT_EQ(world.hero_cell, cell_index(world, 6, 2));
    hold(&world, ACTION_FORWARD, 3, HEADING_WEST); // back onto B on the third tick: it fires
    EXPECT_EQ(world.hero_cell, cell_index(world, 1, 2));
    EXPECT_EQ(hero_of(world).x, at(1.5));
}

// ---- Bombs --------------------------------------------------------------------------------------

TEST(GameObjects, ABombUnderTheHeroGoesOffAfterItsFuseAndBreaksBoxesNearby) {
    World world = world_from("TTTTTTTT\n"
                             "TS*o.o.T\n"
                             "T..o...T\n"
                             "T...o..T\n"
                             "TTTTTTTT");
    EXPECT_EQ(hold_counting(&world, ACTION_FORWARD, 10, HEADING_EAST, EVENT_FUSE), 1);
    EXPECT_EQ(world.bombs.size(), 1u);
    hold(&world, 0, GAME_BOMB_FUSE - 1);
    EXPECT_EQ(hero_of(world).life, 100);
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_BOMB);
    EXPECT_EQ(hold_counting(&world, 0, 1, GAME_FACE_NONE, EVENT_EXPLOSION), 1);
    EXPECT_EQ(hero_of(world).life, 80);
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_WEED);
    EXPECT_TRUE(world.bombs.empty());
    EXPECT_EQ(changes_of(world, CHANGE_BOMB_GONE, cell_index(world, 2, 1)), 1);
    // Within 1.5 cells: the box beside it and the one diagonally below; farther ones stay.
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WEED);
    EXPECT_EQ(world_cell(&world, 3, 2), OBJ_WEED);
    EXPECT_EQ(changes_of(world, CHANGE_BOX_BROKEN, cell_index(world, 3, 2)), 1);
    EXPECT_EQ(world_cell(&world, 5, 1), OBJ_WOOD_BOX);
    EXPECT_EQ(world_cell(&world, 4, 3), OBJ_WOOD_BOX);
    hold(&world, 0, 120); // gone: no second blast
    EXPECT_EQ(hero_of(world).life, 80);
}

TEST(GameObjects, ABombHurtsEveryCreatureWithinReachAndLightsItsNeighbours) {
    // The bomb on (5, 5); a creature lights it by entering. Only the bombs are ticked here, so
    // that the creatures stay where the test puts them.
    LevelExtras extras = {};
    extras.values = {{6, 4, 15, 100}};
    World world = world_from("TTTTTTTTTTT\n"
                             "TS........T\n"
                             "T.........T\n"
                             "T.........T\n"
                             "T.....w...T\n"
                             "T....*w...T\n"
                             "T...*.....T\n"
                             "T....w....T\n"
                             "TTTTTTTTTTT",
                             extras);
    ASSERT_EQ(world.entities.size(), 4u);
    // Wolves: [1] on (6, 4), diagonal, life 15; [2] on (6, 5), beside; [3] moved from (5, 7) to
    // just inside 1.5 cells below.
    world_entity_place(&world, 3, at(5.5), at(5.5 + 1.49));
    objects_entered(&world, 2, cell_index(world, 5, 5));
    ASSERT_EQ(world.bombs.size(), 1u);
    objects_entered(&world, 2, cell_index(world, 5, 5)); // lit already: one fuse
    ASSERT_EQ(world.bombs.size(), 1u);
    int32_t lit = world.tick;
    for (; world.tick <= lit + GAME_BOMB_FUSE; world.tick++) bombs_tick(&world);
    EXPECT_EQ(world.entities[1].life, 0); // 15 life against 20 damage
    EXPECT_EQ(world.entities[1].dead_tick, lit + GAME_BOMB_FUSE);
    EXPECT_EQ(world.kills, 1);
    EXPECT_EQ(world.entities[2].life, 80);
    EXPECT_EQ(world.entities[3].life, 80);
    EXPECT_EQ(hero_of(world).life, 100);
    // The bomb on (4, 6), diagonal to it, burns now.
    ASSERT_EQ(world.bombs.size(), 1u);
    EXPECT_EQ(world.bombs[0].index, cell_index(world, 4, 6));
    EXPECT_EQ(world.bombs[0].explode_tick, lit + 2 * GAME_BOMB_FUSE);
}

TEST(GameObjects, ABombOutOfReachLeavesACreatureWhole) {
    World world = world_from("TTTTTTTT\nTS.....T\nT.*..w.T\nTTTTTTTT");
    world_entity_place(&world, 1, at(2.5 + 1.51), at(2.5));
    objects_entered(&world, 1, cell_index(world, 2, 2));
    for (int32_t end = world.tick + GAME_BOMB_FUSE; world.tick <= end; world.tick++)
        bombs_tick(&world);
    EXPECT_EQ(world_cell(&world, 2, 2), OBJ_WEED);
    EXPECT_EQ(world.entities[1].life, 100);
    // Only a bomb lights for a creature: a key, spikes or a lifepack ignore it.
    World other = world_from("TTTTTT\nTSk^+T\nTw...T\nTTTTTT");
    for (int32_t x = 2; x <= 4; x++) objects_entered(&other, 1, cell_index(other, x, 1));
    EXPECT_EQ(other.keys, 0);
    EXPECT_EQ(other.entities[1].life, 100);
    EXPECT_EQ(world_cell(&other, 2, 1), OBJ_KEY);
    EXPECT_EQ(world_cell(&other, 4, 1), OBJ_LIFEPACK);
}

// ---- Wood boxes ---------------------------------------------------------------------------------

TEST(GameObjects, AWoodBoxSlidesOntoFreeGroundOnlyAfterAShortPress) {
    struct {
        char beyond;
        int moves;
    } cases[] = {{'.', 1}, {'#', 0}, {'o', 0}, {'O', 0}, {'k', 0}, {'^', 0}, {'E', 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.beyond);
        std::string row = "TS.oX..T";
        row[4] = c.beyond;
        World world = world_from("TTTTTTTT\n" + row + "\nTTTTTTTT");
        // Contact after 24 ticks; 6 more ticks of pressing are a graze.
        hold(&world, ACTION_FORWARD, 30, HEADING_EAST);
        EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WOOD_BOX);
        int pushes = hold_counting(&world, ACTION_FORWARD, 30, GAME_FACE_NONE, EVENT_BOX_PUSH);
        EXPECT_EQ(pushes, c.moves);
        if (c.moves) {
            EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WEED);
            EXPECT_EQ(world_cell(&world, 4, 1), OBJ_WOOD_BOX);
            ASSERT_FALSE(world.changes.empty());
            const CellChange &moved = world.changes.back();
            EXPECT_EQ(moved.kind, CHANGE_BOX_MOVED);
            EXPECT_EQ(moved.index, cell_index(world, 4, 1));
            EXPECT_EQ(moved.from, cell_index(world, 3, 1));
        } else {
            EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WOOD_BOX);
            EXPECT_EQ(world_cell(&world, 4, 1), drawing_object(c.beyond));
            EXPECT_EQ(hero_of(world).x, 3 * GAME_UNIT - GAME_HERO_RADIUS);
        }
    }
}

TEST(GameObjects, AWoodBoxKeepsGoingWhileTheHeroPushesAndStopsAtAWall) {
    World world = world_from("TTTTTTTTT\nTSo.....T\nTTTTTTTTT");
    hold(&world, ACTION_FORWARD, 600, HEADING_EAST);
    EXPECT_EQ(world_cell(&world, 7, 1), OBJ_WOOD_BOX);
    EXPECT_EQ(world_cell(&world, 2, 1), OBJ_WEED);
    EXPECT_EQ(hero_of(world).x, 7 * GAME_UNIT - GAME_HERO_RADIUS);
}

TEST(GameObjects, AWoodBoxDoesNotSlideOntoACreature) {
    // The hero is stepped directly, so that the creature stays where it stands.
    World world = world_from("TTTTTTTT\nTS.ow..T\nTTTTTTTT");
    for (int i = 0; i < 60; i++, world.tick++) hero_move(&world, GAME_WALK_SPEED, 0);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_WOOD_BOX);
    world_entity_place(&world, 1, at(5.5), at(1.5)); // it stepped aside
    for (int i = 0; i < 60; i++, world.tick++) hero_move(&world, GAME_WALK_SPEED, 0);
    EXPECT_EQ(world_cell(&world, 4, 1), OBJ_WOOD_BOX);
}

TEST(GameObjects, WalkingAlongABoxAtAShallowAngleDoesNotPushIt) {
    World world = world_from("TTTTTTTT\nT......T\nTS.....T\nTooooooT\nT......T\nTTTTTTTT");
    hold(&world, ACTION_FORWARD, 120, 100 * HEADING_DEGREE); // east, 10° towards the boxes
    EXPECT_GT(hero_of(world).x, at(6.0));                    // it slid along them
    EXPECT_EQ(hero_of(world).y, 3 * GAME_UNIT - GAME_HERO_RADIUS);
    EXPECT_TRUE(world.changes.empty());
}

// ---- Chests and signs ---------------------------------------------------------------------------

TEST(GameObjects, AChestOpensOnceByWalkingIntoItOrByUse) {
    World world = world_from("TTTTTTT\nTS.$..T\nTTTTTTT");
    EXPECT_EQ(hold_counting(&world, ACTION_FORWARD, 60, HEADING_EAST, EVENT_CHEST), 1);
    EXPECT_EQ(world.treasure, 1);
    EXPECT_EQ(world_cell(&world, 3, 1), OBJ_TREASURE); // open, and still in the way
    EXPECT_EQ(hero_of(world).x, 3 * GAME_UNIT - GAME_HERO_RADIUS);
    hold(&world, ACTION_BACK, 10);
    hold(&world, ACTION_FORWARD, 30);
    hold(&world, ACTION_USE, 1);
    EXPECT_EQ(world.treasure, 1);
    EXPECT_EQ(changes_of(world, CHANGE_CHEST_OPENED, cell_index(world, 3, 1)), 1);

    World by_use = world_from("TTTTTT\nTS$$.T\nTTTTTT");
    hold(&by_use, 0, 1, HEADING_EAST);
    hold(&by_use, ACTION_USE, 20);
    EXPECT_EQ(by_use.treasure, 1);
    hold(&by_use, 0, 1, HEADING_SOUTH); // facing away: nothing to use
    hold(&by_use, ACTION_USE, 1);
    EXPECT_EQ(by_use.treasure, 1);
}

TEST(GameObjects, ASignShowsItsTextWithinOneCell) {
    LevelExtras extras = {};
    extras.texts = {{6, 1, "Beware of the wolf"}, {6, 4, ""}};
    World world = world_from("TTTTTTTTT\n"
                             "TS....M.T\n"
                             "T.......T\n"
                             "T.......T\n"
                             "T.....M.T\n"
                             "TTTTTTTTT",
                             extras);
    struct {
        int32_t x, y; // where the hero stands
        int shows;    // 1: the text shows
    } cases[] = {{1, 1, 0}, {4, 1, 0}, {5, 1, 1}, {5, 2, 1}, {6, 2, 1}, {7, 2, 1},
                 {4, 2, 0}, {6, 3, 0}, {5, 3, 0}, {5, 4, 0}, {7, 4, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        world.entities[0].x = at(c.x + 0.5), world.entities[0].y = at(c.y + 0.5);
        hold(&world, 0, 1);
        ASSERT_EQ(world.sign, c.shows ? 0 : -1);
        if (c.shows) {
            EXPECT_EQ(world.texts[(size_t)world.sign], "Beware of the wolf");
        }
    }
}

// ---- The level's values -------------------------------------------------------------------------

TEST(GameObjects, OddValuesTakeTheCatalogueDefaults) {
    struct {
        char object;
        int32_t long1, long2; // painted
        int32_t life, value;  // a creature's life and attack, or the cell's long1
    } cases[] = {
        {'+', -5, 0, 0, 50},     {'+', 0, 0, 0, 0},        {'+', 70, 0, 0, 70},
        {'^', -1, 0, 0, 30},     {'^', 5, 0, 0, 5},        {'*', -20, 0, 0, 20},
        {'w', 0, 100, 100, 100}, {'w', -7, -3, 100, 100},  {'w', 5, 0, 5, 0},
        {'n', -1, 40, 150, 40},  {'N', 0, -200, 200, 200}, {'N', 900, 900, 900, 900},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.object) + " " + std::to_string(c.long1));
        std::string row = "TSXT";
        row[2] = c.object;
        LevelExtras extras = {};
        extras.values = {{2, 1, c.long1, c.long2}};
        World world = world_from("TTTT\n" + row + "\nTTTT", extras);
        if (object_is_creature(drawing_object(c.object))) {
            ASSERT_EQ(world.entities.size(), 2u);
            EXPECT_EQ(world.entities[1].life, c.life);
            EXPECT_EQ(world.entities[1].attack, c.value);
        } else {
            ASSERT_NE(world_cell_extra(&world, 2, 1), nullptr);
            EXPECT_EQ(world_cell_extra(&world, 2, 1)->long1, c.value);
        }
    }
    // A beamer's values are coordinates: kept as painted, even far outside.
    LevelExtras extras = {};
    extras.values = {{2, 1, -4, 99999}};
    World world = world_from("TTTT\nTS@T\nTTTT", extras);
    EXPECT_EQ(world_cell_extra(&world, 2, 1)->long1, -4);
    EXPECT_EQ(world_cell_extra(&world, 2, 1)->long2, 99999);
}

TEST(GameObjects, AGivenStartIsTakenWhenTheHeroCanStandThere) {
    struct {
        int32_t x, y;       // asked for
        int32_t sx, sy;     // where the hero starts
        const char *notice; // "" none
    } cases[] = {
        {4, 2, 4, 2, ""},
        {0, 0, 1, 1, "Cannot start at 0, 0: starting at the start cell"},
        {9, 1, 1, 1, "Cannot start at 9, 1: starting at the start cell"},
        {3, 1, 1, 1, "Cannot start at 3, 1: starting at the start cell"}, // a wolf stands there
        {2, 2, 1, 1, "Cannot start at 2, 2: starting at the start cell"}, // a wall
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        LevelExtras extras = {};
        extras.start_given = 1, extras.start_x = c.x, extras.start_y = c.y;
        World world = world_from("TTTTTT\nTS.w.T\nT.#..T\nTTTTTT", extras);
        EXPECT_EQ(hero_cell_x(world), c.sx);
        EXPECT_EQ(hero_cell_y(world), c.sy);
        EXPECT_EQ(world.notice, c.notice);
        EXPECT_EQ(world.hero_cell, cell_index(world, c.sx, c.sy));
    }
    // Without a start cell the given start needs no notice; a refused one says both.
    LevelExtras extras = {};
    extras.start_given = 1, extras.start_x = 3, extras.start_y = 1;
    EXPECT_EQ(world_from("TTTTT\nT...T\nTTTTT", extras).notice, "");
    extras.start_x = 0;
    EXPECT_EQ(world_from("TTTTT\nT...T\nTTTTT", extras).notice,
              "Cannot start at 0, 1: starting at 1, 1");
}

} // namespace
