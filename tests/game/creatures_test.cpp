// The creatures' minds: noticing the hero, chasing round walls and through opened gates, striking,
// giving up, avoiding spikes, never overlapping anything, dying, sleeping far away, determinism.
#include "tests/game/game_test_util.h"

namespace {

// The smallest allowed distance between two creature centres, compared squared in the crowd test.
const int64_t CREATURE_GAP = 2 * GAME_CREATURE_RADIUS;            // centres of two creatures
const int64_t HERO_GAP = GAME_HERO_RADIUS + GAME_CREATURE_RADIUS; // centres of hero and creature

// What happened over a number of ticks: every event, with the tick it happened on.
struct Logged {
    int32_t tick;
    GameEvent event;
};

// Runs the given actions one tick at a time and reads world->events after each tick, so every
// event is stamped with the tick that made it. It uses tick - 1 because the counter has already
// moved on by then.
std::vector<Logged> run(World *world, int ticks, uint32_t actions = 0) {
    std::vector<Logged> log;
    for (int i = 0; i < ticks; i++) {
        hold(world, actions, 1);
        for (const GameEvent &e : world->events) log.push_back({world->tick - 1, e});
    }
    return log;
}

// Counts events of one kind from one entity, so a notice repeated every tick would show up as
// many.
int count(const std::vector<Logged> &log, GameEventKind kind, int32_t entity) {
    int n = 0;
    for (const Logged &l : log) n += l.event.kind == kind && l.event.entity == entity;
    return n;
}

// Puts the hero in the middle of cell (x, y), as a beamer would.
void hero_to(World *world, int32_t x, int32_t y) {
    // Entity 0 is the hero. Setting prev_x and prev_y as well keeps a drawn pose from sliding
    // across the jump. hero_cell is kept row by row, y * width + x: cell (8, 4) in a 12-wide world
    // is 56.
    Entity &hero = world->entities[0];
    hero.x = hero.prev_x = x * GAME_UNIT + GAME_UNIT / 2;
    hero.y = hero.prev_y = y * GAME_UNIT + GAME_UNIT / 2;
    world->hero_cell = y * world->width + x;
}

int64_t distance_to_hero(const World &world, int32_t index) {
    int64_t dx = world.entities[index].x - hero_of(world).x;
    int64_t dy = world.entities[index].y - hero_of(world).y;
    // The distance is in world units, rounded down by the integer square root.
    return (int64_t)game_isqrt((uint64_t)(dx * dx + dy * dy));
}

int32_t cell_of(const World &world, int32_t index) {
    const Entity &e = world.entities[index];
    // Uses the same row-major index as hero_cell, taken from the cell under the entity's centre.
    return world_unit_cell(e.y) * world.width + world_unit_cell(e.x);
}

// The wolf stands at column 2: a hero at column 10 is eight cells off and seen, one at 11 is nine
// off and not. On the diagonal, (2, 1) to (8, 6) is √61 ≈ 7.8 cells and seen. The line through the
// touching corners of walls at (3, 1) and (2, 2) counts as blocked. A locked gate blocks like a
// wall, while the walkable marks do not.
TEST(GameCreatures, TheHeroIsNoticedWithinEightCellsWhenNothingBlocksTheLine) {
    struct {
        const char *name;
        const char *level;
        int notices;
    } cases[] = {
        {"eight cells east",
         "TTTTTTTTTTTTTTTT\nT..............T\nT.w.......S....T\n"
         "T..............T\nTTTTTTTTTTTTTTTT",
         1},
        {"nine cells east",
         "TTTTTTTTTTTTTTTT\nT..............T\nT.w........S...T\n"
         "T..............T\nTTTTTTTTTTTTTTTT",
         0},
        {"a wall between",
         "TTTTTTTTTTTTTTTT\nT..............T\nT.w...#...S....T\n"
         "T..............T\nTTTTTTTTTTTTTTTT",
         0},
        {"walkable things between",
         "TTTTTTTTTTTTTTTT\nT..............T\nT.w.^*+k|.S....T\n"
         "T..............T\nTTTTTTTTTTTTTTTT",
         1},
        {"diagonal, 7.8 cells",
         "TTTTTTTTTTTTTTTT\nT.w............T\nT..............T\n"
         "T..............T\nT..............T\nT..............T\n"
         "T.......S......T\nTTTTTTTTTTTTTTTT",
         1},
        {"between two corners", "TTTTTTT\nT.w#..T\nT.#...T\nT...S.T\nTTTTTTT", 0},
        {"a locked gate between",
         "TTTTTTTTTTTTTTTT\nT.....#........T\nT.w...=...S....T\n"
         "T.....#........T\nTTTTTTTTTTTTTTTT",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        World world = world_from(c.level);
        std::vector<Logged> log = run(&world, 100);
        EXPECT_EQ(count(log, EVENT_NOTICE, 1), c.notices); // once per notice, not every tick
        if (c.notices) {
            EXPECT_EQ(log.front().tick, 0) << "seen at once";
            EXPECT_NE(world.entities[1].state, CREATURE_IDLE);
        } else {
            EXPECT_EQ(world.entities[1].state, CREATURE_IDLE);
        }
    }
}

TEST(GameCreatures, AChaseGoesRoundAWallToTheHero) {
    World world = world_from("TTTTTTTTTTTT\nT..........T\nT.....#....T\nT.....#....T\n"
                             "T.w.S.#....T\nT.....#....T\nT.....#....T\nT..........T\n"
                             "TTTTTTTTTTTT");
    // One tick is enough for the wolf to see the hero, two cells east in the open, and start the
    // chase.
    run(&world, 1);
    ASSERT_EQ(world.entities[1].state, CREATURE_CHASE);
    hero_to(&world, 8, 4); // behind the wall: out of sight, the way round is 8 cells longer
    int ticks = 0;
    while (ticks < 240 && distance_to_hero(world, 1) > CREATURE_REACH) run(&world, 1), ticks++;
    EXPECT_LE(distance_to_hero(world, 1), CREATURE_REACH) << "after " << ticks << " ticks";
    // The wall fills column 6, so an x beyond 7 cells is past its far side.
    EXPECT_GT(world.entities[1].x, 7 * GAME_UNIT); // on the hero's side of the wall
}

TEST(GameCreatures, ALockedGateStopsTheChaseUntilItOpens) {
    World world = world_from("TTTTTTTTTTTTT\nT.....T.....T\nT.w.S.=.....T\nT.....T.....T\n"
                             "TTTTTTTTTTTTT");
    run(&world, 1);
    hero_to(&world, 9, 2);
    // The gate cell begins at 6 units, so this is the largest centre x a creature can have while
    // its circle stays west of the gate.
    int32_t gate_west = 6 * GAME_UNIT - GAME_CREATURE_RADIUS;
    for (int t = 0; t < 120; t++) {
        run(&world, 1);
        // Checked on every tick: the creature waits at the gate but never overlaps it.
        ASSERT_LE(world.entities[1].x, gate_west) << "tick " << t;
    }
    EXPECT_EQ(world.entities[1].state, CREATURE_CHASE); // waiting, not yet given up
    world.cells[2 * world.width + 6] = OBJ_GATE_WE;     // the hero opened it from the far side
    // Once the gate is open, 120 more ticks must bring the wolf through it to the hero at column
    // 9.
    run(&world, 120);
    EXPECT_LE(distance_to_hero(world, 1), CREATURE_REACH);
    EXPECT_GT(world.entities[1].x, 7 * GAME_UNIT);
}

// Damage is the attack divided by ten and rounded down, so an attack set to 55 gives 5. Over 240
// ticks, three to five blows must start, 45 to 75 ticks apart.
TEST(GameCreatures, BlowsCostATenthOfTheAttackAboutOnceASecond) {
    struct {
        char creature;
        int32_t attack; // 0: the drawing's default
        int32_t damage;
    } cases[] = {{'w', 0, 10}, {'n', 0, 15}, {'N', 0, 20}, {'n', 55, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.creature) + " " + std::to_string(c.attack));
        World world = world_from(std::string("TTTTTTT\nT.S") + c.creature + "..T\nTTTTTTT");
        // Zero keeps whatever attack the drawing gave.
        if (c.attack) world.entities[1].attack = c.attack;
        std::vector<Logged> log = run(&world, 240);
        std::vector<int32_t> strikes;
        int hits = 0;
        for (const Logged &l : log) {
            if (l.event.kind == EVENT_STRIKE && l.event.entity == 1) strikes.push_back(l.tick);
            if (l.event.kind != EVENT_HIT || l.event.entity != 0) continue;
            EXPECT_EQ(l.event.value, c.damage);
            hits++;
        }
        ASSERT_GE(strikes.size(), 3u);
        EXPECT_LE(strikes.size(), 5u);
        for (size_t i = 1; i < strikes.size(); i++) {
            EXPECT_GE(strikes[i] - strikes[i - 1], 45);
            EXPECT_LE(strikes[i] - strikes[i - 1], 75);
        }
        EXPECT_GE(hits, (int)strikes.size() - 1); // the last blow may still be on its way
        // Life must fall by exactly the hits counted, so no blow goes unreported.
        EXPECT_EQ(hero_of(world).life, GAME_HERO_LIFE - hits * c.damage);
    }
}

TEST(GameCreatures, AHeroStepsOutOfReachOfABlowUnderWay) {
    World world = world_from("TTTTTTTTTTTT\nT.Sw.......T\nTTTTTTTTTTTT");
    int strikes = 0;
    // Waits one tick at a time, for at most 60 ticks, until the wolf beside the hero starts its
    // first blow.
    for (int t = 0; t < 60 && !strikes; t++) strikes = count(run(&world, 1), EVENT_STRIKE, 1);
    ASSERT_EQ(strikes, 1);
    hero_to(&world, 9, 1); // gone before the blow lands
    // In the next 20 ticks no hit reaches the hero, so a blow already under way misses a hero who
    // has moved away.
    EXPECT_EQ(count(run(&world, 20), EVENT_HIT, 0), 0);
    EXPECT_EQ(hero_of(world).life, GAME_HERO_LIFE);
}

TEST(GameCreatures, AChaserWithoutSightGivesUpAndGoesHome) {
    // The hero is seen at (4, 2), then stands at (8, 2) for the creature to follow, then vanishes
    // into the closed room on the right.
    const char *cases[] = {
        "TTTTTTTTTTTTTTT\nT.........T...T\nT.w.S.....T...T\nT.........T...T\nTTTTTTTTTTTTTTT",
        // Home lies behind a wall: the way back goes round it.
        "TTTTTTTTTTTTTTT\nT.....#...T...T\nT.w.S.#...T...T\nT.........T...T\nTTTTTTTTTTTTTTT",
    };
    for (const char *level : cases) {
        SCOPED_TRACE(level);
        World world = world_from(level);
        // The first tick lets the wolf see the hero at (4, 2), and the 90 after it let the wolf
        // follow toward (8, 2).
        run(&world, 1);
        hero_to(&world, 8, 2);
        run(&world, 90);
        ASSERT_GT(world.entities[1].x, 6 * GAME_UNIT); // it followed
        hero_to(&world, 12, 2);
        // lost is the tick the hero vanished. gave_up and home stay -1 until the state turns to
        // CREATURE_RETURN and then back to CREATURE_IDLE.
        int32_t lost = world.tick, gave_up = -1, home = -1;
        for (int t = 0; t < 900 && home < 0; t++) {
            run(&world, 1);
            const Entity &e = world.entities[1];
            if (gave_up < 0 && e.state == CREATURE_RETURN) gave_up = world.tick;
            if (gave_up >= 0 && e.state == CREATURE_IDLE) home = world.tick;
        }
        ASSERT_GE(gave_up, 0);
        EXPECT_GE(gave_up - lost, 3 * GAME_TICKS_PER_SECOND);
        EXPECT_LE(gave_up - lost, 4 * GAME_TICKS_PER_SECOND);
        ASSERT_GE(home, 0);
        // Home is the wolf's drawn cell, (2, 2), and it must end exactly on its centre, even when
        // the way back goes round the wall at column 6.
        EXPECT_EQ(world.entities[1].x, at(2.5));
        EXPECT_EQ(world.entities[1].y, at(2.5));
        EXPECT_EQ(world.entities[1].anim, ANIM_IDLE);
    }
}

// The hazard sits at (5, 3), index 3 × 11 + 5 = 38, between wolf and hero. Row 2 is open at column
// 9 in the first case, giving a way round through row 1. In the second it is closed, so the only
// way crosses the spikes. A bomb cell is avoided the same way.
TEST(GameCreatures, SpikesAreWalkedRoundWhenThereIsAWayRound) {
    struct {
        const char *name;
        const char *level;
        int over_spikes;
    } cases[] = {
        {"a way round", "TTTTTTTTTTT\nT.........T\nT.TTTTTTT.T\nT.w..^..S.T\nTTTTTTTTTTT", 0},
        {"no way round", "TTTTTTTTTTT\nT.........T\nT.TTTTTTTTT\nT.w..^..S.T\nTTTTTTTTTTT", 1},
        {"a bomb, a way round", "TTTTTTTTTTT\nT.........T\nT.TTTTTTT.T\nT.w..*..S.T\nTTTTTTTTTTT",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        World world = world_from(c.level);
        // Makes the hero invulnerable, so the wolf's blows cannot end the run before the path is
        // judged.
        world.invulnerable = 1;
        int32_t hazard = 3 * world.width + 5, over = 0, ticks = 0;
        while (ticks < 400 && distance_to_hero(world, 1) > CREATURE_REACH) {
            run(&world, 1), ticks++;
            // over latches once the wolf's centre has been on the hazard cell on any tick.
            over |= cell_of(world, 1) == hazard;
        }
        EXPECT_LE(distance_to_hero(world, 1), CREATURE_REACH);
        EXPECT_EQ(over, c.over_spikes);
    }
}

// A 40 × 30 field of scattered walls and 60 creatures of every kind round the start.
std::string crowd_level() {
    // The fixed seed 11 makes every call draw the same level. The top byte of each step, modulo
    // 100, picks the cell: below 10 a wall, 10–13 w, 14–16 n, 17–18 N, 19 spikes, anything else
    // floor. The border is always T and (20, 15) is always the start.
    uint32_t seed = 11;
    std::string text;
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 40; x++) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t r = (seed >> 24) % 100;
            int border = x == 0 || y == 0 || x == 39 || y == 29;
            text += border                 ? 'T'
                    : (x == 20 && y == 15) ? 'S'
                    : r < 10               ? '#'
                    : r < 14               ? 'w'
                    : r < 17               ? 'n'
                    : r < 19               ? 'N'
                    : r < 20               ? '^'
                                           : '.';
        }
        text += '\n';
    }
    return text;
}

