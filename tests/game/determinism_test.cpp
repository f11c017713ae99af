// The same level, seed and inputs give the same world, byte for byte; the numbers behind it.
#include <cmath>

#include "player/client/replay.h"
#include "tests/game/game_test_util.h"

namespace {

// Ten seconds of varied input: every action, faces, typing.
void play_pattern(World *world, int variant) {
    // 600 ticks of walking that never stops. Running flips every 45 ticks, turning left holds for
    // the middle third of each 210 ticks, and strafing holds for one 50-tick quarter of each 200.
    for (int t = 0; t < 600; t++) {
        GameInput input = game_input_none();
        input.actions = ACTION_FORWARD | (t / 45 % 2 ? ACTION_RUN : 0u) |
                        (t / 70 % 3 == 1 ? ACTION_TURN_LEFT : 0u) |
                        (t / 50 % 4 == 2 ? ACTION_STRAFE_RIGHT : 0u);
        // Takes a new facing at ticks 0, 150, 300 and 450, each 13700 units past the last. variant
        // 1 adds one unit to each, which must still end in a different world.
        if (t % 150 == 0) input.face = (t / 150) * 13700 + variant;
        // Types one letter every 100 ticks, a to f, which must end as the last six characters of
        // the kept typed text.
        if (t % 100 == 0) input.typed[input.typed_count++] = (char)('a' + t / 100);
        game_tick(world, &input);
    }
}

std::vector<uint8_t> state(const World &world) {
    std::vector<uint8_t> bytes;
    world_state_bytes(&world, &bytes);
    return bytes;
}

TEST(GameDeterminism, TwoRunsWithTheSameInputsGiveTheSameWorld) {
    World a = world_from(scattered_level()), b = world_from(scattered_level());
    a.invulnerable = b.invulnerable = 1; // spikes, bombs and creatures must not end the game
    ASSERT_EQ(state(a), state(b));
    play_pattern(&a, 0);
    play_pattern(&b, 0);
    EXPECT_EQ(state(a), state(b));
    EXPECT_EQ(std::string(a.typed + GAME_TYPED_KEEP - 6, 6), "abcdef");
    // The comparison sees a difference: another input, or another seed.
    World c = world_from(scattered_level());
    c.invulnerable = 1;
    play_pattern(&c, 1);
    EXPECT_NE(state(a), state(c));
    // After play, a's hero stands somewhere other than a fresh world's hero.
    EXPECT_NE(hero_of(a).x, hero_of(world_from(scattered_level())).x);
    // Seed 2 already gives a different world before any tick.
    EXPECT_NE(state(world_from(scattered_level(), 2)), state(world_from(scattered_level())));
}

TEST(GameDeterminism, AReplayRunTwiceGivesTheSameWorld) {
    const char script[] = "face east\nhold forward run 40\nhold turn-right forward 50\n"
                          "type hello\nhold strafe-left back 30\npress attack\nwait 5\n";
    Replay replay;
    // sizeof counts the closing zero, hence the minus one.
    ASSERT_TRUE(replay_parse(script, sizeof script - 1, &replay)) << replay.error;
    std::vector<uint8_t> runs[2];
    for (auto &run : runs) {
        World world = world_from(scattered_level());
        ReplayCursor cursor = {0, 0};
        GameInput input;
        while (replay_next(&replay, &cursor, &input)) game_tick(&world, &input);
        // The world ticks exactly once per replay tick.
        EXPECT_EQ(world.tick, replay.total_ticks);
        EXPECT_EQ(std::string(world.typed + GAME_TYPED_KEEP - 5, 5), "hello");
        run = state(world);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The replay did change the world from its fresh state.
    EXPECT_NE(runs[0], state(world_from(scattered_level())));
}

TEST(GameNumbers, SinesAreExactAtRightAnglesAndCloseEverywhere) {
    // Quarter turns are exact: north gives sine 0 and cosine 1, east sine 1, south sine 0 and
    // cosine -1, west sine -1. Thirty degrees gives exactly half.
    EXPECT_EQ(game_sin(HEADING_NORTH), 0);
    EXPECT_EQ(game_sin(HEADING_EAST), GAME_SINE_ONE);
    EXPECT_EQ(game_sin(HEADING_SOUTH), 0);
    EXPECT_EQ(game_sin(HEADING_WEST), -GAME_SINE_ONE);
    EXPECT_EQ(game_cos(HEADING_NORTH), GAME_SINE_ONE);
    EXPECT_EQ(game_cos(HEADING_SOUTH), -GAME_SINE_ONE);
    EXPECT_EQ(game_sin(30 * HEADING_DEGREE), GAME_SINE_ONE / 2);
    double worst = 0;
    // Covers headings from minus one turn to two turns in steps of 7. 180 * HEADING_DEGREE is half
    // a turn, π radians. Sine must be odd to the unit and within 1e-9 of std::sin everywhere.
    for (int32_t h = -HEADING_FULL; h < 2 * HEADING_FULL; h += 7) {
        double expected = std::sin(h * 3.14159265358979323846 / (180.0 * HEADING_DEGREE));
        worst = std::max(worst, std::fabs(game_sin(h) / (double)GAME_SINE_ONE - expected));
        ASSERT_EQ(game_sin(h), -game_sin(-h)) << h;
    }
    EXPECT_LT(worst, 1e-9);
}

TEST(GameNumbers, IntegerSquareRootsAreFloors) {
    // Each pair is a value and the floor of its root: 17 gives 4, 2^40 − 1 gives 2^20 − 1, 2^53 +
    // 1 gives 94906265, and the largest 64-bit value gives 2^32 − 1.
    const uint64_t cases[][2] = {{0, 0},
                                 {1, 1},
                                 {2, 1},
                                 {3, 1},
                                 {4, 2},
                                 {15, 3},
                                 {16, 4},
                                 {17, 4},
                                 {1ull << 40, 1ull << 20},
                                 {(1ull << 40) - 1, (1ull << 20) - 1},
                                 {0xFFFFFFFE00000000ull, 0xFFFFFFFEull}, // a double rounds up
                                 {(1ull << 53) + 1, 94906265ull},
                                 {~0ull, 0xFFFFFFFFull}};
    for (const auto &c : cases) EXPECT_EQ(game_isqrt(c[0]), c[1]) << c[0];
}

TEST(GameNumbers, TheGeneratorFollowsItsSeed) {
    World a, b;
    // Equal seeds give the same first draw, and a second draw differs from the first.
    a.rng = b.rng = 42;
    uint32_t first = game_random(&a);
    EXPECT_EQ(first, game_random(&b));
    EXPECT_NE(first, game_random(&a));
    int counts[4] = {};
    for (int i = 0; i < 4000; i++) counts[game_random_below(&a, 4)]++;
    // 4000 draws below 4 expect about 1000 in each bucket, and every bucket must pass 850.
    for (int n : counts) EXPECT_GT(n, 850);
}

} // namespace
