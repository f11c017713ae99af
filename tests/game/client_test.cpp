// The window-free parts of the client: the loaded level seen by the world, the --report line,
// and scripts damaged at random.
#include <cstring>

#include "player/client/level_adapter.h"
#include "player/client/pose.h"
#include "player/client/replay.h"
#include "player/client/report.h"
#include "tests/game/game_test_util.h"
#include "toolkit/text.h"

namespace {

// The level is stored column by column: cell (x, y) sits at x * height + y, so with height 50 the
// start at (7, 3) is element 353 and the wall at (3, 7) is element 157. Reading them back at those
// coordinates shows the adapter swaps nothing.
TEST(GameClient, TheLoadedLevelIsReadColumnByColumn) {
    GameLevel *level = new GameLevel();
    level->width = 60, level->height = 50;
    level->cells.assign((size_t)60 * 50, MapCell());
    // Every string slot exists, empty, so the message cell can be given slot 5 below.
    level->strings.assign(CELL_STRING_COUNT, CellString());
    level->cells[(size_t)7 * 50 + 3] = {OBJ_START, 0, 0};
    level->cells[(size_t)3 * 50 + 7] = {OBJ_WALL, 0, 0};
    // The knight's two extra numbers come back as life 120 and attack 80 on entity 1. The wall and
    // the message give no entity, so only two entities result.
    level->cells[(size_t)9 * 50 + 4] = {OBJ_KNIGHT, 120, 80};
    level->cells[(size_t)2 * 50 + 2] = {OBJ_MSG, 0, 0};
    // The message cell at (2, 2) gets the text of the string whose x and y are its own.
    // world_cell_extra then yields an index into world.texts.
    level->strings[5].x = 2, level->strings[5].y = 2;
    text_field_set(level->strings[5].text, sizeof level->strings[5].text, "Welcome");
    LevelDesc desc = level_desc_from_game(level);
    World world;
    ASSERT_TRUE(world_build(&world, &desc, GAME_SEED)) << world.error;
    EXPECT_EQ(world.width, 60);
    EXPECT_EQ(world_cell(&world, 7, 3), OBJ_START);
    EXPECT_EQ(world_cell(&world, 3, 7), OBJ_WALL);
    EXPECT_EQ(world.start_x, 7);
    EXPECT_EQ(world.start_y, 3);
    ASSERT_EQ(world.entities.size(), 2u);
    EXPECT_EQ(world.entities[1].home_x, 9);
    EXPECT_EQ(world.entities[1].home_y, 4);
    EXPECT_EQ(world.entities[1].life, 120);
    EXPECT_EQ(world.entities[1].attack, 80);
    const CellExtra *sign = world_cell_extra(&world, 2, 2);
    ASSERT_TRUE(sign && sign->text >= 0);
    EXPECT_EQ(world.texts[sign->text], "Welcome");
    // A level whose cells were never read is refused, not read past its end.
    level->cells.clear();
    // The description is taken again so that the build sees the emptied cells.
    desc = level_desc_from_game(level);
    EXPECT_FALSE(world_build(&world, &desc, GAME_SEED));
    EXPECT_EQ(world.error, "the level has no cells");
    delete level;
}

// Headings in the reports are degrees, with 90 east and 180 south. 30 ticks report 0.5 seconds and
// 17 report 0.28, rounded. Walking covers 0.05 of a cell per tick, since 30 forward ticks from the
// start's centre at 1.5 end at 3.
TEST(GameClient, TheReportNamesTheOutcome) {
    struct {
        const char *drawing;
        const char *script;
        const char *report;
    } cases[] = {
        {"TTTTTTTT\nTS.....T\nTTTTTTTT", "hold forward 30",
         "{\"result\": \"playing\", \"ticks\": 30, \"life\": 100, \"cell\": [3, 1], \"heading\": "
         "90, \"position\": [3, 1.5], \"no_start_cell\": false, \"keys\": 0, \"kills\": 0, "
         "\"treasure\": 0, \"creatures_left\": 0, \"seconds\": 0.5, \"conditions\": []}"},
        {"TTTTTTTT\nT......T\nT......T\nTTTTTTTT", "face south\nhold turn-left 15\nhold forward 1",
         "{\"result\": \"playing\", \"ticks\": 17, \"life\": 100, \"cell\": [1, 1], \"heading\": "
         "135, \"position\": [1.5354, 1.5354], \"no_start_cell\": true, \"keys\": 0, "
         "\"kills\": 0, \"treasure\": 0, \"creatures_left\": 0, \"seconds\": 0.28, "
         "\"conditions\": []}"},
        {"TTTT\nTS.T\nTTTT", "hold turn-right 1",
         "{\"result\": \"playing\", \"ticks\": 1, \"life\": 100, \"cell\": [1, 1], \"heading\": "
         "93, \"position\": [1.5, 1.5], \"no_start_cell\": false, \"keys\": 0, \"kills\": 0, "
         "\"treasure\": 0, \"creatures_left\": 0, \"seconds\": 0.02, \"conditions\": []}"},
    };
    // The second drawing has no S, so no_start_cell is true. Facing south (180) and then 15
    // turn-left ticks at 3 degrees each leave 135. One forward tick at that heading moves 0.05 ×
    // sin 45° ≈ 0.0354 on each axis, hence 1.5354. Facing takes a tick too: 1 + 15 + 1 = 17. The
    // third case confirms 3 degrees a tick, with 90 becoming 93.
    for (const auto &c : cases) {
        World world = world_from(c.drawing);
        Replay replay;
        ASSERT_TRUE(replay_parse(c.script, strlen(c.script), &replay)) << replay.error;
        // The cursor starts at the beginning of the script. replay_next fills one tick's input per
        // call and returns false once the script is spent.
        ReplayCursor cursor = {0, 0};
        GameInput input;
        while (replay_next(&replay, &cursor, &input)) game_tick(&world, &input);
        EXPECT_EQ(world_report_json(&world), c.report);
    }
}

// The hero walks east into the creature placed at 5.5. It must stop exactly at contact, centres
// apart by the two radii, so collision finds the creature where the place call put it.
TEST(GameClient, CreaturesMovedThroughThePlaceCallStillBlock) {
    World world = world_from("TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\n"
                             "TS....................................wT\n"
                             "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT");
    ASSERT_EQ(world.entities.size(), 2u);
    world_entity_place(&world, 1, at(5.5), at(1.5)); // into another block of the index
    hold(&world, ACTION_FORWARD, 120, HEADING_EAST); // it comes for the hero, who meets it
    EXPECT_EQ(hero_of(world).x, world.entities[1].x - GAME_HERO_RADIUS - GAME_CREATURE_RADIUS);
}

// Each round damages one to four bytes of a valid script, using a fixed linear congruential
// sequence so any failure repeats. A parse that succeeds must stay within REPLAY_TOTAL_MAX, with
// every step at least one tick long. A refusal must give an error starting "line " and leave no
// steps behind.
TEST(GameClient, DamagedScriptsAreReadOrRefusedNeverMisread) {
    const std::string good = "# walk\nhold forward run 120\nwait 30\nface west\npress use\n"
                             "type abc\nhold turn-left strafe-right 9\n";
    uint32_t seed = 2024;
    for (int round = 0; round < 3000; round++) {
        std::string script = good;
        for (int k = 0; k < 1 + round % 4; k++) {
            seed = seed * 1664525u + 1013904223u;
            // Bits from 8 upward choose the byte, and the top eight bits give its new value, which
            // may be any char, zero or newline included.
            size_t at_byte = (seed >> 8) % script.size();
            script[at_byte] = (char)(seed >> 24);
        }
        Replay r;
        if (replay_parse(script.data(), script.size(), &r)) {
            EXPECT_LE(r.total_ticks, REPLAY_TOTAL_MAX);
            for (const ReplayStep &s : r.steps) EXPECT_GE(s.ticks, 1);
        } else {
            EXPECT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
            EXPECT_TRUE(r.steps.empty());
        }
    }
}

// Headings blend along the shorter arc. From 350 to 10 at half way gives 0, not 180, and from 10
// to 350 a quarter of the way gives 5. An alpha above 1 is clamped, so east to south at 2.0 lands
// on south, 180.
TEST(GameClient, PosesBlendTheLastTwoTicksTheShortWayRound) {
    struct {
        int32_t prev_heading, heading;
        float alpha;
        float expected; // degrees
    } cases[] = {
        {350 * HEADING_DEGREE, 10 * HEADING_DEGREE, 0.5f, 0},
        {10 * HEADING_DEGREE, 350 * HEADING_DEGREE, 0.25f, 5},
        {HEADING_EAST, HEADING_SOUTH, 0.5f, 135},
        {HEADING_EAST, HEADING_SOUTH, 2.0f, 180}, // clamped
        {HEADING_WEST, HEADING_WEST, 0.7f, 270},
    };
    for (const auto &c : cases) {
        Entity e = {};
        e.prev_x = at(2.0), e.x = at(3.0), e.prev_y = e.y = at(1.5);
        e.prev_heading = c.prev_heading, e.heading = c.heading;
        DrawPose pose = entity_pose(&e, c.alpha);
        EXPECT_NEAR(pose.heading, c.expected, 1e-3) << c.prev_heading << " " << c.heading;
        // Position follows the same clamp: x runs from 2.0 to 3.0, so alpha 0.5 gives 2.5 and
        // alpha 2 gives 3.0.
        float a = c.alpha > 1 ? 1 : c.alpha;
        EXPECT_NEAR(pose.x, 2.0 + a, 1e-5);
        EXPECT_NEAR(pose.y, 1.5, 1e-5);
    }
}

} // namespace