// The hero wanders at random through the crowd, turning and running now and then.
void wander(World *world, int ticks, uint32_t seed) {
    for (int t = 0; t < ticks; t++) {
        GameInput input = game_input_none();
        seed = seed * 1664525u + 1013904223u;
        // Moves forward on about three ticks in four, whenever bits 16 and up are not a multiple
        // of four. Runs on about half the ticks, and takes a new facing every 50 ticks.
        input.actions = (seed >> 16) % 4 ? ACTION_FORWARD : 0u;
        if ((seed >> 20) % 2) input.actions |= ACTION_RUN;
        if (t % 50 == 0) input.face = (int32_t)((seed >> 8) % HEADING_FULL);
        game_tick(world, &input);
    }
}

TEST(GameCreatures, ACrowdNeverOverlapsWallsEachOtherOrTheHero) {
    World world = world_from(crowd_level());
    // Invulnerable, so the hero lasts all 3000 ticks and the checks run to the end.
    world.invulnerable = 1;
    ASSERT_GT(world.entities.size(), 50u);
    // Copied before play so the creatures that moved can be counted afterwards.
    std::vector<Entity> start = world.entities;
    uint32_t seed = 5;
    int strikes = 0;
    for (int t = 0; t < 3000; t++) {
        GameInput input = game_input_none();
        seed = seed * 1664525u + 1013904223u;
        input.actions = (seed >> 16) % 4 ? ACTION_FORWARD : 0u;
        if (t % 50 == 0) input.face = (int32_t)((seed >> 8) % HEADING_FULL);
        game_tick(&world, &input);
        for (const GameEvent &e : world.events) strikes += e.kind == EVENT_STRIKE;
        const Entity &h = hero_of(world);
        for (size_t i = 1; i < world.entities.size(); i++) {
            const Entity &a = world.entities[i];
            // On every tick, each creature's circle must clear all blocking cells.
            ASSERT_FALSE(world_circle_blocked(&world, a.x, a.y, GAME_CREATURE_RADIUS))
                << "tick " << t << " creature " << i;
            // The cell stored on the entity must match the one its position gives.
            ASSERT_EQ(a.cell, cell_of(world, (int32_t)i)) << "tick " << t << " creature " << i;
            int64_t hx = a.x - h.x, hy = a.y - h.y;
            // Compared squared, so no square root is needed; HERO_GAP is the contact distance of
            // hero and creature.
            ASSERT_GE(hx * hx + hy * hy, HERO_GAP * HERO_GAP) << "tick " << t << " creature " << i;
            // Each pair is checked once, with j after i.
            for (size_t j = i + 1; j < world.entities.size(); j++) {
                int64_t dx = a.x - world.entities[j].x, dy = a.y - world.entities[j].y;
                ASSERT_GE(dx * dx + dy * dy, CREATURE_GAP * CREATURE_GAP)
                    << "tick " << t << " creatures " << i << ", " << j;
            }
        }
    }
    int moved = 0;
    for (size_t i = 1; i < world.entities.size(); i++)
        moved += world.entities[i].x != start[i].x || world.entities[i].y != start[i].y;
    EXPECT_GT(moved, 20); // the crowd did get about
    // More than 50 blows shows the spacing held while the creatures were really fighting.
    EXPECT_GT(strikes, 50);
}

TEST(GameCreatures, AKilledCreatureNeverActsAgain) {
    World world =
        world_from("TTTTTTTTTTTT\nT..........T\nT.S.....n..T\nT..........T\nTTTTTTTTTTTT");
    run(&world, 30);
    ASSERT_EQ(world.entities[1].state, CREATURE_CHASE);
    // 1000 damage kills the creature, as the next assertion requires.
    entity_damage(&world, 1, 1000);
    Entity dead = world.entities[1];
    ASSERT_EQ(dead.state, CREATURE_DEAD);
    std::vector<Logged> log = run(&world, 300, ACTION_FORWARD); // the hero walks up to the body
    const Entity &e = world.entities[1];
    // Over 300 ticks, its position, heading, animation and state stay as they were at death. It
    // neither strikes nor notices, and the hero loses no life.
    EXPECT_EQ(e.x, dead.x);
    EXPECT_EQ(e.y, dead.y);
    EXPECT_EQ(e.heading, dead.heading);
    EXPECT_EQ(e.anim, ANIM_DIE);
    EXPECT_EQ(e.state, CREATURE_DEAD);
    EXPECT_EQ(count(log, EVENT_STRIKE, 1) + count(log, EVENT_NOTICE, 1), 0);
    EXPECT_EQ(hero_of(world).life, GAME_HERO_LIFE);
}

TEST(GameCreatures, OnlyCreaturesNearTheHeroThink) {
    // One wolf 12 cells from the hero (too far to see it), one 40 cells away.
    std::string row(60, '.');
    row[0] = row[59] = 'T';
    std::string level = std::string(60, 'T') + "\n" + row + "\n";
    std::string middle = row;
    middle[2] = 'S', middle[14] = 'w', middle[42] = 'w';
    level += middle + "\n" + row + "\n" + std::string(60, 'T');
    World world = world_from(level);
    // Snapshot of the far wolf. After 1200 ticks its position, heading, plan_tick and anim_start
    // must be untouched, while the near wolf must have turned or moved.
    Entity far = world.entities[2];
    int near_changed = 0;
    for (int t = 0; t < 1200; t++) {
        const Entity before = world.entities[1];
        run(&world, 1);
        const Entity &e = world.entities[1];
        near_changed |= e.heading != before.heading || e.x != before.x || e.y != before.y;
    }
    EXPECT_TRUE(near_changed) << "the near wolf idles: turns or strolls";
    const Entity &e = world.entities[2];
    EXPECT_EQ(e.x, far.x);
    EXPECT_EQ(e.heading, far.heading);
    EXPECT_EQ(e.plan_tick, far.plan_tick);
    EXPECT_EQ(e.anim_start, far.anim_start);
    // Brought near, it wakes.
    hero_to(&world, 36, 2);
    run(&world, 1);
    EXPECT_EQ(world.entities[2].state, CREATURE_CHASE);
}

// Two runs of the same level and hero moves must agree byte for byte. A world built with seed 2
// and driven the same way must differ, so the comparison can fail.
TEST(GameCreatures, TheSameInputsGiveTheSameFight) {
    std::vector<uint8_t> bytes[2];
    for (auto &b : bytes) {
        World world = world_from(crowd_level());
        wander(&world, 1500, 9);
        EXPECT_LT(hero_of(world).life, GAME_HERO_LIFE); // there was a fight
        world_state_bytes(&world, &b);
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    World other = world_from(crowd_level(), 2); // another seed: other idle moves
    wander(&other, 1500, 9);
    std::vector<uint8_t> b;
    world_state_bytes(&other, &b);
    EXPECT_NE(b, bytes[0]);
}

} // namespace

// The rooms differ only by the wall at (5, 2). Each is first run alone, then both are stepped in
// turn for the same 40 ticks. Each interleaved run must match its lone run byte for byte, and the
// two rooms must differ, so nothing one world does reaches the other.
TEST(GameCreatures, TwoGamesTickedInTurnShareNothing) {
    // The same room, with and without a wall between the creature and the hero's cell: the ways
    // to the hero differ although the hero stands on the same cell in both.
    const char *levels[2] = {"TTTTTTTTTTT\nT.........T\nT.w.S#....T\nT.........T\nTTTTTTTTTTT",
                             "TTTTTTTTTTT\nT.........T\nT.w.S.....T\nT.........T\nTTTTTTTTTTT"};
    auto start = [](const char *level) {
        World world = world_from(level);
        run(&world, 1); // seen
        hero_to(&world, 7, 2);
        return world;
    };
    std::vector<uint8_t> alone[2], turns[2];
    // The open room runs first, so anything it left behind would show up in the walled room's run.
    for (int g : {1, 0}) {
        World world = start(levels[g]);
        run(&world, 40);
        world_state_bytes(&world, &alone[g]);
    }
    World worlds[2] = {start(levels[0]), start(levels[1])};
    for (int t = 0; t < 40; t++)
        for (World &w : worlds) run(&w, 1);
    for (int g = 0; g < 2; g++) {
        world_state_bytes(&worlds[g], &turns[g]);
        EXPECT_EQ(turns[g], alone[g]) << "game " << g;
    }
    EXPECT_NE(alone[0], alone[1]);
}

// Rows are 60 cells, and row 1 has S at column 2 and a wall at column 5. From (4, 1) to (6, 1) the
// first step is south to (4, 2), round the wall. From (6, 2) to (58, 2) the first step is still
// east to (7, 2). Standing on the goal, or aiming at the wall cell itself, gives -1.
TEST(GamePath, TheWayHomeIsFoundWithinItsBoundsOrApproached) {
    // A 60-cell corridor with a wall across row 1 at column 5, open below it.
    std::string rows[4] = {std::string(60, 'T'), "T" + std::string(58, '.') + "T",
                           "T" + std::string(58, '.') + "T", std::string(60, 'T')};
    rows[1][5] = '#';
    rows[1][2] = 'S';
    std::string level = rows[0] + "\n" + rows[1] + "\n" + rows[2] + "\n" + rows[3];
    World world = world_from(level);
    // Row-major, y * width + x, the index path_next_cell takes and returns.
    auto index = [&](int32_t x, int32_t y) { return y * world.width + x; };
    struct {
        const char *name;
        int32_t from_x, from_y, to_x, to_y;
        int32_t next; // -1 none, else the cell index expected
    } cases[] = {
        {"straight east", 1, 2, 4, 2, index(2, 2)},
        {"round the wall: straight down first", 4, 1, 6, 1, index(4, 2)},
        {"beyond the window: toward it", 6, 2, 58, 2, index(7, 2)},
        {"already there", 3, 2, 3, 2, -1},
        {"into a wall: as near as it gets", 4, 1, 5, 1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path_next_cell(&world, index(c.from_x, c.from_y), index(c.to_x, c.to_y)), c.next);
    }
}
